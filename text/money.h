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

// x * 100, + 0.5, floor, * 0.01 (the nearest extended value of 0.01): halves
// go toward plus infinity.
Extended RoundToCents(Extended x);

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

// PadTwoDecimals, and a "0" in front when the text began with the point.
std::string PadTwoDecimalsZero(std::string_view text);

// Up to 15 significant digits without trailing zeros: "1234.5", "0", "1E20".
std::string GeneralNumberText(Extended x);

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

}  // namespace accrua
