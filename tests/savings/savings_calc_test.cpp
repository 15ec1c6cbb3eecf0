/*
 * Checks the number of compounding periods in a term and the interest and balance rows computed
 * from it. The period count is tested by chosen examples and by a sweep over the accepted terms.
 * The calculation is tested through its stored texts, its returned totals and the fault raised on
 * overflow.
 */
#include "savings/savings_calc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/money.h"

namespace accrua {
namespace {

// Years and months are counted together: -1 year and 6 months at 2 periods a year is -2 + 1 = -1,
// and 1000 years and 11 months at 12 is 12000 + 11 = 12011. The count may be negative here; the
// calculation then makes no rows.
TEST(SavingsPeriodCount, CountsWholePeriodsAndRoundsExactHalvesToEven) {
  const struct {
    const char* name;
    std::int32_t years, months;
    int periods;
    std::int32_t count;
  } rows[] = {
      {"one year quarterly", 1, 0, 4, 4},
      {"three months quarterly", 0, 3, 4, 1},
      {"six months bi-yearly", 0, 6, 2, 1},
      {"seven months monthly", 0, 7, 12, 7},
      {"two years six months bi-yearly", 2, 6, 2, 5},
      {"eleven months monthly", 0, 11, 12, 11},
      {"negative year with six months", -1, 6, 2, -1},
      {"the longest accepted term", 1000, 11, 12, 12011},
      // Terms the checks never let through, to show the rounding: 1/12 is
      // stored a hair high, yet 6 x 1/12 still rounds to exactly one half.
      {"half a period goes to even zero", 0, 6, 1, 0},
      {"two and a half periods go to even two", 0, 30, 1, 2},
      {"one and a half periods go to even two", 0, 18, 1, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SavingsPeriodCount(row.years, row.months, row.periods), row.count);
  }
}

TEST(SavingsPeriodCount, EveryAcceptedTermGivesItsExactNumberOfPeriods) {
  const struct {
    int periods;
    std::vector<std::int32_t> months;  // the month counts the checks accept
  } choices[] = {{1, {0}}, {2, {0, 6}}, {4, {0, 3, 6, 9}}, {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  for (const auto& choice : choices) {
    // The sweep covers 2001 year values with 19 pairs of month and frequency, 38019 terms in all.
    for (std::int32_t years = -1000; years <= 1000; ++years) {
      for (std::int32_t months : choice.months) {
        // The division leaves no remainder, because each listed month count times its periods is a
        // multiple of 12: 9 x 4 / 12 = 3. That makes integer arithmetic a fair measure for the
        // function's result.
        const std::int32_t exact = years * choice.periods + months * choice.periods / 12;
        // ASSERT ends the test at the first wrong term, so a broken formula does not print
        // thousands of failures.
        ASSERT_EQ(SavingsPeriodCount(years, months, choice.periods), exact)
            << years << " years " << months << " months, " << choice.periods << " a year";
      }
    }
  }
}

// The expected amounts are texts, so a comparison covers the rounding to cents as well as the
// value.
struct Example {
  const char* name;
  Extended deposit, rate;
  std::int32_t years, months;
  int periods;
  std::vector<std::string> interestRows;  // all of them, or first and last when count is larger
  std::vector<std::string> balanceRows;   // all of them, or empty when not known
  std::size_t count;
  const char* totalInterest;
  const char* endingBalance;
};

// Each interest is rounded to cents before it joins the balance. In the first example 1012.50 x
// 0.0125 = 12.65625 is stored as 12.66, the balance becomes 1025.16, and the next interest starts
// from that figure. The total of 50.94 is the sum of the four rounded rows.
TEST(CalcSavingsInterest, WorkedExamplesRowByRow) {
  const Example rows[] = {
      {"quarterly, one year",
       1000.00L,
       5,
       1,
       0,
       4,
       {"12.50", "12.66", "12.81", "12.97"},
       {"1012.50", "1025.16", "1037.97", "1050.94"},
       4,
       "50.94",
       "1050.94"},
      {"monthly, one year", 1000.00L, 5, 1, 0, 12, {"4.17", "4.36"}, {}, 12, "51.16", "1051.16"},
      // The second row is 25.62 only when the period rate is 0.05 / 2 in
      // 80-bit arithmetic.
      {"bi-yearly, two years six months",
       1000.00L,
       5,
       2,
       6,
       2,
       {"25.00", "25.62", "26.27", "26.92", "27.60"},
       {},
       5,
       "131.41",
       "1131.41"},
      // 188565 x (0.028 / 12) lies just below 439.985; multiplying by the
      // stored 1/12 instead would lift it to the half cent and give 439.99.
      {"monthly rate is divided by twelve",
       188565.00L,
       2.8L,
       1,
       0,
       12,
       {"439.98", "441.01", "442.04", "443.07", "444.11", "445.14", "446.18", "447.22", "448.27", "449.31", "450.36",
        "451.41"},
       {},
       12,
       "5348.10",
       "193913.10"},
      {"negative deposit, yearly", -1000.00L, 5, 1, 0, 1, {"-50.00"}, {"-1050.00"}, 1, "-50.00", "-1050.00"},
      {"negative rate, the balance falls",
       1000.00L,
       -5,
       2,
       0,
       1,
       {"-50.00", "-47.50"},
       {"950.00", "902.50"},
       2,
       "-97.50",
       "902.50"},
      {"no period for a negative term", 1000.00L, 5, -1, 6, 2, {}, {}, 0, "0.00", "1000.00"},
  };
  for (const Example& row : rows) {
    SCOPED_TRACE(row.name);
    SavingsRows stores;
    const SavingsResult r = CalcSavingsInterest(row.deposit, row.rate, row.years, row.months, row.periods, stores);
    // The sizes are asserted first because front and back below need rows to exist.
    ASSERT_EQ(stores.SavingsInterestRows.size(), row.count);
    ASSERT_EQ(stores.SavingsBalanceRows.size(), row.count);
    // A full list is compared row by row; a shorter one holds the first and last rows, as 4.17 and
    // 4.36 stand for 12 monthly rows. With a count of 0 both lists are empty and this branch is
    // taken, so front is not called on an empty store.
    if (row.interestRows.size() == row.count) {
      EXPECT_EQ(stores.SavingsInterestRows.lines(), row.interestRows);
    } else {
      EXPECT_EQ(stores.SavingsInterestRows.front(), row.interestRows.front());
      EXPECT_EQ(stores.SavingsInterestRows.back(), row.interestRows.back());
    }
    if (!row.balanceRows.empty()) {
      EXPECT_EQ(stores.SavingsBalanceRows.lines(), row.balanceRows);
    }
    // This holds even where the balances are not listed: the last stored balance must agree with
    // the returned one. Without periods there is no last row, and the ending balance is the
    // deposit.
    if (row.count > 0) {
      EXPECT_EQ(stores.SavingsBalanceRows.back(), row.endingBalance);
    }
    EXPECT_EQ(MoneyText(r.totalInterest), row.totalInterest);
    EXPECT_EQ(MoneyText(r.endingBalance), row.endingBalance);
  }
}

TEST(CalcSavingsInterest, ABalanceBeyondTheExtendedRangeIsAnOverflowFault) {
  SavingsRows stores;
  // A try block is used because the fault's kind has to be inspected; FAIL is reached if the call
  // returns normally.
  try {
    // The deposit still fits an 80-bit long double, whose largest value is about 1.19e4932. A rate
    // of 1e6 percent multiplies it by 1e4, and 1e4935 does not fit.
    CalcSavingsInterest(1e4931L, 1e6L, 1, 0, 1, stores);
    FAIL() << "no fault";
  } catch (const ArithmeticFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::Overflow);
  }
  EXPECT_TRUE(stores.SavingsInterestRows.empty());
}

}  // namespace
}  // namespace accrua
