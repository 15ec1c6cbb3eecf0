// Which report a report command builds and where it goes, decided from the
// command's sender alone (and, for the two File menu items, the page that is
// active). The window maps its menu items and buttons to a ReportSender by
// objectName and then follows the route.
#pragma once

#include <optional>
#include <string_view>

#include "core/outcome.h"
#include "report/report_document.h"

namespace accrua {

enum class ReportSender {
  PrintPreview1,
  Print1,
  BitBtn_CalculatePrintPreview,
  BitBtn_CalculatePrint,
  BitBtn_SavePrintPreview,
  BitBtn_SavePrint,
  BitBtn_DayPrintPreview,
  BitBtn_DayPrint,
  Other,
};

struct ReportRoute {
  ReportKind kind;
  ReportDevice device;
  bool operator==(const ReportRoute&) const = default;
};

// The report and device for a sender; the menu items follow activePage.
// std::nullopt for a sender that names no report (it builds nothing).
std::optional<ReportRoute> RouteReport(ReportSender sender, Page activePage);

// The sender for a component name ("PrintPreview1", "BitBtn_SavePrint", ...);
// Other for any other name.
ReportSender reportSenderByName(std::string_view name);

// Whether the amortization report asks for the loan information first:
// printing always asks; a preview asks unless Use Default Date is checked.
bool AsksLoanInformation(ReportDevice device, bool useDefaultDate);

}  // namespace accrua
