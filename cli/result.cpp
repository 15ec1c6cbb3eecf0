/*
 * Fills, formats and resets the record of one command run. takeOutcome turns the calculation's
 * steps into boxes, a fault and a status, cell makes the text of one schedule cell on demand from
 * its column's kind and a row number, and clear and addNote hand note strings to each other so
 * that a reused result keeps their room. takeOutcome appends to the messages and leaves an earlier
 * fault standing, so a reused result must go through clear first.
 */
#include "cli/result.h"

#include <charconv>

#include "loan/payment_dates.h"
#include "report/savings_report.h"
#include "text/money.h"

namespace accrua::cli {

void ResultSchedule::clear() {
  columns.clear();
  rows = 0;
  origination.reset();
  periodsPerYear = 12;
}

bool ResultSchedule::shows(const ScheduleColumn& column) const {
  return column.kind != ScheduleColumn::Kind::Date || origination.has_value();
}

void ResultSchedule::cell(std::size_t k, std::size_t c, bool twoDecimals, std::string& text) const {
  const ScheduleColumn& column = columns[c];
  text.clear();
  switch (column.kind) {
    case ScheduleColumn::Kind::Number: {
      char digits[24];
      text.append(digits, std::to_chars(digits, digits + sizeof digits, k + 1).ptr);
      return;
    }
    // Reads the date unchecked, so ask for this cell only when shows accepts the column.
    case ScheduleColumn::Kind::Date: text = FormatDateText(PaymentDate(*origination, k)); return;
    case ScheduleColumn::Kind::Year: text = SavingsYearText(k + 1, periodsPerYear); return;
    case ScheduleColumn::Kind::Amount:
      // appendTo adds to what is there; the clear at the top keeps the previous cell's text out.
      column.store->appendTo(text, k);
      if (twoDecimals) PadTwoDecimalsInPlace(text);
      return;
  }
}

std::string_view noteKind(ResultNote::Kind kind) {
  switch (kind) {
    case ResultNote::Kind::BalanceLeft: return "balance-left";
    case ResultNote::Kind::BalanceGrows: return "balance-grows";
    case ResultNote::Kind::DigitsChanged: return "digits";
  }
  return {};
}

void Result::takeOutcome(const Outcome& outcome) {
  const std::vector<Step>& steps = outcome.steps();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (steps[k].kind == Step::Kind::Fault) fault = ResultFault{withFullStop(steps[k].text)};
    if (steps[k].kind != Step::Kind::Message) continue;
    // Steps Message A, Focus X, Message B give A the focus X and B none.
    ResultMessage& message = messages.emplace_back(ResultMessage{steps[k].box, steps[k].text, std::nullopt});
    // The field focused after the box, unless another box comes first.
    for (std::size_t next = k + 1; next < steps.size() && steps[next].kind != Step::Kind::Message; ++next) {
      if (steps[next].kind == Step::Kind::Focus) {
        message.focus = steps[next].field;
        break;
      }
    }
  }
  // A fault ends the steps, so a command that faulted never ends enabled.
  enabled = outcome.endsEnabled();
  status = enabled ? kExitEnabled : kExitStopped;
}

// The reference points into the notes vector: finish writing the text before adding another note,
// which may move it.
std::string& Result::addNote(ResultNote::Kind kind) {
  ResultNote& note = notes.emplace_back();
  note.kind = kind;
  if (!spareNoteTexts_.empty()) {
    note.text = std::move(spareNoteTexts_.back());
    spareNoteTexts_.pop_back();
    note.text.clear();
  }
  return note.text;
}

void Result::clear() {
  command = {};
  options = nullptr;
  ownOptions = {};
  fields.clear();
  messages.clear();
  fault.reset();
  enabled = false;
  status = kExitStopped;
  noResultsReason = {};
  // Taken before notes.clear(), which would free the strings and their room.
  for (ResultNote& note : notes) spareNoteTexts_.push_back(std::move(note.text));
  notes.clear();
  schedule.clear();
  scheduleAsked = false;
  report.reset();
  reportAsWritten = nullptr;
  withPlan = false;
  planAnswers.reset();
  planSchedule.clear();
}

}  // namespace accrua::cli
