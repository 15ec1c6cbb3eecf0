// The 18 significant digits of an extended value, exactly rounded: the
// first step of every text form's general path.
#pragma once

#include "core/extended.h"

namespace accrua {

// The first step of CurrencyText and GeneralNumberText: the magnitude of x as
// 18 significant decimal digits, rounded to nearest with ties to even, so that
// |x| = 0.d1d2...d18 * 10^exponent. Zero sets `zero` (digits all "0", exponent
// 0). A non-finite x is an ArithmeticFault (invalid operation), as it is for
// the text forms built on it.
struct DecimalDigits {
  char digits[18] = {};
  int exponent = 0;
  bool zero = false;
};
DecimalDigits DecimalDigits18(Extended x);

}  // namespace accrua
