// The reading of a decimal value below the normal extended range, exactly,
// with big integers: ParseMoney's last resort, where the library gives no
// value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/extended.h"

namespace accrua::money_internal {

// Exponent values are read up to this cap: far beyond every value that is
// not an overflow or zero anyway.
inline constexpr std::int64_t kExponentCap = 1000000000000000LL;

// The nearest subnormal (or smallest normal) magnitude of the decimal
// mantissa (digits with an optional point) times 10^exponent, or nullopt
// when that is zero or the value is not below the normal range at all.
std::optional<Extended> parseSubnormal(std::string_view mantissa, std::int64_t exponent);

}  // namespace accrua::money_internal
