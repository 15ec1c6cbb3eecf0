// --report preview|printer on the subcommands: after the fields (and the
// schedule), an empty line and the report the window would show or print,
// as plain text, one line per report line. The loan's --purpose and --date
// stand in for the loan information dialog. A report is printed only when the
// command ends with the report commands enabled, as the window only offers it
// then.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "cli/cli_common.h"
#include "cli/output_options.h"
#include "cli/result.h"
#include "report/amortization_report.h"
#include "report/report_document.h"

namespace accrua::cli {

// Whether a text is one the masked date fields can hold: "mm/dd/yyyy" with
// the separators in place and a digit or a blank in each digit place (a
// cleared field is "  /  /    "). It need not name a real date.
bool fitsDateField(std::string_view text);

// The text of the date option `kind` as the date field holds it. UsageError
// for a text the field cannot hold, naming the form it takes.
std::string dateFieldOption(const Options& options, const OptionKind& kind);

// The device --report names, or nothing without --report. UsageError for any
// other word, for --purpose or --date without an output that takes them (a
// JSON schedule, jsonSchedule, takes --date), and for a --date the date
// field cannot hold.
std::optional<ReportDevice> reportDevice(const Options& options, bool jsonSchedule);

// The loan information the dialog would give: --purpose in upper case as the
// purpose field makes it (default "GENERAL"), --date exactly as given
// (default today's date). A --date that is not a date gives nothing, and
// the fault the program shows for it ("'<text>' is not a valid date.").
std::optional<LoanInformation> loanInformation(const Options& options, Date today, std::optional<ResultFault>& fault);

// Builds the report on a fresh document. A fault while building (an
// arithmetic fault, a row that is not a number) gives nothing, and the fault
// as the general error handling shows it.
std::optional<ReportDocument> makeReport(const std::function<void(ReportDocument&)>& build,
                                         std::optional<ResultFault>& fault);

}  // namespace accrua::cli
