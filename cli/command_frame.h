// The one frame every calculating subcommand runs in. A subcommand is data: its
// options, which of them are required, which go into which field, the tab's
// Calculate, the fields it shows, its schedule's columns and its report. The
// frame reads the command line, types the texts into a fresh window's form
// and leaves the fields as the user would, runs the Calculate, and then
// writes what the command line asked for.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart_model.h"
#include "cli/cli_common.h"
#include "cli/output_options.h"
#include "cli/result.h"
#include "cli/scenario.h"
#include "core/fields.h"
#include "report/report_document.h"

namespace accrua::cli {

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
  // The schedule's columns over the stores (the number first, a loan's Date
  // column, which shows on a dated schedule only, and a savings period's
  // Year), and its rows; null when the command has no schedule (no
  // --schedule, --csv or --chart).
  void (*schedule)(const Scenario& s, ResultSchedule& schedule) = nullptr;
  // whatif: the plan's answers (none when the command ended without a plan)
  // and its rows, into the result; null for the tabs.
  void (*plan)(const Scenario& s, Result& r) = nullptr;
  // The command's own notes on a result that ended with results (a loan's
  // schedule that leaves a balance, cli/result_notes.h); may be null. The
  // frame notes every typed amount with more digits than an amount keeps.
  void (*notes)(const Scenario& s, Result& r) = nullptr;
  // The report; without one (whatif) the command takes no --report, --pdf
  // or --paper.
  void (*buildReport)(ReportDocument& doc, const Scenario& s, ReportDevice device) = nullptr;
  // Whether that report is sure to be made without a fault; the text form
  // then writes it out as it is made, a block at a time, rather than making
  // it whole first, where a fault stops it before any of it is out. May be
  // null (never sure).
  bool (*reportCannotFault)(const Scenario& s) = nullptr;
  // --chart: what to draw; null when the command has no schedule.
  ChartData (*chart)(const Scenario& s) = nullptr;
  // Without a report: the command whose report the user asks for instead
  // (whatif's is the loan's), named when --report, --pdf or --paper is given.
  std::string_view reportOf = {};
  // The report asks for the loan information: the command takes --purpose
  // and --date (with a report; whatif's --date is its own option).
  bool takesLoanInformation = false;
  // Why the command can end without results and without a box, if it can.
  std::string_view noResultsReason = {};
};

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
// follows it, into `r` (cleared first), which the caller writes. Throws
// UsageError as runFramedCommand does.
void runFramedLine(const CommandParts& parts, const Options& options, Scenario& s, Result& r);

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

}  // namespace accrua::cli
