#include "text/money_parse.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "text/subnormal_reading.h"

namespace accrua {

using money_internal::kExponentCap;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

constexpr std::size_t kLongMantissa = 40;

// A long mantissa with few significant digits (a balance of thousands of
// digits has 18, then zeros) is the same number as its significant digits
// times a power of ten, so it has the same nearest value; read that way the
// library does not work through every digit, which took most of the time of
// a report of such amounts. Gives std::nullopt where this does not apply
// (many significant digits, a long exponent, a result out of range); the
// caller then reads the text as it stands.
std::optional<Extended> readLongMantissa(std::string_view mantissa, std::string_view exponentDigits,
                                         bool negativeExponent) {
  if (exponentDigits.size() > 9) return std::nullopt;
  std::int64_t exponent = 0;
  for (char c : exponentDigits) exponent = exponent * 10 + (c - '0');
  if (negativeExponent) exponent = -exponent;

  const std::size_t pointAt = mantissa.find('.');
  const std::size_t integerDigits = pointAt == std::string_view::npos ? mantissa.size() : pointAt;
  exponent -= static_cast<std::int64_t>(mantissa.size() - integerDigits - (pointAt == std::string_view::npos ? 0 : 1));

  std::size_t firstNonZero = 0;
  while (firstNonZero < mantissa.size() && (mantissa[firstNonZero] == '0' || mantissa[firstNonZero] == '.')) {
    ++firstNonZero;
  }
  if (firstNonZero == mantissa.size()) return 0.0L;
  // Every digit after the last non-zero one is a zero dropped into the
  // power of ten. The zeros are most of a long text: passed eight at a time.
  std::size_t digitsEnd = mantissa.size();
  if (pointAt != std::string_view::npos) {
    while (digitsEnd > pointAt + 1 && mantissa[digitsEnd - 1] == '0') --digitsEnd, ++exponent;
    if (digitsEnd == pointAt + 1) --digitsEnd;  // nothing but zeros after the point
  }
  if (digitsEnd <= integerDigits) {
    std::uint64_t word;
    std::memcpy(&word, "00000000", 8);
    while (digitsEnd >= 8 && std::memcmp(mantissa.data() + digitsEnd - 8, &word, 8) == 0) digitsEnd -= 8, exponent += 8;
    while (mantissa[digitsEnd - 1] == '0') --digitsEnd, ++exponent;
  }
  const std::size_t lastNonZero = digitsEnd - 1;
  // The point is after the last non-zero digit or among the significant
  // digits; each significant digit after it was counted in the exponent.
  char buffer[64];
  std::size_t n = 0;
  for (std::size_t k = firstNonZero; k <= lastNonZero; ++k) {
    if (mantissa[k] == '.') continue;
    if (n == 40) return std::nullopt;
    buffer[n++] = mantissa[k];
  }
  buffer[n++] = 'e';
  const auto [textEnd, ec] = std::to_chars(buffer + n, buffer + sizeof buffer, exponent);
  if (ec != std::errc()) return std::nullopt;
  Extended value = 0;
  const auto res = std::from_chars(buffer, textEnd, value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != textEnd) return std::nullopt;
  return value;
}

// The parts of a text that keeps the money grammar: blanks, an optional
// sign, digits with an optional point and digits, an optional exponent whose
// digits may be missing, blanks.
struct MoneyGrammar {
  bool negative = false;
  std::string_view mantissa;        // the digits and the point
  std::size_t digitCount = 0;       // the digits of the mantissa
  std::string_view exponentDigits;  // empty when the exponent has none
  bool negativeExponent = false;
  const char* numberEnd = nullptr;  // what from_chars reads: the mantissa, and the exponent if it has digits
};

// The parts of text, or std::nullopt where it breaks the grammar.
std::optional<MoneyGrammar> readMoneyGrammar(std::string_view text) {
  MoneyGrammar g;
  std::size_t i = skipBlanks(text, 0);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    g.negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  // The integer digits of a balance over centuries are thousands of zeros
  // after a few significant ones: those are passed eight at a time.
  const auto eightZeros = [&](std::size_t at) {
    return at + 8 <= text.size() && std::memcmp(text.data() + at, "00000000", 8) == 0;
  };
  while (i < text.size() && isDigit(text[i])) {
    if (eightZeros(i)) {
      i += 8, g.digitCount += 8;
    } else {
      ++i, ++g.digitCount;
    }
  }
  bool point = false;
  if (i < text.size() && text[i] == '.') {
    point = true;
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++g.digitCount;
  }
  if (g.digitCount == 0 && !point) return std::nullopt;
  g.mantissa = text.substr(mantissaStart, i - mantissaStart);
  std::size_t numberEnd = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) g.negativeExponent = text[i++] == '-';
    const std::size_t expDigits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i > expDigits) {
      numberEnd = i;
      g.exponentDigits = text.substr(expDigits, i - expDigits);
    }
  }
  if (skipBlanks(text, i) != text.size()) return std::nullopt;
  g.numberEnd = text.data() + numberEnd;
  return g;
}

}  // namespace

std::optional<Extended> ParseMoney(std::string_view text) {
  const std::optional<MoneyGrammar> g = readMoneyGrammar(text);
  if (!g) return std::nullopt;
  // A point without digits is zero; from_chars wants at least one digit.
  if (g->digitCount == 0) return g->negative ? -0.0L : 0.0L;

  if (g->mantissa.size() > kLongMantissa) {
    if (const auto v = readLongMantissa(g->mantissa, g->exponentDigits, g->negativeExponent)) {
      return g->negative ? -*v : *v;
    }
  }

  // from_chars takes no "+"; a "-" it reads itself.
  const char* first = g->mantissa.data() - (g->negative ? 1 : 0);
  const char* last = g->numberEnd;
  Extended value = 0;
  const auto res = std::from_chars(first, last, value, std::chars_format::general);
  if (res.ptr != last) return std::nullopt;
  if (res.ec == std::errc::result_out_of_range) {
    // Too large, or below the normal range: the library gives no value for
    // a subnormal result, so that one is rounded here.
    std::int64_t exponent = 0;
    for (char c : g->exponentDigits) {
      exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), kExponentCap);
    }
    if (g->negativeExponent) exponent = -exponent;
    const auto tiny = money_internal::parseSubnormal(g->mantissa, exponent);
    if (!tiny) return std::nullopt;
    return g->negative ? -*tiny : *tiny;
  }
  if (res.ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  std::size_t i = skipBlanks(text, 0);
  if (i == text.size()) return std::nullopt;
  if (text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
    std::uint32_t pattern = 0;
    for (; i < text.size(); ++i) {
      const int v = hexValue(text[i]);
      if (v < 0) return std::nullopt;
      if (pattern > 0x0FFFFFFFu) return std::nullopt;  // would need a ninth digit
      pattern = (pattern << 4) | static_cast<std::uint32_t>(v);
    }
    return static_cast<std::int32_t>(pattern);  // two's complement, well defined since C++20
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace accrua
