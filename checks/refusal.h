// One way to check an entry, shared by the three Calculate commands and the
// date fields: read the field's text or refuse it, recording the refusal in
// the command's Outcome (the box, then a replaced text, then the focus), and
// the messages more than one tab shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/outcome.h"

namespace accrua {

// A failed check: its box, at most one field's text replaced once the box
// has been closed, then the focus on the field concerned.
struct Refusal {
  struct Replacement {
    Field field;
    std::string text;
    bool operator==(const Replacement&) const = default;
  };

  BoxKind box = BoxKind::Error;
  std::string message;
  Field focus = Field::MaskEdit_Principle;
  std::optional<Replacement> replacement;
};

// Records r in out in the window's order.
void refuse(Outcome& out, const Refusal& r);
// The error box with message, then the focus on f.
void refuse(Outcome& out, std::string message, Field f);

// The value of f's text, or std::nullopt after refusing it with
// notValidValue (a money or rate field) or notValidInteger (a count field).
std::optional<Extended> moneyOrRefuse(Outcome& out, Field f);
std::optional<std::int32_t> wholeNumberOrRefuse(Outcome& out, Field f);

// A required money or rate entry: its value, or std::nullopt after refusing
// an unreadable text (notValidValue) or a zero (the error box with missing,
// one of the k...MissingMessage texts).
std::optional<Extended> nonZeroMoneyOrRefuse(Outcome& out, Field f, const char* missing);

// A term typed as years and months, read in that order; std::nullopt after
// refusing an unreadable count, or both at zero (kTermMissingMessage, the
// focus on the years).
struct Term {
  std::int32_t years = 0;
  std::int32_t months = 0;
};
std::optional<Term> termOrRefuse(Outcome& out, Field years, Field months);

// The value of a money text the checks have passed. It reads back unless the
// MoneyText rewrite carried it past the extended range (its 18 digits round
// past the largest value), which is an ArithmeticFault (overflow) like any
// other in the calculation.
Extended passedMoney(std::string_view text);
Extended passedMoney(const Outcome& out, Field f);
// The value of a count text the checks have passed. One that does not read
// as a count was never checked: a std::logic_error, not a value.
std::int32_t passedCount(const Outcome& out, Field f);

// The message of an unreadable entry: "\"" + text + "\" is not a valid value!".
std::string notValidValue(std::string_view text);
// "\"" + text + "\" is not a valid integer value!".
std::string notValidInteger(std::string_view text);
// "\"" + text + "\" is not a valid date!".
std::string notValidDate(std::string_view text);

// The messages of a required entry left at zero, shared by the tabs.
inline constexpr const char* kPrincipalMissingMessage = "You must enter the PRINCIPAL BALANCE in order to continue!";
inline constexpr const char* kRateMissingMessage = "You must enter the INTEREST RATE in order to continue!";
inline constexpr const char* kTermMissingMessage =
    "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!";

}  // namespace accrua
