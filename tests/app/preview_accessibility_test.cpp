// The preview window and the loan information dialog through the
// accessibility interfaces a screen reader uses, and their Tab order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <ostream>

#include "app/LoanInfo.h"
#include "app/Preview.h"
#include "app/date_edit.h"
#include "report/report_document.h"
#include "tests/support/accessibility_probe.h"
#include "tests/support/fake_prompts.h"
#include "tests/support/window_parts.h"

namespace accrua {
namespace {

using test::accessible;
using test::accessibleName;

// Gives each test its own preview window, already shown, active and exposed, since focus and
// shortcuts depend on that state.
class PreviewAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty action stands in for printing, so the window has something to call but no print job
    // comes of it.
    window_.setPrintAction([] {});
    window_.show();
    // Qt delivers a shortcut such as Alt+C only in the active window.
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  TForm_Preview window_;
  test::PreviewParts parts() const { return test::PreviewParts(window_); }
};

TEST_F(PreviewAccessibility, ButtonsAreNamedAndThePrintHintStaysHidden) {
  struct Case {
    const char* name;
    QPushButton* button;
    const char* accessibleName;
  };
  const Case cases[] = {
      {"print", parts().BitBtn_PreviewPrint, "Print amortization"},
      {"close", parts().BitBtn_Ok, "Close"},  // the mnemonic's marker is not read out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* a = accessible(c.button);
    // Stops the test here on null, because the checks below dereference the interface.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), c.accessibleName);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_TRUE(c.button->toolTip().isEmpty());  // the window shows no hints
  }
  EXPECT_EQ(accessibleName(&window_), "Print Preview");
}

// A reader gets the report's lines as plain text, one line per line, and
// knows it cannot type into it.
TEST_F(PreviewAccessibility, TheViewReadsAsTheReportsLines) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, std::string>> lines;  // bold, text
  };
  const Case cases[] = {
      {"one line", {{true, "                 Title"}}},
      {"formats change between lines",
       {{true, "Amortization Schedule"}, {false, ""}, {false, "     PMT     DATE"}, {true, "       1     04/05/2024"}}},
      {"empty lines at both ends", {{false, ""}, {false, "body"}, {false, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document is new for each case but the window is shared, so showReport must replace the
    // previous report; leftover lines would break the character count.
    ReportDocument doc;
    QStringList expected;
    for (const auto& [bold, text] : c.lines) {
      // The weight is set before the line is added, as it applies to what is added next.
      doc.setBold(bold);
      doc.add(text);
      expected << QString::fromStdString(text);
    }
    window_.showReport(doc);

    QAccessibleInterface* a = accessible(parts().RichEdit_Preview);
    ASSERT_NE(a, nullptr);
    // Either text role is accepted; the read-only state is what tells the reader that typing is
    // impossible.
    EXPECT_TRUE(a->role() == QAccessible::EditableText || a->role() == QAccessible::StaticText) << a->role();
    EXPECT_TRUE(a->state().readOnly);
    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_NE(t, nullptr);
    // Line breaks stand only between lines. The lines "", "body" and "" give a break, four letters
    // and a break, so 6 characters; an extra closing break would make 7 and fail.
    const QString joined = expected.join(QLatin1Char('\n'));
    EXPECT_EQ(t->characterCount(), joined.size());
    EXPECT_EQ(t->text(0, t->characterCount()), joined);
    // The reader starts where the view opens: at the first line.
    EXPECT_EQ(t->cursorPosition(), 0);
  }
}

// "&Close" carries its letter: Alt+C closes the preview from anywhere in it,
// also from the view.
TEST_F(PreviewAccessibility, AltCCloses) {
  // Focus goes to the view, not the button, so the key has to work as a window shortcut and must
  // not be swallowed by the text widget.
  parts().RichEdit_Preview->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(parts().RichEdit_Preview, Qt::Key_C, Qt::AltModifier);
  // A button's letter animates the press before it clicks.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !window_.isVisible(); }, 2000));
  // Accepted shows that the button closed the window; a dismissed dialog would give Rejected.
  EXPECT_EQ(window_.result(), QDialog::Accepted);
}

// ---------------------------------------------------------------------------

class LoanInfoAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.setGeometry(100, 50, 500, 400);
    main_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_));
    // The fixed date makes the date field's opening value predictable for the tests.
    dialog_ = std::make_unique<TForm_LoanInfo>(&main_, prompts_, Date{2024, 3, 5});
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  QWidget main_;
  test::FakePrompts prompts_;
  // Declared last and so destroyed first, while main_ and prompts_, which the dialog was built
  // with, still exist.
  std::unique_ptr<TForm_LoanInfo> dialog_;
  test::LoanInfoParts parts() const { return test::LoanInfoParts(*dialog_); }
};

TEST_F(LoanInfoAccessibility, FieldsAreNamedByTheirLabels) {
  struct Case {
    const char* name;
    QWidget* field;
    QLabel* label;
    const char* caption;
  };
  const Case cases[] = {
      {"purpose", parts().Edit_Purpose, parts().Label1, "Purpose of the loan"},
      {"date", parts().MaskEdit_Date, parts().Label2, "Origination Date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Qt takes a line edit's accessible name from the label whose buddy it is, so losing this link
    // would leave the field unnamed.
    EXPECT_EQ(c.label->buddy(), c.field);
    QAccessibleInterface* a = accessible(c.field);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), c.caption);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
  }
  // These are the values the dialog opens with; the date given in SetUp, 2024-3-5, reads month
  // first as 03/05/2024.
  EXPECT_EQ(accessible(parts().Edit_Purpose)->text(QAccessible::Value), "GENERAL");
  EXPECT_EQ(accessible(parts().MaskEdit_Date)->text(QAccessible::Value), "03/05/2024");
  EXPECT_EQ(accessibleName(parts().BitBtn_Ok), "OK");
  EXPECT_EQ(accessibleName(parts().BitBtn_Cancel), "Cancel");
  EXPECT_EQ(accessibleName(dialog_.get()), "Enter Amortization Information");
}

TEST_F(LoanInfoAccessibility, TabAndShiftTabFollowTheFieldsThenTheButtons) {
  // The cycle is checked from a known start, the first field in the expected order.
  parts().Edit_Purpose->setFocus(Qt::OtherFocusReason);
  test::expectTabCycle({"Edit_Purpose", "MaskEdit_Date", "BitBtn_Ok", "BitBtn_Cancel"});
  // Moving through OK and Cancel must only focus them, not press them and close the dialog.
  EXPECT_TRUE(dialog_->isVisible());
}

}  // namespace
}  // namespace accrua
