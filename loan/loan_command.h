// The loan tab's Calculate command: the checks of the entries in their fixed
// order, each stopping the command with an error box and the focus on its
// field; then the calculation of the mode; last, the report commands enabled
// when a schedule stands in the row stores. The window moves the focus to the
// Calculate button (running the exit rule of the field left) before calling it.
#pragma once

#include <cstdint>
#include <string>

#include "checks/refusal.h"
#include "core/outcome.h"
#include "loan/loan_state.h"

namespace accrua {

// Reads and rewrites the loan fields through `out` and records every message
// box, focus move and the final enabling. An arithmetic fault ends the list
// with a Fault step; what was written before it stays.
void BitBtn_CalculateClick(Outcome& out, LoanState& state, LoanRows& rows, LoanMode mode);

inline constexpr const char* kPaymentMissingMessage = "You must enter the PAYMENT AMOUNT in order to continue!";
inline const std::string kTermTooLongMessage = "The loan cannot be longer than " + MaxLoanTermText("months") + "!";

}  // namespace accrua
