// When the eight report commands are enabled and disabled: calculations,
// text changes of the watched fields (also by a rule), page changes by the
// tab strip and by the menu.
#include <QRadioButton>

#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;

// Runs calculations and edits through the window's own controls and after each compares the list
// of enabled report commands with a fixed one. The three helpers go to a page, type the least
// input that passes its checks and press Enter, which calculates. A good calculation enables the
// two File items and the pair of its own page; a changed watched field or a click on another tab
// takes them away, while a page change by the menu leaves them. Most tests therefore calculate
// first, confirm the enabled list, then make one change.
class Enabling : public RatemillTest {
 public:
  void calculateLoan() {
    clickTab(0);
    typeInto(F::MaskEdit_Principle, "1000");
    typeInto(F::MaskEdit_Interest, "12");
    typeInto(F::MaskEdit_Years, "1");
    press(Qt::Key_Return);
  }
  void calculateSavings() {
    clickTab(1);
    typeInto(F::MaskEdit_SaveAmount, "1000");
    typeInto(F::MaskEdit_SaveInterest, "5");
    typeInto(F::MaskEdit_SaveYears, "1");
    press(Qt::Key_Return);
  }
  void calculateDaily() {
    clickTab(2);
    typeInto(F::MaskEdit_Days, "30");
    typeInto(F::MaskEdit_DayPrinciple, "10000");
    typeInto(F::MaskEdit_DayInterest, "8");
    press(Qt::Key_Return);
  }
};

TEST_F(Enabling, EachCalculationEnablesTheFileItemsAndItsOwnPair) {
  struct Case {
    const char* name;
    // A pointer to member, so that a static-looking row can still run its helper on the fixture
    // object of the running test.
    void (Enabling::*calculate)();
    const std::vector<std::string>& on;
  };
  const Case cases[] = {
      {"loan", &Enabling::calculateLoan, kLoanReportsOn},
      {"savings", &Enabling::calculateSavings, kSavingsReportsOn},
      {"daily", &Enabling::calculateDaily, kDailyReportsOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window per case, so nothing enabled by the case before can count for this one.
    open();
    (this->*c.calculate)();
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(enabledReportCommands(), c.on);
  }
}

TEST_F(Enabling, TabStripDisablesAllMenuDisablesNone) {
  calculateLoan();
  choose("SavingsInterest1");
  EXPECT_EQ(enabledReportCommands(), kLoanReportsOn);  // File items stay, for the page now showing
  choose("DailyInterest1");
  EXPECT_EQ(enabledReportCommands(), kLoanReportsOn);
  // The menu has left the daily page showing, so this click is a real page change. It disables the
  // loan pair although that pair belongs to neither page.
  clickTab(1);
  EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
}

TEST_F(Enabling, PairsOfSeveralPagesStandTogether) {
  // Everything typed first: a calculation later changes no watched text of
  // the other page, so the menu's page change keeps the loan pair enabled.
  clickTab(1);
  // The decimals are typed here because the exit rule would otherwise add them on leaving the
  // field.
  typeInto(F::MaskEdit_SaveAmount, "1000.00");
  typeInto(F::MaskEdit_SaveInterest, "5");
  typeInto(F::MaskEdit_SaveYears, "1");
  calculateLoan();
  ASSERT_EQ(enabledReportCommands(), kLoanReportsOn);
  choose("SavingsInterest1");
  press(Qt::Key_Return);
  EXPECT_TRUE(prompts.calls.empty());
  // Six of the eight commands: the shared File items, the loan pair and the savings pair. Only the
  // daily pair was never calculated.
  EXPECT_EQ(enabledReportCommands(),
            (std::vector<std::string>{"PrintPreview1", "Print1", "BitBtn_CalculatePrint",
                                      "BitBtn_CalculatePrintPreview", "BitBtn_SavePrint", "BitBtn_SavePrintPreview"}));
}

TEST_F(Enabling, WatchedFieldsDisableOthersDoNot) {
  struct Case {
    const char* name;
    std::function<void(Enabling&)> change;
    bool disables;
  };
  const Case cases[] = {
      {"deposit typed", [](Enabling& t) { t.typeInto(F::MaskEdit_SaveAmount, "2000"); }, true},
      {"rate typed", [](Enabling& t) { t.typeInto(F::MaskEdit_SaveInterest, "6"); }, false},
      {"years typed", [](Enabling& t) { t.typeInto(F::MaskEdit_SaveYears, "2"); }, false},
      {"months typed", [](Enabling& t) { t.typeInto(F::MaskEdit_SaveMonths, "6"); }, false},
      {"compounding chosen", [](Enabling& t) { t.click(t.child("RadioGroup_SaveCompounded_3")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    calculateSavings();
    // Without this check a calculation that failed would leave nothing enabled and pass for a
    // change that disables.
    ASSERT_EQ(enabledReportCommands(), kSavingsReportsOn);
    c.change(*this);
    EXPECT_EQ(enabledReportCommands(), c.disables ? kNoReportsOn : kSavingsReportsOn);
  }
}

TEST_F(Enabling, EveryWatchedLoanAndDailyFieldDisables) {
  // Set by code and not typed, since the payment field is hidden in the mode the window starts in.
  const Field loanFields[] = {F::MaskEdit_Principle, F::MaskEdit_Interest, F::MaskEdit_Payment, F::MaskEdit_Years,
                              F::MaskEdit_Months};
  for (Field f : loanFields) {
    SCOPED_TRACE(fieldName(f).data());
    open();
    calculateLoan();
    ASSERT_EQ(enabledReportCommands(), kLoanReportsOn);
    // The text must differ from the one the calculation left, because a QLineEdit reports no
    // change when it is given an equal text.
    field(f)->setText("2");  // a change made by a program rule counts as well
    EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
  }
  const Field dailyFields[] = {F::MaskEdit_StartDate,    F::MaskEdit_ReceiveDate, F::MaskEdit_Days,
                               F::MaskEdit_DayPrinciple, F::MaskEdit_DayInterest, F::MaskEdit_DayPayment};
  for (Field f : dailyFields) {
    SCOPED_TRACE(fieldName(f).data());
    open();
    calculateDaily();
    ASSERT_EQ(enabledReportCommands(), kDailyReportsOn);
    // A date makes no sense in the amount and rate fields, but only the change of text counts
    // here.
    field(f)->setText("01/01/2000");
    EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
  }
}

TEST_F(Enabling, AFailedCheckEnablesNothing) {
  calculateLoan();
  // Typing already disables the loan commands, so the last check shows that the failed Enter did
  // not bring them back. "0" is a valid number to the exit rule, hence one box only, from the
  // check of Calculate.
  typeInto(F::MaskEdit_Interest, "0");
  press(Qt::Key_Return);
  EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(
                                 BoxKind::Error, "You must enter the INTEREST RATE in order to continue!")});
  EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
}

TEST_F(Enabling, TheWorkingPanelIsGoneAfterAReportCommand) {
  calculateDaily();
  prompts.loanInfoAnswer.reset();
  bool panelShown = false;
  // The panel is hidden again by the time the click returns, so its state has to be read while the
  // preview is open.
  prompts.whileOpen = [&](const PromptCall&) { panelShown = child("Panel_Working")->isVisible(); };
  click(button("BitBtn_DayPrintPreview"));
  ASSERT_EQ(prompts.calls.size(), 1u);
  EXPECT_EQ(prompts.calls[0].kind, PromptCall::Kind::Preview);
  EXPECT_TRUE(panelShown);
  EXPECT_FALSE(child("Panel_Working")->isVisible());
  EXPECT_TRUE(w().isVisible());
}

}  // namespace
}  // namespace accrua::test
