// The whole-number rule the two options are read with.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "text/option_text.h"

namespace accrua {
namespace {

// One text and the number it must read as. An empty number means the text is refused, which is not
// the same result as reading 0.
struct TextCase {
  const char* name;
  // A std::string rather than a char pointer, so that the embedded nul case keeps its length of 2
  // and its nul reaches the reader.
  std::string text;
  std::optional<std::int32_t> number;
};

// Decimal takes leading blanks, one sign and leading zeros. The dollar form takes leading blanks
// but no sign, and 0x must stand at the very start. Hex digits give the 32 bits of the number, so
// $FFFFFFFF is -1, while decimal 2147483648 is refused instead of wrapping round.
TEST(OptionText, ReadsTheThreeNumberFormsAndNothingElse) {
  const TextCase cases[] = {
      {"one", "1", 1},
      {"zero", "0", 0},
      {"two", "2", 2},
      {"minus one", "-1", -1},
      {"plus sign", "+1", 1},
      {"minus zero", "-0", 0},
      {"leading blanks", "   7", 7},
      {"leading zeros", "0000000000000000000042", 42},
      {"largest", "2147483647", 2147483647},
      {"smallest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"dollar hex", "$1", 1},
      {"dollar hex after blanks", "  $1f", 31},
      {"dollar hex all bits", "$FFFFFFFF", -1},
      {"dollar hex leading zeros", "$0000000000A", 10},
      {"0x hex", "0x1", 1},
      {"0X hex upper case", "0X1F", 31},
      {"0x hex all bits", "0xffffffff", -1},
      {"0x hex zero", "0x0", 0},
      // Not numbers: they read as the default.
      {"empty", "", std::nullopt},
      {"blanks only", "   ", std::nullopt},
      {"word", "yes", std::nullopt},
      {"0x without digits", "0x", std::nullopt},
      {"dollar without digits", "$", std::nullopt},
      {"sign without digits", "-", std::nullopt},
      {"0x after a blank", " 0x1", std::nullopt},
      {"0x after a sign", "-0x1", std::nullopt},
      {"signed dollar", "-$1", std::nullopt},
      {"plus dollar", "+$1", std::nullopt},
      {"sign after 0x", "0x-1", std::nullopt},
      {"trailing blank", "1 ", std::nullopt},
      {"trailing letter", "1a", std::nullopt},
      {"decimal point", "1.0", std::nullopt},
      {"tab is not a blank", "\t1", std::nullopt},
      {"hex digit in decimal", "1F", std::nullopt},
      {"beyond int32", "2147483648", std::nullopt},
      {"beyond int32 negative", "-2147483649", std::nullopt},
      {"far beyond", "99999999999999999999999", std::nullopt},
      {"hex beyond 32 bits", "$100000000", std::nullopt},
      {"0x hex beyond 32 bits", "0x1FFFFFFFF", std::nullopt},
      {"embedded nul", std::string("1\0", 2), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(optionTextNumber(c.text), c.number);
    // On means a number other than 0: "-1" is on, while "0" and "yes" are both off, the first by
    // its value and the second because it has none.
    EXPECT_EQ(optionTextIsOn(c.text), c.number.has_value() && *c.number != 0);
  }
}

// Every int32 written in each of the three forms reads back as itself.
TEST(OptionText, WrittenNumbersReadBack) {
  // clang-format off
  const std::int32_t samples[] = {0, 1, -1, 9, 10, 15, 16, 255, 256, 65535, -65536, 123456789,
                                  std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min()};
  // clang-format on
  for (std::int32_t v : samples) {
    SCOPED_TRACE(v);
    // Ample for the longest text, the 11 characters of -2147483648; to_chars adds no terminator,
    // so the strings below are built from the end it returns.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    EXPECT_EQ(optionTextNumber(std::string(buf, end)), v);
    // The cast makes to_chars write the bit pattern instead of a minus sign, which the hex forms
    // refuse: -65536 becomes ffff0000.
    end = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(v), 16).ptr;
    const std::string hex(buf, end);
    EXPECT_EQ(optionTextNumber("$" + hex), v);
    EXPECT_EQ(optionTextNumber("0x" + hex), v);
  }
}

}  // namespace
}  // namespace accrua
