#include "loan/amortization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "loan/loan_command.h"
#include "loan_test_support.h"
#include "text/money.h"

namespace accrua {
namespace {

using testing::LoanTab;

std::int64_t cents(const std::string& line) {
  const std::optional<Extended> v = ParseMoney(line);
  EXPECT_TRUE(v.has_value()) << line;
  return std::llround(v.value_or(0) * 100);
}

TEST(BuildAmortization, EachBalanceIsThePreviousLessThePrincipalPart) {
  struct Case {
    const char* name;
    LoanMode mode;
    const char* principal;
    const char* rate;
    const char* payment;
    const char* years;
    const char* months;
  };
  const std::vector<Case> cases = {
      {"100000 at 6 % over 30 years", LoanMode::PaymentAmount, "100000", "6", "0", "30", "0"},
      {"count 500.01 on 100000 at 6 %", LoanMode::NumberOfPayments, "100000", "6", "500.01", "0", "0"},
      {"payment below the interest", LoanMode::Amortization, "1000", "12", "5", "2", "0"},
      {"negative principal and payment", LoanMode::Amortization, "-2500.55", "7.25", "-80.1", "3", "1"},
      {"negative rate", LoanMode::Amortization, "1000", "-3", "50", "2", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTab tab;
    tab.type({{Field::MaskEdit_Principle, c.principal},
              {Field::MaskEdit_Interest, c.rate},
              {Field::MaskEdit_Payment, c.payment},
              {Field::MaskEdit_Years, c.years},
              {Field::MaskEdit_Months, c.months}});
    tab.calculate(c.mode);
    const LoanRows& r = tab.rows;
    ASSERT_FALSE(r.PaymentRows.empty());
    ASSERT_EQ(r.PrincipalRows.size(), r.PaymentRows.size());
    ASSERT_EQ(r.InterestRows.size(), r.PaymentRows.size());
    ASSERT_EQ(r.BalanceRows.size(), r.PaymentRows.size());

    std::int64_t previous = cents(tab.text(Field::MaskEdit_Principle));
    std::int64_t paid = 0, principal = 0, interest = 0;
    for (std::size_t k = 0; k < r.BalanceRows.size(); ++k) {
      SCOPED_TRACE("row " + std::to_string(k + 1));
      const std::int64_t balance = cents(r.BalanceRows[k]);
      ASSERT_EQ(balance, previous - cents(r.PrincipalRows[k]));
      EXPECT_EQ(cents(r.PaymentRows[k]), cents(r.PrincipalRows[k]) + cents(r.InterestRows[k]));
      // Every line reads back as the same whole cents.
      EXPECT_EQ(GeneralNumberText(ParseMoney(r.BalanceRows[k]).value()), r.BalanceRows[k]);
      previous = balance;
      paid += cents(r.PaymentRows[k]);
      principal += cents(r.PrincipalRows[k]);
      interest += cents(r.InterestRows[k]);
    }
    EXPECT_EQ(cents(tab.text(Field::MaskEdit_TotalPayments)), paid);
    EXPECT_EQ(cents(tab.text(Field::MaskEdit_TotalPrinciple)), principal);
    EXPECT_EQ(cents(tab.text(Field::MaskEdit_TotalInterest)), interest);
  }
}

TEST(BuildAmortization, ClearsTheStoresAndBuildsExactlyCountRows) {
  struct Case {
    const char* name;
    std::int32_t count;
  };
  for (const Case& c : std::vector<Case>{{"none for zero", 0}, {"none for negative", -4}, {"seven", 7}}) {
    SCOPED_TRACE(c.name);
    Form form;
    Outcome out(form);
    LoanState state;
    state.TotalPaid = 999;
    LoanRows rows;
    rows.PaymentRows = {"1", "2"};
    rows.BalanceRows = {"3", "4"};
    BuildAmortization(out, state, rows, c.count, xmul(xmul(6, kCent), kTwelfth), 100, 1000);
    const std::size_t n = c.count > 0 ? static_cast<std::size_t>(c.count) : 0;
    EXPECT_EQ(rows.PaymentRows.size(), n);
    EXPECT_EQ(rows.PrincipalRows.size(), n);
    EXPECT_EQ(rows.InterestRows.size(), n);
    EXPECT_EQ(rows.BalanceRows.size(), n);
    EXPECT_EQ(form.text(Field::MaskEdit_TotalNumberPayments), std::to_string(n));
    if (n == 0) {
      EXPECT_EQ(state.TotalPaid, 0);
    }
  }
}

TEST(BuildAmortization, RoundsPaymentAndPrincipalToCentsFirst) {
  Form form;
  Outcome out(form);
  LoanState state;
  LoanRows rows;
  BuildAmortization(out, state, rows, 1, xmul(xmul(12, kCent), kTwelfth), 100.006L, 1000.004L);
  EXPECT_EQ(rows.PaymentRows.lines(), std::vector<std::string>{"100.01"});
  EXPECT_EQ(rows.InterestRows.lines(), std::vector<std::string>{"10"});
  EXPECT_EQ(rows.BalanceRows.lines(), std::vector<std::string>{"909.99"});
}

TEST(ShowLoanTotals, WritesTheSevenAnswerFieldsInOrder) {
  Form form;
  Outcome out(form);
  LoanState state;
  state.TotalPaid = 1066.19L;
  state.TotalPrincipal = 1000;
  state.TotalInterest = -66.186L;
  state.LoanYears = -2;
  state.LoanMonths = 11;
  state.Payment = 88.8487L;
  LoanRows rows;
  rows.PaymentRows = {"a", "b", "c"};
  ShowLoanTotals(out, state, rows);
  EXPECT_EQ(testing::describe(out.steps()),
            (std::vector<std::string>{"set MaskEdit_TotalPayments=1066.19", "set MaskEdit_TotalPrinciple=1000.00",
                                      "set MaskEdit_TotalInterest=-66.19", "set MaskEdit_TotalNumberPayments=3",
                                      "set MaskEdit_YearsAnswer=-2", "set MaskEdit_MonthsAnswer=11",
                                      "set MaskEdit_PaymentAnswer=88.85"}));
}

}  // namespace
}  // namespace accrua
