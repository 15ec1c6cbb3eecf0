#include "cli/command_frame.h"

#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "text/money.h"

namespace accrua::cli {

Date Scenario::currentDay() {
  if (!today_) today_ = today();
  return *today_;
}

void printShownFields(std::ostream& out, const CommandParts& parts, const Scenario& s) {
  for (const ShownField& shown : parts.shown) {
    printField(out, shown.name, shown.choice ? shown.choice(s) : std::string_view(s.form.text(shown.field)));
  }
}

void printSchedule(std::ostream& out, const CommandParts& parts, const Scenario& s) {
  for (std::size_t c = 0; c < parts.scheduleHeader.size(); ++c) {
    out << (c == 0 ? "" : ",") << parts.scheduleHeader[c];
  }
  out << '\n';
  const std::vector<const RowStore*> columns = parts.scheduleColumns(s);
  const std::size_t n = columns.empty() ? 0 : columns.front()->size();
  for (std::size_t k = 0; k < n; ++k) {
    out << IntegerText(static_cast<std::int64_t>(k + 1));
    for (const RowStore* column : columns) out << ',' << column->at(k);
    out << '\n';
  }
}

namespace {

// The fields' options, the command's own, then those of every command.
std::vector<OptionKind> optionKinds(const CommandParts& parts) {
  std::vector<OptionKind> kinds;
  for (const ShownField& shown : parts.shown) {
    if (!shown.option.empty()) kinds.push_back({shown.option, true});
  }
  kinds.insert(kinds.end(), parts.options.begin(), parts.options.end());
  kinds.insert(kinds.end(), {kReportOption, kPdfOption, kPaperOption});
  return kinds;
}

}  // namespace

int runFramedCommand(const CommandParts& parts, std::span<const std::string> args, std::ostream& out,
                     std::ostream& err) {
  const Options options(args, optionKinds(parts));
  if (options.help()) {
    out << parts.usage;
    return kExitEnabled;
  }
  for (const std::string_view required : parts.required) {
    if (!options.has(required)) throw UsageError("--" + std::string(required) + " is required");
  }
  Scenario s;
  parts.choose(options, s);
  const std::optional<ReportDevice> report = reportDevice(options);
  const std::optional<PdfRequest> pdf = pdfRequest(options);
  if (parts.setUp) parts.setUp(options, s);
  for (const ShownField& shown : parts.shown) {
    if (shown.option.empty()) continue;
    if (std::optional<std::string> text = options.value(shown.option)) s.form.set(shown.field, std::move(*text));
  }

  parts.calculate(options, s);

  playMessages(s.outcome, err);
  printShownFields(out, parts, s);
  if (!parts.scheduleHeader.empty() && options.has("schedule")) {
    out << '\n';
    printSchedule(out, parts, s);
  }
  if ((report || pdf) && exitStatus(s.outcome) == kExitEnabled) {
    if (parts.takesLoanInformation) {
      s.info = loanInformation(options, s.currentDay(), err);
      if (!s.info) return kExitStopped;
    }
    const auto build = [&](ReportDevice device) {
      return [&, device](ReportDocument& doc) { parts.buildReport(doc, s, device); };
    };
    const int status = report ? printReport(out, err, build(*report)) : kExitEnabled;
    return pdf && status == kExitEnabled ? writePdfReport(*pdf, err, build(ReportDevice::Printer)) : status;
  }
  return exitStatus(s.outcome);
}

}  // namespace accrua::cli
