#include "text/decimal_digits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/number_bits.h"

namespace accrua {

using namespace money_internal;

namespace {

constexpr int kFracBits = 124;

// v < 10^9 as exactly nine digits, two at a time.
void writeNineDigits(char* p, std::uint32_t v) {
  for (int i = 7; i >= 1; i -= 2) {
    const std::uint32_t pair = v % 100;
    v /= 100;
    p[i] = kPairs[2 * pair];
    p[i + 1] = kPairs[2 * pair + 1];
  }
  p[0] = static_cast<char>('0' + v);
}

// frac is a binary fraction with kFracBits fraction bits (frac < 2^124).
// Gives the integer part of frac * c, and whether its fraction is non-zero:
// a 128 x 64 -> 192-bit product, kept in two pieces.
void mulFraction(U128 frac, std::uint64_t c, std::uint64_t& whole, bool& sticky) {
  const U128 lo = U128(static_cast<std::uint64_t>(frac)) * c;
  const U128 hi = U128(static_cast<std::uint64_t>(frac >> 64)) * c;  // < 2^124
  const U128 upper = hi + (lo >> 64);                                // product >> 64
  whole = static_cast<std::uint64_t>(upper >> (kFracBits - 64));
  sticky = (upper & ((U128(1) << (kFracBits - 64)) - 1)) != 0 || static_cast<std::uint64_t>(lo) != 0;
}

// The last step of every exact path: the first 19 significant digits d19
// (10^18 <= d19 < 10^19), `sticky` when anything non-zero lies beyond them,
// and `exponent` the count of digits before the point; rounded to 18 digits
// with ties to even.
void roundTo18Digits(std::uint64_t d19, bool sticky, int exponent, DecimalDigits& out) {
  std::uint64_t q = d19 / 10;
  const unsigned r = static_cast<unsigned>(d19 % 10);
  if (r > 5 || (r == 5 && (sticky || (q & 1) != 0))) ++q;
  if (q == kPow10[18]) {  // 999...9 carried into a new digit
    q = kPow10[17];
    ++exponent;
  }
  // Two independent nine-digit halves keep the chain of divisions short.
  writeNineDigits(out.digits, static_cast<std::uint32_t>(q / kPow10[9]));
  writeNineDigits(out.digits + 9, static_cast<std::uint32_t>(q % kPow10[9]));
  out.exponent = exponent;
}

// The exact decimal expansion of |x| = m * 2^q, for -124 <= q <= 0 (below
// 2^64, down to about 4e-19). The value is split into an integer part (at
// most 64 bits) and a binary fraction, held as a 128-bit fixed-point number
// with 124 fraction bits and multiplied by the power of ten that brings 19
// digits before its point, so every digit is exact and the tie test sees the
// whole remainder.
void fractionDigits18(std::uint64_t m, int shift, DecimalDigits& out) {
  std::uint64_t intPart = shift >= 64 ? 0 : (m >> shift);
  U128 frac = 0;
  if (shift >= 64) {
    frac = U128(m) << (kFracBits - shift);
  } else if (shift > 0) {
    frac = U128(m & ((std::uint64_t(1) << shift) - 1)) << (kFracBits - shift);
  }

  // D: the first 19 significant digits as one integer, D in [10^18, 10^19);
  // sticky: whether anything non-zero lies beyond them.
  std::uint64_t d19 = 0;
  bool sticky = false;
  int exponent = 0;  // digits before the point
  if (intPart != 0) {
    int n = 1;
    while (n < 20 && intPart >= kPow10[n]) ++n;
    exponent = n;
    if (n >= 19) {
      const std::uint64_t scale = kPow10[n - 19];  // 1 or 10
      d19 = intPart / scale;
      sticky = intPart % scale != 0 || frac != 0;
    } else {
      const int k = 19 - n;
      std::uint64_t block = 0;
      mulFraction(frac, kPow10[k], block, sticky);
      d19 = intPart * kPow10[k] + block;
    }
  } else {
    // Leading zeros of a value below 1 only move the exponent.
    while (frac * 10 < (U128(1) << kFracBits)) {
      frac *= 10;
      --exponent;
    }
    mulFraction(frac, kPow10[19], d19, sticky);
  }
  roundTo18Digits(d19, sticky, exponent, out);
}

// 10^0 to 10^38: every power of ten below 2^128.
constexpr auto kPow10Wide = [] {
  std::array<U128, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The exact digits of a whole number m * 2^q for 1 <= q <= 64 (from 2^64 to
// below 2^128): 20 to 39 digits, of which the 19 first are a quotient and the
// rest the remainder that decides the rounding.
void wideDigits18(std::uint64_t m, int q, DecimalDigits& out) {
  const U128 whole = U128(m) << q;
  int digits = 20;
  while (digits < 39 && whole >= kPow10Wide[digits]) ++digits;
  const U128 scale = kPow10Wide[digits - 19];
  roundTo18Digits(static_cast<std::uint64_t>(whole / scale), whole % scale != 0, digits, out);
}

// A 128-bit approximation of a power of ten, value = mantissa * 2^exponent
// with the mantissa's top bit set.
struct Power128 {
  std::uint64_t hi;
  std::uint64_t lo;
  int exponent;
};

// 10^-(2^i) rounded to the nearest 128-bit mantissa, i = 0 to 12: every
// product of them up to 10^-8191 is within a few units of the 128th bit.
constexpr Power128 kTenToMinusTwoToThe[13] = {{0xccccccccccccccccULL, 0xcccccccccccccccdULL, -131},     // 10^-1
                                              {0xa3d70a3d70a3d70aULL, 0x3d70a3d70a3d70a4ULL, -134},     // 10^-2
                                              {0xd1b71758e219652bULL, 0xd3c36113404ea4a9ULL, -141},     // 10^-4
                                              {0xabcc77118461cefcULL, 0xfdc20d2b36ba7c3dULL, -154},     // 10^-8
                                              {0xe69594bec44de15bULL, 0x4c2ebe687989a9b4ULL, -181},     // 10^-16
                                              {0xcfb11ead453994baULL, 0x67de18eda5814af2ULL, -234},     // 10^-32
                                              {0xa87fea27a539e9a5ULL, 0x3f2398d747b36224ULL, -340},     // 10^-64
                                              {0xddd0467c64bce4a0ULL, 0xac7cb3f6d05ddbdfULL, -553},     // 10^-128
                                              {0xc0314325637a1939ULL, 0xfa911155fefb5309ULL, -978},     // 10^-256
                                              {0x9049ee32db23d21cULL, 0x7132d332e3f204d5ULL, -1828},    // 10^-512
                                              {0xa2a682a5da57c0bdULL, 0x87a601586bd3f699ULL, -3529},    // 10^-1024
                                              {0xceae534f34362de4ULL, 0x492512d4f2ead2ccULL, -6931},    // 10^-2048
                                              {0xa6dd04c8d2ce9fdeULL, 0x2de38123a1c3cffcULL, -13734}};  // 10^-4096

// The top 128 bits of a product of two such mantissas (truncated: at most
// one unit of the 128th bit below the true product).
Power128 multiply(const Power128& a, const Power128& b) {
  const U128 ll = U128(a.lo) * b.lo;
  const U128 lh = U128(a.lo) * b.hi;
  const U128 hl = U128(a.hi) * b.lo;
  const U128 hh = U128(a.hi) * b.hi;
  // The 256-bit product as hh * 2^128 + (lh + hl) * 2^64 + ll.
  const U128 mid = (ll >> 64) + static_cast<std::uint64_t>(lh) + static_cast<std::uint64_t>(hl);
  U128 top = hh + (lh >> 64) + (hl >> 64) + (mid >> 64);
  std::uint64_t below = static_cast<std::uint64_t>(mid);  // the next 64 bits under `top`
  int exponent = a.exponent + b.exponent + 128;
  if ((top >> 127) == 0) {  // the product of two mantissas in [2^127, 2^128) is at least 2^254
    top = (top << 1) | (below >> 63);
    --exponent;
  }
  return {static_cast<std::uint64_t>(top >> 64), static_cast<std::uint64_t>(top), exponent};
}

// 10^-s for 1 <= s < 8192, from the table by the bits of s.
Power128 tenToMinus(int s) {
  Power128 p{};
  bool first = true;
  for (int i = 0; s != 0; ++i, s >>= 1) {
    if ((s & 1) == 0) continue;
    p = first ? kTenToMinusTwoToThe[i] : multiply(p, kTenToMinusTwoToThe[i]);
    first = false;
  }
  return p;
}

// Bits [offset, offset + 64) of the 192-bit number w[2]:w[1]:w[0], with
// w[3] = 0 above it (0 <= offset < 192).
std::uint64_t bitsAt(const std::uint64_t w[4], int offset) {
  const int word = offset / 64;
  const int bit = offset % 64;
  if (bit == 0) return w[word];
  return (w[word] >> bit) | (w[word + 1] << (64 - bit));
}

// The digits of a whole number m * 2^q of 2^128 and more: |x| * 10^-s for the
// s that leaves 19 digits before the point, with 10^-s as a 128-bit
// approximation, so the work does not grow with the number of digits. The
// result is off by far less than 2^-50 of a unit of the 19th digit, which
// decides the rounding unless the digits beyond the 18th lie that close to a
// half; for such a value (no exact tie is possible this high: it would need
// 5^s to divide the significand) the function returns false and the caller
// takes the exact library path.
bool largeDigits18(std::uint64_t m, int q, DecimalDigits& out) {
  // floor(log10 |x|) is floor((q + 63) log10 2) or one more.
  int s = static_cast<int>(static_cast<Extended>(q + 63) * 0.301029995663981195214L) + 1 - 19;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Power128 p = tenToMinus(s);
    // m * mantissa as 192 bits.
    const U128 lo = U128(m) * p.lo;
    const U128 hi = U128(m) * p.hi;
    const U128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
    const std::uint64_t w[4] = {static_cast<std::uint64_t>(lo), static_cast<std::uint64_t>(mid),
                                static_cast<std::uint64_t>((hi >> 64) + (mid >> 64)), 0};
    // |x| * 10^-s = w * 2^-(fraction bits); the 19 digits lie above them.
    const int fractionBits = -(p.exponent + q);
    if (fractionBits < 64 || fractionBits >= 192) return false;
    const std::uint64_t whole = bitsAt(w, fractionBits);
    if (fractionBits < 128 && (w[2] >> (fractionBits - 64)) != 0) {  // 2^64 or more: one digit too many
      ++s;
      continue;
    }
    if (whole >= kPow10[19]) {
      ++s;
      continue;
    }
    if (whole < kPow10[18]) {
      --s;
      continue;
    }
    // The first 64 bits of the fraction, and how near the last digit and
    // fraction come to a half of the 19th digit.
    const std::uint64_t fraction = bitsAt(w, fractionBits - 64);
    constexpr std::uint64_t kDoubt = std::uint64_t(1) << 14;  // 2^-50
    const unsigned last = static_cast<unsigned>(whole % 10);
    if ((last == 5 && fraction < kDoubt) || (last == 4 && fraction > ~std::uint64_t(0) - kDoubt)) return false;
    roundTo18Digits(whole, true, s + 19, out);
    return true;
  }
  return false;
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

}  // namespace

DecimalDigits DecimalDigits18(Extended x) {
  if (!std::isfinite(x)) throw ArithmeticFault(FaultKind::InvalidOperation);
  DecimalDigits d;
  if (x == 0) {
    d.zero = true;
    std::memset(d.digits, '0', 18);
    d.exponent = 0;
    return d;
  }
  const Binary b = decompose(x);
  if (!b.subnormal && b.q <= 0 && b.q >= -124) {
    fractionDigits18(b.m, -b.q, d);
  } else if (b.normal && b.q >= 1 && b.q <= 64) {
    wideDigits18(b.m, b.q, d);
  } else if (!b.normal || b.q < 1 || !largeDigits18(b.m, b.q, d)) {
    libraryDigits18(std::fabs(x), d);
  }
  return d;
}

}  // namespace accrua
