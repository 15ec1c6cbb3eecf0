// The rules that run when the user leaves a money, rate or count field. They
// look only at the form of the text; the value checks belong to Calculate.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "checks/refusal.h"
#include "core/outcome.h"

namespace accrua {

struct ExitResult {
  bool passed = true;
  std::string message;                 // the error box's text when not passed
  std::optional<std::string> newText;  // the field's new text, if it changes
  bool focusBack = false;              // the focus returns to the field
};

// Money fields: an unreadable text stays as it is; a readable one gets two
// decimals by PadTwoDecimals.
ExitResult MaskEdit_DayPrincipleExit(std::string_view text);
// Rate fields: an unreadable text becomes "0"; a readable one is left alone.
ExitResult MaskEdit_InterestExit(std::string_view text);
// Count fields: an unreadable whole number becomes "0".
ExitResult MaskEdit_YearsExit(std::string_view text);

// Runs the exit rule of the field's class (money, rate or count) on the
// form's text and records its steps in order: the error box, the new text,
// the focus back. Returns whether the rule passed. Fields of no such class
// pass without a step.
bool runExitRule(Field f, Outcome& out);

}  // namespace accrua
