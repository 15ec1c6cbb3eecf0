// The savings and daily pages through the keyboard, from typing to answers.
#include <QRadioButton>

#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;

class SavingsPage : public RatemillTest {
 public:
  void SetUp() override {
    // The base SetUp has to come first: the menu command needs the window to be there.
    RatemillTest::SetUp();
    choose("SavingsInterest1");
  }
  // Tab from the rate field onto the checked compounding button, arrow keys
  // to the wanted one, Tab on to the years.
  void chooseCompounding(const std::vector<Qt::Key>& arrows) {
    click(field(F::MaskEdit_SaveInterest));
    press(Qt::Key_Tab);
    // Tab enters the radio group at its checked button, which is Bi-Yearly in a new window, and
    // the arrow keys are counted from there.
    EXPECT_EQ(focusName(), "RadioGroup_SaveCompounded_1");
    for (Qt::Key k : arrows) press(k);
    press(Qt::Key_Tab);
  }
};

// 5 % a year is 1.25 % a quarter: 1000 earns 12.50, 1012.50 earns 12.66, then come 12.81 and
// 12.97. Each quarter's interest joins the balance before the next is worked out, and the four
// rows add up to 50.94.
TEST_F(SavingsPage, QuarterlyFromTypingToAnswers) {
  click(field(F::MaskEdit_SaveAmount));
  press(Qt::Key_A, Qt::ControlModifier);
  type("1000");
  press(Qt::Key_Tab);
  press(Qt::Key_A, Qt::ControlModifier);
  type("5");
  press(Qt::Key_Tab);
  press(Qt::Key_Right);  // Bi-Yearly -> Monthly, the column beside it
  press(Qt::Key_Up);     // Monthly -> Quarterly
  ASSERT_EQ(w().compounding(), Compounding::Quarterly);
  press(Qt::Key_Tab);
  // Keystrokes go to whatever has the focus, so the test stops here if that is not the years
  // field.
  ASSERT_EQ(focusName(), "MaskEdit_SaveYears");
  press(Qt::Key_A, Qt::ControlModifier);
  type("1");
  press(Qt::Key_Return);

  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_EQ(text(F::MaskEdit_SaveAmount), "1000.00");
  EXPECT_EQ(text(F::MaskEdit_SaveIntAccrued), "50.94");
  EXPECT_EQ(text(F::MaskEdit_SaveEndBalance), "1050.94");
  EXPECT_EQ(w().savingsRows().SavingsInterestRows.lines(),
            (std::vector<std::string>{"12.50", "12.66", "12.81", "12.97"}));
  EXPECT_EQ(enabledReportCommands(), kSavingsReportsOn);
}

TEST_F(SavingsPage, MonthRuleShowsTheInformationBoxThenResetsTheMonths) {
  chooseCompounding({Qt::Key_Up});  // Yearly
  ASSERT_EQ(w().compounding(), Compounding::Yearly);
  typeInto(F::MaskEdit_SaveAmount, "1000");
  typeInto(F::MaskEdit_SaveInterest, "5");
  typeInto(F::MaskEdit_SaveYears, "1");
  typeInto(F::MaskEdit_SaveMonths, "6");
  QString monthsWhileOpen;
  // Reading the field while the box is up is what tells a reset before the message from one after
  // it.
  prompts.whileOpen = [&](const PromptCall&) { monthsWhileOpen = text(F::MaskEdit_SaveMonths); };
  press(Qt::Key_Return);

  EXPECT_EQ(prompts.boxes(),
            std::vector<PromptCall>{messageCall(BoxKind::Information,
                                                "When calculating the interest earned on a loan compounded 1 times "
                                                "per year,\nthe number of months must be 0!")});
  EXPECT_EQ(monthsWhileOpen, "6");  // reset only after the box is closed
  EXPECT_EQ(text(F::MaskEdit_SaveMonths), "0");
  EXPECT_EQ(focusName(), "MaskEdit_SaveMonths");
  EXPECT_EQ(text(F::MaskEdit_SaveAmount), "1000.00");
  EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
}

// The deposit check looks for zero, not for a sign: -0 counts as missing and is still shown as
// -0.00, while -500 passes and the rate check answers next.
TEST_F(SavingsPage, ChecksStopWithTheirMessageAndFocus) {
  struct Case {
    const char* name;
    std::vector<std::pair<Field, QString>> entries;
    const char* message;
    const char* focus;
    // A refused calculation leaves the deposit as its exit rule wrote it.
    const char* depositAfter;
  };
  // clang-format off
  const Case cases[] = {
      {"no deposit", {{F::MaskEdit_SaveAmount, "-0"}},
       "You must enter the AMOUNT DEPOSITED in order to continue!", "MaskEdit_SaveAmount", "-0.00"},
      {"no rate", {{F::MaskEdit_SaveAmount, "-500"}},
       "You must enter the INTEREST RATE in order to continue!", "MaskEdit_SaveInterest", "-500.00"},
      {"no term", {{F::MaskEdit_SaveAmount, "500"}, {F::MaskEdit_SaveInterest, "5"}},
       "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!", "MaskEdit_SaveYears", "500.00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    choose("SavingsInterest1");
    for (const auto& [f, t] : c.entries) typeInto(f, t);
    press(Qt::Key_Return);
    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(BoxKind::Error, c.message)});
    EXPECT_EQ(focusName(), c.focus);
    EXPECT_EQ(text(F::MaskEdit_SaveAmount), c.depositAfter);
    prompts.calls.clear();
  }
}

class DailyPage : public RatemillTest {
 public:
  void SetUp() override {
    RatemillTest::SetUp();
    choose("DailyInterest1");
  }
  // Home puts the cursor at the first digit wherever the click left it, and the field supplies the
  // slashes: 13011998 reads as 13/01/1998.
  void typeDate(Field f, const QString& digits) {
    click(field(f));
    press(Qt::Key_Home);
    type(digits);
  }
};

TEST_F(DailyPage, DatesCountTheDaysThenTheCalculationAnswers) {
  typeDate(F::MaskEdit_StartDate, "01151998");
  press(Qt::Key_Tab);
  EXPECT_EQ(focusName(), "MaskEdit_ReceiveDate");
  press(Qt::Key_Home);
  type("03151998");
  press(Qt::Key_Tab);
  // The start day is not counted: 16 days left in January, 28 in February and 15 in March make 59.
  EXPECT_EQ(text(F::MaskEdit_Days), "59");
  EXPECT_EQ(focusName(), "MaskEdit_Days");

  // The worked example: 10000 at 8 % over 30 days, paying 500.
  press(Qt::Key_A, Qt::ControlModifier);
  // Typing over the computed 59 shows that the count may be replaced by hand before calculating.
  type("30");
  press(Qt::Key_Tab);
  press(Qt::Key_A, Qt::ControlModifier);
  type("10000");
  press(Qt::Key_Tab);
  press(Qt::Key_A, Qt::ControlModifier);
  type("8");
  press(Qt::Key_Tab);
  press(Qt::Key_A, Qt::ControlModifier);
  type("500");
  press(Qt::Key_Return);

  // 10000 at 8 % over 365 days earns about 2.19178 a day, or 65.75 in 30 days. The payment of 500
  // covers that first, and the other 434.25 lowers the balance to 9565.75.
  EXPECT_TRUE(prompts.calls.empty());
  // clang-format off
  const std::pair<Field, const char*> expected[] = {
      {F::MaskEdit_DayPrinciple, "10000.00"},     {F::MaskEdit_DayPayment, "500.00"},
      {F::MaskEdit_DailyRate, "2.19178082191781"}, {F::MaskEdit_IntPerPeriod, "65.75"},
      {F::MaskEdit_principlePayment, "434.25"},   {F::MaskEdit_IntAccrued, "0.00"},
      {F::MaskEdit_RemainingBalance, "9565.75"},
  };
  // clang-format on
  for (const auto& [f, t] : expected) EXPECT_EQ(text(f), t) << fieldName(f);
  EXPECT_EQ(enabledReportCommands(), kDailyReportsOn);
}

// The date just left wins and is copied over the other: leaving a start of 06/01 moves the end
// there, and leaving an end of 05/01 moves the start there. Equal dates then give 0 days.
TEST_F(DailyPage, DatesInTheWrongOrderAreMadeEqual) {
  struct Case {
    const char* name;
    Field left;
    Field other;
    const char* otherAfter;
  };
  const Case cases[] = {
      {"leaving the start date", F::MaskEdit_StartDate, F::MaskEdit_ReceiveDate, "06/01/1998"},
      {"leaving the receive date", F::MaskEdit_ReceiveDate, F::MaskEdit_StartDate, "05/01/1998"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    choose("DailyInterest1");
    // The two dates stand in the fields already; the user then leaves one.
    click(field(F::MaskEdit_Days));
    // The texts are set while the focus is in the days field, so no date field is being left and
    // the wrong order can stand until the click further down.
    field(F::MaskEdit_StartDate)->setText("06/01/1998");
    field(F::MaskEdit_ReceiveDate)->setText("05/01/1998");
    click(field(c.left));
    ASSERT_EQ(prompts.boxes(), std::vector<PromptCall>{});
    QString otherWhileOpen;
    prompts.whileOpen = [&](const PromptCall&) { otherWhileOpen = text(c.other); };
    // Leaves the date for a field outside the pair, yet the focus must end in the date that was
    // changed.
    click(field(F::MaskEdit_DayPayment));

    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(
                                   BoxKind::Error,
                                   "The Start date must be prior to or equal to the End date for calculating daily "
                                   "interest.")});
    EXPECT_NE(otherWhileOpen, c.otherAfter);  // copied once the box is closed
    EXPECT_EQ(text(c.other), c.otherAfter);
    EXPECT_EQ(focusName(), fieldName(c.other).data());
    EXPECT_EQ(text(F::MaskEdit_Days), "0");
    // The hook refers to this round's otherWhileOpen, so it has to go before that variable does.
    prompts.whileOpen = nullptr;
    prompts.calls.clear();
  }
}

// The month comes first in these fields, so 13 makes the date invalid. The expected day is a fixed
// text, so the test relies on the fixture for today's date and not on the machine's clock.
TEST_F(DailyPage, ADateThatIsNoneBecomesToday) {
  typeDate(F::MaskEdit_ReceiveDate, "13011998");
  press(Qt::Key_Tab);
  EXPECT_EQ(prompts.boxes(),
            std::vector<PromptCall>{messageCall(BoxKind::Error, "\"13/01/1998\" is not a valid date!")});
  EXPECT_EQ(text(F::MaskEdit_ReceiveDate), "03/05/2024");
  EXPECT_EQ(focusName(), "MaskEdit_ReceiveDate");
}

// Leaving the field accepts -3; the lower limit is checked when Return starts the calculation. The
// single box shows that this check ends the command, with the days put right for another try.
TEST_F(DailyPage, DaysBelowOneAreSetToOneAfterTheBox) {
  typeInto(F::MaskEdit_Days, "-3");
  QString daysWhileOpen;
  prompts.whileOpen = [&](const PromptCall&) { daysWhileOpen = text(F::MaskEdit_Days); };
  press(Qt::Key_Return);
  EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(
                                 BoxKind::Error, "You must enter a valid number of days in order to continue!")});
  EXPECT_EQ(daysWhileOpen, "-3");
  EXPECT_EQ(text(F::MaskEdit_Days), "1");
  EXPECT_EQ(focusName(), "MaskEdit_Days");
}

}  // namespace
}  // namespace accrua::test
