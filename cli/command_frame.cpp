#include "cli/command_frame.h"

#include <algorithm>
#include <array>

#include "checks/exit_rules.h"
#include "cli/chart_option.h"
#include "cli/csv_option.h"
#include "cli/json_result.h"
#include "cli/output_file.h"
#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "cli/result_notes.h"
#include "cli/text_result.h"
#include "cli/typed_text.h"

namespace accrua::cli {

std::string_view shownText(const ShownField& shown, const Scenario& s) {
  return shown.choice ? shown.choice(s) : std::string_view(s.form.text(shown.field));
}

namespace {

// The value's name of a field option in --help, by the field's class.
std::string_view classValueName(EntryClass entry) {
  switch (entry) {
    case EntryClass::Money: return "MONEY";
    case EntryClass::Rate: return "RATE";
    case EntryClass::Count: return "COUNT";
    case EntryClass::Date: return "mm/dd/yyyy";
    case EntryClass::None: break;
  }
  return "TEXT";
}

// What each class of field takes, as the window's field and Calculate take
// it: a money field's exit rule pads the text with ".00", so a text with a
// blank or an exponent after its digits becomes one Calculate refuses.
constexpr std::array<std::pair<EntryClass, std::string_view>, 3> kFieldTexts{{
    {EntryClass::Money,
     "an amount: digits with a point and at most two decimals (100000, 1500.5, .75), a minus sign in front of a "
     "negative one; 18 significant digits count, and Calculate works in cents (a principal of 1500.125 becomes "
     "1500.13). No exponent (1e5), no thousands separator (1,000), no \"$\", nothing after the digits: the window "
     "refuses them."},
    {EntryClass::Rate,
     "a yearly percentage, digits with a point and decimals if any (6, 6.25), kept as typed; no \"%\"."},
    {EntryClass::Count, "a whole number (30, -1), or hexadecimal after \"$\" ($1E is 30); nothing after the digits."},
}};

// The options that follow the fields' in the command's table.
std::span<const OptionKind> afterFields(const std::vector<OptionKind>& kinds, const CommandParts& parts) {
  const auto fields = static_cast<std::size_t>(
      std::count_if(parts.shown.begin(), parts.shown.end(), [](const ShownField& f) { return f.option != nullptr; }));
  return std::span(kinds).subspan(fields);
}

bool isRequired(const CommandParts& parts, std::string_view name) {
  return std::any_of(parts.required.begin(), parts.required.end(),
                     [&](const OptionKind* required) { return required->name == name; });
}

// "usage: accrua-cli loan --principal MONEY ... [--date mm/dd/yyyy]": the
// required options first, then the others in the table's order ("..." after
// one that repeats), wrapped at 79 columns under the first.
std::string synopsis(const CommandParts& parts) {
  const std::vector<OptionKind> kinds = optionKinds(parts);
  std::vector<std::string> words;
  for (const bool required : {true, false}) {
    for (const OptionKind& kind : kinds) {
      if (isRequired(parts, kind.name) != required) continue;
      std::string word = "--" + std::string(kind.name);
      if (kind.takesValue) word += " " + valueName(kind);
      words.push_back((required ? word : "[" + word + "]") + (kind.repeats ? "..." : ""));
    }
  }
  const std::string head = "usage: accrua-cli " + std::string(parts.name);
  std::string text = head;
  std::size_t column = head.size();
  for (const std::string& word : words) {
    if (column + 1 + word.size() > 79) {
      text += '\n' + std::string(head.size(), ' ');
      column = head.size();
    }
    text += ' ' + word;
    column += 1 + word.size();
  }
  return text + "\n       accrua-cli " + std::string(parts.name) + " --help|--version\n";
}

}  // namespace

std::string commandHelp(const CommandParts& parts) {
  std::string text = synopsis(parts) + "\n" + std::string(parts.description);
  const std::vector<OptionKind> kinds = optionKinds(parts);
  std::string fields;
  std::vector<EntryClass> classes;
  for (const ShownField& shown : parts.shown) {
    if (!shown.option) continue;
    const std::string lead =
        "  --" + std::string(shown.option->name) + " " + std::string(classValueName(entryClass(shown.field)));
    fields += helpEntry(lead, "the " + std::string(shown.name) + " field" +
                                  (isRequired(parts, shown.option->name) ? ", required" : ""));
    if (std::find(classes.begin(), classes.end(), entryClass(shown.field)) == classes.end()) {
      classes.push_back(entryClass(shown.field));
    }
  }
  if (!fields.empty()) {
    text += "\nFields, typed in the tab's order whatever the options' order:\n" + fields + "\n";
    for (const auto& [entry, what] : kFieldTexts) {
      if (std::find(classes.begin(), classes.end(), entry) == classes.end()) continue;
      text += helpEntry("  " + std::string(classValueName(entry)), what);
    }
  }
  text += "\nOptions:\n" + optionsHelp(afterFields(kinds, parts)) + helpAndVersionHelp();
  if (!parts.examples.empty()) text += "\nExamples:\n" + std::string(parts.examples);
  return text;
}

// The fields' options, the command's own, then those of every command that
// has what they ask for (a report, the loan information, a schedule, a
// chart).
std::vector<OptionKind> optionKinds(const CommandParts& parts) {
  std::vector<OptionKind> kinds;
  for (const ShownField& shown : parts.shown) {
    if (shown.option) kinds.push_back({.name = shown.option->name, .value = classValueName(entryClass(shown.field))});
  }
  kinds.insert(kinds.end(), parts.options.begin(), parts.options.end());
  kinds.push_back(kFormatOption);
  if (parts.buildReport) kinds.push_back(kReportOption);
  if (parts.buildReport && parts.takesLoanInformation) kinds.insert(kinds.end(), {kPurposeOption, kDateOption});
  if (parts.buildReport) kinds.insert(kinds.end(), {kPdfOption, kPaperOption});
  if (parts.schedule) kinds.push_back(kCsvOption);
  if (parts.chart) kinds.insert(kinds.end(), {kChartOption, kChartSizeOption});
  return kinds;
}

namespace {

// How the result is written: "Name: text" lines, or one JSON object.
enum class ResultFormat { Text, Json };

// The format --format names (text without it); UsageError for another word.
ResultFormat resultFormat(const Options& options) {
  return chosenWord(options, kFormatOption).value_or(0) == 1 ? ResultFormat::Json : ResultFormat::Text;
}

// The outputs a command line asks for after the calculation, read (and their
// usage errors raised) before any text is typed.
struct Requests {
  ResultFormat format = ResultFormat::Text;
  std::optional<ReportDevice> report;
  std::optional<PdfRequest> pdf;
  std::optional<std::string> csv;
  std::optional<ChartRequest> chart;
  // --date with a schedule that shows it: --csv's, or the JSON schedule.
  bool dated = false;
};

// The calculation's part of the result: the fields, the boxes with the
// focus each left, its fault, the schedule's columns and the plan.
void fillResult(const CommandParts& parts, const Options& options, Scenario& s, Result& r) {
  r.command = parts.name;
  r.options = &options;
  r.ownOptions = parts.options;
  for (const ShownField& shown : parts.shown) r.fields.emplace_back(shown.name, shownText(shown, s));
  r.takeOutcome(s.outcome);
  if (r.enabled) {
    for (const ShownField& shown : parts.shown) {
      const EntryClass entry = entryClass(shown.field);
      if (!shown.option || (entry != EntryClass::Money && entry != EntryClass::Rate)) continue;
      if (const std::string* typed = options.text(*shown.option)) noteDigits(shown.name, *typed, r);
    }
    if (parts.notes) parts.notes(s, r);
  }
  r.noResultsReason = parts.noResultsReason;
  r.scheduleAsked = parts.scheduleOption && options.has(*parts.scheduleOption);
  if (parts.schedule) parts.schedule(s, r.schedule);
  if (parts.plan) {
    r.withPlan = true;
    parts.plan(s, r);
  }
}

// The outputs that come after a calculation that ended with results, each
// only then, as the window offers its reports only then, into the result:
// the report, the status once the loan information and the files have had
// their say, and the fault that stopped them. out is flushed before a file
// is written. Whether a fault stopped them.
bool produce(const CommandParts& parts, const Options& options, const Requests& asked, Scenario& s, Result& r,
             std::ostream& out, bool reportAsWritten = false) {
  const auto& [format, report, pdf, csv, chart, dated] = asked;
  if (r.status != kExitEnabled || !(report || pdf || csv || chart || dated)) return false;
  std::optional<ResultFault> fault;
  const auto stop = [&] {
    r.fault = std::move(fault);
    r.status = kExitStopped;
    return true;
  };
  if (parts.takesLoanInformation && (report || pdf || dated || chart)) {
    s.info = loanInformation(options, s.currentDay(), fault);
    if (!s.info) return stop();
  }
  if (dated) r.schedule.origination = r.planSchedule.origination = s.info->origination;
  const auto build = [&](ReportDevice device) {
    return [&, device](ReportDocument& doc) { parts.buildReport(doc, s, device); };
  };
  if (report && reportAsWritten && parts.reportCannotFault && parts.reportCannotFault(s)) {
    // Made after the files, at the end of the text form: parts and s live on.
    r.reportAsWritten = [p = &parts, sc = &s, device = *report](ReportDocument& doc) {
      p->buildReport(doc, *sc, device);
    };
  } else if (report) {
    r.report = makeReport(build(*report), fault);
    if (!r.report) return stop();
  }
  // A file that fails keeps the report made before it.
  if (pdf && (fault = writePdfReport(*pdf, out, build(ReportDevice::Printer)))) return stop();
  if (csv && (fault = writeCsvRequest(*csv, out, r.ownRows()))) return stop();
  if (chart && (fault = writeChartFile(*chart, out, [&] { return parts.chart(s); }))) return stop();
  return false;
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
    if (!shown.option) continue;
    if (const std::optional<std::string> text = options.value(*shown.option)) {
      s.form.set(shown.field, utf8FromTyped(*text, entryClass(shown.field) != EntryClass::Date));
      typed[count++] = shown.field;
    }
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (!runExitRule(typed[k], s.outcome) && k + 1 < count) return false;
  }
  return true;
}

// The calculation of a command line (or of a batch line, whose result is
// the JSON object or a CSV row made from it): the outputs it asks for read
// (and their usage errors raised) before any text is typed, then the typing
// and the tab's Calculate, and its part of the result.
Requests calculate(const CommandParts& parts, const Options& options, Scenario& s, Result& r, bool batchLine) {
  for (const OptionKind* required : parts.required) {
    if (!options.has(*required)) throw UsageError("--" + std::string(required->name) + " is required");
  }
  parts.choose(options, s);
  Requests asked;
  const bool scheduleAsked = parts.scheduleOption && options.has(*parts.scheduleOption);
  // The JSON schedule shows the payments' dates as --csv does; the text
  // form's --schedule is the stores' own rows alone.
  const bool jsonSchedule = scheduleAsked && (batchLine || options.value(kFormatOption) == kFormatWords[1]);
  if (parts.buildReport) {
    asked.report = reportDevice(options, jsonSchedule);
    asked.pdf = pdfRequest(options);
  }
  asked.format = batchLine ? ResultFormat::Json : resultFormat(options);
  asked.csv = csvRequest(options, scheduleAsked || asked.report || asked.format == ResultFormat::Json);
  asked.dated = options.has(kDateOption) && (asked.csv || jsonSchedule);
  if (parts.chart) asked.chart = chartRequest(options);
  refuseOutputsOnOneFile(options);
  s.rowsRead = scheduleAsked || asked.report || asked.pdf || asked.csv || asked.chart;
  if (parts.setUp) parts.setUp(options, s);
  // Calculate reads the form as the exit rules rewrote it, as the window's does.
  if (typeAndLeaveFields(parts, options, s)) parts.calculate(options, s);
  r.clear();
  fillResult(parts, options, s, r);
  return asked;
}

}  // namespace

namespace {

// The command line read by the command's options. A command without a report
// sends --report, --pdf and --paper to the command that prints one, instead
// of calling them unknown.
Options readOptions(const CommandParts& parts, std::span<const std::string> args) {
  try {
    return Options(args, optionKinds(parts));
  } catch (const UnknownOption& e) {
    const std::string& name = e.name();
    if (parts.buildReport || parts.reportOf.empty() ||
        (name != kReportOption.name && name != kPdfOption.name && name != kPaperOption.name)) {
      throw;
    }
    throw UsageError("--" + name + " goes with " + std::string(parts.reportOf) + ": " + std::string(parts.name) +
                     " prints no report yet");
  }
}

}  // namespace

int runFramedCommand(const CommandParts& parts, std::span<const std::string> args, std::ostream& out,
                     std::ostream& err) {
  const Options options = readOptions(parts, args);
  if (options.help()) {
    out << commandHelp(parts);
    return kExitEnabled;
  }
  if (options.version()) {
    out << versionLine();
    return kExitEnabled;
  }
  Scenario s;
  Result r;
  const Requests asked = calculate(parts, options, s, r, false);
  if (asked.format == ResultFormat::Json) {
    produce(parts, options, asked, s, r, out);
    writeJsonResult(out, r);
    return r.status;
  }
  // The text form: what the calculation gave first, so that it is out
  // whatever the files after it do.
  writeTextMessages(err, r);
  if (asked.csv != "-") writeTextFields(out, r);
  if (r.scheduleAsked) {
    out << '\n';
    writeTextSchedule(out, r.ownRows());
  }
  if (produce(parts, options, asked, s, r, out, true)) writeTextFault(err, *r.fault);
  if (r.report) writeTextReport(out, *r.report);
  if (r.reportAsWritten) streamTextReport(out, r.reportAsWritten);
  return r.status;
}

void runFramedLine(const CommandParts& parts, const Options& options, Scenario& s, Result& r) {
  // A line asks for no file, so nothing is written.
  const Requests asked = calculate(parts, options, s, r, true);
  std::ostream nowhere(nullptr);
  produce(parts, options, asked, s, r, nowhere);
}

}  // namespace accrua::cli
