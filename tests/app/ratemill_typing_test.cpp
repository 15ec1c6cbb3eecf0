// Typing as a newcomer does: wherever the focus arrives other than by a
// click, the first key replaces the field's text instead of being appended
// to it; a click places the caret. Texts the program writes are shown from
// their first character.
#include <QMenu>

#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;
using Typing = RatemillTest;

// The keys go to whatever has the focus, with no clearing first.
TEST_F(Typing, AThirtyYearLoanTypedStraightAfterTheWindowOpens) {
  EXPECT_EQ(focusName(), "MaskEdit_Principle");
  type("100000");
  press(Qt::Key_Tab);
  type("6");
  press(Qt::Key_Tab);
  type("30");
  press(Qt::Key_Return);
  EXPECT_TRUE(prompts.calls.empty()) << prompts.calls.front().text.toStdString();
  EXPECT_EQ(text(F::MaskEdit_Principle), "100000.00");
  EXPECT_EQ(text(F::MaskEdit_Interest), "6");
  EXPECT_EQ(text(F::MaskEdit_PaymentAnswer), "599.55");
}

// Every route by which the program puts the focus into a field; the field
// that receives it and what typing "5" then leaves there.
TEST_F(Typing, EveryRouteOfTheProgramsFocusSelectsTheWholeText) {
  struct Case {
    const char* name;
    std::function<void(Typing&)> route;
    Field field;
    const char* typed;
    const char* after;
  };
  // clang-format off
  const Case cases[] = {
      {"first show", [](Typing&) {}, F::MaskEdit_Principle, "5", "5"},
      {"mode switch by radio button",
       [](Typing& t) { t.click(t.child("RadioButton_NumberOfPayments")); }, F::MaskEdit_Principle, "5", "5"},
      {"mode switch by the Calculate menu",
       [](Typing& t) { t.choose("AmortizationSchedule1"); }, F::MaskEdit_Principle, "5", "5"},
      {"savings tab clicked", [](Typing& t) { t.clickTab(1); }, F::MaskEdit_SaveAmount, "5", "5"},
      {"back to the loan tab by click",
       [](Typing& t) { t.clickTab(2); t.clickTab(0); }, F::MaskEdit_Principle, "5", "5"},
      {"daily page by the Calculate menu",
       [](Typing& t) { t.choose("DailyInterest1"); }, F::MaskEdit_StartDate, "01151998", "01/15/1998"},
      {"savings page by the Calculate menu",
       [](Typing& t) { t.choose("SavingsInterest1"); }, F::MaskEdit_SaveAmount, "5", "5"},
      {"money exit rule keeps its text",
       [](Typing& t) { t.typeInto(F::MaskEdit_Principle, "ABC"); t.press(Qt::Key_Tab); },
       F::MaskEdit_Principle, "7", "7"},
      {"rate exit rule resets to 0",
       [](Typing& t) { t.typeInto(F::MaskEdit_Interest, "ABC"); t.press(Qt::Key_Tab); },
       F::MaskEdit_Interest, "7", "7"},
      {"count exit rule by a click elsewhere",
       [](Typing& t) { t.typeInto(F::MaskEdit_Years, "2.5"); t.click(t.field(F::MaskEdit_Interest)); },
       F::MaskEdit_Years, "7", "7"},
      {"loan Calculate refuses the principal",
       [](Typing& t) { t.press(Qt::Key_Return); }, F::MaskEdit_Principle, "5", "5"},
      {"loan Calculate refuses the term",
       [](Typing& t) {
         t.typeInto(F::MaskEdit_Principle, "1000"); t.typeInto(F::MaskEdit_Interest, "6"); t.press(Qt::Key_Return);
       }, F::MaskEdit_Years, "5", "5"},
      {"savings month rule resets the months",
       [](Typing& t) {
         t.clickTab(1); t.typeInto(F::MaskEdit_SaveAmount, "1000"); t.typeInto(F::MaskEdit_SaveInterest, "5");
         t.typeInto(F::MaskEdit_SaveYears, "1"); t.typeInto(F::MaskEdit_SaveMonths, "5"); t.press(Qt::Key_Return);
       }, F::MaskEdit_SaveMonths, "6", "6"},
      {"daily Calculate sets the days to 1",
       [](Typing& t) { t.clickTab(2); t.typeInto(F::MaskEdit_Days, "0"); t.press(Qt::Key_Return); },
       F::MaskEdit_Days, "30", "30"},
      {"a date that is none becomes today",
       [](Typing& t) {
         t.clickTab(2); t.typeInto(F::MaskEdit_StartDate, "13451998"); t.press(Qt::Key_Tab);
       }, F::MaskEdit_StartDate, "02291996", "02/29/1996"},
      {"an incomplete year keeps the focus",
       [](Typing& t) { t.clickTab(2); t.typeInto(F::MaskEdit_ReceiveDate, "0101"); t.press(Qt::Key_Tab); },
       F::MaskEdit_ReceiveDate, "12311999", "12/31/1999"},
      {"Tab, as before", [](Typing& t) { t.press(Qt::Key_Tab); }, F::MaskEdit_Interest, "5", "5"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    c.route(*this);
    prompts.calls.clear();
    ASSERT_EQ(focusName(), fieldName(c.field).data());
    type(c.typed);
    EXPECT_EQ(text(c.field), c.after);
  }
}

// A page change puts the focus where typing can go: back into the entry field
// the user last had on that page, otherwise (a button, a radio button, or
// nothing) into the page's first entry field; by a click on its tab or by a
// Calculate menu item alike.
TEST_F(Typing, APageChangeGivesTheFocusToAFieldThatTakesTyping) {
  struct Case {
    const char* name;
    std::function<void(Typing&)> route;
    Field field;
    const char* typed = "5";
    const char* after = "5";
  };
  // clang-format off
  const Case cases[] = {
      {"loan Calculate pressed, savings tab and back by click",
       [](Typing& t) {
         t.typeInto(F::MaskEdit_Principle, "1000"); t.typeInto(F::MaskEdit_Interest, "6");
         t.typeInto(F::MaskEdit_Years, "1"); t.press(Qt::Key_Return);
         ASSERT_EQ(t.focusName(), "BitBtn_Calculate");
         t.clickTab(1); t.clickTab(0);
       }, F::MaskEdit_Principle},
      {"loan Calculate has the focus, back by Calculate > Payment Amount",
       [](Typing& t) {
         t.button("BitBtn_Calculate")->setFocus(Qt::TabFocusReason);
         t.choose("DailyInterest1"); t.choose("PaymentAmount1");
       }, F::MaskEdit_Principle},
      {"a compounding choice clicked, daily page and back by click",
       [](Typing& t) {
         t.clickTab(1); t.click(t.child("RadioGroup_SaveCompounded_3"));
         t.clickTab(2); t.clickTab(1);
       }, F::MaskEdit_SaveAmount},
      {"daily Calculate has the focus, loan page and back by the menu",
       [](Typing& t) {
         t.clickTab(2); t.button("BitBtn_DayCalculate")->setFocus(Qt::TabFocusReason);
         t.clickTab(0); t.choose("DailyInterest1");
       }, F::MaskEdit_StartDate, "01151998", "01/15/1998"},
      {"a loan mode clicked, savings page and back by click",
       [](Typing& t) {
         t.click(t.child("RadioButton_Amortization")); t.child("RadioButton_Amortization")->setFocus();
         t.clickTab(1); t.clickTab(0);
       }, F::MaskEdit_Principle},
      {"an entry field is given back",
       [](Typing& t) { t.typeInto(F::MaskEdit_Interest, "6"); t.clickTab(1); t.clickTab(0); }, F::MaskEdit_Interest},
      {"an entry field is given back through the menu",
       [](Typing& t) {
         t.clickTab(1); t.typeInto(F::MaskEdit_SaveYears, "2"); t.choose("PaymentAmount1"); t.choose("SavingsInterest1");
       }, F::MaskEdit_SaveYears},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    c.route(*this);
    prompts.calls.clear();
    EXPECT_EQ(focusName(), fieldName(c.field).data());
    type(c.typed);
    EXPECT_EQ(text(c.field), c.after);
  }
}

// The menu's page change while the focus already is in the page's field,
// and a mode switch from the menu, which gives the focus to a field that
// has it: the text is still selected whole.
TEST_F(Typing, AProgramFocusOnTheFieldThatHasItSelectsToo) {
  typeInto(F::MaskEdit_Principle, "1234");
  ASSERT_EQ(focusName(), "MaskEdit_Principle");
  choose("NumberofPayments1");
  type("9");
  EXPECT_EQ(text(F::MaskEdit_Principle), "9");
}

// A click places the caret where the user clicked: nothing is selected, and
// typing goes in there.
TEST_F(Typing, AClickPlacesTheCaretAndSelectsNothing) {
  press(Qt::Key_Tab);  // away from the principal first
  QLineEdit* principal = field(F::MaskEdit_Principle);
  QTest::mouseClick(principal, Qt::LeftButton, Qt::NoModifier, QPoint(3, principal->height() / 2));
  EXPECT_EQ(focusName(), "MaskEdit_Principle");
  EXPECT_FALSE(principal->hasSelectedText());
  type("9");
  EXPECT_EQ(text(F::MaskEdit_Principle), "90.00");
}

// The focus lent to another window or a menu comes back to the field as it
// was: the user's half-typed text is not selected behind their back.
TEST_F(Typing, FocusComingBackFromAMenuOrAnotherWindowKeepsTheCaret) {
  struct Case {
    const char* name;
    std::function<void(Typing&)> away;
  };
  const Case cases[] = {
      {"a menu opened and closed",
       [](Typing& t) {
         auto* menu = t.child<QMenu>("Options1");
         menu->popup(t.w().mapToGlobal(QPoint(10, 10)));
         QTest::keyClick(menu, Qt::Key_Escape);
         ASSERT_FALSE(menu->isVisible());
       }},
      {"another window activated and back",
       [](Typing& t) {
         QWidget other;
         other.show();
         QApplication::setActiveWindow(&other);
         ASSERT_EQ(QApplication::focusWidget(), nullptr);
         QApplication::setActiveWindow(&t.w());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    typeInto(F::MaskEdit_Principle, "12");
    c.away(*this);
    ASSERT_EQ(focusName(), "MaskEdit_Principle");
    type("3");
    EXPECT_EQ(text(F::MaskEdit_Principle), "123");
  }
}

// QLineEdit puts the caret after a text set by code and shows the end of
// it: a negative daily rate looked positive.
TEST_F(Typing, AnswersAreShownFromTheirFirstCharacter) {
  struct Case {
    const char* principal;
    const char* payment;
    const char* dailyRate;
    bool widerThanItsField;
  };
  const Case cases[] = {{"-100", "0", "-0.0219178082191781", true}, {"100", "200", "0.0219178082191781", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.principal);
    open();
    clickTab(2);
    typeInto(F::MaskEdit_Days, "30");
    typeInto(F::MaskEdit_DayPrinciple, c.principal);
    typeInto(F::MaskEdit_DayInterest, "8");
    typeInto(F::MaskEdit_DayPayment, c.payment);
    press(Qt::Key_Return);
    ASSERT_TRUE(prompts.calls.empty());
    EXPECT_EQ(text(F::MaskEdit_DailyRate), c.dailyRate);
    for (Field f : {F::MaskEdit_DailyRate, F::MaskEdit_IntPerPeriod, F::MaskEdit_principlePayment,
                    F::MaskEdit_IntAccrued, F::MaskEdit_RemainingBalance, F::MaskEdit_DayPrinciple}) {
      SCOPED_TRACE(fieldName(f).data());
      QLineEdit* e = field(f);
      EXPECT_EQ(e->cursorPosition(), 0);
      // The caret, and so the view, at the field's left edge.
      EXPECT_LT(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8);
    }
    // A daily rate wider than its field shows its start, not its end.
    QLineEdit* rate = field(F::MaskEdit_DailyRate);
    if (c.widerThanItsField) {
      EXPECT_GT(rate->fontMetrics().horizontalAdvance(rate->text()), rate->width());
    }
  }
}

TEST_F(Typing, LoanAnswersAndRewrittenEntriesAreShownFromTheStart) {
  typeInto(F::MaskEdit_Principle, "123456789012");
  typeInto(F::MaskEdit_Interest, "6");
  typeInto(F::MaskEdit_Years, "30");
  press(Qt::Key_Return);
  ASSERT_TRUE(prompts.calls.empty());
  for (Field f : {F::MaskEdit_Principle, F::MaskEdit_PaymentAnswer, F::MaskEdit_TotalPayments,
                  F::MaskEdit_TotalPrinciple, F::MaskEdit_TotalInterest, F::MaskEdit_YearsAnswer}) {
    SCOPED_TRACE(fieldName(f).data());
    EXPECT_EQ(field(f)->cursorPosition(), 0);
  }
}

}  // namespace
}  // namespace accrua::test
