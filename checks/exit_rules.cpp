#include "checks/exit_rules.h"

#include "text/money.h"

namespace accrua {

namespace {

// The error of a rule that resets its field: the box, "0", the focus back.
ExitResult resetToZero(std::string_view text) { return ExitResult{false, notValidValue(text), std::string("0"), true}; }

}  // namespace

ExitResult MaskEdit_DayPrincipleExit(std::string_view text) {
  // A money field keeps the rejected text so the user can correct it.
  if (!ParseMoney(text)) return ExitResult{false, notValidValue(text), std::nullopt, true};
  std::string padded = PadTwoDecimals(text);
  if (padded == text) return ExitResult{};
  return ExitResult{true, {}, std::move(padded), false};
}

ExitResult MaskEdit_InterestExit(std::string_view text) {
  if (!ParseMoney(text)) return resetToZero(text);
  return ExitResult{};
}

ExitResult MaskEdit_YearsExit(std::string_view text) {
  // The same wording as the other two rules, not the integer wording of the
  // Calculate checks.
  if (!ParseWholeNumber(text)) return resetToZero(text);
  return ExitResult{};
}

bool runExitRule(Field f, Outcome& out) {
  ExitResult r;
  switch (entryClass(f)) {
    case EntryClass::Money: r = MaskEdit_DayPrincipleExit(out.text(f)); break;
    case EntryClass::Rate: r = MaskEdit_InterestExit(out.text(f)); break;
    case EntryClass::Count: r = MaskEdit_YearsExit(out.text(f)); break;
    case EntryClass::None:
    case EntryClass::Date: return true;
  }
  // The text changes only once the user has closed the box, and the focus
  // goes back last.
  if (!r.passed) out.message(BoxKind::Error, r.message);
  if (r.newText) out.setText(f, *r.newText);
  if (r.focusBack) out.focus(f);
  return r.passed;
}

}  // namespace accrua
