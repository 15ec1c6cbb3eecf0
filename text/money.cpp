#include "text/money.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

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

constexpr std::uint64_t kPow10[20] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};

using U128 = unsigned __int128;
constexpr int kFracBits = 124;

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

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

// The magnitude of a finite non-zero x as its 64-bit significand m and the
// power of two q, |x| = m * 2^q (m has its top bit set unless x is subnormal).
struct Binary {
  std::uint64_t m;
  int q;
  bool subnormal;
  bool normal;  // the integer bit set: never false for a value arithmetic made
  bool negative;
};

// Taken by reference: an amount read where it lies in memory is not stored
// again first, and reading the bits of a value the x87 unit has only just
// stored stalls for longer than the rest of the common path takes.
Binary decompose(const Extended& x) {
  // The 80-bit layout: 64-bit significand with its integer bit, then the sign
  // and a 15-bit exponent biased by 16383. The sign bit is left out, so x
  // may be of either sign.
  static_assert(sizeof(Extended) >= 10);
  unsigned char raw[sizeof(Extended)];
  std::memcpy(raw, &x, sizeof raw);
  Binary b;
  std::uint16_t top;
  std::memcpy(&b.m, raw, 8);
  std::memcpy(&top, raw + 8, 2);
  const int biased = top & 0x7FFF;
  b.subnormal = biased == 0;
  b.normal = !b.subnormal && (b.m >> 63) != 0;
  b.q = biased - 16383 - 63;
  b.negative = (top & 0x8000) != 0;
  return b;
}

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

namespace {

std::string joined(const MoneyTextPieces& p) {
  std::string s;
  s.reserve(p.length + p.zeros);
  s.append(p.head());
  s.append(p.zeros, '0');
  s.append(p.tail());
  return s;
}

// The digits of v written backwards, two at a time, to end at p; gives
// where they begin.
char* writeWhole(char* p, std::uint64_t v) {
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
char* writeCents(char* p, bool negative, std::uint64_t r, bool trim) {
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
std::size_t decimalDigits(std::uint64_t v) {
  v |= 1;  // the same count, and one for zero
  const int t = (std::bit_width(v) * 1233) >> 12;
  return static_cast<std::size_t>(t + 1 - (v < kPow10[t] ? 1 : 0));
}

// The length of writeCents' text.
std::size_t centsLength(bool negative, std::uint64_t r, bool trim) {
  std::size_t n = decimalDigits(r / 100);
  if (negative) ++n;
  const auto cents = static_cast<unsigned>(r % 100);
  if (!trim) return n + 3;
  return cents == 0 ? n : cents % 10 == 0 ? n + 2 : n + 3;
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

}  // namespace

namespace {

MoneyTextPieces moneyPieces(const Extended& x) {
  const Binary b = decompose(x);
  if (const std::uint64_t r = cents18(b).r) return centPieces(b.negative, r);
  return general_path::MoneyTextInPieces(x);
}

}  // namespace

MoneyTextPieces MoneyTextInPieces(Extended x) { return moneyPieces(x); }

std::string MoneyText(Extended x) {
  std::string s;
  AppendMoneyText(s, x);
  return s;
}

std::string general_path::MoneyText(Extended x) { return joined(general_path::MoneyTextInPieces(x)); }

namespace {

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

namespace {

// ------------------------------------------------------------ subnormal reading
//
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
constexpr std::int64_t kExponentCap = 1000000000000000LL;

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

// The nearest subnormal (or smallest normal) magnitude of the decimal
// mantissa (digits with an optional point) times 10^exponent, or nullopt
// when that is zero or the value is not below the normal range at all.
std::optional<Extended> parseSubnormal(std::string_view mantissa, std::int64_t exponent) {
  // value = D * 10^power, D the significant digits (at most kSignificantCap
  // of them; sticky when a dropped one is not zero).
  std::string digits;
  std::int64_t power = exponent;
  bool sticky = false;
  bool afterPoint = false;
  for (char c : mantissa) {
    if (c == '.') {
      afterPoint = true;
    } else if (digits.empty() && c == '0') {
      if (afterPoint) --power;
    } else if (digits.size() < kSignificantCap) {
      digits.push_back(c);
      if (afterPoint) --power;
    } else {
      sticky = sticky || c != '0';
      if (!afterPoint) ++power;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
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

namespace {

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

}  // namespace

std::optional<Extended> ParseMoney(std::string_view text) {
  std::size_t i = skipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t digitCount = 0;
  // The integer digits of a balance over centuries are thousands of zeros
  // after a few significant ones: those are passed eight at a time.
  const auto eightZeros = [&](std::size_t at) {
    return at + 8 <= text.size() && std::memcmp(text.data() + at, "00000000", 8) == 0;
  };
  while (i < text.size() && isDigit(text[i])) {
    if (eightZeros(i)) {
      i += 8, digitCount += 8;
    } else {
      ++i, ++digitCount;
    }
  }
  bool point = false;
  if (i < text.size() && text[i] == '.') {
    point = true;
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digitCount;
  }
  if (digitCount == 0 && !point) return std::nullopt;
  const std::size_t mantissaEnd = i;
  std::size_t numberEnd = i;  // what from_chars reads: the mantissa, and the exponent if it has digits
  std::string_view exponentDigits;
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t expDigits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i > expDigits) {
      numberEnd = i;
      exponentDigits = text.substr(expDigits, i - expDigits);
    }
  }
  i = skipBlanks(text, i);
  if (i != text.size()) return std::nullopt;

  // A point without digits is zero; from_chars wants at least one digit.
  if (digitCount == 0) return negative ? -0.0L : 0.0L;

  if (mantissaEnd - mantissaStart > kLongMantissa) {
    if (const auto v = readLongMantissa(text.substr(mantissaStart, mantissaEnd - mantissaStart), exponentDigits,
                                        negativeExponent)) {
      return negative ? -*v : *v;
    }
  }

  // from_chars takes no "+"; a "-" it reads itself.
  const char* first = text.data() + (negative ? mantissaStart - 1 : mantissaStart);
  const char* last = text.data() + numberEnd;
  Extended value = 0;
  const auto res = std::from_chars(first, last, value, std::chars_format::general);
  if (res.ptr != last) return std::nullopt;
  if (res.ec == std::errc::result_out_of_range) {
    // Too large, or below the normal range: the library gives no value for
    // a subnormal result, so that one is rounded here.
    std::int64_t exponent = 0;
    for (char c : exponentDigits) {
      exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), kExponentCap);
    }
    if (negativeExponent) exponent = -exponent;
    const auto tiny = parseSubnormal(text.substr(mantissaStart, mantissaEnd - mantissaStart), exponent);
    if (!tiny) return std::nullopt;
    return negative ? -*tiny : *tiny;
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

Extended money_internal::RoundToCentsOfLargeAmount(Extended x) {
  const Extended u = x * 100.0L + 0.5L;
  constexpr Extended kTwo63 = 9223372036854775808.0L;
  if (std::fabs(u) < kTwo63) {
    const Extended shift = u < 0 ? -kTwo63 : kTwo63;
    const Extended w = (u + shift) - shift;
    return (w > u ? w - 1 : w) * kCent;
  }
  return general_path::RoundToCents(x);
}

Extended general_path::RoundToCents(Extended x) {
  const Extended t = xmul(x, 100.0L);
  const Extended u = xadd(t, 0.5L);
  const Extended w = xfloor(u);
  return xmul(w, kCent);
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

}  // namespace

namespace {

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
