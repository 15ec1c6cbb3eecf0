// The loan page from typing to answers, through the keyboard and the mouse.
#include <clocale>

#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;

// Adds two helpers for field and text pairs to the shared window fixture. Entries are applied in
// list order, so the exit rule of one field has run before the next is typed, and fields left out
// of a list keep what they hold.
class LoanPage : public RatemillTest {
 protected:
  // Types each text into its field, moving on with Tab, then presses Enter.
  void fillAndCalculate(const std::vector<std::pair<Field, QString>>& entries) {
    for (const auto& [f, t] : entries) typeInto(f, t);
    press(Qt::Key_Return);
  }
  void expectTexts(const std::vector<std::pair<Field, const char*>>& expected) {
    for (const auto& [f, t] : expected) EXPECT_EQ(text(f), QString::fromLatin1(t)) << fieldName(f);
  }
};

// Spells out the keystrokes instead of using fillAndCalculate, so the tab order from principal to
// rate to years is tested too: a wrong stop would put 6 or 30 into another field and change the
// answers.
TEST_F(LoanPage, PaymentAmountFromTypingToAnswers) {
  click(field(F::MaskEdit_Principle));
  press(Qt::Key_A, Qt::ControlModifier);
  type("100000");
  press(Qt::Key_Tab);
  EXPECT_EQ(text(F::MaskEdit_Principle), "100000.00");  // the money exit rule on Tab
  press(Qt::Key_A, Qt::ControlModifier);
  type("6");
  press(Qt::Key_Tab);
  press(Qt::Key_A, Qt::ControlModifier);
  type("30");
  press(Qt::Key_Return);

  EXPECT_TRUE(prompts.calls.empty());
  // The payment is rounded to cents, so 360 payments of 599.55 give 215838.00 and leave 0.45
  // owing. That remainder becomes payment 361, hence 30 years and 1 month and a total of
  // 215838.45.
  expectTexts({{F::MaskEdit_Principle, "100000.00"},
               {F::MaskEdit_Payment, "599.55"},
               {F::MaskEdit_PaymentAnswer, "599.55"},
               {F::MaskEdit_Years, "30"},
               {F::MaskEdit_Months, "1"},
               {F::MaskEdit_YearsAnswer, "30"},
               {F::MaskEdit_MonthsAnswer, "1"},
               {F::MaskEdit_TotalNumberPayments, "361"},
               {F::MaskEdit_TotalPayments, "215838.45"},
               {F::MaskEdit_TotalPrinciple, "100000.00"},
               {F::MaskEdit_TotalInterest, "115838.45"}});
  ASSERT_EQ(w().loanRows().PaymentRows.size(), 361u);
  EXPECT_EQ(w().loanRows().PaymentRows.back(), "0.45");
  EXPECT_EQ(enabledReportCommands(), kLoanReportsOn);
  EXPECT_EQ(focusName(), "BitBtn_Calculate");
}

// A month at 12 % a year costs 1 %, here 10.00, so 1010.00 settles the loan although the payment
// entered is 2000. The totals hold what is really paid, not the count times the payment, which
// would be 4000.
TEST_F(LoanPage, NumberOfPaymentsCountsAndWritesTheLength) {
  click(child("RadioButton_NumberOfPayments"));
  fillAndCalculate({{F::MaskEdit_Principle, "1000"}, {F::MaskEdit_Interest, "12"}, {F::MaskEdit_Payment, "2000"}});
  EXPECT_TRUE(prompts.calls.empty());
  expectTexts({{F::MaskEdit_Payment, "2000.00"},  // by its exit rule, not by the command
               {F::MaskEdit_YearsAnswer, "0"},
               {F::MaskEdit_MonthsAnswer, "2"},
               {F::MaskEdit_TotalNumberPayments, "2"},
               {F::MaskEdit_TotalPayments, "1010.00"},
               {F::MaskEdit_TotalPrinciple, "1000.00"},
               {F::MaskEdit_TotalInterest, "10.00"}});
  EXPECT_EQ(enabledReportCommands(), kLoanReportsOn);
}

// At 1 % a month, 1000 + 10 - 500 leaves 510, then 510 + 5.10 - 500 leaves 15.10, and the third
// payment clears that plus 0.15. The interest adds up to 15.25. The schedule still keeps the five
// rows entered, the last ones with a zero balance.
TEST_F(LoanPage, AmortizationBuildsTheEnteredTerm) {
  click(child("RadioButton_Amortization"));
  fillAndCalculate({{F::MaskEdit_Principle, "1000"},
                    {F::MaskEdit_Interest, "12"},
                    {F::MaskEdit_Payment, "500"},
                    {F::MaskEdit_Years, "0"},
                    {F::MaskEdit_Months, "5"}});
  EXPECT_TRUE(prompts.calls.empty());
  expectTexts({{F::MaskEdit_TotalPayments, "1015.25"},
               {F::MaskEdit_TotalPrinciple, "1000.00"},
               {F::MaskEdit_TotalInterest, "15.25"},
               {F::MaskEdit_TotalNumberPayments, "5"}});
  EXPECT_EQ(w().loanRows().BalanceRows.lines(), (std::vector<std::string>{"510", "15.1", "0", "0", "0"}));
  EXPECT_EQ(enabledReportCommands(), kLoanReportsOn);
}

TEST_F(LoanPage, AmortizationWithoutRowsDisablesTheReports) {
  // A first calculation enables the reports; a schedule of -3 months builds
  // no row and disables them again.
  click(child("RadioButton_Amortization"));
  fillAndCalculate({{F::MaskEdit_Principle, "1000"},
                    {F::MaskEdit_Interest, "12"},
                    {F::MaskEdit_Payment, "500"},
                    {F::MaskEdit_Months, "5"}});
  // Unless the reports are on here, finding them off after the second calculation would prove
  // nothing.
  ASSERT_EQ(enabledReportCommands(), kLoanReportsOn);
  fillAndCalculate({{F::MaskEdit_Months, "-3"}});
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_TRUE(w().loanRows().PaymentRows.empty());
  expectTexts({{F::MaskEdit_TotalPayments, "0.00"}, {F::MaskEdit_TotalNumberPayments, "0"}});
  EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
}

// Each case gets past the checks before the one it names, so the table also fixes their order:
// principal, rate, then term or payment by mode. Comparing the whole list of boxes makes sure that
// a failed check stops with one message.
TEST_F(LoanPage, ChecksStopWithTheirMessageAndFocus) {
  struct Case {
    const char* name;
    const char* radio;
    std::vector<std::pair<Field, QString>> entries;
    // Null for the last case: at 6 % a year 100000 costs 500.00 a month, exactly the payment, so
    // the balance would not fall. That answer is a plain box with the amounts filled in, and the
    // focus ends on the button, not in a field.
    const char* message;
    const char* focus;
  };
  // clang-format off
  const Case cases[] = {
      {"principal zero", "RadioButton_PaymentAmount", {{F::MaskEdit_Principle, "0"}},
       "You must enter the PRINCIPAL BALANCE in order to continue!", "MaskEdit_Principle"},
      {"rate zero", "RadioButton_PaymentAmount", {{F::MaskEdit_Principle, "1000"}, {F::MaskEdit_Interest, "0"}},
       "You must enter the INTEREST RATE in order to continue!", "MaskEdit_Interest"},
      {"no term", "RadioButton_PaymentAmount", {{F::MaskEdit_Principle, "1000"}, {F::MaskEdit_Interest, "6"}},
       "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!", "MaskEdit_Years"},
      {"no payment", "RadioButton_NumberOfPayments",
       {{F::MaskEdit_Principle, "1000"}, {F::MaskEdit_Interest, "6"}},
       "You must enter the PAYMENT AMOUNT in order to continue!", "MaskEdit_Payment"},
      {"payment too small", "RadioButton_NumberOfPayments",
       {{F::MaskEdit_Principle, "100000"}, {F::MaskEdit_Interest, "6"}, {F::MaskEdit_Payment, "500"}},
       nullptr, "BitBtn_Calculate"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case keeps earlier entries from satisfying a check.
    open();
    click(child(c.radio));
    fillAndCalculate(c.entries);
    if (c.message) {
      EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(BoxKind::Error, c.message)});
    } else {
      EXPECT_EQ(prompts.boxes(),
                std::vector<PromptCall>{
                    messageCall(BoxKind::Plain, "A loan of $100,000.00 cannot be paid off with a payment of $500.00")});
    }
    EXPECT_EQ(focusName(), c.focus);
    prompts.calls.clear();
  }
}

// One year and -12 months get past the check for a missing term but add up to 0 payments, and the
// calculation then divides by zero. The fault must reach the user as a box while the program runs
// on.
TEST_F(LoanPage, ArithmeticFaultIsShownAndTheWindowStays) {
  fillAndCalculate({{F::MaskEdit_Principle, "1000"},
                    {F::MaskEdit_Interest, "6"},
                    {F::MaskEdit_Years, "1"},
                    {F::MaskEdit_Months, "-12"}});
  EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall("Floating point division by zero.")});
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(programEnds, 0);
  EXPECT_EQ(text(F::MaskEdit_Principle), "1000.00");
  EXPECT_EQ(text(F::MaskEdit_Payment), "0.00");
  EXPECT_EQ(enabledReportCommands(), kNoReportsOn);

  // The window goes on working after the fault.
  prompts.calls.clear();
  // With the months at 0 the term is 12 payments, and 1000 at 6 % gives 86.07 a month; the other
  // entries lived through the fault.
  fillAndCalculate({{F::MaskEdit_Months, "0"}});
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_EQ(text(F::MaskEdit_PaymentAnswer), "86.07");
}

TEST_F(LoanPage, CommaLocaleGivesTheSameTexts) {
  // Number code that followed the C locale would differ under German rules, reading "6.5" as 6 or
  // printing a comma for the point.
  auto run = [this] {
    open();
    fillAndCalculate({{F::MaskEdit_Principle, "100000"}, {F::MaskEdit_Interest, "6.5"}, {F::MaskEdit_Years, "30"}});
    std::vector<QString> texts;
    for (Field f : {F::MaskEdit_Principle, F::MaskEdit_Payment, F::MaskEdit_TotalPayments, F::MaskEdit_TotalInterest,
                    F::MaskEdit_TotalNumberPayments})
      texts.push_back(text(f));
    return texts;
  };
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const auto underC = run();
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    // The locale belongs to the whole process, so it is put back before the skip leaves the test.
    std::setlocale(LC_ALL, before.c_str());
    GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
  }
  const auto underGerman = run();
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_EQ(underGerman, underC);
  // Two equal results could be wrong in the same way, so one text is pinned as well.
  EXPECT_EQ(underC.front(), "100000.00");
}

}  // namespace
}  // namespace accrua::test
