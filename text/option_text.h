// The whole-number rule the stored options are read with: the count fields'
// rule plus hex after "0x" at the very start. Plain text work, so the
// QSettings store in app/ and the tests share it without Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace accrua {

// The whole-number reading rule of a stored text: decimal digits after
// optional blanks and sign, "$" and hex digits after optional blanks, or "0x"
// / "0X" and hex digits at the very start. Non-zero is on; anything else off.
bool optionTextIsOn(std::string_view text);

// The number optionTextIsOn reads, or std::nullopt when the text is no such
// number (also when it needs more than 32 bits); the store then falls back
// to the caller's default.
std::optional<std::int32_t> optionTextNumber(std::string_view text);

}  // namespace accrua
