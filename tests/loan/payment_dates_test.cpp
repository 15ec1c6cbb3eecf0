/*
 * Checks how a loan's purpose and origination date are formed, both by default and from a typed
 * answer, and how a rejected date is reported. Today's date is passed in as a fixed value, so the
 * results do not depend on the clock.
 */
#include "loan/payment_dates.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/outcome.h"

namespace accrua {
namespace {

TEST(LoanInformation, DefaultDateIsTodayUnderGeneral) {
  const LoanInformation info = DefaultLoanInformation({2024, 3, 5});
  EXPECT_EQ(info.purpose, "GENERAL");
  EXPECT_EQ(info.dateText, "03/05/2024");
  EXPECT_EQ(info.origination, (Date{2024, 3, 5}));
}

TEST(LoanInformation, TheAnswersDateTextIsParsedAndKeptAsTyped) {
  struct Case {
    const char* name;
    const char* dateText;
    std::optional<Date> origination;
  };
  // Year 0098 with today in 2024 becomes 2098, not 1998; 02/29/2023 fails because 2023 is not a
  // leap year.
  const Case cases[] = {
      {"full date", "11/30/2023", Date{2023, 11, 30}},
      {"blanks in the mask", " 3/ 7/1998", Date{1998, 3, 7}},
      {"two-digit year in today's century", "03/07/0098", Date{2098, 3, 7}},
      {"empty mask", "  /  /    ", std::nullopt},
      {"no such day", "02/29/2023", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<LoanInformation> info = LoanInformationFromAnswer("CAR", c.dateText, {2024, 6, 1});
    // Must stay fatal: the dereference of the expected date below relies on both optionals being
    // filled or both empty.
    ASSERT_EQ(info.has_value(), c.origination.has_value());
    if (!info) continue;
    EXPECT_EQ(info->purpose, "CAR");
    EXPECT_EQ(info->dateText, c.dateText);
    EXPECT_EQ(info->origination, *c.origination);
  }
}

TEST(LoanInformation, InvalidDateMessageQuotesTheText) {
  EXPECT_EQ(InvalidOriginationDateMessage("02/30/2024"), "'02/30/2024' is not a valid date.");
  EXPECT_EQ(InvalidOriginationDateMessage("  /  /    "), "'  /  /    ' is not a valid date.");
  // The message already ends in a full stop, and no second one may be added.
  EXPECT_EQ(withFullStop(InvalidOriginationDateMessage("13/01/2024")), "'13/01/2024' is not a valid date.");
}

}  // namespace
}  // namespace accrua
