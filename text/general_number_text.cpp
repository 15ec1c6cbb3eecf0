#include "text/general_number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "text/cent_grid.h"
#include "text/decimal_digits.h"
#include "text/money_parse.h"
#include "text/number_bits.h"

namespace accrua {

using namespace money_internal;

namespace {

// The second step and the layout of GeneralNumberText, from the 18 digits of
// the first (`exponent` of them before the point), written to buf (at most
// 26 characters: sign, 15 digits, point, three zeros or "E-4951"); gives
// their count.
int writeGeneral(char* buf, bool negative, const char* digits18, int exponent) {
  // Second step: 15 significant digits, half up on the sixteenth.
  char digits[18];
  std::memcpy(digits, digits18, 15);
  if (digits18[15] >= '5' && incrementDigits(digits, 15)) {
    digits[0] = '1';
    ++exponent;
  }
  int count = 15;
  while (count > 1 && digits[count - 1] == '0') --count;

  int n = 0;
  if (negative) buf[n++] = '-';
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
    const auto res = std::to_chars(buf + n, buf + kGeneralNumberTextRoom, exponent - 1);
    n = static_cast<int>(res.ptr - buf);
  }
  return n;
}

char* writeGeneralByDigits(char* out, Extended x) {
  const DecimalDigits d = DecimalDigits18(x);
  if (d.zero) {
    *out = '0';
    return out + 1;
  }
  return out + writeGeneral(out, std::signbit(x), d.digits, d.exponent);
}

// The 18 digits of r whole cents, and how many of them come before the
// point of the amount.
int centDigits18(std::uint64_t r, char (&digits)[20]) {
  const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, r).ptr - digits);
  if (n < 18) std::memset(digits + n, '0', static_cast<std::size_t>(18 - n));
  return n - 2;
}

// GeneralNumberText of an amount whose 18 digits are r whole cents.
char* writeGridGeneral(char* out, const Binary& b, std::uint64_t r) {
  if (r < kPow10[15]) {
    // At most 15 digits: nothing to round again, and the fixed form.
    // Written backwards from where it ends, straight into place: a text
    // written and then moved as a block is read back before the writes
    // have landed, which stalls.
    char* const end = out + centsLength(b.negative, r, true);
    writeCents(end, b.negative, r, true);
    return end;
  }
  char digits[20];
  const int exponent = centDigits18(r, digits);
  return out + writeGeneral(out, b.negative, digits, exponent);
}

// What that text reads back as. It has the 15 first digits of r, the
// sixteenth rounding them half up: n digits of cents are d * 10^(n - 15)
// cents, d * 10^(n - 17) as an amount, a whole number below 2^64 or one or
// two decimals of one, whose nearest value one division gives. Below 10^15
// cents the text is all of r, and its nearest value mostly x itself.
Extended gridGeneralValue(const Extended& x, const Binary& b, CentGrid c) {
  const std::uint64_t r = c.r;
  Extended v;
  if (r < kPow10[15]) {
    if (c.nearest) return x;
    v = static_cast<Extended>(r) / 100.0L;
  } else {
    char digits[20];
    const int n = centDigits18(r, digits) + 2;
    std::uint64_t d = r / kPow10[n - 15];
    if (digits[15] >= '5') ++d;
    v = n == 16 ? static_cast<Extended>(d) / 10.0L : static_cast<Extended>(d * kPow10[n - 17]);
  }
  return b.negative ? -v : v;
}

}  // namespace

char* WriteGeneralNumberText(char* out, const Extended& x) {
  const Binary b = decompose(x);
  if (const std::uint64_t r = cents18(b).r) return writeGridGeneral(out, b, r);
  return writeGeneralByDigits(out, x);
}

char* WriteGeneralNumberText(char* out, const Extended& x, std::optional<Extended>& value) {
  const Binary b = decompose(x);
  if (const CentGrid c = cents18(b); c.r != 0) {
    value = gridGeneralValue(x, b, c);
    return writeGridGeneral(out, b, c.r);
  }
  char* const end = writeGeneralByDigits(out, x);
  value = ParseMoney(std::string_view(out, static_cast<std::size_t>(end - out)));
  return end;
}

void AppendGeneralNumberText(std::string& out, const Extended& x) {
  const std::size_t at = out.size();
  out.resize(at + kGeneralNumberTextRoom);
  out.resize(static_cast<std::size_t>(WriteGeneralNumberText(out.data() + at, x) - out.data()));
}

std::string GeneralNumberText(Extended x) {
  // Made in a buffer of its own: a string of the room's size would not fit
  // in the string's own few bytes, and allocate.
  char buf[kGeneralNumberTextRoom];
  return std::string(buf, WriteGeneralNumberText(buf, x));
}

std::string general_path::GeneralNumberText(Extended x) {
  char buf[kGeneralNumberTextRoom];
  return std::string(buf, writeGeneralByDigits(buf, x));
}

std::optional<Extended> GeneralNumberTextValue(const Extended& x) {
  const Binary b = decompose(x);
  if (const CentGrid c = cents18(b); c.r != 0) return gridGeneralValue(x, b, c);
  return ParseMoney(GeneralNumberText(x));
}

std::string IntegerText(std::int64_t n) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

}  // namespace accrua
