// How a field's text is read as a number: the money and rate fields' rule
// and the count fields' rule. No process locale and no "inf", "nan" or hex
// form of the library can reach a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/extended.h"

namespace accrua {

// Blanks, optional sign, digits, optional "." and digits, optional E/e with
// optional sign and digits (which may be missing), blanks. The nearest
// extended value; std::nullopt is the conversion failure (also for a value
// beyond the extended range, or one whose nearest extended value is zero).
// A value below the normal range is rounded exactly (text/subnormal_reading.h),
// where the library gives none.
std::optional<Extended> ParseMoney(std::string_view text);

// Blanks, then an optional sign and decimal digits, or "$" and hexadecimal
// digits (a 32-bit two's-complement pattern, at most eight digits after any
// leading zeros); nothing after the digits. std::nullopt is the conversion failure.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace accrua
