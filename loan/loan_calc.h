// The two loan calculations that answer a question. CalcPaymentAmount finds
// the monthly payment for a term, writes it rounded to cents into the payment
// field and hands over to CalcNumberOfPayments, which counts the payments that
// amount needs (CountPayments), has the schedule built and writes the loan's
// length back into the term fields. Both read the field texts the Calculate
// command has already checked.
#pragma once

#include <cstdint>
#include <string>

#include "core/extended.h"
#include "core/outcome.h"
#include "loan/loan_state.h"

namespace accrua {

// How a calculation ended: a schedule was built, or it stopped at one of its
// own checks or refusals with a message box and left the row stores alone.
enum class CalcEnd { Built, Stopped };

// b to the power n by repeated squaring over the bits of |n|, each product one
// checked extended multiplication; 1 / b^|n| for a negative n.
Extended PowerBySquaring(Extended b, std::int32_t n);

// v kept with a 40-bit significand: cut after 40 bits, rounded up in
// magnitude when the first cut bit is 1, a magnitude below 2^-128 flushed to
// zero, and 2^127 or more an ArithmeticFault (overflow).
Extended RoundToSignificand40(Extended v);

CalcEnd CalcPaymentAmount(Outcome& out, LoanState& state, LoanRows& rows);
CalcEnd CalcNumberOfPayments(Outcome& out, LoanState& state, LoanRows& rows);

// Counts the payments of state.Payment that pay off state.Principal at
// state.MonthlyRate, sets state.LoanYears and state.LoanMonths from the count
// and builds that many rows. Returns the count, or -1 after an error box when
// the payment cannot pay the loan off or would need more than kMaxLoanMonths
// payments; a refusal changes nothing else.
std::int32_t CountPayments(Outcome& out, LoanState& state, LoanRows& rows);

inline constexpr const char* kPaymentTooSmallMessage =
    "Cannot Amortize the current values!  The payment amount is too small.";
inline const std::string kTooManyPaymentsMessage =
    "Cannot Amortize the current values!  The loan would need more than " + MaxLoanTermText("payments") + ".";

}  // namespace accrua
