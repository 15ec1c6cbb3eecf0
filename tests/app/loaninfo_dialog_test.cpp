// The loan information dialog: what it proposes, where it opens, how it is
// left, and the date field's refusal of an incomplete year.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/LoanInfo.h"
#include "app/date_edit.h"
#include "app/frame_centring.h"
#include "app/qt_prompts.h"
#include "app/report_windows.h"
#include "tests/support/fake_prompts.h"
#include "tests/support/window_parts.h"

namespace accrua {
namespace {

constexpr Date kToday{2024, 3, 5};

// Each expected value is the main position plus half the size difference, a half going to the even
// neighbour: 207 - 200 = 7, half is 3.5, rounded to 4, and 10 + 4 = 14. Every main position here
// is even, so the table gives the same answers whether the rounding comes before or after the
// addition.
TEST(LoanInfoCentring, HalfwayRoundsHalvesToTheEvenNeighbour) {
  struct Case {
    const char* name;
    int mainPos, mainSize, dialogSize, expected;
    // clang-format off
  } cases[] = {
      {"height 400 over 191: 104.5 -> 104", 0, 400, 191, 104},
      {"odd difference 7: 3.5 -> 4", 10, 207, 200, 14},
      {"odd difference 5: 2.5 -> 2", 10, 205, 200, 12},
      {"even difference", 30, 500, 218, 171},
      {"dialog larger: -25.5 -> -26", 100, 100, 151, 74},
      {"dialog larger: -1.5 -> -2", 0, 200, 203, -2},
      {"negative main position", -50, 300, 161, 20},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(centredPosition(c.mainPos, c.mainSize, c.dialogSize), c.expected);
  }
}

// Opens a dialog proposing kToday over a shown main window and collects the text of each refusal.
// The dialog is given the addresses of main_ and prompts_, so dialog_ is declared after them and
// is destroyed before them.
class LoanInfoDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.setGeometry(100, 50, 500, 400);
    main_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_));
    // Built only once the main window is exposed, because the position test compares the real
    // frames of both windows.
    dialog_ = std::make_unique<TForm_LoanInfo>(&main_, prompts_, kToday);
    // The refusal is the general error display, through the prompts.
    prompts_.whileOpen = [this](const test::PromptCall& call) {
      EXPECT_EQ(call.kind, test::PromptCall::Kind::Fault);
      refusals_ << call.text;
      focusAtRefusal_ = QApplication::focusWidget();
    };
    dialog_->show();
    // QApplication::focusWidget() gives a widget only while one of the program's windows is
    // active, and the tests below rely on it.
    QApplication::setActiveWindow(dialog_.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  // Types over the date from its first digit. home(false) moves the cursor without selecting, so
  // the keys overwrite digit by digit and pass over the slashes: "1231" on 03/05/2024 leaves the
  // year alone and gives 12/31/2024.
  void typeIntoDate(const char* keys) {
    parts().MaskEdit_Date->setFocus();
    parts().MaskEdit_Date->home(false);
    QTest::keyClicks(parts().MaskEdit_Date, keys);
  }

  QWidget main_;
  test::FakePrompts prompts_;
  std::unique_ptr<TForm_LoanInfo> dialog_;
  test::LoanInfoParts parts() const { return test::LoanInfoParts(*dialog_); }
  QStringList refusals_;
  QWidget* focusAtRefusal_ = nullptr;
};

TEST_F(LoanInfoDialog, ProposesGeneralAndTodayAndOpensCentredOverTheMainWindow) {
  EXPECT_EQ(dialog_->windowTitle(), "Enter Amortization Information");
  EXPECT_EQ(parts().Edit_Purpose->text(), "GENERAL");
  EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "03/05/2024");
  // The proposal must not count as a change by the user, since an unmodified date can be left
  // without a refusal.
  EXPECT_FALSE(parts().MaskEdit_Date->isModified());
  EXPECT_FALSE(dialog_->cancelled());
  const QRect main = main_.frameGeometry();
  const QRect own = dialog_->frameGeometry();
  // The sum below works with client sizes, which holds only if the window frame adds the same to
  // both windows; this checks that first.
  EXPECT_EQ(own.size() - dialog_->size(), main.size() - main_.size()) << "the same frame on both";
  // Both frames add the same to the client sizes 400 x 500 and 161 x 218:
  // (400 - 161) * 0.5 = 119.5 -> 120 and (500 - 218) * 0.5 = 141.
  EXPECT_EQ(own.topLeft(), main.topLeft() + QPoint(141, 120));
  EXPECT_EQ(dialog_->size(), QSize(218, 161));
}

// Typing where the focus lands replaces the proposal, as the user expects:
// "GENERAL" and "home" gave "GENERALHOME".
TEST_F(LoanInfoDialog, TypingWhereTheFocusArrivesReplacesTheProposal) {
  // Both helpers look up the focus at the moment of each call, so the keys follow it from field to
  // field as a user's typing would.
  auto typed = [](const char* keys) { QTest::keyClicks(QApplication::focusWidget(), keys); };
  auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
  };
  ASSERT_EQ(QApplication::focusWidget(), parts().Edit_Purpose) << "the first field has the focus when it opens";
  typed("home");
  EXPECT_EQ(parts().Edit_Purpose->text(), "HOME");
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), parts().MaskEdit_Date);
  typed("03151998");
  EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "03/15/1998");
  key(Qt::Key_Tab, Qt::ShiftModifier);
  typed("car");
  EXPECT_EQ(parts().Edit_Purpose->text(), "CAR");
  // After a refused leave the focus is given back: typing starts over.
  key(Qt::Key_Tab);
  // Typed where Tab arrives, the four digits replace the whole date, so the year is left empty and
  // the next Tab is refused. The count of 1 below also shows that leaving the complete 03/15/1998
  // earlier raised no refusal.
  typed("0101");
  key(Qt::Key_Tab);
  ASSERT_EQ(refusals_.size(), 1);
  ASSERT_EQ(QApplication::focusWidget(), parts().MaskEdit_Date);
  typed("12311999");
  EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "12/31/1999");
}

TEST_F(LoanInfoDialog, TheDateIsProposedAgainEachTimeTheDialogOpens) {
  // Changes the month only, so the text after reopening can match the proposal only if showing the
  // dialog sets the date again.
  typeIntoDate("12");
  dialog_->hide();
  dialog_->show();
  EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "03/05/2024");
}

TEST_F(LoanInfoDialog, ThePurposeTurnsTypedLettersIntoCapitals) {
  parts().Edit_Purpose->clear();
  parts().Edit_Purpose->setFocus();
  QTest::keyClicks(parts().Edit_Purpose, "new car");
  EXPECT_EQ(parts().Edit_Purpose->text(), "NEW CAR");
}

// cancelled() and result() are checked apart because they differ in one case: a platform close
// ends with Rejected but leaves cancelled() false. Esc counts as Cancel here, so a caller cannot
// tell those two apart.
TEST_F(LoanInfoDialog, OnlyTheCancelButtonSetsCancelled) {
  struct Case {
    const char* name;
    std::function<void(TForm_LoanInfo&)> act;
    bool cancelled;
    int result;
    // clang-format off
  } cases[] = {
      {"OK button", [](TForm_LoanInfo& d) { QTest::mouseClick(test::partsOf(d).BitBtn_Ok, Qt::LeftButton); }, false,
       QDialog::Accepted},
      {"Enter in the purpose", [](TForm_LoanInfo& d) { QTest::keyClick(test::partsOf(d).Edit_Purpose, Qt::Key_Return); }, false,
       QDialog::Accepted},
      {"Enter in the date", [](TForm_LoanInfo& d) {
         test::partsOf(d).MaskEdit_Date->setFocus();
         QTest::keyClick(test::partsOf(d).MaskEdit_Date, Qt::Key_Return);
       }, false, QDialog::Accepted},
      {"Cancel button", [](TForm_LoanInfo& d) { QTest::mouseClick(test::partsOf(d).BitBtn_Cancel, Qt::LeftButton); }, true,
       QDialog::Rejected},
      {"Esc", [](TForm_LoanInfo& d) { QTest::keyClick(test::partsOf(d).Edit_Purpose, Qt::Key_Escape); }, true, QDialog::Rejected},
      {"Enter on the focused Cancel button", [](TForm_LoanInfo& d) {
         test::partsOf(d).BitBtn_Cancel->setFocus();
         QTest::keyClick(test::partsOf(d).BitBtn_Cancel, Qt::Key_Return);
       }, true, QDialog::Rejected},
      {"a close command from the platform", [](TForm_LoanInfo& d) { d.close(); }, false, QDialog::Rejected},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each case, because the cancelled flag and the result of one closing would
    // otherwise carry over into the next.
    TForm_LoanInfo d(&main_, prompts_, kToday);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    test::partsOf(d).Edit_Purpose->setFocus();
    c.act(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.cancelled(), c.cancelled);
    EXPECT_EQ(d.result(), c.result);
  }
}

TEST_F(LoanInfoDialog, EscFirstAbandonsTheDateChangeThenCancels) {
  typeIntoDate("1231");  // month and day typed over, year untouched
  EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "12/31/2024");
  // The same key does two things in turn: with a change pending it only restores the proposed
  // date, and with nothing left to abandon it cancels the dialog.
  QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Escape);
  EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "03/05/2024");
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_FALSE(dialog_->cancelled());
  QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Escape);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(dialog_->cancelled());
}

TEST_F(LoanInfoDialog, AChangedDateWithAnIncompleteYearCannotBeLeft) {
  const QString message = "Invalid input value.  Use escape key to abandon changes.";
  struct Case {
    const char* name;
    std::function<void(TForm_LoanInfo&)> leave;
  } cases[] = {
      {"Tab", [](TForm_LoanInfo& d) { QTest::keyClick(test::partsOf(d).MaskEdit_Date, Qt::Key_Tab); }},
      {"Enter", [](TForm_LoanInfo& d) { QTest::keyClick(test::partsOf(d).MaskEdit_Date, Qt::Key_Return); }},
      {"mouse on OK", [](TForm_LoanInfo& d) { QTest::mouseClick(test::partsOf(d).BitBtn_Ok, Qt::LeftButton); }},
      {"mouse on the purpose",
       [](TForm_LoanInfo& d) { QTest::mouseClick(test::partsOf(d).Edit_Purpose, Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    refusals_.clear();
    // The dialog is shared by all cases and the previous one left its incomplete date standing, so
    // the full date is put back before typing.
    parts().MaskEdit_Date->setFieldText("03/05/2024");
    // Six digits make the date 03/05/1924 and leave the cursor on the third digit of the year;
    // Delete then blanks that 2.
    typeIntoDate("030519");
    QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Delete);  // "03/05/19_4": a year digit missing
    ASSERT_TRUE(parts().MaskEdit_Date->refusesLeave()) << parts().MaskEdit_Date->fieldText().toStdString();
    c.leave(*dialog_);
    // Comparing with a list of one text also catches a refusal shown twice for a single attempt to
    // leave.
    EXPECT_EQ(refusals_, QStringList{message});
    EXPECT_EQ(QApplication::focusWidget(), parts().MaskEdit_Date);
    EXPECT_TRUE(dialog_->isVisible());
    // QDialog::Rejected is 0 as well, so it is the visibility check above that proves the dialog
    // was not closed.
    EXPECT_EQ(dialog_->result(), 0);
  }
  // Cancel abandons the dialog whatever the field holds.
  refusals_.clear();
  // The date still lacks its year digit from the last case, which is what makes this click a test
  // of Cancel's exemption.
  QTest::mouseClick(parts().BitBtn_Cancel, Qt::LeftButton);
  EXPECT_TRUE(refusals_.isEmpty());
  EXPECT_TRUE(dialog_->cancelled());
}

// Refused by OK (a click, or Enter), the field keeps its change even when
// the activation goes to another window and comes back, as after a real box:
// it goes on refusing, and Esc then gives back the proposed date.
TEST_F(LoanInfoDialog, ADateRefusedByOkKeepsItsChangeUntilEsc) {
  // Both rounds use one dialog. The first ends with Esc and an accepted Tab, so the second starts
  // again from the unchanged proposal.
  for (const bool byMouse : {true, false}) {
    SCOPED_TRACE(byMouse ? "mouse on OK" : "Enter");
    refusals_.clear();
    typeIntoDate("030519");
    QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Delete);
    if (byMouse) {
      QTest::mouseClick(parts().BitBtn_Ok, Qt::LeftButton);
    } else {
      QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Return);
    }
    ASSERT_EQ(refusals_.size(), 1);
    // Stands in for a real message box, which would take the activation away and hand it back; the
    // fake prompts open no window of their own.
    QApplication::setActiveWindow(&main_);
    QApplication::setActiveWindow(dialog_.get());
    ASSERT_EQ(QApplication::focusWidget(), parts().MaskEdit_Date);
    QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Tab);
    EXPECT_EQ(refusals_.size(), 2);
    EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "03/05/19 4");
    QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Escape);
    EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "03/05/2024");
    EXPECT_TRUE(dialog_->isVisible());
    // With the change abandoned the same Tab goes through: the count stays at 2 and the focus
    // moves on to OK.
    QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Tab);
    EXPECT_EQ(refusals_.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), parts().BitBtn_Ok);
  }
}

// Cancel may take the focus from a field with a missing year digit (it
// abandons the dialog); when the press on it is not a click after all, the
// field still holds its change and goes on refusing.
TEST_F(LoanInfoDialog, AFocusThatWentToCancelLeavesTheChangeStanding) {
  typeIntoDate("030519");
  QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Delete);
  QTest::mousePress(parts().BitBtn_Cancel, Qt::LeftButton);
  // Released outside the button, the press never becomes a click, so Cancel has the focus while
  // the dialog stays open.
  QTest::mouseRelease(parts().BitBtn_Cancel, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
  ASSERT_TRUE(dialog_->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), parts().BitBtn_Cancel);
  EXPECT_TRUE(refusals_.isEmpty());
  // Coming back to the field must not make its text count as unchanged, or the Tab that follows
  // would let the incomplete year pass.
  QTest::mouseClick(parts().MaskEdit_Date, Qt::LeftButton);
  QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Tab);
  EXPECT_EQ(refusals_.size(), 1);
  EXPECT_EQ(QApplication::focusWidget(), parts().MaskEdit_Date);
  QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Escape);
  EXPECT_EQ(parts().MaskEdit_Date->fieldText(), "03/05/2024");
}

TEST_F(LoanInfoDialog, ADateSetByTheDialogItselfMayBeLeftEvenIfIncomplete) {
  parts().MaskEdit_Date->setFocus();
  parts().MaskEdit_Date->setFieldText("03/05/20  ");
  // Cleared after the text is set, so the field holds a year with two blanks but no change by the
  // user. An incomplete year alone does not hold the focus; it takes a change as well.
  parts().MaskEdit_Date->setModified(false);
  QTest::keyClick(parts().MaskEdit_Date, Qt::Key_Tab);
  EXPECT_TRUE(refusals_.isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), parts().BitBtn_Ok);
}

// The modal dialog as the program opens it, answered by a timer.
TEST(LoanInfoModal, AskLoanInformationGivesTheTextsOrNothingOnCancel) {
  QWidget main;
  main.resize(400, 300);
  main.show();
  struct Case {
    const char* name;
    bool cancel;
    std::optional<LoanInfoAnswer> expected;
  } cases[] = {
      {"OK", false, LoanInfoAnswer{"BOAT", "07/04/1999"}},
      {"Cancel", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Queued before the call below, which blocks until the dialog closes; the timer fires inside
    // the dialog's own event loop. Capturing by reference works because that call returns before c
    // goes out of scope.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TForm_LoanInfo*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      // Set in small letters and expected as "BOAT", so the capitals apply to text set by code as
      // well as to typed keys.
      test::partsOf(*d).Edit_Purpose->setText("boat");
      test::partsOf(*d).MaskEdit_Date->setFieldText("07/04/1999");
      (c.cancel ? test::partsOf(*d).BitBtn_Cancel : test::partsOf(*d).BitBtn_Ok)->click();
    });
    test::FakePrompts prompts;
    const auto answer = askLoanInformation(&main, prompts, kToday);
    // Stops the test on a mismatch, so that c.expected is known to hold a value wherever it is
    // dereferenced below.
    ASSERT_EQ(answer.has_value(), c.expected.has_value());
    if (answer) {
      EXPECT_EQ(answer->purpose, c.expected->purpose);
      EXPECT_EQ(answer->dateText, c.expected->dateText);
    }
  }
}

// The real prompts open the dialog on the calculator window's today, never on
// the clock's.
TEST(LoanInfoModal, TheDialogProposesTheDateItIsGiven) {
  QWidget main;
  main.resize(400, 300);
  main.show();
  QtPrompts prompts;
  QString proposed;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TForm_LoanInfo*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    // Read before Cancel is clicked, while the dialog is still open; the answer itself comes back
    // empty and could not show the date.
    proposed = test::partsOf(*d).MaskEdit_Date->fieldText();
    test::partsOf(*d).BitBtn_Cancel->click();
  });
  EXPECT_FALSE(prompts.loanInfo(&main, Date{1999, 7, 4}).has_value());
  EXPECT_EQ(proposed, "07/04/1999");
}

}  // namespace
}  // namespace accrua
