// The whole-number rule the options are read with. It lives apart from the
// QSettings store so that it builds into the Qt-free core and is tested on
// its own.
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/options.h"

namespace accrua {
namespace {

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hexadecimal digits to the end of the text, read as a 32-bit pattern:
// "FFFFFFFF" is -1, and a value that needs more than 32 bits is no number.
std::optional<std::int32_t> hexNumber(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = hexDigitValue(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Decimal digits to the end of the text; a value outside the signed 32-bit
// range is no number rather than a wrapped one.
std::optional<std::int32_t> decimalNumber(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  const auto magnitude = static_cast<std::int64_t>(value);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> optionTextNumber(std::string_view text) {
  // "0x" counts only at the very start; after blanks it is a decimal 0
  // followed by a letter, which is no number.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return hexNumber(text.substr(2));
  }
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  if (text.front() == '$') return hexNumber(text.substr(1));
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return decimalNumber(text, negative);
}

bool optionTextIsOn(std::string_view text) {
  const auto number = optionTextNumber(text);
  return number.has_value() && *number != 0;
}

}  // namespace accrua
