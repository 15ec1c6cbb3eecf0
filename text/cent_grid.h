// The shortcut of the money texts: an amount near a whole number of cents
// below 2^63 cents, whose 18 digits its bits give at once, and the cents'
// text written from that whole number. Inline, for the texts of every
// schedule row; the general paths decide everything else.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/number_bits.h"

namespace accrua::money_internal {

// The common case of the texts: an amount below 2^63 cents that lies near a
// whole number of cents, as every cent-rounded amount and every sum of a few
// of them does. Its 18 significant digits are then a whole number r of cents
// that the bits tell at once, and the texts are written from r without the
// general digit machinery. |x| * 100 = p / 2^s exactly, with p = m * 100 in
// 128 bits; w is the nearest whole number and delta = |x| * 100 - w.
// - Below 10^18 cents w has at most 18 digits, so it is one of the 18-digit
//   values, and its neighbours among them are at least 10^(digits - 19)
//   away (the finer spacing below a power of ten). |delta| <= w * 2^-62 is
//   less than half of that, so the 18 digits are w's.
// - From 10^18 cents on, the 18 digits are the nearest multiple of ten, a
//   tie (w ending in 5) decided by the sign of delta, an exact tie to even.
// Gives r, or 0 where this does not apply (zero, below half a cent, from
// 2^63 cents up, not finite, or too far from whole cents): the general path
// then decides.
//
// `nearest` tells that x is also the extended value nearest to r / 100,
// which ParseMoney gives for the text: |x - w / 100| = distance * 2^-s / 100
// is below half a unit of x's last place, 2^-s / 2, when distance < 50.
// (Below a power of two the units are half as large; but below 2^63 cents
// half a unit of one is less than a cent, so w / 100 that near a power of
// two is that power.)
struct CentGrid {
  std::uint64_t r = 0;
  bool nearest = false;
};

[[gnu::always_inline]] inline CentGrid cents18(const Binary& b) {
  const int s = -b.q;
  if (!b.normal || s < 7 || s > 71) return {};  // 2^63 cents and more, or below a cent
  const U128 p = U128(b.m) * 100;
  if ((p >> s) >= (U128(1) << 63)) return {};
  const std::uint64_t w = static_cast<std::uint64_t>((p + (U128(1) << (s - 1))) >> s);
  if (w == 0) return {};
  const U128 ws = U128(w) << s;
  const bool below = p < ws;
  const U128 distance = below ? ws - p : p - ws;  // |delta| * 2^s
  if (w < kPow10[18]) {
    const bool near = s >= 62 ? distance <= (U128(w) << (s - 62)) : (distance << (62 - s)) <= w;
    if (!near) return {};
    return {w, distance < 50};
  }
  std::uint64_t tens = w / 10;
  const auto last = static_cast<unsigned>(w % 10);
  if (last > 5 || (last == 5 && (distance == 0 ? (tens & 1) != 0 : !below))) ++tens;
  return {tens * 10, false};
}

// The digits of v written backwards, two at a time, to end at p; gives
// where they begin.
inline char* writeWhole(char* p, std::uint64_t v) {
  while (v >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * v, 2);
  } else {
    *--p = static_cast<char>('0' + v);
  }
  return p;
}

// The text of r whole cents written backwards to end at p: the sign, the
// dollars ("0" below one), the point and the two decimals; with `trim`
// without the decimals' trailing zeros, as GeneralNumberText writes them.
inline char* writeCents(char* p, bool negative, std::uint64_t r, bool trim) {
  const char* pair = kPairs + 2 * (r % 100);
  if (!trim || pair[1] != '0') *--p = pair[1];
  if (!trim || pair[0] != '0' || pair[1] != '0') {
    *--p = pair[0];
    *--p = '.';
  }
  p = writeWhole(p, r / 100);
  if (negative) *--p = '-';
  return p;
}

// How many decimal digits v has ("0" has one): from its bit length, the
// power of ten just below, corrected by one comparison.
inline std::size_t decimalDigits(std::uint64_t v) {
  v |= 1;  // the same count, and one for zero
  const int t = (std::bit_width(v) * 1233) >> 12;
  return static_cast<std::size_t>(t + 1 - (v < kPow10[t] ? 1 : 0));
}

// The length of writeCents' text.
inline std::size_t centsLength(bool negative, std::uint64_t r, bool trim) {
  std::size_t n = decimalDigits(r / 100);
  if (negative) ++n;
  const auto cents = static_cast<unsigned>(r % 100);
  if (!trim) return n + 3;
  return cents == 0 ? n : cents % 10 == 0 ? n + 2 : n + 3;
}

}  // namespace accrua::money_internal
