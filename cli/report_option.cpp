#include "cli/report_option.h"

#include <exception>
#include <string>

#include "cli/typed_text.h"
#include "core/outcome.h"

namespace accrua::cli {

std::optional<ReportDevice> reportDevice(const Options& options) {
  const std::optional<std::string> word = options.value(kReportOption.name);
  if (!word) {
    // The PDF export prints the same report and the chart carries its
    // heading, so they take them too; the dated CSV schedule takes the date.
    const bool drawn = options.has("pdf") || options.has("chart");
    if ((options.has(kPurposeOption.name) && !drawn) ||
        (options.has(kDateOption.name) && !drawn && !options.has("csv"))) {
      throw UsageError("--purpose and --date go with --report");
    }
    return std::nullopt;
  }
  if (*word == "preview") return ReportDevice::Preview;
  if (*word == "printer") return ReportDevice::Printer;
  throw UsageError("--report must be preview or printer, not \"" + *word + "\"");
}

std::optional<LoanInformation> loanInformation(const Options& options, Date today, std::ostream& err) {
  LoanInformation info = DefaultLoanInformation(today);
  if (std::optional<std::string> purpose = options.value(kPurposeOption.name)) {
    // The dialog's purpose field turns every typed letter into a capital.
    info.purpose = latin1FromTyped(*purpose, true);
  }
  if (std::optional<std::string> typedDate = options.value(kDateOption.name)) {
    const std::string dateText = latin1FromTyped(*typedDate, false);
    std::optional<LoanInformation> answer = LoanInformationFromAnswer(info.purpose, dateText, today);
    if (!answer) {
      // The general error handling's box, as the window shows this fault.
      err << kAppTitle << ": " << utf8FromLatin1(withFullStop(InvalidOriginationDateMessage(dateText))) << '\n';
      return std::nullopt;
    }
    info = std::move(*answer);
  }
  return info;
}

std::optional<ReportDocument> makeReport(std::ostream& err, const std::function<void(ReportDocument&)>& build) {
  ReportDocument doc;
  try {
    build(doc);
  } catch (const std::exception& e) {
    err << kAppTitle << ": " << withFullStop(e.what()) << '\n';
    return std::nullopt;
  }
  return doc;
}

void printReport(std::ostream& out, const ReportDocument& doc) {
  out << '\n';
  for (const ReportDocument::Line line : doc.lines()) out << utf8FromLatin1(line.text) << '\n';
}

}  // namespace accrua::cli
