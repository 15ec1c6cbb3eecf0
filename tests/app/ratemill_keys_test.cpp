// The default key (Enter) and the cancel key (Esc) per page, the ways the
// window closes, and the end of the program with it.
#include <QTabWidget>

#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;
using Keys = RatemillTest;

// Checks what Enter and Esc do depending on the page and the focused control, and that closing the
// window ends the program exactly once. Enter first lets the focused field apply its own rule and
// then presses the Calculate button of the page showing, unless a button has the focus. Esc closes
// from the loan page alone. The fixture's programEnds counter and its closed() and freed() tell
// how far the closing went.
TEST_F(Keys, EnterPressesTheCalculateButtonOfThePageShowing) {
  struct Case {
    const char* name;
    int page;
    Field typeInto;  // the focus is in an entry field of the page
    const char* message;
  };
  const Case cases[] = {
      {"loan", 0, F::MaskEdit_Interest, "You must enter the PRINCIPAL BALANCE in order to continue!"},
      {"savings", 1, F::MaskEdit_SaveYears, "You must enter the AMOUNT DEPOSITED in order to continue!"},
      {"daily", 2, F::MaskEdit_DayInterest, "You must enter a valid number of days in order to continue!"},
  };
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {  // the main key and the keypad's
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Enter ? " keypad" : ""));
      open();
      clickTab(c.page);
      // One field alone is filled, so the message names the first value that the page's own
      // Calculate misses and thereby tells which button was pressed.
      typeInto(c.typeInto, "1");
      press(key);
      EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(BoxKind::Error, c.message)});
      prompts.calls.clear();
    }
  }
}

TEST_F(Keys, EnterInAnIncompleteDateStillReachesTheField) {
  clickTab(2);
  click(field(F::MaskEdit_ReceiveDate));
  // Removes the last digit of the year. The date is now typed and incomplete, so the field refuses
  // to let go and Calculate adds no box of its own.
  press(Qt::Key_End);
  press(Qt::Key_Backspace);
  press(Qt::Key_Return);
  EXPECT_EQ(prompts.boxes(),
            std::vector<PromptCall>{faultCall("Invalid input value.  Use escape key to abandon changes.")});
  EXPECT_EQ(focusName(), "MaskEdit_ReceiveDate");
}

TEST_F(Keys, AFocusedButtonTakesEnter) {
  typeInto(F::MaskEdit_Principle, "100000");
  typeInto(F::MaskEdit_Interest, "6");
  typeInto(F::MaskEdit_Years, "30");
  press(Qt::Key_Return);
  ASSERT_TRUE(button("BitBtn_CalculatePrintPreview")->isEnabled());
  // The focus is set by code because a click would already press Exit.
  button("BitBtn_Exit")->setFocus();
  press(Qt::Key_Return);
  EXPECT_TRUE(closed());
  EXPECT_EQ(programEnds, 1);
}

TEST_F(Keys, EscClosesOnlyFromTheLoanPage) {
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    clickTab(page);
    press(Qt::Key_Escape);
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(programEnds, 0);
  }
  clickTab(0);
  press(Qt::Key_Escape);
  EXPECT_TRUE(closed());
  EXPECT_EQ(programEnds, 1);
  EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(Keys, EveryWayOfClosingEndsTheProgramOnce) {
  struct Case {
    const char* name;
    std::function<void(Keys&)> close;
  };
  const Case cases[] = {
      {"Exit button", [](Keys& t) { t.click(t.button("BitBtn_Exit")); }},
      {"File > Exit", [](Keys& t) { t.choose("Exit1"); }},
      {"the window's close button", [](Keys& t) { t.w().close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    programEnds = 0;
    c.close(*this);
    EXPECT_TRUE(closed());
    EXPECT_EQ(programEnds, 1);
    // No event loop runs in the test, so a deferred deletion has to be delivered by hand before
    // the window can be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(freed());
  }
}

TEST_F(Keys, ShowingTheWindowWritesTodayIntoBothDates) {
  clickTab(2);
  typeInto(F::MaskEdit_StartDate, "01151998");
  typeInto(F::MaskEdit_ReceiveDate, "03151998");
  press(Qt::Key_Tab);
  // 16 days left in January, 28 in February and 15 in March make 59.
  ASSERT_EQ(text(F::MaskEdit_Days), "59");
  w().hide();
  // Changed while the window is hidden, so only showing it again can bring the new date into the
  // fields.
  today = {2025, 12, 31};
  w().show();
  EXPECT_EQ(text(F::MaskEdit_StartDate), "12/31/2025");
  EXPECT_EQ(text(F::MaskEdit_ReceiveDate), "12/31/2025");
}

}  // namespace
}  // namespace accrua::test
