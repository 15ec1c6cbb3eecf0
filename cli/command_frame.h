// The one frame every calculating subcommand runs in. A subcommand is data: its
// options, which of them are required, which go into which field, the tab's
// Calculate, the fields it shows, its schedule's columns and its report. The
// frame reads the command line, types the texts into a fresh window's form
// and leaves the fields as the user would, runs the Calculate, and then
// writes what the command line asked for.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart_model.h"
#include "cli/cli_common.h"
#include "cli/output_options.h"
#include "core/fields.h"
#include "core/outcome.h"
#include "loan/extra_payments.h"
#include "loan/loan_state.h"
#include "report/amortization_report.h"
#include "report/report_document.h"
#include "savings/savings_calc.h"
#include "text/date.h"

namespace accrua::cli {

// What accrua-cli whatif asks for on top of the loan, read from the command
// line before any text is typed: the extras (the lumps still by month or by
// date, as typed) and the loan's date.
struct PlanRequest {
  ExtraPayments extras;  // its lumps come from `lumps` once the schedule is known
  std::vector<LumpRequest> lumps;
  std::vector<std::string> lumpTexts;  // each lump as typed, for a refusal to quote
  std::optional<Date> origination;
};

// The working state of one run: a fresh window's form and the tabs' stores
// and choices, which each command's parts read and fill.
struct Scenario {
  Scenario() = default;
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  Form form;
  Outcome outcome{form};
  LoanMode mode = LoanMode::PaymentAmount;
  LoanState loan;
  LoanRows loanRows;
  int compounding = 1;  // the window opens with Bi-Yearly selected
  SavingsRows savingsRows;
  // The loan information the report and the dated schedule take.
  std::optional<LoanInformation> info;
  // --csv with --date: the schedule has a payment date column.
  bool dated = false;
  // whatif: what it asks for, and the plan over the loan's schedule (none
  // when the command ended without one).
  PlanRequest planRequest;
  std::optional<ExtraPaymentPlan> plan;

  // Today's date (cli::today()), read the first time a part asks for it.
  Date currentDay();

  // As a fresh one again, the room of its texts and stores kept (a batch
  // job runs one line after another in one scenario).
  void reset();

 private:
  std::optional<Date> today_;
};

// A line of the fields a command shows: a field's text, or, for a choice
// that is no text field (the compounding), the text `choice` gives. A field
// with an option takes that option's value as if typed into it, and is left
// through its exit rule.
struct ShownField {
  // A field under its listed name (core/fields.h); typedBy, when given, is
  // the option whose value is typed into it (cli/field_options.h).
  constexpr ShownField(Field f, const OptionKind* typedBy = nullptr) : name(listedName(f)), field(f), option(typedBy) {}
  constexpr ShownField(std::string_view choiceName, std::string_view (*choiceText)(const Scenario&))
      : name(choiceName), choice(choiceText) {}

  std::string_view name;
  Field field = Field::MaskEdit_Principle;
  const OptionKind* option = nullptr;
  std::string_view (*choice)(const Scenario&) = nullptr;
};

struct CommandParts;

// The answers and rows a command adds to the result of the tab it runs
// (whatif: the plan over the loan's schedule). The text form prints the
// answers after the tab's fields, and --schedule, --csv (and --chart) show
// the command's own rows; the JSON result is the tab's object, its
// "schedule" the tab's rows, with one more member holding the answers as
// "fields" and, with --schedule, the command's rows as "schedule" (null when
// the command ended without them).
struct AddedResult {
  const CommandParts* tab = nullptr;
  std::string_view member;
  // The answers in order, or nothing when the command ended without them.
  std::optional<std::vector<PlanAnswer>> (*answers)(const Scenario& s) = nullptr;
  // The name of every answer it may give, in their order (the batch's CSV
  // columns).
  std::span<const std::string_view> answerNames = {};
};

// The parts of one subcommand, in the order the frame uses them.
struct CommandParts {
  std::string_view name;
  std::string_view summary;
  // For --help: what the command does (after the synopsis, which the frame
  // writes from the options), and its examples, one command a line, each of
  // which must end with results.
  std::string_view description;
  std::string_view examples = {};
  // The options besides the fields' own (which take a value) and those every
  // command has (--report, --pdf, --paper).
  std::span<const OptionKind> options = {};
  std::span<const OptionKind* const> required = {};  // each missing one is a usage error
  // The flag that prints the schedule after the fields (among `options`);
  // null when the command has no schedule.
  const OptionKind* scheduleOption = nullptr;
  // The command's own usage checks and choices (a mode, the compounding).
  void (*choose)(const Options& options, Scenario& s) = nullptr;
  // Texts the fresh window holds or is given besides the fields' options
  // (the dates, with their own check on leaving them, which comes before
  // every option's field in the Tab order); may be null.
  void (*setUp)(const Options& options, Scenario& s) = nullptr;
  // In the tab's Tab order: the frame types the options into these fields
  // and leaves them one after another, running their exit rules.
  std::span<const ShownField> shown = {};
  // The tab's Calculate, once the typed fields have been left.
  void (*calculate)(const Options& options, Scenario& s) = nullptr;
  // The schedule's column names, the row number's first; empty when the
  // command has no schedule. The stores give the
  // other columns, line for line.
  std::span<const std::string_view> scheduleHeader = {};
  std::vector<const RowStore*> (*scheduleColumns)(const Scenario& s) = nullptr;
  // --csv: the header, and the cells of row k (from 0) after the stores'
  // scheduleColumns; null when the command has no schedule.
  std::vector<std::string_view> (*csvHeader)(const Scenario& s) = nullptr;
  void (*csvRow)(const Scenario& s, std::size_t k, std::vector<std::string>& cells) = nullptr;
  // The report; without one (whatif) the frame reads no --report, --pdf or
  // --paper, which the command's choose then refuses.
  void (*buildReport)(ReportDocument& doc, const Scenario& s, ReportDevice device) = nullptr;
  // --chart: what to draw; null when the command has no schedule.
  ChartData (*chart)(const Scenario& s) = nullptr;
  // The report asks for the loan information: the command takes --purpose
  // and --date (with a report; whatif's --date is its own option).
  bool takesLoanInformation = false;
  // Why the command can end without results and without a box, if it can.
  std::string_view noResultsReason = {};
  // What the command adds to its tab's result; null for the tabs.
  const AddedResult* added = nullptr;
};

// What the calculation was followed by: the report (with --report), and the
// exit status once the report, the loan information and the PDF have had
// their say.
struct Produced {
  int status = kExitStopped;
  std::optional<ReportDocument> report;
};

// How the result is written: "Name: text" lines, or one JSON object.
enum class Format { Text, Json };

// The format --format names (text without it); UsageError for another word.
Format outputFormat(const Options& options);

// The options of the command: the fields' own (valued, named MONEY, RATE or
// COUNT by the field's class), the command's, then those of every command
// that has what they ask for (--report, --pdf and --paper a report,
// --purpose and --date a report with the loan information, --csv a
// schedule, --chart and --chart-size a chart).
std::vector<OptionKind> optionKinds(const CommandParts& parts);

// The command's --help: the synopsis of its options, what it does, the
// fields it types with what text each class of field takes, every other
// option, and the examples.
std::string commandHelp(const CommandParts& parts);

// Runs the subcommand over the words after its name. Throws UsageError for a
// wrong command line.
int runFramedCommand(const CommandParts& parts, std::span<const std::string> args, std::ostream& out,
                     std::ostream& err);

// A line of accrua-cli batch: the calculation over options already read
// (which ask for no file and no --format) in `s`, fresh or reset, and what
// follows it, whose faults go to laterErr. The caller writes the result.
// Throws UsageError as runFramedCommand does.
Produced runFramedLine(const CommandParts& parts, const Options& options, Scenario& s, std::ostream& laterErr);

// The subcommand of the general command line that runs `parts` in the frame.
template <const CommandParts& parts>
Command framedCommand() {
  return {parts.name, parts.summary,
          [](std::span<const std::string> args, std::ostream& out, std::ostream& err) {
            return runFramedCommand(parts, args, out, err);
          },
          [] { return optionKinds(parts); }};
}

// The text a shown field holds after the command.
std::string_view shownText(const ShownField& shown, const Scenario& s);

// The fields the command shows, one "Name: text" line each, then the answers
// it adds to them.
void printShownFields(std::ostream& out, const CommandParts& parts, const Scenario& s);

// The schedule as CSV: the header, then a line per row, the row's number
// first.
void printSchedule(std::ostream& out, const CommandParts& parts, const Scenario& s);

}  // namespace accrua::cli
