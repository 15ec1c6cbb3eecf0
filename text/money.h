// Money text: how a field's text is read as a number (text/money_parse.h),
// how an amount is rounded to cents (here), and the ways a number is written
// back as text (text/money_text.h, text/general_number_text.h, from the 18
// digits of text/decimal_digits.h). Every folder above text/ includes this
// one header for all of them. Fixed settings throughout (decimal point ".",
// thousands separator ",", "$" before the digits, negatives in parentheses);
// the process locale is never read.
//
// The general paths (general_path::), which work the same way for every
// value: the four rounding steps through the checked operations, and the
// texts from the 18 digits of DecimalDigits18. RoundToCents,
// GeneralNumberText, MoneyText and MoneyTextInPieces give the same results,
// bit for bit and character for character, by shorter exact routes where the
// amount is below 2^63 cents (the common case: every row of a schedule;
// text/cent_grid.h); fuzz_money_paths holds them to these over the whole
// range.
#pragma once

#include "core/extended.h"
#include "text/decimal_digits.h"
#include "text/general_number_text.h"
#include "text/money_parse.h"
#include "text/money_text.h"

namespace accrua {

namespace money_internal {
// RoundToCents from 2^62 cents on: the same steps, below 2^63 with the
// whole number found by 2^63 of u's sign, beyond through the checked steps.
Extended RoundToCentsOfLargeAmount(Extended x);
}  // namespace money_internal

// x * 100, + 0.5, floor, * 0.01 (the nearest extended value of 0.01): halves
// go toward plus infinity. Every schedule row rounds several times, so below
// 2^62 cents in magnitude the steps run inline, where none can fault:
// adding and taking away 1.5 * 2^63 rounds u to the nearest whole number (the
// significand has no bit left below 1 there), and where that went up, one
// less is the floor. That last choice is a conditional move: which way it
// goes is as good as random, and as a branch it cost more than all the other
// steps together. (The unit's own round-down mode needs its control word
// read and written around each rounding, which costs as much again and
// varies with the machine's load.) Larger and non-finite amounts take
// RoundToCentsOfLargeAmount; all give what general_path::RoundToCents gives.
//
// WholeCentsOf gives the whole number of cents of the inline steps (the
// floor), where they apply: RoundToCents(x) is then cents * kCent, bit for
// bit. It is false, leaving cents alone, from 2^62 cents on and for a
// non-finite x.
inline bool WholeCentsOf(Extended x, Extended& cents) {
  const Extended t = x * 100.0L;
  const Extended u = t + 0.5L;
  constexpr Extended kTwo62 = 4611686018427387904.0L;
  if (__builtin_expect(!(__builtin_fabsl(u) < kTwo62), 0)) return false;
  constexpr Extended kShift = 3 * kTwo62;
  Extended w = (u + kShift) - kShift;
  const Extended below = w - 1;
  // w = w > u ? below : w
  asm("fucomi %1, %%st\n\tfcmovnbe %2, %%st" : "+t"(w) : "u"(u), "f"(below) : "cc");
  cents = w;
  return true;
}

inline Extended RoundToCents(Extended x) {
  Extended cents;
  if (__builtin_expect(WholeCentsOf(x, cents), 1)) return cents * kCent;
  return money_internal::RoundToCentsOfLargeAmount(x);
}

namespace general_path {
Extended RoundToCents(Extended x);
}  // namespace general_path

}  // namespace accrua
