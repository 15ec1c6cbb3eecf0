#include "daily/daily_calc.h"

#include <gtest/gtest.h>

#include "text/money.h"

namespace accrua {
namespace {

TEST(CalcDailyInterest, KeepsThePeriodInterestUnrounded) {
  const DailyAnswers a = CalcDailyInterest(30, 10000, 8, 500);
  // 30 x 2.1917808219178... = 65.7534246...: not a whole number of cents.
  EXPECT_NE(a.periodInterest, RoundToCents(a.periodInterest));
  EXPECT_EQ(MoneyText(a.periodInterest), "65.75");
}

}  // namespace
}  // namespace accrua
