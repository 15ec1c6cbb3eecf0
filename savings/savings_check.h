// The savings tab's Calculate: the ordered checks of its four entries and the
// compounding choice, then the calculation into the row stores and the two
// answer fields. The checks are plain logic over texts; the command records
// what the window must do, in order, in an Outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "savings/savings_calc.h"

namespace accrua {

// The furthest term, in years either way, that the savings tab accepts.
inline constexpr std::int32_t kMaxSavingsYears = 1000;

struct SavingsCheck {
  // A field whose text is replaced once the box has been closed.
  struct Replacement {
    Field field;
    std::string text;
    bool operator==(const Replacement&) const = default;
  };

  bool passed = false;
  // For a failure: the box, its text and the field that gets the focus.
  BoxKind box = BoxKind::Error;
  std::string message;
  Field focus = Field::MaskEdit_SaveAmount;
  // For a failure: at most one text replaced after the box (the months).
  std::optional<Replacement> replacement;
  // Whether the deposit was rewritten as MoneyText (also before a later
  // failure), and its new text.
  bool depositRewritten = false;
  std::string depositText;
};

// The information box's text when the months do not fit the compounding.
std::string CompoundingMessage(int compoundingIndex);

// Runs the checks in order and stops at the first failure.
SavingsCheck CheckSavingsEntries(std::string_view deposit, std::string_view rate, std::string_view years,
                                 std::string_view months, int compoundingIndex);

// The tab's Calculate, after the window has moved the focus to the button
// (so the left field's exit rule has run). Records the deposit rewrite, the
// box, the months reset, the focus; on success replaces both stores and writes
// the two answers, then enables the savings reports. An arithmetic fault ends
// it with a Fault step and leaves the stores as they were.
void BitBtn_SaveCalculateClick(Outcome& out, SavingsRows& rows, int compoundingIndex);

}  // namespace accrua
