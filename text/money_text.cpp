#include "text/money_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "text/cent_grid.h"
#include "text/decimal_digits.h"
#include "text/money_parse.h"
#include "text/number_bits.h"

namespace accrua {

using namespace money_internal;

namespace {

// Integer digits of a decimal value written with `count` significant digits
// and `exponent` digits before the point: the digits themselves, then zeros.
// An amount near the top of the range has thousands of integer digits, so
// the zeros are filled in one go and only the significant digits (at most
// 18) and the separators are placed one by one.
void appendIntegerDigits(std::string& s, const char* digits, int count, int exponent, bool group) {
  if (exponent <= 0) {
    s.push_back('0');
    return;
  }
  const int significant = std::min(count, exponent);
  if (!group) {
    s.append(digits, static_cast<std::size_t>(significant));
    s.append(static_cast<std::size_t>(exponent - significant), '0');
    return;
  }
  const int commas = (exponent - 1) / 3;
  const int first = exponent - 3 * commas;  // digits before the first separator: 1 to 3
  const std::size_t start = s.size();
  s.append(static_cast<std::size_t>(exponent + commas), '0');
  char* p = s.data() + start;
  for (int k = 0; k < commas; ++k) p[first + 4 * k] = ',';
  for (int i = 0; i < significant; ++i) p[i < first ? i : i + (i - first) / 3 + 1] = digits[i];
}

// The digits CurrencyText and MoneyText share: the 18 significant digits cut
// at the hundredths, half up on the first dropped digit.
struct CentDigits {
  bool zero = false;          // no digit survives: the text is "0.00"
  bool showNegative = false;  // a "-" or the parentheses
  char digits[18];
  int keep = 0;      // the significant digits that survive
  int exponent = 0;  // digits before the point
};

CentDigits centDigits(Extended x) {
  if (!std::isfinite(x)) throw ArithmeticFault(FaultKind::InvalidOperation);
  const bool negative = std::signbit(x);
  const DecimalDigits d = DecimalDigits18(x);
  CentDigits c;
  if (d.zero) {
    c.zero = true;
    return c;
  }

  // `keep` counts the significant digits that survive; the hundredths digit
  // is digit exponent + 1.
  std::memcpy(c.digits, d.digits, 18);
  int exponent = d.exponent;
  int keep = exponent + 2;
  if (keep >= 18) {
    keep = 18;  // nothing is dropped
  } else if (keep > 0) {
    if (c.digits[keep] >= '5' && incrementDigits(c.digits, keep)) {
      c.digits[0] = '1';  // 99.999 became 100.00: one integer digit more
      ++exponent;
      ++keep;
      c.digits[keep - 1] = '0';
    }
  } else if (keep == 0 && c.digits[0] >= '5') {
    c.digits[0] = '1';  // 0.005 to 0.00999...: one cent
    exponent = -1;
    keep = 1;
  } else {
    keep = 0;  // below half a cent: zero cents
    exponent = 0;
  }
  c.keep = keep;
  c.exponent = exponent;
  // A negative amount keeps its parentheses even at zero cents, as long as
  // its 18-digit magnitude reaches a tenth of a cent.
  c.showNegative = negative && d.exponent >= -2;
  return c;
}

// The point and the two decimals; decimal place `place` is digit index
// exponent + place - 1.
void appendDecimals(std::string& s, const CentDigits& c) {
  s.push_back('.');
  for (int place = 1; place <= 2; ++place) {
    const int idx = c.exponent + place - 1;
    s.push_back(idx >= 0 && idx < c.keep ? c.digits[idx] : '0');
  }
}

std::string joined(const MoneyTextPieces& p) {
  std::string s;
  s.reserve(p.length + p.zeros);
  s.append(p.head());
  s.append(p.zeros, '0');
  s.append(p.tail());
  return s;
}

// MoneyText of an amount whose 18 digits are r whole cents.
MoneyTextPieces centPieces(bool negative, std::uint64_t r) {
  char buf[32];
  char* const end = buf + sizeof buf;
  const char* start = writeCents(end, negative, r, false);
  MoneyTextPieces p;
  p.length = static_cast<std::uint8_t>(end - start);
  p.headLength = static_cast<std::uint8_t>(p.length - 3);
  std::memcpy(p.text, start, p.length);
  return p;
}

MoneyTextPieces moneyPieces(const Extended& x) {
  const Binary b = decompose(x);
  if (const std::uint64_t r = cents18(b).r) return centPieces(b.negative, r);
  return general_path::MoneyTextInPieces(x);
}

// MoneyText of an amount whose 18 digits are r whole cents, written
// backwards straight into place (see writeGridGeneral).
void appendGridMoney(std::string& out, const Binary& b, std::uint64_t r) {
  const std::size_t at = out.size();
  out.resize(at + centsLength(b.negative, r, false));
  writeCents(out.data() + out.size(), b.negative, r, false);
}

void appendGeneralMoney(std::string& out, const Extended& x) {
  const MoneyTextPieces p = general_path::MoneyTextInPieces(x);
  out.reserve(out.size() + p.length + p.zeros);  // a balance of thousands of digits: one allocation
  out.append(p.head());
  out.append(p.zeros, '0');
  out.append(p.tail());
}

// What that text reads back as: r / 100 exactly, whose nearest value
// ParseMoney gives; mostly x itself, else one division (r converts exactly,
// the division rounds once).
Extended gridMoneyValue(const Extended& x, const Binary& b, CentGrid c) {
  if (c.nearest) return x;
  const Extended v = static_cast<Extended>(c.r) / 100.0L;
  return b.negative ? -v : v;
}

}  // namespace

std::string CurrencyText(Extended x) {
  const CentDigits c = centDigits(x);
  if (c.zero) return "$0.00";
  // The exact length, so a text of thousands of digits takes no more memory
  // than it needs: parentheses, "$", the integer digits with their
  // separators, the point and two decimals.
  const int integerLength = c.exponent > 0 ? c.exponent + (c.exponent - 1) / 3 : 1;
  std::string s;
  s.reserve(static_cast<std::size_t>((c.showNegative ? 2 : 0) + 1 + integerLength + 3));
  if (c.showNegative) s.push_back('(');
  s.push_back('$');
  appendIntegerDigits(s, c.digits, c.keep, c.exponent, true);
  appendDecimals(s, c);
  if (c.showNegative) s.push_back(')');
  return s;
}

MoneyTextPieces general_path::MoneyTextInPieces(Extended x) {
  const CentDigits c = centDigits(x);
  MoneyTextPieces p;
  std::string s;  // at most 22 characters: no allocation
  if (c.zero) {
    s = "0";
  } else {
    if (c.showNegative) s.push_back('-');
    if (c.exponent <= 0) {
      s.push_back('0');
    } else {
      const int significant = std::min(c.keep, c.exponent);
      s.append(c.digits, static_cast<std::size_t>(significant));
      p.zeros = static_cast<std::size_t>(c.exponent - significant);
    }
  }
  p.headLength = static_cast<std::uint8_t>(s.size());
  if (c.zero) {
    s += ".00";
  } else {
    appendDecimals(s, c);
  }
  p.length = static_cast<std::uint8_t>(s.size());
  std::memcpy(p.text, s.data(), s.size());
  return p;
}

MoneyTextPieces MoneyTextInPieces(Extended x) { return moneyPieces(x); }

std::string MoneyText(Extended x) {
  std::string s;
  AppendMoneyText(s, x);
  return s;
}

std::string general_path::MoneyText(Extended x) { return joined(general_path::MoneyTextInPieces(x)); }

void AppendMoneyText(std::string& out, const Extended& x) {
  const Binary b = decompose(x);
  if (const std::uint64_t r = cents18(b).r) {
    appendGridMoney(out, b, r);
    return;
  }
  appendGeneralMoney(out, x);
}

void AppendMoneyText(std::string& out, const Extended& x, std::optional<Extended>& value) {
  const Binary b = decompose(x);
  if (const CentGrid c = cents18(b); c.r != 0) {
    value = gridMoneyValue(x, b, c);
    appendGridMoney(out, b, c.r);
    return;
  }
  const std::size_t at = out.size();
  appendGeneralMoney(out, x);
  value = ParseMoney(std::string_view(out).substr(at));
}

std::size_t MoneyTextLengthBound(Extended x) {
  if (!std::isfinite(x)) return 0;
  int exponent = 0;
  std::frexp(std::fabs(x), &exponent);  // |x| < 2^exponent
  // Integer digits of a value below 2^e: at most e log10 2 + 1, one more
  // where the 18 digits round up to the next power of ten; then the sign,
  // the point and two decimals.
  const long digits = exponent > 0 ? static_cast<long>(exponent * 0.30103) + 2 : 1;
  return static_cast<std::size_t>(digits) + 4;
}

std::optional<Extended> MoneyTextValue(const Extended& x) {
  const Binary b = decompose(x);
  if (const CentGrid c = cents18(b); c.r != 0) return gridMoneyValue(x, b, c);
  return ParseMoney(MoneyText(x));
}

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

void PadTwoDecimalsInPlace(std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) {
    text += ".00";
  } else if (text.size() - point == 2) {
    text += '0';
  }
}

std::string PadTwoDecimals(std::string_view text) {
  std::string s(text);
  PadTwoDecimalsInPlace(s);
  return s;
}

std::string PadTwoDecimalsZero(std::string_view text) {
  std::string s = PadTwoDecimals(text);
  if (!text.empty() && text.front() == '.') s.insert(s.begin(), '0');
  return s;
}

}  // namespace accrua
