// The month-by-month schedule every loan calculation ends in: whole cents,
// one line per month in each of the four row stores, the three totals, then
// the totals and answers written into the loan tab's answer fields.
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "core/outcome.h"
#include "loan/loan_state.h"

namespace accrua {

// Clears the row stores and builds exactly `count` months (none when count is
// zero or negative) of a loan of `principal` paid by `payment` at the monthly
// rate, both rounded to cents first; then runs ShowLoanTotals. Callers keep
// count within kMaxLoanMonths. The stores receive the lines only where
// rows.linesKept says so. The months of the common case (a balance of 1 to
// 2^45 cents, a payment within 2^45 cents and not cut, a monthly rate within
// 16 either way) are worked in whole cents, by a shorter exact route than the
// checked steps of every other month.
void BuildAmortization(Outcome& out, LoanState& state, LoanRows& rows, std::int32_t count, Extended monthlyRate,
                       Extended payment, Extended principal);

// Writes the three totals, the number of rows and the last answers (years,
// months, payment) of the loan state into the loan tab's answer fields.
void ShowLoanTotals(Outcome& out, const LoanState& state, const LoanRows& rows);

// BuildAmortization with every month by the checked steps as the schedule is
// written, which the cent months must equal bit for bit: the lines, the
// totals and parts kept in the state, the answers, and the fault with what
// it leaves (fuzz_amortization and the AmortizationPaths tests hold them to
// it).
namespace general_path {
void BuildAmortization(Outcome& out, LoanState& state, LoanRows& rows, std::int32_t count, Extended monthlyRate,
                       Extended payment, Extended principal);
}  // namespace general_path

}  // namespace accrua
