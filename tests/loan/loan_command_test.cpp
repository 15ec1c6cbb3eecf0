/*
 * Runs the Calculate command of the loan tab from typed texts to fields, rows, stored state and
 * the ordered list of steps. A test types into a LoanTab, calls calculate with one of the three
 * modes and compares the returned lines, which record boxes, focus moves, field changes, faults
 * and the closing enable or disable. The tab keeps its state and rows between calls, so the later
 * tests run two commands in a row to see what a refusal or another mode leaves behind. The tests
 * go from input checks through worked examples to refusals, faults and carried-over state.
 */
#include "loan/loan_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/exit_rules.h"
#include "loan/loan_calc.h"
#include "loan_test_support.h"
#include "text/money.h"

namespace accrua {
namespace {

using testing::LoanTab;
using Lines = std::vector<std::string>;

constexpr Field P = Field::MaskEdit_Principle;
constexpr Field R = Field::MaskEdit_Interest;
constexpr Field A = Field::MaskEdit_Payment;
constexpr Field Y = Field::MaskEdit_Years;
constexpr Field M = Field::MaskEdit_Months;

// ---------------------------------------------------------------- the checks

struct CheckCase {
  // One refused input: the mode, the five typed texts and the complete list of steps. The
  // comparison is exact, so an additional step or a changed order fails the case.
  const char* name;
  LoanMode mode;
  const char* principal;
  const char* rate;
  const char* payment;
  const char* years;
  const char* months;
  Lines steps;  // everything the command does; no schedule is built
};

TEST(LoanChecks, StopAtTheFirstFailureWithItsMessageFocusAndRewrites) {
  using enum LoanMode;
  // The lists pin the order of the checks. A rate failure comes after the principal was rewritten,
  // as 1234.567 to 1234.57, and a missing term is reported before a missing payment. A principal
  // typed as 1000.00 already has its final form and gives no set step. The three terms beyond the
  // bound end with "disable" after the focus step; the other failures end with the focus step.
  // 2147483647 years times 12 is about 2.6 * 10^10, so the bound must be computed in something
  // wider than 32 bits.
  const std::vector<CheckCase> cases = {
      // clang-format off
      {.name = "unreadable principal",
       .mode = PaymentAmount, .principal = "1,500", .rate = "6", .payment = "0.00", .years = "30", .months = "0",
       .steps = {"box Error: \"1,500\" is not a valid value!", "focus MaskEdit_Principle"}},
      {.name = "empty principal",
       .mode = NumberOfPayments, .principal = "", .rate = "6", .payment = "100", .years = "0", .months = "0",
       .steps = {"box Error: \"\" is not a valid value!", "focus MaskEdit_Principle"}},
      {.name = "principal zero",
       .mode = PaymentAmount, .principal = "0", .rate = "6", .payment = "0.00", .years = "30", .months = "0",
       .steps = {"box Error: You must enter the PRINCIPAL BALANCE in order to continue!",
                 "focus MaskEdit_Principle"}},
      {.name = "principal minus zero is zero",
       .mode = Amortization, .principal = "-0.00", .rate = "6", .payment = "10", .years = "1", .months = "0",
       .steps = {"box Error: You must enter the PRINCIPAL BALANCE in order to continue!",
                 "focus MaskEdit_Principle"}},
      {.name = "unreadable rate after the principal rewrite",
       .mode = PaymentAmount, .principal = "1500", .rate = "6%", .payment = "0.00", .years = "30", .months = "0",
       .steps = {"set MaskEdit_Principle=1500.00",
                 "box Error: \"6%\" is not a valid value!",
                 "focus MaskEdit_Interest"}},
      {.name = "rate zero",
       .mode = PaymentAmount, .principal = "1234.567", .rate = "0", .payment = "0.00", .years = "30", .months = "0",
       .steps = {"set MaskEdit_Principle=1234.57",
                 "box Error: You must enter the INTEREST RATE in order to continue!",
                 "focus MaskEdit_Interest"}},
      {.name = "years not an integer",
       .mode = PaymentAmount, .principal = "1000.00", .rate = "6", .payment = "0.00", .years = "2.5", .months = "0",
       .steps = {"box Error: \"2.5\" is not a valid integer value!", "focus MaskEdit_Years"}},
      {.name = "years with a trailing blank",
       .mode = Amortization, .principal = "1000.00", .rate = "6", .payment = "100", .years = "12 ", .months = "0",
       .steps = {"box Error: \"12 \" is not a valid integer value!", "focus MaskEdit_Years"}},
      {.name = "months unreadable",
       .mode = PaymentAmount, .principal = "1000.00", .rate = "6", .payment = "0.00", .years = "1", .months = "x",
       .steps = {"box Error: \"x\" is not a valid integer value!", "focus MaskEdit_Months"}},
      {.name = "no term",
       .mode = PaymentAmount, .principal = "1000.00", .rate = "6", .payment = "0.00", .years = "0", .months = "0",
       .steps = {"box Error: You must enter the NUMBER of YEARS and/or MONTHS in order to continue!",
                 "focus MaskEdit_Years"}},
      {.name = "term checked before the payment",
       .mode = Amortization, .principal = "1000.00", .rate = "6", .payment = "0.00", .years = "0", .months = "0",
       .steps = {"box Error: You must enter the NUMBER of YEARS and/or MONTHS in order to continue!",
                 "focus MaskEdit_Years"}},
      {.name = "payment unreadable",
       .mode = NumberOfPayments, .principal = "1000.00", .rate = "6", .payment = "$15", .years = "x", .months = "x",
       .steps = {"box Error: \"$15\" is not a valid value!", "focus MaskEdit_Payment"}},
      {.name = "payment zero in count mode",
       .mode = NumberOfPayments, .principal = "1000.00", .rate = "6", .payment = "0.00", .years = "0", .months = "0",
       .steps = {"box Error: You must enter the PAYMENT AMOUNT in order to continue!", "focus MaskEdit_Payment"}},
      {.name = "payment zero in amortization mode",
       .mode = Amortization, .principal = "1000.00", .rate = "6", .payment = "0", .years = "1", .months = "0",
       .steps = {"box Error: You must enter the PAYMENT AMOUNT in order to continue!", "focus MaskEdit_Payment"}},
      {.name = "payment of 1E3.00 is rejected",
       .mode = Amortization, .principal = "1000.00", .rate = "6", .payment = "1E3.00", .years = "1", .months = "0",
       .steps = {"box Error: \"1E3.00\" is not a valid value!", "focus MaskEdit_Payment"}},
      {.name = "term longer than the bound",
       .mode = PaymentAmount, .principal = "1000.00", .rate = "6", .payment = "0.00", .years = "1000", .months = "1",
       .steps = {"box Error: The loan cannot be longer than 12000 months (1000 years)!",
                 "focus MaskEdit_Years",
                 "disable"}},
      {.name = "term bound counted without overflow",
       .mode = Amortization, .principal = "1000.00", .rate = "6", .payment = "10", .years = "2147483647",
       .months = "2147483647",
       .steps = {"box Error: The loan cannot be longer than 12000 months (1000 years)!",
                 "focus MaskEdit_Years",
                 "disable"}},
      {.name = "months alone beyond the bound",
       .mode = Amortization, .principal = "1000.00", .rate = "6", .payment = "10", .years = "0", .months = "12001",
       .steps = {"box Error: The loan cannot be longer than 12000 months (1000 years)!",
                 "focus MaskEdit_Years",
                 "disable"}},
      // clang-format on
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tab for each case, so that rows and state start out empty and leftovers of the
    // previous case cannot hide a change.
    LoanTab tab;
    tab.type({{P, c.principal}, {R, c.rate}, {A, c.payment}, {Y, c.years}, {M, c.months}});
    EXPECT_EQ(tab.calculate(c.mode), c.steps);
    EXPECT_TRUE(tab.rows.PaymentRows.empty());
    // The checks do not store the principal they read: it stays 0 in the state even where the
    // failure comes later, at the term or the payment.
    EXPECT_EQ(tab.state.Principal, 0);
  }
}

// NumberOfPayments computes the term and PaymentAmount computes the payment, so the fields of the
// value being asked for must not be parsed. Parsing them would refuse a calculation because of
// text that is about to be replaced.
TEST(LoanChecks, EachModeReadsOnlyItsOwnFields) {
  struct Case {
    const char* name;
    LoanMode mode;
    std::size_t rows;
  };
  // Unreadable texts in the fields a mode does not read change nothing.
  const std::vector<Case> cases = {
      {"count mode ignores the term", LoanMode::NumberOfPayments, 11},
      {"payment mode ignores the payment", LoanMode::PaymentAmount, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTab tab;
    if (c.mode == LoanMode::NumberOfPayments) {
      // Both term fields hold text that the integer check would refuse. 1000 at 1 % a month paid
      // with 100 takes 11 payments, hence 11 rows.
      tab.type({{P, "1000"}, {R, "12"}, {A, "100"}, {Y, "2.5"}, {M, "abc"}});
    } else {
      tab.type({{P, "1000"}, {R, "12"}, {A, "junk"}, {Y, "1"}, {M, "0"}});
    }
    const Lines steps = tab.calculate(c.mode);
    // Has to be an ASSERT: back() on an empty list is undefined, and an EXPECT would go on to it.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "enable loan");
    EXPECT_EQ(tab.rows.PaymentRows.size(), c.rows);
  }
}

// The checks refuse zero but not a negative number, so -5000 and -100 go through and build a
// schedule. The integer reader takes a leading $ as hexadecimal, whereas the same sign in a money
// field, as in "$15" above, is unreadable.
TEST(LoanChecks, NegativeEntriesAndAHexYearPass) {
  LoanTab tab;
  tab.type({{P, "-5000"}, {R, "12"}, {A, "-100"}, {Y, "$1"}, {M, "0"}});
  const Lines steps = tab.calculate(LoanMode::Amortization);
  EXPECT_EQ(tab.text(P), "-5000.00");
  EXPECT_EQ(tab.rows.PaymentRows.size(), 12u);  // $1 reads as 1 year
  EXPECT_EQ(steps.back(), "enable loan");
}

TEST(LoanChecks, RunAfterTheExitRuleOfTheFieldLeft) {
  // Enter in the years field: the window runs that field's exit rule, then
  // Calculate, in one outcome. The checks read what the rule left.
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "6"}, {Y, "2.5"}, {M, "0"}});
  // One Outcome is handed to both calls, so its steps show the two in sequence. The exit rule has
  // replaced 2.5 by 0 when Calculate reads the field; that is why the second box complains about a
  // missing term and not about an invalid integer.
  Outcome out(tab.form);
  runExitRule(Y, out);
  BitBtn_CalculateClick(out, tab.state, tab.rows, LoanMode::PaymentAmount);
  EXPECT_EQ(testing::describe(out.steps()),
            (Lines{"box Error: \"2.5\" is not a valid value!", "set MaskEdit_Years=0", "focus MaskEdit_Years",
                   "set MaskEdit_Principle=1000.00",
                   "box Error: You must enter the NUMBER of YEARS and/or MONTHS in order to continue!",
                   "focus MaskEdit_Years"}));
}

// ---------------------------------------------------------- worked examples

struct Example {
  // One complete calculation: the typed texts, then the expected texts of the fields, the totals
  // and the last row. The cases use designated initializers, which must follow the order of
  // declaration, so a new member belongs at the place where the cases name it. Totals and answers
  // are money texts with two decimals, while row texts drop trailing zeros, as in 857.8.
  const char* name;
  LoanMode mode;
  const char* principal;
  const char* rate;
  const char* payment;
  const char* years;
  const char* months;
  // The fields after the command.
  const char* paymentText;
  const char* yearsText;
  const char* monthsText;
  const char* paymentAnswer;
  const char* yearsAnswer;
  const char* monthsAnswer;
  // The totals; left out where the example does not state them.
  const char* totalPaid = nullptr;
  const char* totalPrincipal = nullptr;
  const char* totalInterest = nullptr;
  const char* numberOfPayments;
  // The last row: payment, principal, interest, balance.
  Lines lastRow;
};

TEST(LoanExamples, AnswersTotalsAndLastRow) {
  using enum LoanMode;
  // In payment mode the rounded payment decides the number of rows. 100000 at 6 % gives 599.55,
  // rounded down; 360 payments leave 0.45, which becomes row 361, so the term fields change to 30
  // years and 1 month and the total is 360 * 599.55 + 0.45 = 215838.45. For 1000 at 12 % the
  // payment is rounded up to 88.85, twelve rows suffice and the last one is smaller: 11 * 88.85 +
  // 88.84 = 1066.19.
  const std::vector<Example> cases = {
      // clang-format off
      {.name = "100000 at 6 % over 30 years",
       .mode = PaymentAmount, .principal = "100000", .rate = "6", .payment = "0.00", .years = "30", .months = "0",
       .paymentText = "599.55", .yearsText = "30", .monthsText = "1",
       .paymentAnswer = "599.55", .yearsAnswer = "30", .monthsAnswer = "1",
       .totalPaid = "215838.45", .totalPrincipal = "100000.00", .totalInterest = "115838.45",
       .numberOfPayments = "361",
       .lastRow = {"0.45", "0.45", "0", "0"}},
      {.name = "10000 at 5 % over 5 years",
       .mode = PaymentAmount, .principal = "10000", .rate = "5", .payment = "0.00", .years = "5", .months = "0",
       .paymentText = "188.71", .yearsText = "5", .monthsText = "1",
       .paymentAnswer = "188.71", .yearsAnswer = "5", .monthsAnswer = "1",
       .totalPrincipal = "10000.00", .numberOfPayments = "61",
       .lastRow = {"0.14", "0.14", "0", "0"}},
      {.name = "1000 at 12 % over a year (payment rounded up)",
       .mode = PaymentAmount, .principal = "1000", .rate = "12", .payment = "0.00", .years = "1", .months = "0",
       .paymentText = "88.85", .yearsText = "1", .monthsText = "0",
       .paymentAnswer = "88.85", .yearsAnswer = "1", .monthsAnswer = "0",
       .totalPaid = "1066.19", .totalPrincipal = "1000.00", .totalInterest = "66.19", .numberOfPayments = "12",
       .lastRow = {"88.84", "87.96", "0.88", "0"}},
      {.name = "5000 at 10 % over 6 months",
       .mode = PaymentAmount, .principal = "5000", .rate = "10", .payment = "0.00", .years = "0", .months = "6",
       .paymentText = "857.81", .yearsText = "0", .monthsText = "6",
       .paymentAnswer = "857.81", .yearsAnswer = "0", .monthsAnswer = "6",
       .totalPrincipal = "5000.00", .numberOfPayments = "6",
       .lastRow = {"857.8", "850.71", "7.09", "0"}},
      {.name = "count: 1000 at 12 % paying 100",
       .mode = NumberOfPayments, .principal = "1000", .rate = "12", .payment = "100", .years = "7", .months = "7",
       .paymentText = "100", .yearsText = "0", .monthsText = "11",
       .paymentAnswer = "100.00", .yearsAnswer = "0", .monthsAnswer = "11",
       .totalPrincipal = "1000.00", .numberOfPayments = "11",
       .lastRow = {"58.98", "58.4", "0.58", "0"}},
      {.name = "count: paying more than the whole loan",
       .mode = NumberOfPayments, .principal = "1000", .rate = "12", .payment = "2000", .years = "0", .months = "0",
       .paymentText = "2000", .yearsText = "0", .monthsText = "2",
       .paymentAnswer = "2000.00", .yearsAnswer = "0", .monthsAnswer = "2",
       .totalPaid = "1010.00", .totalPrincipal = "1000.00", .totalInterest = "10.00", .numberOfPayments = "2",
       .lastRow = {"0", "0", "0", "0"}},
      {.name = "count: 500.01 on 100000 at 6 % (unrounded count)",
       .mode = NumberOfPayments, .principal = "100000", .rate = "6", .payment = "500.01", .years = "0",
       .months = "0",
       .paymentText = "500.01", .yearsText = "180", .monthsText = "10",
       .paymentAnswer = "500.01", .yearsAnswer = "180", .monthsAnswer = "10",
       .numberOfPayments = "2170",
       .lastRow = {"500.01", "462.47", "37.54", "7045.62"}},
      {.name = "schedule: 1000 at 12 % paying 500 over 5 months",
       .mode = Amortization, .principal = "1000", .rate = "12", .payment = "500", .years = "0", .months = "5",
       .paymentText = "500", .yearsText = "0", .monthsText = "5",
       .paymentAnswer = "0.00", .yearsAnswer = "0", .monthsAnswer = "0",
       .totalPaid = "1015.25", .totalPrincipal = "1000.00", .totalInterest = "15.25", .numberOfPayments = "5",
       .lastRow = {"0", "0", "0", "0"}},
      {.name = "schedule: payment below the interest",
       .mode = Amortization, .principal = "1000", .rate = "12", .payment = "5", .years = "0", .months = "2",
       .paymentText = "5", .yearsText = "0", .monthsText = "2",
       .paymentAnswer = "0.00", .yearsAnswer = "0", .monthsAnswer = "0",
       .totalPaid = "10.00", .totalPrincipal = "-10.05", .totalInterest = "20.05", .numberOfPayments = "2",
       .lastRow = {"5", "-5.05", "10.05", "1010.05"}},
      {.name = "schedule: 599.55 over 30 years",
       .mode = Amortization, .principal = "100000", .rate = "6", .payment = "599.55", .years = "30", .months = "0",
       .paymentText = "599.55", .yearsText = "30", .monthsText = "0",
       .paymentAnswer = "0.00", .yearsAnswer = "0", .monthsAnswer = "0",
       .totalPaid = "215838.00", .totalPrincipal = "99999.55", .totalInterest = "115838.45",
       .numberOfPayments = "360",
       .lastRow = {"599.55", "596.56", "2.99", "0.45"}},
      {.name = "schedule: 599.56 over 30 years",
       .mode = Amortization, .principal = "100000", .rate = "6", .payment = "599.56", .years = "30", .months = "0",
       .paymentText = "599.56", .yearsText = "30", .monthsText = "0",
       .paymentAnswer = "0.00", .yearsAnswer = "0", .monthsAnswer = "0",
       .totalPaid = "215832.17", .totalPrincipal = "100000.00", .totalInterest = "115832.17",
       .numberOfPayments = "360",
       .lastRow = {"590.13", "587.19", "2.94", "0"}},
      // clang-format on
  };
  // The payment field changes in payment mode alone; count mode leaves "100" as typed and puts
  // 100.00 into the answer field. With 500.01 on 100000 the count comes from unrounded amounts,
  // but the rows are rounded to cents, so row 2170 still shows a balance of 7045.62. Amortization
  // keeps the typed term: at 599.55 the balance of 0.45 simply remains after 360 rows, and at 5 a
  // month, below the interest, the principal paid is negative and the balance grows to 1010.05.
  for (const Example& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTab tab;
    tab.type({{P, c.principal}, {R, c.rate}, {A, c.payment}, {Y, c.years}, {M, c.months}});
    const Lines steps = tab.calculate(c.mode);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "enable loan");
    EXPECT_EQ(tab.text(A), c.paymentText);
    EXPECT_EQ(tab.text(Y), c.yearsText);
    EXPECT_EQ(tab.text(M), c.monthsText);
    EXPECT_EQ(tab.text(Field::MaskEdit_PaymentAnswer), c.paymentAnswer);
    EXPECT_EQ(tab.text(Field::MaskEdit_YearsAnswer), c.yearsAnswer);
    EXPECT_EQ(tab.text(Field::MaskEdit_MonthsAnswer), c.monthsAnswer);
    // Totals the examples do not state are left to the balance property.
    if (c.totalPaid) {
      EXPECT_EQ(tab.text(Field::MaskEdit_TotalPayments), c.totalPaid);
    }
    if (c.totalPrincipal) {
      EXPECT_EQ(tab.text(Field::MaskEdit_TotalPrinciple), c.totalPrincipal);
    }
    if (c.totalInterest) {
      EXPECT_EQ(tab.text(Field::MaskEdit_TotalInterest), c.totalInterest);
    }
    EXPECT_EQ(tab.text(Field::MaskEdit_TotalNumberPayments), c.numberOfPayments);
    // Ties the number shown to the rows really built. It also guards the back() calls below, which
    // need at least one row.
    ASSERT_EQ(std::to_string(tab.rows.PaymentRows.size()), c.numberOfPayments);
    const Lines last = {tab.rows.PaymentRows.back(), tab.rows.PrincipalRows.back(), tab.rows.InterestRows.back(),
                        tab.rows.BalanceRows.back()};
    EXPECT_EQ(last, c.lastRow);
  }
}

// The discount factor for 30 years at 6 % is about 0.166, where the 40th bit is worth 2^-42.
// Rounding can shift it by 2^-43, about 1.1 * 10^-13, which on a payment near 6 * 10^12 comes to
// as much as 0.8. On a payment of 600 the same shift stays far below a cent, so the other examples
// cannot show it.
TEST(LoanExamples, LargePrincipalsShowTheFortyBitStoreInTheCents) {
  // At these sizes the 40-bit discount factor moves the payment by whole
  // cents; the expected payments come from an exact model of the arithmetic.
  struct Case {
    const char* name;
    const char* principal;
    const char* rate;
    const char* years;
    const char* months;
    const char* payment;
  };
  const std::vector<Case> cases = {
      {"10^15 at 6 % over 30 years", "1000000000000000", "6", "30", "0", "5995505251527.64"},
      {"10^15 at 7.3 % over 15 years 5 months", "1000000000000000", "7.3", "15", "5", "9020704808684.13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTab tab;
    // The payment field is not typed, since this mode does not read it and writes its result
    // there.
    tab.type({{P, c.principal}, {R, c.rate}, {Y, c.years}, {M, c.months}});
    tab.calculate(LoanMode::PaymentAmount);
    EXPECT_EQ(tab.text(A), c.payment);
  }
}

TEST(LoanExamples, PaymentAmountStepsComeInTheirOrder) {
  LoanTab tab;
  tab.type({{P, "100000"}, {R, "6"}, {Y, "30"}, {M, "0"}});
  // The whole list is compared, so the order of the writes is part of the contract: payment,
  // totals, answers, term, then the enable step. MaskEdit_Years has no step because its text is 30
  // already, while the months go from 0 to 1 for the additional row.
  EXPECT_EQ(
      tab.calculate(LoanMode::PaymentAmount),
      (Lines{"set MaskEdit_Principle=100000.00", "set MaskEdit_Payment=599.55", "set MaskEdit_TotalPayments=215838.45",
             "set MaskEdit_TotalPrinciple=100000.00", "set MaskEdit_TotalInterest=115838.45",
             "set MaskEdit_TotalNumberPayments=361", "set MaskEdit_YearsAnswer=30", "set MaskEdit_MonthsAnswer=1",
             "set MaskEdit_PaymentAnswer=599.55", "set MaskEdit_Months=1", "enable loan"}));
  EXPECT_EQ(tab.state.LoanYears, 30);
  EXPECT_EQ(tab.state.LoanMonths, 1);
  // Both members must equal the parsed text 599.55. The unrounded quotient 100000 / 166.79... has
  // further digits, and keeping it in Payment would make the schedule differ from the payment
  // shown.
  EXPECT_EQ(tab.state.RoundedPayment, ParseMoney("599.55").value());
  EXPECT_EQ(tab.state.Payment, ParseMoney("599.55").value());  // read back from the field
  // The annuity factor is (1 - 0.16604) / 0.005, about 166.792. A range is enough here because the
  // exact last digits depend on the 40-bit store.
  EXPECT_GT(tab.state.AnnuityFactor, 166.79L);
  EXPECT_LT(tab.state.AnnuityFactor, 166.80L);
}

// Month 1 has interest 10, principal 490 and balance 510; month 2 has interest 5.1, principal
// 494.9 and balance 15.1. In month 3 the interest of 0.151 becomes 0.15 and the payment is cut to
// 15.1 + 0.15 = 15.25. After the payoff the schedule goes on with zero rows until the typed term
// is filled.
TEST(LoanExamples, FiveMonthScheduleRowByRow) {
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "12"}, {A, "500"}, {Y, "0"}, {M, "5"}});
  tab.calculate(LoanMode::Amortization);
  EXPECT_EQ(tab.rows.PaymentRows.lines(), (Lines{"500", "500", "15.25", "0", "0"}));
  EXPECT_EQ(tab.rows.PrincipalRows.lines(), (Lines{"490", "494.9", "15.1", "0", "0"}));
  EXPECT_EQ(tab.rows.InterestRows.lines(), (Lines{"10", "5.1", "0.15", "0", "0"}));
  EXPECT_EQ(tab.rows.BalanceRows.lines(), (Lines{"510", "15.1", "0", "0", "0"}));
}

// The first payment is cut to the balance plus one month of interest, 1000 + 10. Count mode
// arrives at two payments for this loan, so a row of zeros follows.
TEST(LoanExamples, PaymentLargerThanTheLoanPaysOffInTheFirstMonth) {
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "12"}, {A, "2000"}});
  tab.calculate(LoanMode::NumberOfPayments);
  EXPECT_EQ(tab.rows.PaymentRows.lines(), (Lines{"1010", "0"}));
  EXPECT_EQ(tab.rows.BalanceRows.lines(), (Lines{"0", "0"}));
}

// A term of -3 months is neither zero nor above the bound, so it passes the checks and yields a
// schedule without rows. The old totals must still be overwritten, which is why 99.00 and 9 are
// set beforehand, and the command has to end with "disable" because there is nothing to show.
TEST(LoanExamples, NegativeTermBuildsNoRowsAndDisables) {
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "12"}, {A, "100"}, {Y, "0"}, {M, "-3"}});
  tab.form.set(Field::MaskEdit_TotalPayments, "99.00");
  tab.form.set(Field::MaskEdit_TotalNumberPayments, "9");
  const Lines steps = tab.calculate(LoanMode::Amortization);
  EXPECT_TRUE(tab.rows.PaymentRows.empty());
  EXPECT_TRUE(tab.rows.BalanceRows.empty());
  EXPECT_EQ(tab.text(Field::MaskEdit_TotalPayments), "0.00");
  EXPECT_EQ(tab.text(Field::MaskEdit_TotalPrinciple), "0.00");
  EXPECT_EQ(tab.text(Field::MaskEdit_TotalInterest), "0.00");
  EXPECT_EQ(tab.text(Field::MaskEdit_TotalNumberPayments), "0");
  EXPECT_EQ(steps.back(), "disable");
}

// ------------------------------------------------ the plain box and refusals

TEST(LoanRefusals, PaymentBelowTheInterestShowsThePlainBoxAndKeepsTheLastSchedule) {
  // The first command leaves 11 rows and its answers, so that there is something to preserve.
  // Without it, untouched fields and empty ones would look the same.
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "12"}, {A, "100"}});
  tab.calculate(LoanMode::NumberOfPayments);
  // Copies, taken before the second set of inputs is typed. They serve as the reference after the
  // refusal.
  const LoanRows before = tab.rows;
  const Form fieldsBefore = tab.form;

  // One month of interest on 100000 at 6 % is exactly 500. A payment equal to the interest never
  // lowers the balance, so equality is refused as well.
  tab.type({{P, "100000"}, {R, "6"}, {A, "500"}});
  EXPECT_EQ(tab.calculate(LoanMode::NumberOfPayments),
            (Lines{"set MaskEdit_Principle=100000.00",
                   "box Accrua: A loan of $100,000.00 cannot be paid off with a payment of $500.00", "disable"}));
  EXPECT_EQ(tab.rows.PaymentRows.lines(), before.PaymentRows.lines());
  EXPECT_EQ(tab.rows.BalanceRows.lines(), before.BalanceRows.lines());
  // Principal, rate and payment are absent from the list because they were typed anew after the
  // copy. Years and months are in it: the first count wrote 0 and 11 there, and a refusal must not
  // replace them.
  for (Field f : {Field::MaskEdit_TotalPayments, Field::MaskEdit_TotalNumberPayments, Field::MaskEdit_YearsAnswer,
                  Field::MaskEdit_MonthsAnswer, Field::MaskEdit_PaymentAnswer, Y, M}) {
    EXPECT_EQ(tab.text(f), fieldsBefore.text(f)) << fieldName(f);
  }
  // The state of the steps before the box is kept.
  EXPECT_EQ(tab.state.Principal, 100000);
  // The payment is stored before the count starts and the term after the count succeeds. The state
  // therefore mixes the new payment with the 11 months of the earlier loan.
  EXPECT_EQ(tab.state.Payment, 500);
  EXPECT_EQ(tab.state.LoanMonths, 11);
}

TEST(LoanRefusals, CountsBeyondTheBoundAreRefusedChangingNothing) {
  struct Case {
    const char* name;
    const char* principal;
    const char* rate;
    const char* payment;
  };
  // In the second case the monthly rate is -1 %, so the interest is -10 and a payment of -5 still
  // lies above it and is not refused as too small. The balance follows 0.99 * balance + 5 and
  // approaches 500 without reaching zero, so just the bound of 12000 ends the count.
  const std::vector<Case> cases = {
      // A payment only just above the interest needs some 16800 payments.
      {"payment just above the interest", "100000", "1", "83.3334"},
      // The balance settles at a fixed value and the count would never end.
      {"negative rate and negative payment", "1000", "-12", "-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTab tab;
    tab.type({{P, "1000"}, {R, "12"}, {A, "100"}});
    tab.calculate(LoanMode::NumberOfPayments);
    const LoanRows before = tab.rows;
    const Form fieldsBefore = tab.form;

    tab.type({{P, c.principal}, {R, c.rate}, {A, c.payment}});
    const Lines steps = tab.calculate(LoanMode::NumberOfPayments);
    // The two last steps are read by position, so the list must have at least two entries.
    // Counting from the end skips the rewrite of the principal that comes first.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2], std::string("box Error: ") + kTooManyPaymentsMessage);
    EXPECT_EQ(steps.back(), "disable");
    EXPECT_EQ(tab.rows.PaymentRows.lines(), before.PaymentRows.lines());
    EXPECT_EQ(tab.state.LoanYears, 0);
    EXPECT_EQ(tab.state.LoanMonths, 11);
    for (Field f : {Field::MaskEdit_TotalPayments, Field::MaskEdit_TotalNumberPayments, Y, M}) {
      EXPECT_EQ(tab.text(f), fieldsBefore.text(f)) << fieldName(f);
    }
  }
}

TEST(LoanRefusals, AFailedCheckNeitherEnablesNorDisablesAndKeepsTheRows) {
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "12"}, {A, "100"}});
  tab.calculate(LoanMode::NumberOfPayments);
  // Only the payment is typed again. The principal still has the text 1000.00 from the first
  // command, so no set step comes before the box.
  tab.type({{A, "0"}});
  EXPECT_EQ(tab.calculate(LoanMode::NumberOfPayments),
            (Lines{"box Error: You must enter the PAYMENT AMOUNT in order to continue!", "focus MaskEdit_Payment"}));
  EXPECT_EQ(tab.rows.PaymentRows.size(), 11u);
}

// 1000 years are 12000 months, exactly the bound, which is still allowed; 1000 years and 1 month
// are refused above. A payment of 600 clears this loan after about 30 years, and the remaining
// rows are built all the same.
TEST(LoanRefusals, TheLongestTermIsBuilt) {
  LoanTab tab;
  tab.type({{P, "100000"}, {R, "6"}, {A, "600"}, {Y, "1000"}, {M, "0"}});
  EXPECT_EQ(tab.calculate(LoanMode::Amortization).back(), "enable loan");
  EXPECT_EQ(tab.rows.PaymentRows.size(), 12000u);
  EXPECT_EQ(tab.text(Field::MaskEdit_TotalNumberPayments), "12000");
}

// ------------------------------------------------------------------- faults

struct FaultCase {
  const char* name;
  LoanMode mode;
  const char* rate;
  const char* years;
  const char* months;
  const char* fault;
};

TEST(LoanFaults, EndTheCommandKeepingWhatWasWrittenBefore) {
  using enum LoanMode;
  // A rate of -1200 is -100 % a month, so the base of the power is 0 and its reciprocal divides by
  // zero. 1 year and -12 months make 0 months, which gives an annuity factor of 0 and a division
  // by zero at the payment. A rate of -600 gives a base of 0.5, and 10 * 12 + 7 = 127 months turn
  // it into 2^127, one step past the 40-bit range. -200000000 years pass the upper bound, but
  // times 12 they are -2.4 * 10^9, below the smallest 32-bit integer.
  const std::vector<FaultCase> cases = {
      {"rate -1200 divides by zero at the discount factor", PaymentAmount, "-1200", "1", "0",
       "Floating point division by zero"},
      {"1 year and -12 months divide by zero at the payment", PaymentAmount, "6", "1", "-12",
       "Floating point division by zero"},
      {"2^127 at the 40-bit store", PaymentAmount, "-600", "10", "7", "Floating point overflow"},
      {"years times 12 beyond a count (payment mode)", PaymentAmount, "6", "-200000000", "0", "Integer overflow"},
      {"years times 12 beyond a count (schedule mode)", Amortization, "6", "-200000000", "0", "Integer overflow"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTab tab;
    tab.type({{P, "1000"}, {R, c.rate}, {A, "77.00"}, {Y, c.years}, {M, c.months}});
    // A known answer from before the command, to show that a fault leaves the output fields alone.
    // The rewritten principal is the one field change that the list below allows.
    tab.form.set(Field::MaskEdit_PaymentAnswer, "12.34");
    EXPECT_EQ(tab.calculate(c.mode), (Lines{"set MaskEdit_Principle=1000.00", std::string("fault: ") + c.fault}));
    EXPECT_EQ(tab.text(A), "77.00");
    EXPECT_EQ(tab.text(Field::MaskEdit_PaymentAnswer), "12.34");
    EXPECT_TRUE(tab.rows.PaymentRows.empty());
  }
}

// At the very top of the extended range the principal's MoneyText rounds
// past the largest value, so the rewritten field no longer reads back: an
// overflow of the calculation, not an exception of the library.
TEST(LoanFaults, APrincipalWhoseMoneyTextOverflowsIsAnOverflow) {
  // Each mode reads the principal back after rewriting it, so each must turn the failed reading
  // into the same fault. The first line is the rewrite itself; its very long text is not compared.
  for (LoanMode mode : {LoanMode::PaymentAmount, LoanMode::NumberOfPayments, LoanMode::Amortization}) {
    SCOPED_TRACE(static_cast<int>(mode));
    LoanTab tab;
    tab.type({{P, "1.1897314953572317650e4932"}, {R, "6"}, {A, "5"}, {Y, "1"}, {M, "0"}});
    const Lines lines = tab.calculate(mode);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "fault: Floating point overflow");
    EXPECT_TRUE(tab.rows.PaymentRows.empty());
  }
}

// A fault does not roll the state back: what earlier steps stored stays. In the first tab the term
// is 1 * 12 - 12 = 0 months, so the fault comes at the payment, after the rate and the term are in
// place.
TEST(LoanFaults, StateStoredBeforeTheFaultingStepStays) {
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "6"}, {Y, "1"}, {M, "-12"}});
  tab.calculate(LoanMode::PaymentAmount);
  EXPECT_EQ(tab.state.Principal, 1000);
  EXPECT_EQ(tab.state.LoanYears, 1);
  EXPECT_EQ(tab.state.LoanMonths, 0);
  EXPECT_EQ(tab.state.AnnuityFactor, 0);
  // The same two multiplications in the same order as in the calculation. Dividing 6 by 1200 could
  // round differently in the last bit, and the comparison is exact.
  EXPECT_EQ(tab.state.MonthlyRate, xmul(xmul(6, kCent), kTwelfth));
  EXPECT_EQ(tab.state.Payment, 0);  // step 10 faulted before storing it

  // Here the fault comes earlier, at the multiplication by 12. The years are stored by then and
  // the months still have their starting value.
  LoanTab huge;
  huge.type({{P, "1000"}, {R, "6"}, {Y, "-200000000"}, {M, "0"}});
  huge.calculate(LoanMode::PaymentAmount);
  EXPECT_EQ(huge.state.LoanYears, -200000000);
  EXPECT_EQ(huge.state.LoanMonths, 0);
}

// ------------------------------------------------ state across the commands

TEST(LoanState, AmortizationRightAfterStartWritesTheZeroAnswers) {
  // Amortization computes no answers; it writes those held in the state, which are zero on a new
  // tab. The text "stale" proves that the fields are really written and not just left empty.
  LoanTab tab;
  tab.type({{P, "1000"}, {R, "12"}, {A, "500"}, {Y, "0"}, {M, "5"}});
  tab.form.set(Field::MaskEdit_PaymentAnswer, "stale");
  tab.form.set(Field::MaskEdit_YearsAnswer, "stale");
  tab.form.set(Field::MaskEdit_MonthsAnswer, "stale");
  tab.calculate(LoanMode::Amortization);
  EXPECT_EQ(tab.text(Field::MaskEdit_PaymentAnswer), "0.00");
  EXPECT_EQ(tab.text(Field::MaskEdit_YearsAnswer), "0");
  EXPECT_EQ(tab.text(Field::MaskEdit_MonthsAnswer), "0");
}

// Amortization works on its own inputs without storing them: after a schedule for 5000 the state
// still describes the loan of 100000, and the answer fields show its 599.55 and 30 years 1 month.
// The totals are the exception, since they belong to the schedule just built.
TEST(LoanState, AmortizationShowsTheAnswersOfTheLastQuestionAgain) {
  LoanTab tab;
  tab.type({{P, "100000"}, {R, "6"}, {Y, "30"}, {M, "0"}});
  tab.calculate(LoanMode::PaymentAmount);
  const LoanState answered = tab.state;

  tab.type({{P, "5000"}, {R, "9"}, {A, "700"}, {Y, "0"}, {M, "8"}});
  EXPECT_EQ(tab.calculate(LoanMode::Amortization).back(), "enable loan");
  EXPECT_EQ(tab.rows.PaymentRows.size(), 8u);
  EXPECT_EQ(tab.text(Field::MaskEdit_PaymentAnswer), "599.55");
  EXPECT_EQ(tab.text(Field::MaskEdit_YearsAnswer), "30");
  EXPECT_EQ(tab.text(Field::MaskEdit_MonthsAnswer), "1");
  EXPECT_EQ(tab.state.Principal, answered.Principal);
  EXPECT_EQ(tab.state.AnnualRate, answered.AnnualRate);
  EXPECT_EQ(tab.state.MonthlyRate, answered.MonthlyRate);
  EXPECT_EQ(tab.state.Payment, answered.Payment);
  EXPECT_NE(tab.state.TotalPaid, answered.TotalPaid);
}

TEST(LoanState, PrincipalIsRoundedOnceAndUsedRounded) {
  LoanTab typed;
  typed.type({{P, "1234.567"}, {R, "6"}, {Y, "2"}, {M, "0"}});
  typed.calculate(LoanMode::PaymentAmount);
  LoanTab rounded;
  rounded.type({{P, "1234.57"}, {R, "6"}, {Y, "2"}, {M, "0"}});
  rounded.calculate(LoanMode::PaymentAmount);
  EXPECT_EQ(typed.text(P), "1234.57");
  EXPECT_EQ(typed.state.Payment, rounded.state.Payment);
  EXPECT_EQ(typed.rows.BalanceRows.lines(), rounded.rows.BalanceRows.lines());
}

}  // namespace
}  // namespace accrua
