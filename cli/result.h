// The result of one run of a command, as every writer formats it: the text
// form (cli/text_result.h), the JSON object (cli/json_result.h), the --csv
// schedule (cli/csv_option.h) and a batch's result line
// (cli/batch_result.h). The frame (cli/command_frame.h) makes it from the
// run once; the writers read nothing else, and nothing in it is read back
// from a text written before. Its texts are views into the run's scenario
// and options, valid while they are; a batch job keeps one result and fills
// it again for each line, so its room is reused.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_common.h"
#include "core/outcome.h"
#include "loan/extra_payments.h"
#include "report/report_document.h"
#include "text/date.h"
#include "text/row_store.h"

namespace accrua::cli {

// A message box as the command showed it, with the field the command
// focused after it (none when it focused none before the next box).
struct ResultMessage {
  BoxKind box = BoxKind::Error;
  std::string_view text;
  std::optional<Field> focus;
};

// A fault that ended the run: the calculation's arithmetic fault, or one of
// what followed it (a --date that is no date, a report that could not be
// built, a file that could not be written), as the program's error box
// shows it, with its full stop; or a problem of the tool's own that no box
// of the program would show (the drawing module that cannot be loaded).
struct ResultFault {
  std::string text;
  bool toolsOwn = false;
};

// One column of a schedule.
struct ScheduleColumn {
  enum class Kind {
    Number,  // the month's or the period's number, from 1
    Date,    // a loan's payment date (only when the schedule is dated)
    Year,    // a savings period's year, as the report prints it
    Amount,  // a row store's amount
  };
  std::string_view name;
  Kind kind = Kind::Amount;
  const RowStore* store = nullptr;  // an Amount's
};

// A schedule: its columns, and the facts its derived columns are made from.
// The Number and Amount columns are the row stores as they are; the Date and
// Year columns are what the CSV adds to them.
struct ResultSchedule {
  std::vector<ScheduleColumn> columns;
  std::size_t rows = 0;
  std::optional<Date> origination;  // a dated loan's date: payment k falls k months after it
  int periodsPerYear = 12;          // savings: the periods of a year

  void clear();
  // Whether the column is written: a Date column only on a dated schedule.
  bool shows(const ScheduleColumn& column) const;
  // The text of row k's (from 0) cell in column c, into `text`: an amount
  // as its store's text, or with twoDecimals as the report prints it
  // (PadTwoDecimals of that text, never rounded again).
  void cell(std::size_t k, std::size_t c, bool twoDecimals, std::string& text) const;
};

// Something about a result that the user could miss, said beside it without
// changing any figure or the status.
struct ResultNote {
  enum class Kind {
    BalanceLeft,    // the schedule leaves a balance after its last row
    BalanceGrows,   // the payment is below the first month's interest
    DigitsChanged,  // a field's text has more digits than an amount holds
  };
  Kind kind = Kind::BalanceLeft;
  std::string text;
};

// The kind's name in JSON: "balance-left", "balance-grows", "digits".
std::string_view noteKind(ResultNote::Kind kind);

struct Result {
  // What was run: the command, and its options as given (the command's own
  // option table tells which of them repeat).
  std::string_view command;
  const Options* options = nullptr;
  std::span<const OptionKind> ownOptions;

  // The fields the command shows, in the window's order, by their names.
  std::vector<std::pair<std::string_view, std::string_view>> fields;
  std::vector<ResultMessage> messages;
  std::optional<ResultFault> fault;
  bool enabled = false;  // the report commands ended enabled
  int status = kExitStopped;
  // Why the command may end without results and without a box.
  std::string_view noResultsReason;
  std::vector<ResultNote> notes;

  // The command's schedule (the loan's for whatif), its columns even when
  // it has no rows; no columns for a command without one.
  ResultSchedule schedule;
  bool scheduleAsked = false;  // --schedule
  // The report's lines, with --report once the command ended with results.
  std::optional<ReportDocument> report;
  // In its place, for the text form, a report whose building cannot fault:
  // what makes it, as its lines are written out.
  std::function<void(ReportDocument&)> reportAsWritten;

  // whatif: the plan of paying more over the loan's schedule, its answers
  // (none when the command ended without a plan) and its rows.
  bool withPlan = false;
  std::optional<std::vector<PlanAnswer>> planAnswers;
  ResultSchedule planSchedule;

  // The rows the text form's --schedule and --csv write: the plan's for
  // whatif, the schedule's otherwise.
  const ResultSchedule& ownRows() const { return withPlan ? planSchedule : schedule; }

  // The calculation's part, from its steps: the boxes with the field each
  // left focused, its fault, whether the report commands ended enabled, and
  // the status that gives.
  void takeOutcome(const Outcome& outcome);

  // A new note of that kind, its text empty, to be written; its room is
  // reused from the notes of results before (a batch job's lines).
  std::string& addNote(ResultNote::Kind kind);

  // As a fresh one, its room kept.
  void clear();

 private:
  std::vector<std::string> spareNoteTexts_;
};

}  // namespace accrua::cli
