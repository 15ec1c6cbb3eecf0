// ParseWholeNumber against the grammar read independently here (blanks, then
// a signed decimal or "$" and hexadecimal digits, nothing after them); and
// every count written by IntegerText reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/whole_number_oracle.h"
#include "text/money.h"

namespace accrua::fuzz {
namespace {

std::optional<std::int32_t> expectedWholeNumber(std::string_view text) {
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
  const auto got = ParseWholeNumber(text);
  const auto expected = expectedWholeNumber(text);
  FUZZ_CHECK(got == expected, shown(text) + (got ? " read as " + IntegerText(*got) : " refused") +
                                  (expected ? ", expected " + IntegerText(*expected) : ", expected a refusal"));
  if (got) FUZZ_CHECK(ParseWholeNumber(IntegerText(*got)) == got, IntegerText(*got));
  if (size >= 4) {
    std::int32_t n;
    std::memcpy(&n, data, sizeof n);
    FUZZ_CHECK(ParseWholeNumber(IntegerText(n)) == n, IntegerText(n));
  }
  return 0;
}
