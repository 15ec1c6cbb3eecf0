// What the money texts share underneath: an extended value's bits, the
// powers of ten, the table of digit pairs and a carry through decimal digits.
// Internal to text/ (money_internal); the public forms are in text/money.h.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/extended.h"

namespace accrua::money_internal {

using U128 = unsigned __int128;

inline constexpr std::uint64_t kPow10[20] = {1ULL,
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

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Adds one to the decimal digit string digits[0..count), carrying leftwards.
// Returns true when the carry ran out of the front (all nines became zeros).
inline bool incrementDigits(char* digits, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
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
inline Binary decompose(const Extended& x) {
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

}  // namespace accrua::money_internal
