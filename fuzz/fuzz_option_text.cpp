// The options' whole-number reading (optionTextNumber / optionTextIsOn)
// against the rule read independently here: decimal digits after blanks and
// a sign, "$" and hexadecimal digits after blanks, or "0x" / "0X" and
// hexadecimal digits at the very start; a number that needs more than 32
// bits is no number. Any byte may stand in a settings file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/whole_number_oracle.h"
#include "text/money.h"
#include "text/option_text.h"

namespace accrua::fuzz {
namespace {

std::optional<std::int32_t> expectedOptionNumber(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return hexPattern(text.substr(2));
  const std::string_view rest = afterBlanks(text);
  if (!rest.empty() && rest.front() == '$') return hexPattern(rest.substr(1));
  return signedDecimal(rest);
}

}  // namespace
}  // namespace accrua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace accrua;
  using namespace accrua::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto got = optionTextNumber(text);
  const auto expected = expectedOptionNumber(text);
  FUZZ_CHECK(got == expected, shown(text) + (got ? " read as " + IntegerText(*got) : " refused") +
                                  (expected ? ", expected " + IntegerText(*expected) : ", expected a refusal"));
  FUZZ_CHECK(optionTextIsOn(text) == (expected.has_value() && *expected != 0), shown(text));
  return 0;
}
