#include "text/subnormal_reading.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "text/number_bits.h"

namespace accrua::money_internal {

namespace {

// A decimal value below the smallest normal extended value (about 3.4e-4932)
// is a whole number of the subnormal quantum 2^-16445. The nearest one is
// found exactly with unsigned big integers (base 2^32, least significant word
// first): the decimal value D * 10^-P times 2^16445 is divided by long
// division into a 64-bit quotient and a remainder that decides the rounding.

using BigInt = std::vector<std::uint32_t>;

constexpr int kSubnormalShift = 16445;  // the quantum is 2^-16445
// A midpoint between two subnormals has at most about 11515 significant
// digits, so digits beyond this many only matter as "zero or not".
constexpr std::size_t kSignificantCap = 12000;

void mulAdd(BigInt& v, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (auto& w : v) {
    const std::uint64_t t = std::uint64_t(w) * factor + carry;
    w = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) v.push_back(static_cast<std::uint32_t>(carry));
}

BigInt shiftedLeft(const BigInt& v, std::size_t bits) {
  BigInt r(bits / 32, 0);
  const unsigned s = bits % 32;
  std::uint32_t carry = 0;
  for (std::uint32_t w : v) {
    r.push_back(s == 0 ? w : (w << s) | carry);
    carry = s == 0 ? 0 : w >> (32 - s);
  }
  if (carry != 0) r.push_back(carry);
  while (!r.empty() && r.back() == 0) r.pop_back();
  return r;
}

int compare(const BigInt& a, const BigInt& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

void subtract(BigInt& a, const BigInt& b) {  // a >= b
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t t = std::int64_t(a[i]) - borrow - (i < b.size() ? std::int64_t(b[i]) : 0);
    borrow = t < 0 ? 1 : 0;
    a[i] = static_cast<std::uint32_t>(t + (borrow << 32));
  }
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// value = D * 10^power, D the significant digits of the mantissa (at most
// kSignificantCap of them, without trailing zeros; sticky when a dropped one
// is not zero).
struct Significand {
  std::string digits;
  std::int64_t power = 0;
  bool sticky = false;
};

Significand significand(std::string_view mantissa, std::int64_t exponent) {
  Significand d{{}, exponent, false};
  bool afterPoint = false;
  for (char c : mantissa) {
    if (c == '.') {
      afterPoint = true;
    } else if (d.digits.empty() && c == '0') {
      if (afterPoint) --d.power;
    } else if (d.digits.size() < kSignificantCap) {
      d.digits.push_back(c);
      if (afterPoint) --d.power;
    } else {
      d.sticky = d.sticky || c != '0';
      if (!afterPoint) ++d.power;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.power;
  }
  return d;
}

}  // namespace

std::optional<Extended> parseSubnormal(std::string_view mantissa, std::int64_t exponent) {
  const auto [digits, power, sticky] = significand(mantissa, exponent);
  if (digits.empty()) return std::nullopt;
  // The value lies in [10^(order-1), 10^order): from 1 up it is an overflow,
  // below 10^-4952 it is nearer to zero than to the smallest subnormal.
  const std::int64_t order = static_cast<std::int64_t>(digits.size()) + power;
  if (order > 0 || order < -4952) return std::nullopt;

  BigInt numerator;
  for (char c : digits) mulAdd(numerator, 10, static_cast<std::uint32_t>(c - '0'));
  numerator = shiftedLeft(numerator, kSubnormalShift);
  BigInt denominator{1};
  for (std::int64_t p = -power; p > 0; p -= 9)
    mulAdd(denominator, static_cast<std::uint32_t>(kPow10[p >= 9 ? 9 : p]), 0);

  // The quantum count is below 2^64 for anything under the normal range.
  if (compare(numerator, shiftedLeft(denominator, 64)) >= 0) return std::nullopt;
  std::uint64_t k = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const BigInt part = shiftedLeft(denominator, static_cast<std::size_t>(bit));
    if (compare(numerator, part) >= 0) {
      subtract(numerator, part);
      k |= std::uint64_t(1) << bit;
    }
  }
  // Nearest, ties to even; a dropped digit puts the value above a tie.
  const int half = compare(shiftedLeft(numerator, 1), denominator);
  if (half > 0 || (half == 0 && (sticky || (k & 1) != 0))) {
    if (k == ~std::uint64_t(0)) return std::nullopt;
    ++k;
  }
  if (k == 0) return std::nullopt;  // rounds to zero: below the range
  return std::ldexp(static_cast<Extended>(k), -kSubnormalShift);
}

}  // namespace accrua::money_internal
