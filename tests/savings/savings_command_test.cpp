/*
 * Checks the savings page's Calculate command and the entry checks it starts with. Each test fills
 * a form, runs the code on an Outcome made for that form, and compares the steps it played, as
 * texts and in order, with the expected list. Comparing whole lists also catches an extra step or
 * a swapped pair. The fixture adds the row stores and the enabled state, so that tests can tell a
 * finished calculation from one that was refused or broke off.
 */
#include "savings/savings_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/core/played_steps.h"

namespace accrua {
namespace {

constexpr Compounding kYearly = Compounding::Yearly, kBiYearly = Compounding::BiYearly,
                      kQuarterly = Compounding::Quarterly, kMonthly = Compounding::Monthly;

// These four texts are written out in full instead of being built from the number of periods, so a
// slip in the builder of the message cannot hide in the expectation. The later tests reuse them.
const char* const kYearlyMessage =
    "When calculating the interest earned on a loan compounded 1 times per year,\n"
    "the number of months must be 0!";
const char* const kBiYearlyMessage =
    "When calculating the interest earned on a loan compounded 2 times per year,\n"
    "the number of months must be 0 or 6!";
const char* const kQuarterlyMessage =
    "When calculating the interest earned on a loan compounded 4 times per year,\n"
    "the number of months must be 0, 3, 6 or 9!";
const char* const kMonthlyMessage =
    "When calculating the interest earned on a loan compounded 12 times per year,\n"
    "the number of months must be a number >= 0 and <= 11!";

TEST(CompoundingMessage, TwoLinesJoinedByALineFeedOnly) {
  EXPECT_EQ(CompoundingMessage(kYearly), kYearlyMessage);
  EXPECT_EQ(CompoundingMessage(kBiYearly), kBiYearlyMessage);
  EXPECT_EQ(CompoundingMessage(kQuarterly), kQuarterlyMessage);
  EXPECT_EQ(CompoundingMessage(kMonthly), kMonthlyMessage);
  EXPECT_EQ(CompoundingMessage(kMonthly).find('\r'), std::string::npos);
}

// One set of entries with the outcome expected from the checks. For a passing row the box, message
// and focus are not looked at. An empty rewritten value means that the checks stopped before the
// deposit was put into money form.
struct CheckCase {
  const char* name;
  const char* deposit;
  const char* rate;
  const char* years;
  const char* months;
  Compounding compounding;
  bool passed;
  BoxKind box;
  const char* message;                   // nullptr when passed
  Field focus;                           // for a failure
  const char* monthsReplacement;         // nullptr: none
  std::optional<std::string> rewritten;  // the deposit rewritten, if reached
};

TEST(CheckSavingsEntries, StepsInOrderStopAtTheFirstFailure) {
  using F = Field;
  const BoxKind E = BoxKind::Error, I = BoxKind::Information;
  // Rows with several bad entries fix the order of the checks. With x in the other fields, an
  // empty deposit is still what gets reported, and 1001 years with 3 months reports the years, not
  // the month rule. Twice the month text is 06: bi-yearly refuses it because it is not the text 6,
  // while monthly accepts it because its value lies within 0 to 11.
  const CheckCase rows[] = {
      {"deposit not a number", "1,500", "5", "1", "0", kYearly, false, E, "\"1,500\" is not a valid value!",
       F::MaskEdit_SaveAmount, nullptr, std::nullopt},
      {"deposit empty", "", "x", "x", "x", kYearly, false, E, "\"\" is not a valid value!", F::MaskEdit_SaveAmount,
       nullptr, std::nullopt},
      {"deposit 0.00", "0.00", "5", "1", "0", kYearly, false, E,
       "You must enter the AMOUNT DEPOSITED in order to continue!", F::MaskEdit_SaveAmount, nullptr, std::nullopt},
      {"deposit -0", "-0", "5", "1", "0", kYearly, false, E,
       "You must enter the AMOUNT DEPOSITED in order to continue!", F::MaskEdit_SaveAmount, nullptr, std::nullopt},
      {"rate not a number, deposit already rewritten", "1000", "6%", "1", "0", kYearly, false, E,
       "\"6%\" is not a valid value!", F::MaskEdit_SaveInterest, nullptr, "1000.00"},
      {"rate zero", "1500.5", "0", "1", "0", kYearly, false, E,
       "You must enter the INTEREST RATE in order to continue!", F::MaskEdit_SaveInterest, nullptr, "1500.50"},
      {"years a fraction", "1000", "5", "2.5", "0", kYearly, false, E, "\"2.5\" is not a valid integer value!",
       F::MaskEdit_SaveYears, nullptr, "1000.00"},
      {"months with a trailing blank", "1000", "5", "1", "6 ", kYearly, false, E,
       "\"6 \" is not a valid integer value!", F::MaskEdit_SaveMonths, nullptr, "1000.00"},
      {"no term", "1000", "5", "0", "0", kMonthly, false, E,
       "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!", F::MaskEdit_SaveYears, nullptr,
       "1000.00"},
      {"years beyond the limit come before the month rule", "1000", "5", "1001", "3", kYearly, false, E,
       "The number of YEARS must be between -1000 and 1000!", F::MaskEdit_SaveYears, nullptr, "1000.00"},
      {"negative years beyond the limit", "1000", "5", "-1001", "0", kYearly, false, E,
       "The number of YEARS must be between -1000 and 1000!", F::MaskEdit_SaveYears, nullptr, "1000.00"},
      {"six months yearly", "1000", "5", "1", "6", kYearly, false, I, kYearlyMessage, F::MaskEdit_SaveMonths, "0",
       "1000.00"},
      {"06 bi-yearly: the text is compared", "1000", "5", "0", "06", kBiYearly, false, I, kBiYearlyMessage,
       F::MaskEdit_SaveMonths, "0", "1000.00"},
      {"twelve quarterly", "1000", "5", "1", "12", kQuarterly, false, I, kQuarterlyMessage, F::MaskEdit_SaveMonths, "0",
       "1000.00"},
      {"twelve monthly", "1000", "5", "1", "12", kMonthly, false, I, kMonthlyMessage, F::MaskEdit_SaveMonths, "0",
       "1000.00"},
      {"minus one monthly", "1000", "5", "1", "-1", kMonthly, false, I, kMonthlyMessage, F::MaskEdit_SaveMonths, "0",
       "1000.00"},
      {"negative deposit passes", "-500", "5", "1", "0", kYearly, true, E, nullptr, F::MaskEdit_SaveAmount, nullptr,
       "-500.00"},
      {"06 monthly: the value is compared", "1000", "5", "0", "06", kMonthly, true, E, nullptr, F::MaskEdit_SaveAmount,
       nullptr, "1000.00"},
      {"three months quarterly", "1000", "5", "2", "3", kQuarterly, true, E, nullptr, F::MaskEdit_SaveAmount, nullptr,
       "1000.00"},
      {"negative year bi-yearly", "1000", "5", "-1", "6", kBiYearly, true, E, nullptr, F::MaskEdit_SaveAmount, nullptr,
       "1000.00"},
      {"the limit itself", "1000", "-5", "1000", "0", kYearly, true, E, nullptr, F::MaskEdit_SaveAmount, nullptr,
       "1000.00"},
      {"the negative limit", "1000", "5", "-1000", "0", kYearly, true, E, nullptr, F::MaskEdit_SaveAmount, nullptr,
       "1000.00"},
  };
  for (const CheckCase& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs a new form, because the checks write to it: the deposit is rewritten and the
    // months may be reset.
    Form form;
    form.set(F::MaskEdit_SaveAmount, row.deposit);
    form.set(F::MaskEdit_SaveInterest, row.rate);
    form.set(F::MaskEdit_SaveYears, row.years);
    form.set(F::MaskEdit_SaveMonths, row.months);
    Outcome out(form);
    EXPECT_EQ(CheckSavingsEntries(out, row.compounding), row.passed);
    // The deposit's rewrite (where reached), then the refusal: box, months
    // reset, focus.
    std::vector<std::string> expected;
    // The rewrite is expected for refused rows too, once the deposit itself has been accepted:
    // 1500.5 becomes 1500.50 before the zero rate is refused.
    if (row.rewritten) expected.push_back(std::string("set MaskEdit_SaveAmount ") + *row.rewritten);
    if (!row.passed) {
      // The box kind shows up as the caption in front of the message, so an Error box in place of
      // an Information box fails the row.
      expected.push_back(std::string(boxCaption(row.box)) + ": " + row.message);
      // The months are reset after the box and before the focus moves; in this table that happens
      // just for the month rule.
      if (row.monthsReplacement) expected.push_back(std::string("set MaskEdit_SaveMonths ") + row.monthsReplacement);
      expected.push_back("focus " + std::string(fieldName(row.focus)));
    }
    EXPECT_EQ(played(out), expected);
  }
}

// Holds the form and the row stores across a run, so that a test can look at them after the
// command. GoogleTest makes a new fixture object for each test, so they all start from the same
// old rows.
class SaveCalculate : public ::testing::Test {
 protected:
  // Writes straight to the form before an Outcome exists, so the entries do not appear among the
  // played steps.
  void enter(const char* deposit, const char* rate, const char* years, const char* months) {
    form.set(Field::MaskEdit_SaveAmount, deposit);
    form.set(Field::MaskEdit_SaveInterest, rate);
    form.set(Field::MaskEdit_SaveYears, years);
    form.set(Field::MaskEdit_SaveMonths, months);
  }
  // Call enter first. Besides returning the steps, this notes whether the command ended with the
  // savings output enabled, as the Outcome is gone once the function returns.
  std::vector<std::string> run(Compounding compounding) {
    Outcome out(form);
    BitBtn_SaveCalculateClick(out, rows, compounding);
    enabled = out.endsEnabled();
    return played(out);
  }

  Form form;
  // Rows of an earlier calculation, which a new one must never extend.
  SavingsRows rows{{"1.00", "2.00", "3.00"}, {"0.50", "0.50", "0.50"}};
  bool enabled = false;
};

TEST_F(SaveCalculate, SuccessRewritesTheDepositWritesBothAnswersAndEnablesLast) {
  enter("1000", "5", "1", "0");
  EXPECT_EQ(run(kQuarterly), (std::vector<std::string>{
                                 "set MaskEdit_SaveAmount 1000.00",
                                 "set MaskEdit_SaveIntAccrued 50.94",
                                 "set MaskEdit_SaveEndBalance 1050.94",
                                 "enable savings",
                             }));
  EXPECT_TRUE(enabled);
  // Four rows, not seven: the three old ones were replaced and not added to.
  EXPECT_EQ(rows.SavingsInterestRows.lines(), (std::vector<std::string>{"12.50", "12.66", "12.81", "12.97"}));
  EXPECT_EQ(rows.SavingsBalanceRows.size(), 4u);
}

TEST_F(SaveCalculate, ADepositAlreadyInMoneyTextIsNotRewritten) {
  enter("1000.00", "5", "1", "0");
  // No step sets the deposit here, since 1000.00 is already what the rewrite would produce.
  EXPECT_EQ(run(kMonthly), (std::vector<std::string>{
                               "set MaskEdit_SaveIntAccrued 51.16",
                               "set MaskEdit_SaveEndBalance 1051.16",
                               "enable savings",
                           }));
  EXPECT_EQ(rows.SavingsInterestRows.size(), 12u);
}

TEST_F(SaveCalculate, TheCalculationReadsTheRewrittenDeposit) {
  // 0.004 is not zero, so it passes, but its MoneyText is 0.00: at 10000 %
  // a year the unrounded deposit would earn 0.40.
  enter("0.004", "10000", "1", "0");
  // The answers are missing from the steps because both fields already show 0.00, and setting an
  // equal text plays no step. That is why the fields are read directly below.
  EXPECT_EQ(run(kYearly), (std::vector<std::string>{"set MaskEdit_SaveAmount 0.00", "enable savings"}));
  EXPECT_EQ(form.text(Field::MaskEdit_SaveIntAccrued), "0.00");
  EXPECT_EQ(form.text(Field::MaskEdit_SaveEndBalance), "0.00");
  // One row of 0.00 shows that the period was calculated, from a deposit of 0.00.
  EXPECT_EQ(rows.SavingsInterestRows.lines(), (std::vector<std::string>{"0.00"}));
}

TEST_F(SaveCalculate, MonthRuleShowsTheInformationBoxThenResetsMonthsThenFocuses) {
  enter("1000", "5", "1", "6");
  EXPECT_EQ(run(kYearly), (std::vector<std::string>{
                              "set MaskEdit_SaveAmount 1000.00",
                              std::string("Information: ") + kYearlyMessage,
                              "set MaskEdit_SaveMonths 0",
                              "focus MaskEdit_SaveMonths",
                          }));
  EXPECT_FALSE(enabled);
  // The first list in the fixture holds the balances. Finding it untouched shows that a refusal
  // keeps the earlier calculation's rows.
  EXPECT_EQ(rows.SavingsBalanceRows.lines(), (std::vector<std::string>{"1.00", "2.00", "3.00"}));
  // The field still has its initial text, as the command stopped before writing any answer.
  EXPECT_EQ(form.text(Field::MaskEdit_SaveIntAccrued), "0.00");
}

// The deposit stays 0 as typed and is not turned into 0.00, because its own check fails before the
// rewrite.
TEST_F(SaveCalculate, AFailureBeforeTheRewriteShowsOnlyTheBoxAndTheFocus) {
  enter("0", "5", "1", "0");
  EXPECT_EQ(run(kYearly), (std::vector<std::string>{
                              "Error: You must enter the AMOUNT DEPOSITED in order to continue!",
                              "focus MaskEdit_SaveAmount",
                          }));
}

TEST_F(SaveCalculate, NoPeriodsStillAnswersAndEmptiesTheStores) {
  // At two periods a year the term is -2 + 1 = -1 periods, which passes the checks but leaves
  // nothing to calculate.
  enter("1000", "5", "-1", "6");
  // The ending balance is the deposit itself. The interest of 0.00 equals what the field already
  // shows, so it plays no step, yet the output is still enabled.
  EXPECT_EQ(run(kBiYearly), (std::vector<std::string>{
                                "set MaskEdit_SaveAmount 1000.00",
                                "set MaskEdit_SaveEndBalance 1000.00",
                                "enable savings",
                            }));
  // Unlike a refusal, a calculation without periods counts as a success, so the old rows have to
  // go.
  EXPECT_TRUE(rows.SavingsBalanceRows.empty());
  EXPECT_TRUE(rows.SavingsInterestRows.empty());
}

TEST_F(SaveCalculate, AnOverflowEndsWithTheFaultAndKeepsTheEarlierState) {
  // The rate can still be stored, but one percent of it times 100000 is 1e4934, above the largest
  // 80-bit value of about 1.19e4932. The fault therefore comes from the calculation and not from
  // reading the entry.
  enter("100000", "1E4931", "1", "0");
  // The deposit's rewrite comes before the calculation and stays in place; the fault then takes
  // the place of the answers and of the enabling step.
  EXPECT_EQ(run(kYearly), (std::vector<std::string>{
                              "set MaskEdit_SaveAmount 100000.00",
                              "fault Floating point overflow",
                          }));
  EXPECT_FALSE(enabled);
  // Old rows and old answers stay together, so the stores never hold part of a calculation that
  // failed.
  EXPECT_EQ(rows.SavingsBalanceRows.lines(), (std::vector<std::string>{"1.00", "2.00", "3.00"}));
  EXPECT_EQ(form.text(Field::MaskEdit_SaveEndBalance), "0.00");
}

}  // namespace
}  // namespace accrua
