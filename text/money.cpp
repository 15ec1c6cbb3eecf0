#include "text/money.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace accrua {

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

// Adds one to the decimal digit string digits[0..count), carrying leftwards.
// Returns true when the carry ran out of the front (all nines became zeros).
bool incrementDigits(char* digits, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// The exact decimal expansion of a finite, non-zero magnitude for the usual
// range of amounts, rounded to 18 significant digits with ties to even. The
// binary value m * 2^-s is split into an integer part (at most 64 bits) and
// a binary fraction that is multiplied out digit by digit in 128-bit integers,
// so every digit is exact and the tie test sees the whole remainder. Returns
// false outside the range it covers; the caller then asks the library.
bool fastDigits18(Extended magnitude, DecimalDigits& out) {
  int exp2 = 0;
  const Extended mant = std::frexp(magnitude, &exp2);  // magnitude = mant * 2^exp2, mant in [0.5, 1)
  // m * 2^(exp2 - 64), m with its top bit set.
  const auto m = static_cast<std::uint64_t>(std::ldexp(mant, 64));
  const int shift = 64 - exp2;  // magnitude = m / 2^shift
  if (shift < 0 || shift > 124) return false;

  using U128 = unsigned __int128;
  std::uint64_t intPart = shift >= 64 ? 0 : (m >> shift);
  U128 frac = shift >= 64 ? U128(m) : U128(m & ((std::uint64_t(1) << shift) - 1));
  const U128 fracMask = shift == 0 ? U128(0) : ((U128(1) << shift) - 1);

  // Up to 20 integer digits, then fraction digits, until 19 significant
  // digits are known; the rest only matters as "zero or not".
  char buf[40];
  int count = 0;
  int exponent = 0;  // digits before the point
  if (intPart != 0) {
    char rev[20];
    int n = 0;
    while (intPart != 0) {
      rev[n++] = static_cast<char>('0' + intPart % 10);
      intPart /= 10;
    }
    exponent = n;
    while (n > 0) buf[count++] = rev[--n];
  }
  while (count < 19 && frac != 0) {
    frac *= 10;
    const int digit = static_cast<int>(frac >> shift);
    frac &= fracMask;
    if (count == 0 && digit == 0) {
      --exponent;  // a leading zero of a value below 1
      continue;
    }
    buf[count++] = static_cast<char>('0' + digit);
  }
  bool sticky = frac != 0;
  for (int i = 19; i < count; ++i) sticky = sticky || buf[i] != '0';
  while (count < 19) buf[count++] = '0';

  const char next = buf[18];
  bool roundUp = next > '5' || (next == '5' && (sticky || ((buf[17] - '0') % 2 == 1)));
  if (roundUp && incrementDigits(buf, 18)) {
    buf[0] = '1';
    ++exponent;
  }
  std::memcpy(out.digits, buf, 18);
  out.exponent = exponent;
  return true;
}

void libraryDigits18(Extended magnitude, DecimalDigits& out) {
  // "d.ddddddddddddddddde+XXXX": 18 significant digits, correctly rounded and
  // independent of the process locale.
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
  out.digits[0] = buf[0];
  std::memcpy(out.digits + 1, buf + 2, 17);
  const char* e = buf + 19;  // at 'e'
  int power = 0;
  std::from_chars(e + 2, res.ptr, power);
  if (e[1] == '-') power = -power;
  out.exponent = power + 1;
}

// Integer digits of a decimal value written with `digits` significant digits
// and `exponent` digits before the point: the digits themselves, then zeros.
void appendIntegerDigits(std::string& s, const char* digits, int count, int exponent, bool group) {
  if (exponent <= 0) {
    s.push_back('0');
    return;
  }
  for (int i = 0; i < exponent; ++i) {
    if (group && i > 0 && (exponent - i) % 3 == 0) s.push_back(',');
    s.push_back(i < count ? digits[i] : '0');
  }
}

// The shared body of CurrencyText and MoneyText: the same digits, with or
// without the "$", the grouping and the parentheses.
std::string currencyLike(Extended x, bool currency) {
  if (!std::isfinite(x)) throw ArithmeticFault(FaultKind::InvalidOperation);
  const bool negative = std::signbit(x);
  const DecimalDigits d = DecimalDigits18(x);
  if (d.zero) return currency ? "$0.00" : "0.00";

  // Second step: keep the digits down to the hundredths, half up on the first
  // dropped digit. `keep` counts the significant digits that survive; the
  // hundredths digit is digit exponent + 1.
  char digits[18];
  std::memcpy(digits, d.digits, 18);
  int exponent = d.exponent;
  int keep = exponent + 2;
  if (keep >= 18) {
    keep = 18;  // nothing is dropped
  } else if (keep > 0) {
    if (digits[keep] >= '5' && incrementDigits(digits, keep)) {
      digits[0] = '1';  // 99.999 became 100.00: one integer digit more
      ++exponent;
      ++keep;
      digits[keep - 1] = '0';
    }
  } else if (keep == 0 && digits[0] >= '5') {
    digits[0] = '1';  // 0.005 to 0.00999...: one cent
    exponent = -1;
    keep = 1;
  } else {
    keep = 0;  // below half a cent: zero cents
    exponent = 0;
  }

  // A negative amount keeps its parentheses even at zero cents, as long as
  // its 18-digit magnitude reaches a tenth of a cent.
  const bool showNegative = negative && d.exponent >= -2;

  std::string s;
  s.reserve(static_cast<std::size_t>(exponent > 0 ? exponent + exponent / 3 : 1) + 8);
  if (showNegative) s.push_back(currency ? '(' : '-');
  if (currency) s.push_back('$');
  appendIntegerDigits(s, digits, keep, exponent, currency);
  s.push_back('.');
  for (int place = 1; place <= 2; ++place) {
    // The decimal place `place` is digit index exponent + place - 1.
    const int idx = exponent + place - 1;
    s.push_back(idx >= 0 && idx < keep ? digits[idx] : '0');
  }
  if (showNegative && currency) s.push_back(')');
  return s;
}

}  // namespace

DecimalDigits DecimalDigits18(Extended x) {
  if (!std::isfinite(x)) throw ArithmeticFault(FaultKind::InvalidOperation);
  DecimalDigits d;
  const Extended magnitude = std::fabs(x);
  if (magnitude == 0) {
    d.zero = true;
    std::memset(d.digits, '0', 18);
    d.exponent = 0;
    return d;
  }
  if (!fastDigits18(magnitude, d)) libraryDigits18(magnitude, d);
  return d;
}

std::optional<Extended> ParseMoney(std::string_view text) {
  std::size_t i = skipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t digitCount = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digitCount;
  bool point = false;
  if (i < text.size() && text[i] == '.') {
    point = true;
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digitCount;
  }
  if (digitCount == 0 && !point) return std::nullopt;
  std::size_t numberEnd = i;  // what from_chars reads: the mantissa, and the exponent if it has digits
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t expDigits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i > expDigits) numberEnd = i;
  }
  i = skipBlanks(text, i);
  if (i != text.size()) return std::nullopt;

  // A point without digits is zero; from_chars wants at least one digit.
  if (digitCount == 0) return negative ? -0.0L : 0.0L;

  // from_chars takes no "+"; a "-" it reads itself.
  const char* first = text.data() + (negative ? mantissaStart - 1 : mantissaStart);
  const char* last = text.data() + numberEnd;
  Extended value = 0;
  const auto res = std::from_chars(first, last, value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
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

Extended RoundToCents(Extended x) {
  const Extended t = xmul(x, 100.0L);
  const Extended u = xadd(t, 0.5L);
  const Extended w = xfloor(u);
  return xmul(w, kCent);
}

std::string CurrencyText(Extended x) { return currencyLike(x, true); }

std::string StripCurrencyText(std::string_view text) {
  std::string s;
  s.reserve(text.size() + 1);
  for (char c : text) {
    if (c != ',') s.push_back(c);
  }
  bool negative = false;
  if (!s.empty() && s.front() == '(') {
    negative = true;
    // The first and the last character go; a lone "(" is both.
    s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
  }
  if (!s.empty() && s.front() == '$') s.erase(0, 1);
  if (negative) s.insert(s.begin(), '-');
  return s;
}

std::string MoneyText(Extended x) { return currencyLike(x, false); }

std::string PadTwoDecimals(std::string_view text) {
  std::string s(text);
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) {
    s += ".00";
  } else if (text.size() - point == 2) {
    s += '0';
  }
  return s;
}

std::string PadTwoDecimalsZero(std::string_view text) {
  std::string s = PadTwoDecimals(text);
  if (!text.empty() && text.front() == '.') s.insert(s.begin(), '0');
  return s;
}

std::string GeneralNumberText(Extended x) {
  const DecimalDigits d = DecimalDigits18(x);
  if (d.zero) return "0";

  // Second step: 15 significant digits, half up on the sixteenth.
  char digits[18];
  std::memcpy(digits, d.digits, 15);
  int exponent = d.exponent;
  if (d.digits[15] >= '5' && incrementDigits(digits, 15)) {
    digits[0] = '1';
    ++exponent;
  }
  int count = 15;
  while (count > 1 && digits[count - 1] == '0') --count;

  char buf[48];
  int n = 0;
  if (std::signbit(x)) buf[n++] = '-';
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      buf[n++] = '0';
      buf[n++] = '.';
      for (int i = 0; i < -exponent; ++i) buf[n++] = '0';
      for (int i = 0; i < count; ++i) buf[n++] = digits[i];
    } else {
      for (int i = 0; i < exponent; ++i) buf[n++] = i < count ? digits[i] : '0';
      if (count > exponent) {
        buf[n++] = '.';
        for (int i = exponent; i < count; ++i) buf[n++] = digits[i];
      }
    }
  } else {
    buf[n++] = digits[0];
    if (count > 1) {
      buf[n++] = '.';
      for (int i = 1; i < count; ++i) buf[n++] = digits[i];
    }
    buf[n++] = 'E';
    const auto res = std::to_chars(buf + n, buf + sizeof buf, exponent - 1);
    n = static_cast<int>(res.ptr - buf);
  }
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string IntegerText(std::int64_t n) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

}  // namespace accrua
