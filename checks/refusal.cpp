/*
 * Parses field texts into numbers and, when one is unacceptable, records the refusal in the
 * Outcome. The OrRefuse functions return an empty optional once a refusal is recorded, so a caller
 * needs only to stop. The passed functions read texts that have already been checked; they record
 * nothing and throw if parsing fails.
 */
#include "checks/refusal.h"

#include <stdexcept>
#include <utility>

#include "text/money.h"

namespace accrua {

namespace {

std::string quoted(std::string_view text, std::string_view sentence) {
  std::string s;
  // The 2 is for the quote marks around the text.
  s.reserve(text.size() + sentence.size() + 2);
  s.push_back('"');
  s.append(text);
  s.push_back('"');
  s.append(sentence);
  return s;
}

}  // namespace

void refuse(Outcome& out, const Refusal& r) {
  // The text changes only once the user has closed the box, and the focus
  // goes to the field last.
  out.message(r.box, r.message);
  if (r.replacement) out.setText(r.replacement->field, r.replacement->text);
  out.focus(r.focus);
}

void refuse(Outcome& out, std::string message, Field f) {
  refuse(out, Refusal{BoxKind::Error, std::move(message), f, std::nullopt});
}

std::optional<Extended> moneyOrRefuse(Outcome& out, Field f) {
  std::optional<Extended> value = ParseMoney(out.text(f));
  if (!value) refuse(out, notValidValue(out.text(f)), f);
  return value;
}

std::optional<std::int32_t> wholeNumberOrRefuse(Outcome& out, Field f) {
  std::optional<std::int32_t> value = ParseWholeNumber(out.text(f));
  if (!value) refuse(out, notValidInteger(out.text(f)), f);
  return value;
}

std::optional<Extended> nonZeroMoneyOrRefuse(Outcome& out, Field f, const char* missing) {
  std::optional<Extended> value = moneyOrRefuse(out, f);
  // An unreadable text was already refused by moneyOrRefuse, so testing value first keeps it from
  // getting a second box.
  if (value && *value == 0) {
    refuse(out, missing, f);
    return std::nullopt;
  }
  return value;
}

std::optional<Term> termOrRefuse(Outcome& out, Field years, Field months) {
  const std::optional<std::int32_t> y = wholeNumberOrRefuse(out, years);
  // Stops here so that one attempt shows one box, even if the months are unreadable too.
  if (!y) return std::nullopt;
  const std::optional<std::int32_t> m = wholeNumberOrRefuse(out, months);
  if (!m) return std::nullopt;
  // Either part may be zero alone: 0 years and 6 months gives Term{0, 6}, while 0 and 0 is refused
  // with the focus on years.
  if (*y == 0 && *m == 0) {
    refuse(out, kTermMissingMessage, years);
    return std::nullopt;
  }
  return Term{*y, *m};
}

Extended passedMoney(std::string_view text) {
  const std::optional<Extended> v = ParseMoney(text);
  if (!v) throw ArithmeticFault(FaultKind::Overflow);
  return *v;
}

Extended passedMoney(const Outcome& out, Field f) { return passedMoney(out.text(f)); }

std::int32_t passedCount(const Outcome& out, Field f) {
  const std::optional<std::int32_t> v = ParseWholeNumber(out.text(f));
  // Throws a logic_error because reaching this means the caller skipped wholeNumberOrRefuse or an
  // equal check.
  if (!v) throw std::logic_error("A count that was not checked: \"" + out.text(f) + "\"");
  return *v;
}

std::string notValidValue(std::string_view text) { return quoted(text, " is not a valid value!"); }
std::string notValidInteger(std::string_view text) { return quoted(text, " is not a valid integer value!"); }
std::string notValidDate(std::string_view text) { return quoted(text, " is not a valid date!"); }

}  // namespace accrua
