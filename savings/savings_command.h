// The savings tab's Calculate: the ordered checks of its four entries and the
// compounding choice, then the calculation into the row stores and the two
// answer fields. The checks are plain logic over texts; the command records
// what the window must do, in order, in an Outcome.
#pragma once

#include <cstdint>
#include <string>

#include "checks/refusal.h"
#include "core/outcome.h"
#include "savings/savings_calc.h"

namespace accrua {

// The furthest term, in years either way, that the savings tab accepts.
inline constexpr std::int32_t kMaxSavingsYears = 1000;

// The information box's text when the months do not fit the compounding.
std::string CompoundingMessage(Compounding compounding);

inline constexpr const char* kDepositMissingMessage = "You must enter the AMOUNT DEPOSITED in order to continue!";
inline constexpr const char* kSavingsYearsBoundMessage = "The number of YEARS must be between -1000 and 1000!";

// Runs the checks on the form's texts in order, recording in out the deposit
// rewritten as MoneyText once it has passed, and at the first failure its
// refusal (the box, the months reset, the focus). Returns whether all passed.
bool CheckSavingsEntries(Outcome& out, Compounding compounding);

// The tab's Calculate, after the window has moved the focus to the button
// (so the left field's exit rule has run). Records the deposit rewrite, the
// box, the months reset, the focus; on success replaces both stores and writes
// the two answers, then enables the savings reports. An arithmetic fault ends
// it with a Fault step and leaves the stores as they were.
void BitBtn_SaveCalculateClick(Outcome& out, SavingsRows& rows, Compounding compounding);

}  // namespace accrua
