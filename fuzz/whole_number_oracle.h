// The fuzz targets' own reading of whole-number texts, kept apart from the
// program's: digits are checked and compared as strings (leading zeros
// stripped), so no length of input can wrap the arithmetic it is compared
// with.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace accrua::fuzz {

inline int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline std::string_view withoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// Hexadecimal digits to the end, as a 32-bit two's-complement pattern; a
// value that needs a ninth digit is no number.
inline std::optional<std::int32_t> hexPattern(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (hexValue(c) < 0) return std::nullopt;
  }
  digits = withoutLeadingZeros(digits);
  if (digits.size() > 8) return std::nullopt;
  std::uint32_t pattern = 0;
  for (char c : digits) pattern = pattern * 16 + static_cast<std::uint32_t>(hexValue(c));
  std::int32_t v;
  std::memcpy(&v, &pattern, sizeof v);
  return v;
}

// An optional sign, then decimal digits to the end, within the int32 range.
inline std::optional<std::int32_t> signedDecimal(std::string_view rest) {
  if (rest.empty()) return std::nullopt;
  bool negative = false;
  if (rest.front() == '+' || rest.front() == '-') {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return std::nullopt;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::string_view digits = withoutLeadingZeros(rest);
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return static_cast<std::int32_t>(negative ? -value : value);
}

inline std::string_view afterBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace accrua::fuzz
