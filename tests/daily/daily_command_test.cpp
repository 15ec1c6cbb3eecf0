/*
 * Drives the daily interest page from entry texts to recorded steps, first through the entry
 * checks alone and then through the whole Calculate click. The tests fill a Form, run the code on
 * an Outcome bound to it, and compare the played lines or the answer texts left in the form. The
 * order of steps is part of the contract: the principal's rewrite precedes a later refusal, a
 * refusal shows its box before it moves the focus, and enabling the results comes last.
 */
#include "daily/daily_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/core/played_steps.h"
#include "text/money.h"

namespace accrua {
namespace {

// One set of entry texts with the steps expected from checking them. A null message means the
// entries pass; focus is then not looked at, and the passing rows merely fill it with
// MaskEdit_Days.
struct CheckCase {
  const char* name;
  const char* days;
  const char* principal;
  const char* rate;
  const char* payment;
  const char* message;  // nullptr when passed
  Field focus;
  const char* daysReplacement;           // nullptr: none
  std::optional<std::string> rewritten;  // the principal rewritten, if reached
};

// The entries are checked in the order days, principal, rate, payment. Several rows put further
// bad entries behind the first one, such as days "0" with principal "0" and payment "x", to show
// that a single refusal is reported.
TEST(CheckDailyEntries, StepsInOrderStopAtTheFirstFailure) {
  using F = Field;
  // Days that do not convert, like "2.5", keep their text, while 0 and -3 convert but are out of
  // range and get replaced by 1. For the principal and the rate zero is refused but a negative
  // amount is not, and the payment may be zero or negative.
  const CheckCase rows[] = {
      {"days a fraction", "2.5", "0", "0", "x", "\"2.5\" is not a valid integer value!", F::MaskEdit_Days, nullptr,
       std::nullopt},
      {"days zero come before the principal", "0", "0", "0", "x",
       "You must enter a valid number of days in order to continue!", F::MaskEdit_Days, "1", std::nullopt},
      {"days negative", "-3", "100", "8", "0", "You must enter a valid number of days in order to continue!",
       F::MaskEdit_Days, "1", std::nullopt},
      {"principal with a separator", "30", "1,500", "8", "0", "\"1,500\" is not a valid value!",
       F::MaskEdit_DayPrinciple, nullptr, std::nullopt},
      {"principal zero", "30", "0.00", "8", "0", "You must enter the PRINCIPAL BALANCE in order to continue!",
       F::MaskEdit_DayPrinciple, nullptr, std::nullopt},
      {"rate zero, principal already rewritten", "30", "10000", "0", "0",
       "You must enter the INTEREST RATE in order to continue!", F::MaskEdit_DayInterest, nullptr, "10000.00"},
      {"rate with a percent sign", "30", "12.5", "8%", "0", "\"8%\" is not a valid value!", F::MaskEdit_DayInterest,
       nullptr, "12.50"},
      {"payment empty", "30", "100", "8", "", "\"\" is not a valid value!", F::MaskEdit_DayPayment, nullptr, "100.00"},
      {"zero payment passes", "30", "100", "8", "0", nullptr, F::MaskEdit_Days, nullptr, "100.00"},
      {"negative principal and payment pass", "1", "-100", "-8", "-5", nullptr, F::MaskEdit_Days, nullptr, "-100.00"},
  };
  for (const CheckCase& row : rows) {
    SCOPED_TRACE(row.name);
    Form form;
    // The entries go straight into the form before the Outcome exists, so they leave no steps of
    // their own in the played list.
    form.set(F::MaskEdit_Days, row.days);
    form.set(F::MaskEdit_DayPrinciple, row.principal);
    form.set(F::MaskEdit_DayInterest, row.rate);
    form.set(F::MaskEdit_DayPayment, row.payment);
    Outcome out(form);
    EXPECT_EQ(CheckDailyEntries(out), row.message == nullptr);
    // The principal's rewrite (where reached), then the refusal: the error
    // box, the days reset, the focus.
    std::vector<std::string> expected;
    // setText records nothing when the text stays the same. The rows that reach the rewrite
    // therefore give the principal without its two decimals, as in 12.5 becoming 12.50; a
    // principal typed as 100.00 would leave no line here.
    if (row.rewritten) expected.push_back(std::string("set MaskEdit_DayPrinciple ") + *row.rewritten);
    if (row.message) {
      expected.push_back(std::string("Error: ") + row.message);
      if (row.daysReplacement) expected.push_back(std::string("set MaskEdit_Days ") + row.daysReplacement);
      expected.push_back("focus " + std::string(fieldName(row.focus)));
    }
    EXPECT_EQ(played(out), expected);
  }
}

struct CalcCase {
  const char* name;
  const char* days;
  const char* principal;
  const char* rate;
  const char* payment;
  // Daily Rate, Interest Per Period, Principal Payment, Interest Accrued, Remaining Balance
  const char* answers[5];
};

// Keeps one Form for the whole test while each run gets a new Outcome. A second run thus starts
// with an empty step list but sees the answers of the first, which the overflow test relies on.
class DayCalculate : public ::testing::Test {
 protected:
  std::vector<std::string> run(const char* days, const char* principal, const char* rate, const char* payment) {
    form.set(Field::MaskEdit_Days, days);
    form.set(Field::MaskEdit_DayPrinciple, principal);
    form.set(Field::MaskEdit_DayInterest, rate);
    form.set(Field::MaskEdit_DayPayment, payment);
    Outcome out(form);
    BitBtn_DayCalculateClick(out);
    // Saved now because the Outcome is gone once run() returns; the form outlives it and can be
    // read later through answers().
    enabled = out.endsEnabled();
    return played(out);
  }
  // The order must match the answers column of CalcCase, since the two lists are compared position
  // by position.
  std::vector<std::string> answers() const {
    return {form.text(Field::MaskEdit_DailyRate), form.text(Field::MaskEdit_IntPerPeriod),
            form.text(Field::MaskEdit_principlePayment), form.text(Field::MaskEdit_IntAccrued),
            form.text(Field::MaskEdit_RemainingBalance)};
  }

  Form form;
  bool enabled = false;
};

// First row traced: 10000 x 8 % / 365 = 2.1917... a day, and 30 days make 65.7534..., shown as
// 65.75. The payment of 500 leaves 434.25 for the principal, and the balance is 10000 - 434.25 =
// 9565.75. With a payment of 50 nothing reaches the principal, and the unpaid 15.75 is added to
// the balance instead. A payment above the whole debt is not capped: 200 against 100.66 gives a
// balance of -99.34.
TEST_F(DayCalculate, AnswersOfTheWorkedExamplesAndTheEdgesOfThePaymentSplit) {
  const CalcCase rows[] = {
      {"payment covers the interest",
       "30",
       "10000.00",
       "8",
       "500.00",
       {"2.19178082191781", "65.75", "434.25", "0.00", "9565.75"}},
      {"payment short of the interest",
       "30",
       "10000.00",
       "8",
       "50.00",
       {"2.19178082191781", "65.75", "0.00", "15.75", "10015.75"}},
      {"no payment", "30", "10000.00", "8", "0.00", {"2.19178082191781", "65.75", "0.00", "65.75", "10065.75"}},
      {"payment beyond principal and interest",
       "30",
       "100.00",
       "8",
       "200.00",
       {"0.0219178082191781", "0.66", "199.34", "0.00", "-99.34"}},
      {"payment equal to the rounded interest",
       "30",
       "10000.00",
       "8",
       "65.75",
       {"2.19178082191781", "65.75", "0.00", "0.00", "10000.00"}},
      // 65.7534... - 65.74 leaves 0.0134..., one cent from the unrounded interest.
      {"payment one cent short",
       "30",
       "10000.00",
       "8",
       "65.74",
       {"2.19178082191781", "65.75", "0.00", "0.01", "10000.01"}},
      // 65.7534... - 50.006 = 15.747...; from the rounded 65.75 it would be 15.744.
      {"unpaid interest comes from the unrounded interest",
       "30",
       "10000.00",
       "8",
       "50.006",
       {"2.19178082191781", "65.75", "0.00", "15.75", "10015.75"}},
      {"one day shows the daily interest in cents",
       "1",
       "10000.00",
       "8",
       "500.00",
       {"2.19178082191781", "2.19", "497.81", "0.00", "9502.19"}},
  };
  // The rows share one form, so an answer the code failed to write would still show the text of
  // the row before.
  for (const CalcCase& row : rows) {
    SCOPED_TRACE(row.name);
    run(row.days, row.principal, row.rate, row.payment);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(answers(), std::vector<std::string>(std::begin(row.answers), std::end(row.answers)));
  }
}

TEST_F(DayCalculate, SuccessWritesTheFiveAnswersInOrderAndEnablesLast) {
  // The accrued interest is written first, ahead of the daily rate, unlike the order in which
  // answers() reads the fields. Each write shows up because a fresh form's text differs from the
  // answer.
  EXPECT_EQ(run("30", "10000", "8", "500.00"), (std::vector<std::string>{
                                                   "set MaskEdit_DayPrinciple 10000.00",
                                                   "set MaskEdit_IntAccrued 0.00",
                                                   "set MaskEdit_DailyRate 2.19178082191781",
                                                   "set MaskEdit_IntPerPeriod 65.75",
                                                   "set MaskEdit_principlePayment 434.25",
                                                   "set MaskEdit_RemainingBalance 9565.75",
                                                   "enable daily",
                                               }));
}

TEST_F(DayCalculate, DaysResetComesAfterTheBoxAndBeforeTheFocus) {
  // The principal "10000" would be rewritten to 10000.00 if it were reached; its absence here
  // shows that the days are refused first.
  EXPECT_EQ(run("0", "10000", "8", "500"), (std::vector<std::string>{
                                               "Error: You must enter a valid number of days in order to continue!",
                                               "set MaskEdit_Days 1",
                                               "focus MaskEdit_Days",
                                           }));
  EXPECT_FALSE(enabled);
  // The form is fresh, so "0" is the field's initial text: a refused entry writes no answer.
  EXPECT_EQ(form.text(Field::MaskEdit_RemainingBalance), "0");
}

TEST_F(DayCalculate, PrincipalRewriteComesBeforeALaterBox) {
  EXPECT_EQ(run("30", "10000", "0", "500"), (std::vector<std::string>{
                                                "set MaskEdit_DayPrinciple 10000.00",
                                                "Error: You must enter the INTEREST RATE in order to continue!",
                                                "focus MaskEdit_DayInterest",
                                            }));
}

TEST_F(DayCalculate, AnOverflowEndsWithTheFaultAndLeavesTheAnswers) {
  // Fills the answers, so that the failing run below has something it could spoil.
  run("30", "10000.00", "8", "500.00");
  // The rate 1E4931 still converts, but multiplied by the principal it passes the largest extended
  // value, about 1.19E4932. The principal already has two decimals, so no rewrite step comes
  // before the fault.
  EXPECT_EQ(run("30", "10000.00", "1E4931", "500.00"), (std::vector<std::string>{"fault Floating point overflow"}));
  EXPECT_FALSE(enabled);
  EXPECT_EQ(form.text(Field::MaskEdit_RemainingBalance), "9565.75");
}

}  // namespace
}  // namespace accrua
