// Money text: how a field's text is read as a number, how an amount is
// rounded to cents, and the ways a number is written back as text. Fixed
// settings throughout (decimal point ".", thousands separator ",", "$" before
// the digits, negatives in parentheses); the process locale is never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace accrua {

// Blanks, optional sign, digits, optional "." and digits, optional E/e with
// optional sign and digits (which may be missing), blanks. The nearest
// extended value; std::nullopt is the conversion failure (also for a value
// beyond the extended range).
std::optional<Extended> ParseMoney(std::string_view text);

// Blanks, then an optional sign and decimal digits, or "$" and hexadecimal
// digits (a 32-bit two's-complement pattern, at most eight digits); nothing
// after the digits. std::nullopt is the conversion failure.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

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
inline Extended RoundToCents(Extended x) {
  const Extended t = x * 100.0L;
  const Extended u = t + 0.5L;
  constexpr Extended kTwo62 = 4611686018427387904.0L;
  if (__builtin_expect(__builtin_fabsl(u) < kTwo62, 1)) {
    constexpr Extended kShift = 3 * kTwo62;
    Extended w = (u + kShift) - kShift;
    const Extended below = w - 1;
    // w = w > u ? below : w
    asm("fucomi %1, %%st\n\tfcmovnbe %2, %%st" : "+t"(w) : "u"(u), "f"(below) : "cc");
    return w * kCent;
  }
  return money_internal::RoundToCentsOfLargeAmount(x);
}

// "$1,234.56", "($1,234.56)" for negatives, "$0.00".
std::string CurrencyText(Extended x);

// Removes the thousands separators, the parentheses and the "$".
std::string StripCurrencyText(std::string_view text);

// StripCurrencyText(CurrencyText(x)): "1234.56", "-0.75", "0.00".
std::string MoneyText(Extended x);

// MoneyText in three pieces: the head (sign and significant digits), then
// `zeros` zero digits, then the tail (the point and two decimals). Only 18
// digits of an amount are significant, so the text of a balance thousands of
// digits long is mostly the zeros, and a store of many such texts can keep
// the pieces instead. MoneyText(x) is the three joined.
struct MoneyTextPieces {
  char text[24] = {};  // the head, then the tail
  std::uint8_t headLength = 0;
  std::uint8_t length = 0;
  std::size_t zeros = 0;
  std::string_view head() const { return {text, headLength}; }
  std::string_view tail() const { return {text + headLength, static_cast<std::size_t>(length - headLength)}; }
};
MoneyTextPieces MoneyTextInPieces(Extended x);

// Appends ".00" or "0" so that a text with a point has two decimals.
std::string PadTwoDecimals(std::string_view text);
void PadTwoDecimalsInPlace(std::string& text);

// PadTwoDecimals, and a "0" in front when the text began with the point.
std::string PadTwoDecimalsZero(std::string_view text);

// Up to 15 significant digits without trailing zeros: "1234.5", "0", "1E20".
std::string GeneralNumberText(Extended x);

// GeneralNumberText(x) and MoneyText(x) appended to `out`. The amount is
// taken where it lies (a row store's line): its bits are read from there.
void AppendGeneralNumberText(std::string& out, const Extended& x);
void AppendMoneyText(std::string& out, const Extended& x);
// The same, and MoneyTextValue(x) from the same reading of x (for a text of
// thousands of digits: the text just written, read once).
void AppendMoneyText(std::string& out, const Extended& x, std::optional<Extended>& value);
// At least MoneyText(x).size() and at most three more, without the text
// (room to reserve for a text of thousands of digits); 0 for a non-finite x.
std::size_t MoneyTextLengthBound(Extended x);
// GeneralNumberText(x) written to `out`, which has room for
// kGeneralNumberTextRoom characters (no text is longer); gives its end.
inline constexpr std::size_t kGeneralNumberTextRoom = 32;
char* WriteGeneralNumberText(char* out, const Extended& x);
// The same, and GeneralNumberTextValue(x) at once (a report prints each
// row's text and adds what it reads back as).
char* WriteGeneralNumberText(char* out, const Extended& x, std::optional<Extended>& value);

// The values the two texts read back as: ParseMoney(GeneralNumberText(x)) and
// ParseMoney(MoneyText(x)), std::nullopt where ParseMoney refuses the text (a
// MoneyText at the very top of the range, rounded past the largest value).
// For an amount near whole cents and below 2^63 cents no text is written or
// read: the text is then a whole number of cents over 100, whose nearest
// extended value one division gives.
std::optional<Extended> GeneralNumberTextValue(const Extended& x);
std::optional<Extended> MoneyTextValue(const Extended& x);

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

// Plain decimal text of a count: "-12", "0", "361".
std::string IntegerText(std::int64_t n);

// The general paths, which work the same way for every value: the four
// rounding steps through the checked operations, and the texts from the 18
// digits of DecimalDigits18. RoundToCents, GeneralNumberText, MoneyText and
// MoneyTextInPieces give the same results, bit for bit and character for
// character, by shorter exact routes where the amount is below 2^63 cents
// (the common case: every row of a schedule); fuzz_money_paths holds them to
// these over the whole range.
namespace general_path {
Extended RoundToCents(Extended x);
std::string GeneralNumberText(Extended x);
std::string MoneyText(Extended x);
MoneyTextPieces MoneyTextInPieces(Extended x);
}  // namespace general_path

}  // namespace accrua
