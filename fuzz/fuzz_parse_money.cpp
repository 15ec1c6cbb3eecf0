// ParseMoney against its grammar read independently here, and its value
// against the C library's own correctly rounded reading; then the text forms
// of the value (MoneyText, CurrencyText, GeneralNumberText, RoundToCents)
// read back to the same cents. The input is the text; its first ten bytes
// are also taken as an extended bit pattern, so the text forms meet values
// that no short decimal text reaches.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "fuzz/fuzz_check.h"
#include "text/money.h"

namespace accrua::fuzz {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The grammar: blanks, sign, digits, point and digits, E/e with an optional
// sign and digits that may be missing, blanks; a digit or the point before
// the exponent. `number` is what the C library is given: the sign, the
// mantissa and the exponent only when it has digits.
struct Reading {
  bool ok = false;
  bool allZero = true;  // the mantissa has no non-zero digit
  std::string number;
};

Reading readMoney(std::string_view text) {
  Reading r;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') r.number.push_back('-');
    ++i;
  }
  std::string mantissa;
  bool anyDigit = false;
  bool point = false;
  while (i < text.size() && isDigit(text[i])) {
    anyDigit = true;
    if (text[i] != '0') r.allZero = false;
    mantissa.push_back(text[i++]);
  }
  if (i < text.size() && text[i] == '.') {
    point = true;
    mantissa.push_back(text[i++]);
    while (i < text.size() && isDigit(text[i])) {
      anyDigit = true;
      if (text[i] != '0') r.allZero = false;
      mantissa.push_back(text[i++]);
    }
  }
  if (!anyDigit && !point) return r;
  if (!anyDigit) mantissa = "0";
  r.number += mantissa;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    std::string exponent = "e";
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent.push_back(text[i++]);
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
      exponent.push_back(text[i++]);
      ++digits;
    }
    if (digits > 0) r.number += exponent;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  r.ok = i == text.size();
  return r;
}

// The properties of the text forms of one finite value.
void checkTextForms(Extended x) {
  const std::string money = MoneyText(x);
  const std::string detail = "x bits " + bitsOf(x) + ", MoneyText " + money.substr(0, 60);
  FUZZ_CHECK(StripCurrencyText(CurrencyText(x)) == money, detail);

  // The 18 significant digits every text form starts from are the C
  // library's exact conversion, correctly rounded with ties to even, at any
  // magnitude (a fuzz process never changes the locale).
  {
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.17Le", static_cast<long double>(std::fabs(x)));
    const DecimalDigits d = DecimalDigits18(x);
    if (x == 0) {
      FUZZ_CHECK(d.zero, detail);
    } else {
      const std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 17);
      FUZZ_CHECK(!d.zero && std::string(d.digits, 18) == digits, detail + ", library " + exact);
      FUZZ_CHECK(d.exponent == std::atoi(exact + 20) + 1, detail + ", library " + exact);
    }
  }

  // The form: "-"?, digits, ".", two digits.
  {
    std::size_t i = money[0] == '-' ? 1 : 0;
    const std::size_t start = i;
    while (i < money.size() && isDigit(money[i])) ++i;
    FUZZ_CHECK(i > start && i + 3 == money.size() && money[i] == '.' && isDigit(money[i + 1]) && isDigit(money[i + 2]),
               detail);
  }

  // Written and read again, the money text stands: the 18 digits it keeps
  // survive the trip through the nearest extended value. Only the top of
  // the range is exempt, where the written digits may round past the
  // largest extended value and so read as a conversion failure.
  const auto back = ParseMoney(money);
  const Extended magnitude = std::fabs(x);
  if (magnitude < 1e4931L) FUZZ_CHECK(back.has_value(), detail);
  if (back) {
    const std::string again = MoneyText(*back);
    FUZZ_CHECK(again == money || (money == "-0.00" && again == "0.00"), detail + ", again " + again.substr(0, 60));
  }

  // RoundToCents gives a finite value or an arithmetic fault, never an
  // infinity or NaN.
  std::optional<Extended> cents;
  try {
    cents = RoundToCents(x);
    FUZZ_CHECK(std::isfinite(*cents), detail);
  } catch (const ArithmeticFault&) {
    FUZZ_CHECK(magnitude > 1e4000L, detail);  // only far beyond any amount
  }

  if (cents && magnitude < 1e16L) {
    // A whole number of cents keeps its value.
    FUZZ_CHECK(sameBits(RoundToCents(*cents), *cents), detail);
  }

  if (cents && magnitude <= 1e15L) {
    // RoundToCents and MoneyText agree to the cent, except right at a half
    // cent: there RoundToCents goes up and MoneyText away from zero, and
    // each may see the tie through its own rounding of the last bits.
    const auto viaText = textCents(money);
    const auto viaRound = textCents(MoneyText(*cents));
    FUZZ_CHECK(viaText && viaRound, detail);
    const std::int64_t diff = *viaText - *viaRound;
    FUZZ_CHECK(diff >= -1 && diff <= 1, detail + ", rounded " + MoneyText(*cents));
    if (diff != 0) {
      const std::int64_t low = *viaText < *viaRound ? *viaText : *viaRound;
      const __float128 hundred = static_cast<__float128>(x) * 100;  // exact: 71 bits
      __float128 distance = hundred - (static_cast<__float128>(low) + static_cast<__float128>(0.5));
      if (distance < 0) distance = -distance;
      __float128 scale = hundred < 0 ? -hundred : hundred;
      const __float128 tolerance = (scale + 1) / static_cast<__float128>(72057594037927936.0);  // 2^-56
      FUZZ_CHECK(distance <= tolerance, detail + ", rounded " + MoneyText(*cents));
    }
  }

  // GeneralNumberText keeps 15 significant digits that ParseMoney reads.
  if (magnitude >= 3.4e-4932L && magnitude < 1e4931L) {
    const std::string general = GeneralNumberText(x);
    const auto read = ParseMoney(general);
    FUZZ_CHECK(read.has_value(), detail + ", general " + general);
    const Extended relative = std::fabs((*read - x) / x);
    FUZZ_CHECK(relative <= 5.1e-15L, detail + ", general " + general);
  }
}

// The extended value of a 10-byte pattern, made canonical: the integer bit
// follows the exponent (pseudo-denormals and unnormals are not values the
// program can hold); infinities and NaNs are left out.
std::optional<Extended> patternValue(const std::uint8_t* data) {
  unsigned char raw[16] = {};
  std::memcpy(raw, data, 10);
  const int exponent = (raw[8] | (raw[9] << 8)) & 0x7FFF;
  if (exponent == 0x7FFF) return std::nullopt;
  if (exponent == 0) {
    raw[7] &= 0x7F;
  } else {
    raw[7] |= 0x80;
  }
  Extended x;
  std::memcpy(&x, raw, sizeof x < 16 ? sizeof x : 16);
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

}  // namespace
}  // namespace accrua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace accrua;
  using namespace accrua::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseMoney(text);
  const Reading reading = readMoney(text);

  if (!reading.ok) {
    FUZZ_CHECK(!parsed.has_value(), "accepted outside the grammar: " + shown(text));
  } else {
    // The C library in the "C" locale, correctly rounded, subnormals
    // included; a fuzz process never changes the locale.
    errno = 0;
    const Extended expected = std::strtold(reading.number.c_str(), nullptr);
    if (reading.allZero) {
      FUZZ_CHECK(parsed.has_value() && *parsed == 0, "zero refused: " + shown(text));
    } else if (!std::isfinite(expected) || expected == 0) {
      FUZZ_CHECK(!parsed.has_value(), "out of range accepted: " + shown(text));
    } else {
      FUZZ_CHECK(parsed.has_value(), "refused inside the range: " + shown(text));
      FUZZ_CHECK(sameBits(*parsed, expected), "not the nearest value: " + shown(text) + " gave " + bitsOf(*parsed) +
                                                  ", nearest " + bitsOf(expected));
    }
  }

  if (parsed) {
    FUZZ_CHECK(std::isfinite(*parsed), shown(text));
    checkTextForms(*parsed);
  }
  if (size >= 10) {
    if (const auto x = patternValue(data)) checkTextForms(*x);
  }
  return 0;
}
