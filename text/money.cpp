/*
 * Rounds amounts too large for the inline steps, passing infinities, NaN and anything from 2^63 on
 * to the checked steps.
 */
#include "text/money.h"

#include <cmath>

namespace accrua {

Extended money_internal::RoundToCentsOfLargeAmount(Extended x) {
  const Extended u = x * 100.0L + 0.5L;
  constexpr Extended kTwo63 = 9223372036854775808.0L;
  if (std::fabs(u) < kTwo63) {
    // Taking u's sign keeps the sum between 2^63 and 2^64 in magnitude, where extended values lie
    // 1 apart.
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

}  // namespace accrua
