// The constants of the months a schedule or a plan works in whole cents
// (loan/amortization.cpp, loan/extra_payments.cpp): where those months may
// run, and the steps that round a month's interest to whole cents.
#pragma once

#include "core/extended.h"

namespace accrua::cent_months {

// A balance, payment or extra of this many cents or more takes the checked
// steps: below it every operand of a month is exact enough (the long
// comments beside the loops say why).
inline constexpr Extended kTwo45 = 35184372088832.0L;  // 2^45
// t + kShift - kShift is t rounded to a whole number, for |t| below 2^62.
inline constexpr Extended kShift = 13835058055282163712.0L;  // 1.5 * 2^63
// A t nearer a half than this is rounded by the checked steps.
inline constexpr Extended kNearHalf = 0.5L - 1.0L / 16384;  // 0.5 - 2^-14

// The same, and 100 and 0.5, as the x87 loops read them from memory: each is
// exact as a float, which loads in fewer bytes.
inline constexpr float kHundredF = 100.0f;
inline constexpr float kHalfF = 0.5f;
inline constexpr float kTwo45F = 35184372088832.0f;
inline constexpr float kShiftF = 13835058055282163712.0f;
inline constexpr float kNearHalfF = 0.5f - 1.0f / 16384;

}  // namespace accrua::cent_months
