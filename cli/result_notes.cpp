#include "cli/result_notes.h"

#include <charconv>
#include <string>

#include "text/money.h"

namespace accrua::cli {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Extended magnitude(Extended x) { return x < 0 ? -x : x; }

// Appends a store's line of the amount as the report prints it, with two
// decimals. The notes are written into room kept from line to line, and an
// amount's text is short enough for a string's own room, so a batch line
// with a note takes no memory of its own.
void appendTwoDecimals(std::string& text, const Extended& amount) {
  char room[kGeneralNumberTextRoom];
  std::string cell(room, WriteGeneralNumberText(room, amount));
  PadTwoDecimalsInPlace(cell);
  text += cell;
}

void appendCount(std::string& text, std::int64_t n) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

}  // namespace

int significantDigits(std::string_view text) {
  int count = 0;
  int zeros = 0;  // zeros after the last other digit so far
  bool started = false;
  for (const char c : text) {
    if (c == 'e' || c == 'E') break;
    if (!isDigit(c)) continue;
    if (c == '0') {
      if (started) ++zeros;
      continue;
    }
    count += (started ? zeros : 0) + 1;
    zeros = 0;
    started = true;
  }
  return count;
}

void noteDigits(std::string_view fieldName, std::string_view typed, Result& r) {
  const int digits = significantDigits(typed);
  if (digits <= kAmountDigits || !ParseMoney(typed)) return;
  std::string& text = r.addNote(ResultNote::Kind::DigitsChanged);
  text.append(fieldName).append(" \"").append(typed).append("\" has ");
  appendCount(text, digits);
  text.append(" significant digits, more than the ");
  appendCount(text, kAmountDigits);
  text.append(" an amount keeps: it is read as the nearest amount of ");
  appendCount(text, kAmountDigits);
  text.append(" digits.");
}

void noteLoanSchedule(const Form& form, const LoanRows& rows, Result& r) {
  // The first and the last month's lines, which a schedule keeps also where
  // it keeps no other.
  const std::size_t n = rows.months();
  if (n == 0) return;
  // Every figure as the report prints it: the stores' texts with two
  // decimals, the principal as its field holds it.
  const std::optional<Extended> principal = ParseMoney(form.text(Field::MaskEdit_Principle));
  const std::optional<Extended> first = GeneralNumberTextValue(rows.firstMonth.balance);
  if (principal && first && magnitude(*first) > magnitude(*principal)) {
    std::string& text = r.addNote(ResultNote::Kind::BalanceGrows);
    text.append("the payment of ");
    appendTwoDecimals(text, rows.firstMonth.payment);
    text.append(" does not cover the first month's interest of ");
    appendTwoDecimals(text, rows.firstMonth.interest);
    text.append(": the balance grows, to ");
    appendTwoDecimals(text, rows.firstMonth.balance);
    text.append(" after the first payment.");
  }
  const std::optional<Extended> last = GeneralNumberTextValue(rows.lastMonth.balance);
  if (last && *last != 0) {
    std::string& text = r.addNote(ResultNote::Kind::BalanceLeft);
    text.append("the schedule leaves a balance of ");
    appendTwoDecimals(text, rows.lastMonth.balance);
    text.append(" after its last payment, month ");
    appendCount(text, static_cast<std::int64_t>(n));
    text += '.';
  }
}

}  // namespace accrua::cli
