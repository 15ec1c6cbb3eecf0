/*
 * Looks up a sender by component name, and a report kind and device by sender, keeping no state
 * between calls. A name missing from the table becomes Other, which routes to nullopt, so an
 * unknown name needs no check of its own between the two steps.
 */
#include "report/report_routing.h"

#include <array>
#include <utility>

namespace accrua {

namespace {

ReportKind kindOfPage(Page page) {
  switch (page) {
    case Page::Loan: return ReportKind::Amortization;
    case Page::Savings: return ReportKind::Savings;
    case Page::Daily: return ReportKind::Daily;
  }
  // Reached for a value that no case lists; running off the end without a return would be
  // undefined behaviour.
  return ReportKind::Amortization;
}

// Keep the 8 equal to the number of entries: with fewer, the leftover pairs would hold an empty
// name and PrintPreview1, the enumerator of value zero, and an empty name would match them.
constexpr std::array<std::pair<std::string_view, ReportSender>, 8> kSenderNames{{
    {"PrintPreview1", ReportSender::PrintPreview1},
    {"Print1", ReportSender::Print1},
    {"BitBtn_CalculatePrintPreview", ReportSender::BitBtn_CalculatePrintPreview},
    {"BitBtn_CalculatePrint", ReportSender::BitBtn_CalculatePrint},
    {"BitBtn_SavePrintPreview", ReportSender::BitBtn_SavePrintPreview},
    {"BitBtn_SavePrint", ReportSender::BitBtn_SavePrint},
    {"BitBtn_DayPrintPreview", ReportSender::BitBtn_DayPrintPreview},
    {"BitBtn_DayPrint", ReportSender::BitBtn_DayPrint},
}};

}  // namespace

std::optional<ReportRoute> RouteReport(ReportSender sender, Page activePage) {
  switch (sender) {
    // With the Savings page active this gives Savings on Preview; the button cases below ignore
    // activePage.
    case ReportSender::PrintPreview1: return ReportRoute{kindOfPage(activePage), ReportDevice::Preview};
    case ReportSender::Print1: return ReportRoute{kindOfPage(activePage), ReportDevice::Printer};
    case ReportSender::BitBtn_CalculatePrintPreview:
      return ReportRoute{ReportKind::Amortization, ReportDevice::Preview};
    case ReportSender::BitBtn_CalculatePrint: return ReportRoute{ReportKind::Amortization, ReportDevice::Printer};
    case ReportSender::BitBtn_SavePrintPreview: return ReportRoute{ReportKind::Savings, ReportDevice::Preview};
    case ReportSender::BitBtn_SavePrint: return ReportRoute{ReportKind::Savings, ReportDevice::Printer};
    case ReportSender::BitBtn_DayPrintPreview: return ReportRoute{ReportKind::Daily, ReportDevice::Preview};
    case ReportSender::BitBtn_DayPrint: return ReportRoute{ReportKind::Daily, ReportDevice::Printer};
    case ReportSender::Other: break;
  }
  return std::nullopt;
}

ReportSender reportSenderByName(std::string_view name) {
  for (const auto& [senderName, sender] : kSenderNames) {
    // The match is exact, case included: "print1" gives Other.
    if (senderName == name) return sender;
  }
  return ReportSender::Other;
}

bool AsksLoanInformation(ReportDevice device, bool useDefaultDate) {
  return device == ReportDevice::Printer || !useDefaultDate;
}

}  // namespace accrua
