// GeneralNumberText, the row stores' and the answer fields' form of an
// amount (up to 15 significant digits), written, appended, and what it reads
// back as; and the plain text of a count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/extended.h"
#include "text/cent_grid.h"

namespace accrua {

// Up to 15 significant digits without trailing zeros: "1234.5", "0", "1E20".
std::string GeneralNumberText(Extended x);

// GeneralNumberText(x) appended to `out`. The amount is taken where it lies
// (a row store's line): its bits are read from there.
void AppendGeneralNumberText(std::string& out, const Extended& x);
// GeneralNumberText(x) written to `out`, which has room for
// kGeneralNumberTextRoom characters (no text is longer); gives its end.
inline constexpr std::size_t kGeneralNumberTextRoom = 32;
char* WriteGeneralNumberText(char* out, const Extended& x);
// The same, and GeneralNumberTextValue(x) at once (a report prints each
// row's text and adds what it reads back as).
char* WriteGeneralNumberText(char* out, const Extended& x, std::optional<Extended>& value);

// The text of a whole number of cents with its two decimals: "599.55",
// "500.00", "-5.05", "0.00", written backwards to end at `end` (at most 21
// characters before it); gives its start. Below 10^15 cents it is
// PadTwoDecimals of the GeneralNumberText of cents * kCent, and it is the
// MoneyText of the amount nearest cents / 100. A report writes its columns
// so, each text ending where its field is moved from.
inline char* WriteCentsTwoDecimals(char* end, std::int64_t cents) {
  const bool negative = cents < 0;
  const std::uint64_t r = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  return money_internal::writeCents(end, negative, r, false);
}

// What the text reads back as: ParseMoney(GeneralNumberText(x)). For an
// amount near whole cents and below 2^63 cents no text is written or read:
// the text is then a whole number of cents over 100, or its first 15 digits,
// whose nearest extended value one division gives.
std::optional<Extended> GeneralNumberTextValue(const Extended& x);

// Plain decimal text of a count: "-12", "0", "361".
std::string IntegerText(std::int64_t n);

// The general path of GeneralNumberText (see text/money.h), from the 18
// digits of DecimalDigits18.
namespace general_path {
std::string GeneralNumberText(Extended x);
}  // namespace general_path

}  // namespace accrua
