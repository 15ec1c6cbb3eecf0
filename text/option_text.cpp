#include "text/option_text.h"

#include <string>

#include "text/money.h"

namespace accrua {

std::optional<std::int32_t> optionTextNumber(std::string_view text) {
  // The options take the count fields' whole-number rule, and also hex after
  // "0x" at the very start (after blanks, "0x" is a 0 followed by a letter,
  // which is no number).
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string dollarHex = "$";
    dollarHex.append(text.substr(2));
    return ParseWholeNumber(dollarHex);
  }
  return ParseWholeNumber(text);
}

bool optionTextIsOn(std::string_view text) {
  const auto number = optionTextNumber(text);
  return number.has_value() && *number != 0;
}

}  // namespace accrua
