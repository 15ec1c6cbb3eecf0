// The exit rules on leaving an entry field, one message per leave whatever
// the way out, and the masked date field's refusal and Esc.
#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;
using ExitRules = RatemillTest;

TEST_F(ExitRules, LeavingByTabRunsTheRuleOfTheFieldsClass) {
  struct Case {
    const char* name;
    Field field;
    const char* typed;
    const char* textAfter;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {"whole amount gets decimals", F::MaskEdit_Principle, "1500", "1500.00", nullptr},
      {"one decimal padded", F::MaskEdit_DayPayment, "1500.5", "1500.50", nullptr},
      {"cents fractions stay", F::MaskEdit_SaveAmount, "1500.125", "1500.125", nullptr},
      {"grouping refused, text kept", F::MaskEdit_Principle, "1,500", "1,500", "\"1,500\" is not a valid value!"},
      {"empty money", F::MaskEdit_DayPrinciple, "", "", "\"\" is not a valid value!"},
      {"upper-case exponent", F::MaskEdit_Principle, "1e3", "1E3.00", nullptr},
      {"percent rate reset", F::MaskEdit_Interest, "6%", "0", "\"6%\" is not a valid value!"},
      {"rate left alone", F::MaskEdit_SaveInterest, "6.25", "6.25", nullptr},
      {"fraction of a year reset", F::MaskEdit_Years, "2.5", "0", "\"2.5\" is not a valid value!"},
      {"hexadecimal count passes", F::MaskEdit_Days, "$1f", "$1F", nullptr},
      // What the core reads is the field's UTF-8, capitals by the full case
      // mapping: the box quotes characters beyond Latin-1 themselves.
      {"euro sign and Cyrillic kept, in capitals", F::MaskEdit_Principle, "\u20ac\u0436\u00df", "\u20ac\u0416SS",
       "\"\u20ac\u0416SS\" is not a valid value!"},
      {"capitals beyond Latin-1", F::MaskEdit_SaveInterest, "\u00ff\u00b5\u0149", "0",
       "\"\u0178\u039c\u02bcN\" is not a valid value!"},
  };
  const std::map<Field, int> pageOf = {{F::MaskEdit_SaveAmount, 1},
                                       {F::MaskEdit_SaveInterest, 1},
                                       {F::MaskEdit_DayPayment, 2},
                                       {F::MaskEdit_DayPrinciple, 2},
                                       {F::MaskEdit_Days, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    if (pageOf.count(c.field)) clickTab(pageOf.at(c.field));
    typeInto(c.field, c.typed);
    press(Qt::Key_Tab);
    EXPECT_EQ(text(c.field), c.textAfter);
    if (c.message) {
      ASSERT_EQ(prompts.calls.size(), 1u);
      EXPECT_EQ(prompts.calls[0].box, BoxKind::Error);
      EXPECT_EQ(prompts.calls[0].text, c.message);
      EXPECT_EQ(focusName(), fieldName(c.field).data());  // back in the field
    } else {
      EXPECT_TRUE(prompts.calls.empty());
      EXPECT_NE(focusName(), fieldName(c.field).data());  // moved on
    }
    prompts.calls.clear();
  }
}

TEST_F(ExitRules, OneMessagePerLeaveWhateverTheWayOut) {
  struct Case {
    const char* name;
    std::function<void(ExitRules&)> leave;
    // The exit rule's box; with Enter the command then runs its own checks.
    std::vector<PromptCall> boxes;
  };
  const QString invalid = "\"$15\" is not a valid value!";
  // clang-format off
  const Case cases[] = {
      {"tab", [](ExitRules& t) { t.press(Qt::Key_Tab); }, {messageCall(BoxKind::Error, invalid)}},
      {"mouse on another field", [](ExitRules& t) { t.click(t.field(F::MaskEdit_Years)); },
       {messageCall(BoxKind::Error, invalid)}},
      // The box takes the click: Calculate does not run.
      {"mouse on Calculate", [](ExitRules& t) { t.click(t.button("BitBtn_Calculate")); },
       {messageCall(BoxKind::Error, invalid)}},
      {"enter", [](ExitRules& t) { t.press(Qt::Key_Return); },
       {messageCall(BoxKind::Error, invalid), messageCall(BoxKind::Error, invalid)}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    typeInto(F::MaskEdit_Principle, "$15");
    c.leave(*this);
    EXPECT_EQ(prompts.boxes(), c.boxes);
    EXPECT_EQ(focusName(), "MaskEdit_Principle");
    prompts.calls.clear();

    // The next click is an ordinary one again.
    typeInto(F::MaskEdit_Principle, "1000");
    click(button("BitBtn_Calculate"));
    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(
                                   BoxKind::Error, "You must enter the INTEREST RATE in order to continue!")});
    prompts.calls.clear();
  }
}

TEST_F(ExitRules, AnotherPageIsShownOnlyWhenTheFieldLetGo) {
  struct Case {
    const char* name;
    std::function<void(ExitRules&)> toSavings;
  };
  const Case cases[] = {
      {"tab strip", [](ExitRules& t) { t.clickTab(1); }},
      {"Calculate menu", [](ExitRules& t) { t.choose("SavingsInterest1"); }},
      {"Ctrl+Tab", [](ExitRules& t) { t.press(Qt::Key_Tab, Qt::ControlModifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    typeInto(F::MaskEdit_Principle, "abc");
    c.toSavings(*this);
    // The box once, and the focus back in the field on the page that shows.
    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(BoxKind::Error, "\"ABC\" is not a valid value!")});
    EXPECT_EQ(w().activePage(), Page::Loan);
    EXPECT_EQ(focusName(), "MaskEdit_Principle");
    prompts.calls.clear();

    typeInto(F::MaskEdit_Principle, "12");
    c.toSavings(*this);
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(text(F::MaskEdit_Principle), "12.00");
    EXPECT_EQ(w().activePage(), Page::Savings);
    EXPECT_EQ(focusName(), "MaskEdit_SaveAmount");
  }
}

TEST_F(ExitRules, CalculateRunsTheRuleFirstThenItsChecksOnWhatItLeft) {
  typeInto(F::MaskEdit_Principle, "1000");
  typeInto(F::MaskEdit_Interest, "6");
  typeInto(F::MaskEdit_Years, "2.5");
  press(Qt::Key_Return);
  EXPECT_EQ(
      prompts.boxes(),
      (std::vector<PromptCall>{
          messageCall(BoxKind::Error, "\"2.5\" is not a valid value!"),
          messageCall(BoxKind::Error, "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!")}));
  EXPECT_EQ(text(F::MaskEdit_Years), "0");
  EXPECT_EQ(focusName(), "MaskEdit_Years");
}

TEST_F(ExitRules, MouseClickOnCalculateWithValidTextCalculatesOnce) {
  typeInto(F::MaskEdit_Principle, "1000");
  typeInto(F::MaskEdit_Interest, "12");
  typeInto(F::MaskEdit_Years, "1");
  click(button("BitBtn_Calculate"));
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_EQ(text(F::MaskEdit_PaymentAnswer), "88.85");
  EXPECT_EQ(w().loanRows().PaymentRows.size(), 12u);
}

TEST_F(ExitRules, TypedLettersBecomeCapitals) {
  typeInto(F::MaskEdit_Principle, "1e3x");
  EXPECT_EQ(text(F::MaskEdit_Principle), "1E3X");
  // Pasted or set by code, the same.
  field(F::MaskEdit_Interest)->setText("abc");
  EXPECT_EQ(text(F::MaskEdit_Interest), "ABC");
}

class DateField : public RatemillTest {
 protected:
  void SetUp() override {
    RatemillTest::SetUp();
    clickTab(2);
  }
  // Types digits over the date field from its first position, as the mask
  // fills it.
  void typeDate(Field f, const QString& digits) {
    click(field(f));
    press(Qt::Key_Home);
    type(digits);
  }
};

const char* const kIncomplete = "Invalid input value.  Use escape key to abandon changes.";

TEST_F(DateField, AnIncompleteYearRefusesTheLeaveAndEscRestores) {
  typeDate(F::MaskEdit_StartDate, "0307");
  press(Qt::Key_Delete);  // the first year digit: "03/07/_024"
  ASSERT_EQ(text(F::MaskEdit_StartDate), "03/07/ 024");

  struct Leave {
    const char* name;
    std::function<void(DateField&)> leave;
  };
  const Leave leaves[] = {
      {"tab", [](DateField& t) { t.press(Qt::Key_Tab); }},
      {"mouse", [](DateField& t) { t.click(t.field(F::MaskEdit_Days)); }},
      {"mouse on Calculate", [](DateField& t) { t.click(t.button("BitBtn_DayCalculate")); }},
      {"enter", [](DateField& t) { t.press(Qt::Key_Return); }},
  };
  for (const Leave& l : leaves) {
    SCOPED_TRACE(l.name);
    l.leave(*this);
    // Only the field's own refusal: no day count, no Calculate check.
    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall(kIncomplete)});
    EXPECT_EQ(focusName(), "MaskEdit_StartDate");
    EXPECT_EQ(text(F::MaskEdit_StartDate), "03/07/ 024");
    EXPECT_EQ(text(F::MaskEdit_Days), "0");
    prompts.calls.clear();
  }

  press(Qt::Key_Escape);
  EXPECT_EQ(text(F::MaskEdit_StartDate), "03/05/2024");
  EXPECT_TRUE(w().isVisible());  // Esc abandoned the change, it closed nothing
  press(Qt::Key_Tab);
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_EQ(focusName(), "MaskEdit_ReceiveDate");
  EXPECT_EQ(text(F::MaskEdit_Days), "0");
}

// However the leave was tried, the refused field keeps its change and the
// text it had before it: the focus that comes back to it afterwards (from the
// menu that started the leave) does not make the half-typed text the one Esc
// gives back, and the field goes on refusing until Esc.
TEST_F(DateField, ARefusedFieldKeepsItsChangeWhateverStartedTheRefusal) {
  struct Leave {
    const char* name;
    std::function<void(DateField&)> leave;
  };
  const Leave leaves[] = {
      {"tab", [](DateField& t) { t.press(Qt::Key_Tab); }},
      {"click on another field", [](DateField& t) { t.click(t.field(F::MaskEdit_DayPrinciple)); }},
      {"Calculate > Number of Payments through the menu",
       [](DateField& t) {
         t.press(Qt::Key_C, Qt::AltModifier);
         QWidget* menu = QApplication::activePopupWidget();
         ASSERT_NE(menu, nullptr);
         QTest::keyClick(menu, Qt::Key_N);
       }},
      {"click on another tab", [](DateField& t) { t.clickTab(0); }},
      {"Ctrl+Tab", [](DateField& t) { t.press(Qt::Key_Tab, Qt::ControlModifier); }},
      {"click on Calculate", [](DateField& t) { t.click(t.button("BitBtn_DayCalculate")); }},
      {"enter", [](DateField& t) { t.press(Qt::Key_Return); }},
  };
  for (const Leave& l : leaves) {
    SCOPED_TRACE(l.name);
    typeDate(F::MaskEdit_StartDate, "0101");
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    ASSERT_EQ(text(F::MaskEdit_StartDate), "01/01/202 ");
    l.leave(*this);
    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall(kIncomplete)});
    EXPECT_EQ(w().activePage(), Page::Daily);
    EXPECT_EQ(focusName(), "MaskEdit_StartDate");
    EXPECT_EQ(text(F::MaskEdit_StartDate), "01/01/202 ");
    prompts.calls.clear();

    press(Qt::Key_Tab);  // still refused
    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall(kIncomplete)});
    EXPECT_EQ(focusName(), "MaskEdit_StartDate");
    EXPECT_EQ(text(F::MaskEdit_Days), "0");
    prompts.calls.clear();

    press(Qt::Key_Escape);
    EXPECT_EQ(text(F::MaskEdit_StartDate), "03/05/2024");
    press(Qt::Key_Tab);
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(focusName(), "MaskEdit_ReceiveDate");
    EXPECT_EQ(text(F::MaskEdit_Days), "0");
    prompts.calls.clear();
  }
}

// Esc gives the text back selected whole, as when the focus arrives, so the
// date typed next replaces it (with the caret after the year the mask took
// no digit at all).
TEST_F(DateField, AfterEscTypingStartsOver) {
  typeDate(F::MaskEdit_StartDate, "0101");
  press(Qt::Key_End);
  press(Qt::Key_Backspace);
  press(Qt::Key_Escape);
  ASSERT_EQ(text(F::MaskEdit_StartDate), "03/05/2024");
  type("12311999");
  EXPECT_EQ(text(F::MaskEdit_StartDate), "12/31/1999");
}

// After a refusal the real box's window, or any other, may take the
// activation and give it back (a window manager does so when it pleases):
// the field is still the one with the change.
TEST_F(DateField, FocusLentToAnotherWindowAfterARefusalKeepsTheChange) {
  QWidget other;
  other.resize(100, 50);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  QApplication::setActiveWindow(&w());
  typeDate(F::MaskEdit_StartDate, "0101");
  press(Qt::Key_End);
  press(Qt::Key_Backspace);
  press(Qt::Key_Tab);
  ASSERT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall(kIncomplete)});
  prompts.calls.clear();
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&w());
  ASSERT_EQ(focusName(), "MaskEdit_StartDate");
  press(Qt::Key_Tab);
  EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall(kIncomplete)});
  press(Qt::Key_Escape);
  EXPECT_EQ(text(F::MaskEdit_StartDate), "03/05/2024");
}

// A date changed and left whole is accepted: on the next visit Esc gives back
// what the field held when that visit began, and an incomplete year is
// refused again only once it is changed again.
TEST_F(DateField, EscGivesBackTheTextOfTheVisitItBelongsTo) {
  typeDate(F::MaskEdit_StartDate, "0101");  // 01/01/2024
  press(Qt::Key_Tab);
  ASSERT_TRUE(prompts.calls.empty());
  ASSERT_EQ(focusName(), "MaskEdit_ReceiveDate");
  typeDate(F::MaskEdit_StartDate, "02");
  ASSERT_EQ(text(F::MaskEdit_StartDate), "02/01/2024");
  press(Qt::Key_Escape);
  EXPECT_EQ(text(F::MaskEdit_StartDate), "01/01/2024");
  press(Qt::Key_Tab);
  EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(DateField, AnIncompleteYearSetByCodeDoesNotHoldTheFocus) {
  field(F::MaskEdit_ReceiveDate)->setFocus();
  qobject_cast<QLineEdit*>(field(F::MaskEdit_ReceiveDate))->setText("03/07/");  // not typed: not modified
  press(Qt::Key_Tab);
  // The field lets go; the day count then finds no date in it.
  EXPECT_EQ(prompts.boxes(),
            std::vector<PromptCall>{messageCall(BoxKind::Error, "\"03/07/    \" is not a valid date!")});
  EXPECT_EQ(text(F::MaskEdit_ReceiveDate), "03/05/2024");
  EXPECT_EQ(focusName(), "MaskEdit_ReceiveDate");
}

}  // namespace
}  // namespace accrua::test
