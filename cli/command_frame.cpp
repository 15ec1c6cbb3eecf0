#include "cli/command_frame.h"

#include <array>
#include <sstream>

#include "cli/chart_option.h"
#include "cli/csv_option.h"
#include "cli/json_result.h"
#include "cli/output_file.h"
#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "cli/typed_text.h"
#include "text/exit_rules.h"
#include "text/money.h"

namespace accrua::cli {

Date Scenario::currentDay() {
  if (!today_) today_ = today();
  return *today_;
}

void Scenario::reset() {
  form = Form();
  outcome.clear();
  mode = LoanMode::PaymentAmount;
  loan = LoanState();
  for (RowStore* store : {&loanRows.PaymentRows, &loanRows.PrincipalRows, &loanRows.InterestRows, &loanRows.BalanceRows,
                          &savingsRows.SavingsBalanceRows, &savingsRows.SavingsInterestRows}) {
    store->clear();
  }
  compounding = 1;
  info.reset();
  dated = false;
  planRequest = PlanRequest();
  plan.reset();
  today_.reset();
}

std::string_view shownText(const ShownField& shown, const Scenario& s) {
  return shown.choice ? shown.choice(s) : std::string_view(s.form.text(shown.field));
}

void printShownFields(std::ostream& out, const CommandParts& parts, const Scenario& s) {
  for (const ShownField& shown : parts.shown) printField(out, shown.name, shownText(shown, s));
  if (!parts.added) return;
  if (const auto answers = parts.added->answers(s)) {
    for (const PlanAnswer& answer : *answers) printField(out, answer.name, answer.text);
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

Format outputFormat(const Options& options) {
  const std::optional<std::string> word = options.value(kFormatOption.name);
  if (!word || *word == "text") return Format::Text;
  if (*word == "json") return Format::Json;
  throw UsageError("--format must be text or json, not \"" + *word + "\"");
}

// The fields' options, the command's own, then those of every command.
std::vector<OptionKind> optionKinds(const CommandParts& parts) {
  std::vector<OptionKind> kinds;
  for (const ShownField& shown : parts.shown) {
    if (!shown.option.empty()) kinds.push_back({shown.option, true});
  }
  kinds.insert(kinds.end(), parts.options.begin(), parts.options.end());
  kinds.insert(kinds.end(), {kReportOption, kPdfOption, kPaperOption, kFormatOption});
  if (parts.csvRow) kinds.push_back(kCsvOption);
  if (parts.chart) kinds.insert(kinds.end(), {kChartOption, kChartSizeOption});
  return kinds;
}

namespace {

// The options of every command, after each command's own in its --help.
constexpr std::string_view kCommonUsage =
    "\n"
    "Every command also takes:\n"
    "  --format WORD     text: the \"Name: text\" lines (the default); json: one\n"
    "                    JSON object on one line, the messages in it, e.g.\n"
    "                    accrua-cli savings --deposit 1000 --rate 5 --years 10\n"
    "                    --format json\n"
    "  --csv FILE        loan, whatif and savings: also write the schedule alone\n"
    "                    as CSV with a header line into FILE, or to standard\n"
    "                    output for - (then without the fields); the loan's\n"
    "                    --date adds each payment's date, e.g.\n"
    "                    accrua-cli loan --principal 9000 --rate 5 --years 1\n"
    "                    --csv - --date 01/31/2027\n"
    "  --chart FILE      loan and savings: also draw the schedule into FILE.svg or\n"
    "                    FILE.png: the balance (and a loan's interest and\n"
    "                    principal paid so far) over the months or periods,\n"
    "                    labelled by month under three years, the amounts grouped\n"
    "                    (120,000.00) and on a logarithmic axis when they span\n"
    "                    more than four powers of ten, e.g.\n"
    "                    accrua-cli loan --principal 100000 --rate 6 --years 30\n"
    "                    --chart loan.png\n"
    "  --chart-size WxH  the chart's size in pixels, from 400x300 to 4000x4000\n"
    "                    (default 1000x600), e.g.\n"
    "                    accrua-cli savings --deposit 1000 --rate 5 --years 1000\n"
    "                    --chart savings.svg --chart-size 800x500\n";

// The outputs a command line asks for after the calculation, read (and their
// usage errors raised) before any text is typed.
struct Requests {
  std::optional<ReportDevice> report;
  std::optional<PdfRequest> pdf;
  std::optional<std::string> csv;
  std::optional<ChartRequest> chart;
};

// The outputs that come after a calculation that ended with results, each
// only then, as the window offers its reports only then. Faults go to err as
// the general error handling shows them. out is flushed before a PDF is drawn.
Produced produce(const CommandParts& parts, const Options& options, const Requests& asked, Scenario& s,
                 std::ostream& out, std::ostream& err) {
  Produced produced{exitStatus(s.outcome), std::nullopt};
  const auto& [report, pdf, csv, chart] = asked;
  if (produced.status != kExitEnabled || !(report || pdf || csv || chart)) return produced;
  s.dated = csv && options.has(kDateOption.name);
  if (parts.takesLoanInformation && (report || pdf || s.dated || chart)) {
    s.info = loanInformation(options, s.currentDay(), err);
    if (!s.info) return {kExitStopped, std::nullopt};
  }
  const auto build = [&](ReportDevice device) {
    return [&, device](ReportDocument& doc) { parts.buildReport(doc, s, device); };
  };
  if (report) {
    produced.report = makeReport(err, build(*report));
    if (!produced.report) return {kExitStopped, std::nullopt};
  }
  if (pdf) produced.status = writePdfReport(*pdf, out, err, build(ReportDevice::Printer));
  if (csv && produced.status == kExitEnabled) produced.status = writeCsvRequest(*csv, out, err, parts, s);
  if (chart && produced.status == kExitEnabled) {
    produced.status = writeChartFile(*chart, out, err, [&] { return parts.chart(s); });
  }
  return produced;
}

// Two outputs on one file would leave only the one written last, so they are
// a usage error, found before anything is calculated or written. "-" is
// standard output.
void refuseOutputsOnOneFile(const Options& options) {
  std::vector<std::pair<std::string, std::string>> outputs;  // option, file
  for (const auto& [name, value] : options.given()) {
    if (value && (name == kPdfOption.name || name == kCsvOption.name || name == kChartOption.name)) {
      outputs.emplace_back(name, *value);
    }
  }
  const auto path = [](const std::string& file) { return file == "-" ? std::string("/dev/stdout") : file; };
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (!sameOutputFile(path(outputs[i].second), path(outputs[j].second))) continue;
      throw UsageError("--" + outputs[i].first + " \"" + outputs[i].second + "\" and --" + outputs[j].first + " \"" +
                       outputs[j].second + "\" name the same file");
    }
  }
}

// Types each field option into its field as the window receives the same
// typing: the entry fields turn letters into capitals, and the core gets the
// field's text as UTF-8. The user then goes from field to field in the tab's
// Tab order (the order of `shown`), so each typed field's exit rule runs as
// it is left; a field not given is never entered and keeps its initial text,
// while a given one is entered even when its text equals the initial one.
// The last typed field is left by Calculate moving the focus to its button,
// so its exit rule runs and Calculate goes on whatever the rule said. A rule
// that refuses an earlier field gives the focus back to it: the user is held
// there with the box, and the command ends without Calculate. Returns
// whether Calculate is to run.
bool typeAndLeaveFields(const CommandParts& parts, const Options& options, Scenario& s) {
  std::array<Field, kFieldCount> typed;
  std::size_t count = 0;
  for (const ShownField& shown : parts.shown) {
    if (shown.option.empty()) continue;
    if (const std::optional<std::string> text = options.value(shown.option)) {
      s.form.set(shown.field, utf8FromTyped(*text, entryClass(shown.field) != EntryClass::Date));
      typed[count++] = shown.field;
    }
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (!runExitRule(typed[k], s.outcome) && k + 1 < count) return false;
  }
  return true;
}

// The calculation of a command line: the outputs it asks for read (and
// their usage errors raised) before any text is typed, then the typing and
// the tab's Calculate.
Requests calculate(const CommandParts& parts, const Options& options, Scenario& s, Format& format) {
  for (const std::string_view required : parts.required) {
    if (!options.has(required)) throw UsageError("--" + std::string(required) + " is required");
  }
  parts.choose(options, s);
  Requests asked;
  if (parts.buildReport) {
    asked.report = reportDevice(options);
    asked.pdf = pdfRequest(options);
  }
  format = outputFormat(options);
  asked.csv = csvRequest(options);
  if (parts.chart) asked.chart = chartRequest(options);
  refuseOutputsOnOneFile(options);
  if (parts.setUp) parts.setUp(options, s);
  if (typeAndLeaveFields(parts, options, s)) parts.calculate(options, s);
  return asked;
}

}  // namespace

int runFramedCommand(const CommandParts& parts, std::span<const std::string> args, std::ostream& out,
                     std::ostream& err) {
  const Options options(args, optionKinds(parts));
  if (options.help()) {
    out << parts.usage << kCommonUsage;
    return kExitEnabled;
  }
  Scenario s;
  Format format = Format::Text;
  const Requests asked = calculate(parts, options, s, format);
  const bool csvAlone = asked.csv == "-";

  if (format == Format::Json) {
    std::ostringstream later;
    const Produced produced = produce(parts, options, asked, s, out, later);
    writeJsonResult(out, parts, options, s, produced, later.str());
    return produced.status;
  }
  playMessages(s.outcome, err, parts.noResultsReason);
  if (!csvAlone) printShownFields(out, parts, s);
  if (!parts.scheduleHeader.empty() && options.has("schedule")) {
    out << '\n';
    printSchedule(out, parts, s);
  }
  const Produced produced = produce(parts, options, asked, s, out, err);
  if (produced.report) printReport(out, *produced.report);
  return produced.status;
}

Produced runFramedLine(const CommandParts& parts, const Options& options, Scenario& s, std::ostream& laterErr) {
  Format format = Format::Text;
  const Requests asked = calculate(parts, options, s, format);
  // A line asks for no file, so nothing is written but faults.
  return produce(parts, options, asked, s, laterErr, laterErr);
}

}  // namespace accrua::cli
