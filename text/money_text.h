// The money texts: CurrencyText and MoneyText (also in pieces, appended, and
// what they read back as), the currency text stripped, and two decimals
// padded onto a text. Fixed settings: "." and ",", "$" before the digits,
// negatives in parentheses. Every integer digit is written, however large the
// amount (its 18 significant digits, then zeros); the texts of a non-finite
// value are an ArithmeticFault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace accrua {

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

// MoneyText(x) appended to `out`. The amount is taken where it lies (a row
// store's line): its bits are read from there.
void AppendMoneyText(std::string& out, const Extended& x);
// The same, and MoneyTextValue(x) from the same reading of x (for a text of
// thousands of digits: the text just written, read once).
void AppendMoneyText(std::string& out, const Extended& x, std::optional<Extended>& value);
// At least MoneyText(x).size() and at most three more, without the text
// (room to reserve for a text of thousands of digits); 0 for a non-finite x.
std::size_t MoneyTextLengthBound(Extended x);

// What the text reads back as: ParseMoney(MoneyText(x)), std::nullopt where
// ParseMoney refuses it (a MoneyText at the very top of the range, rounded
// past the largest value). For an amount near whole cents and below 2^63
// cents no text is written or read: the text is then a whole number of cents
// over 100, whose nearest extended value one division gives.
std::optional<Extended> MoneyTextValue(const Extended& x);

// The general path of MoneyText and MoneyTextInPieces (see text/money.h),
// from the 18 digits of DecimalDigits18.
namespace general_path {
std::string MoneyText(Extended x);
MoneyTextPieces MoneyTextInPieces(Extended x);
}  // namespace general_path

}  // namespace accrua
