#include "cli/report_option.h"

#include <exception>
#include <string>

#include "cli/typed_text.h"
#include "core/outcome.h"

namespace accrua::cli {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool fitsDateField(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  // The field holds a blank in any digit place it was not typed into, the
  // year's too (a cleared field reads "  /  /    ").
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!isDigit(text[i]) && text[i] != ' ') return false;
  }
  return true;
}

std::string dateFieldOption(const Options& options, const OptionKind& kind) {
  std::string text = *options.value(kind);
  if (!fitsDateField(text)) {
    throw UsageError("--" + std::string(kind.name) + " must fit the date field mm/dd/yyyy, not \"" + text + "\"");
  }
  return text;
}

std::optional<ReportDevice> reportDevice(const Options& options, bool jsonSchedule) {
  const std::optional<std::size_t> device = chosenWord(options, kReportOption);
  if (!device) {
    // The PDF export prints the same report and the chart carries its
    // heading, so they take them too; the dated schedules of --csv and of
    // the JSON result take the date.
    const bool drawn = options.has(kPdfOption) || options.has(kChartOption);
    if (options.has(kPurposeOption) && !drawn) throw UsageError("--purpose goes with --report, --pdf or --chart");
    if (options.has(kDateOption) && !drawn && !options.has(kCsvOption) && !jsonSchedule) {
      throw UsageError("--date goes with --report, --pdf, --chart, --csv or --format json --schedule");
    }
  }
  // The loan information's date field holds only what its mask lets in; a
  // text it holds that is no date is the window's own fault, after the
  // calculation.
  if (options.has(kDateOption)) dateFieldOption(options, kDateOption);
  if (!device) return std::nullopt;
  return *device == 0 ? ReportDevice::Preview : ReportDevice::Printer;
}

std::optional<LoanInformation> loanInformation(const Options& options, Date today, std::optional<ResultFault>& fault) {
  LoanInformation info = DefaultLoanInformation(today);
  if (std::optional<std::string> purpose = options.value(kPurposeOption)) {
    // The dialog's purpose field turns every typed letter into a capital.
    info.purpose = latin1FromTyped(*purpose, true);
  }
  if (std::optional<std::string> typedDate = options.value(kDateOption)) {
    const std::string dateText = latin1FromTyped(*typedDate, false);
    std::optional<LoanInformation> answer = LoanInformationFromAnswer(info.purpose, dateText, today);
    if (!answer) {
      // The general error handling's box, as the window shows this fault.
      fault = ResultFault{utf8FromLatin1(withFullStop(InvalidOriginationDateMessage(dateText)))};
      return std::nullopt;
    }
    info = std::move(*answer);
  }
  return info;
}

std::optional<ReportDocument> makeReport(const std::function<void(ReportDocument&)>& build,
                                         std::optional<ResultFault>& fault) {
  ReportDocument doc;
  try {
    build(doc);
  } catch (const std::exception& e) {
    fault = ResultFault{withFullStop(e.what())};
    return std::nullopt;
  }
  return doc;
}

}  // namespace accrua::cli
