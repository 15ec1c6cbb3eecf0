// The calculator window through a screen reader's eyes and without a mouse:
// the names the accessibility interfaces give the fields and the picture
// buttons, the menus opened and chosen by their mnemonics, the Tab order of
// each page in every state that changes it, and the page keys.
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <set>

#include "tests/support/accessibility_probe.h"
#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;

using RatemillAccessibility = RatemillTest;

TEST_F(RatemillAccessibility, EveryFieldIsNamedByItsLabelAndReadsItsText) {
  struct Case {
    Field field;
    const char* name;
    const char* label;  // the label whose buddy the field is; none for the group's answer
  };
  const Case cases[] = {
      {F::MaskEdit_Principle, "Principal Balance", "Label_Principle"},
      {F::MaskEdit_Interest, "Interest Rate", "Label_Interest"},
      {F::MaskEdit_Payment, "Payment Amount", "Label_Payment"},
      {F::MaskEdit_Years, "Number of Years", "Label_NumYears"},
      {F::MaskEdit_Months, "Number of Months", "Label_NumMonths"},
      {F::MaskEdit_YearsAnswer, "Years", "Label_Years"},
      {F::MaskEdit_MonthsAnswer, "Months", "Label_Months"},
      // Alone in its group: the group's title names it.
      {F::MaskEdit_PaymentAnswer, "Payment Amount", nullptr},
      {F::MaskEdit_TotalPayments, "Total Payments Paid", "Label_PaymentsPaid"},
      {F::MaskEdit_TotalPrinciple, "Total Principal Paid", "Label_TotalPrinPaid"},
      {F::MaskEdit_TotalInterest, "Total Interest Paid", "Label_TotalInterest"},
      {F::MaskEdit_TotalNumberPayments, "Total Number of Payments", "Label_TotalPayments"},
      {F::MaskEdit_SaveAmount, "Amount Deposited", "Label_SaveAmount"},
      {F::MaskEdit_SaveInterest, "Interest Rate", "Label_SaveInterest"},
      {F::MaskEdit_SaveYears, "Years", "Label_SaveYears"},
      {F::MaskEdit_SaveMonths, "Months", "Label_SaveMonths"},
      {F::MaskEdit_SaveIntAccrued, "Interest Accrued", "Label_SaveIntAccrued"},
      {F::MaskEdit_SaveEndBalance, "Ending Balance", "Label_SaveEndBalance"},
      {F::MaskEdit_DailyRate, "Daily Rate", "Label_DailyRate"},
      {F::MaskEdit_IntPerPeriod, "Interest Per Period", "Label_InterestPerPeriod"},
      {F::MaskEdit_principlePayment, "Principal Payment", "Label_PrinciplePayment"},
      {F::MaskEdit_IntAccrued, "Interest Accrued", "Label_IntAccrued"},
      {F::MaskEdit_RemainingBalance, "Remaining Balance", "Label_ReminingBalance"},
      {F::MaskEdit_StartDate, "Start Date", "Label_DayStartDate"},
      {F::MaskEdit_ReceiveDate, "Receive Date", "Label_DayReceiveDate"},
      {F::MaskEdit_Days, "Number of Days", "Label_Days"},
      {F::MaskEdit_DayPrinciple, "Principal Balance", "Label_PrincipleBalance"},
      {F::MaskEdit_DayInterest, "Interest Rate", "Label_InterestRate"},
      {F::MaskEdit_DayPayment, "Payment Amount", "Label_DayPayment"},
  };
  static_assert(std::size(cases) == kFieldCount, "one case per field");
  // Values a screen reader must read back, answers included.
  typeInto(F::MaskEdit_Principle, "1000");
  typeInto(F::MaskEdit_Interest, "12");
  typeInto(F::MaskEdit_Years, "1");
  click(button("BitBtn_Calculate"));
  ASSERT_EQ(text(F::MaskEdit_PaymentAnswer), "88.85");

  std::set<Field> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(fieldName(c.field).data());
    EXPECT_TRUE(covered.insert(c.field).second) << "listed twice";
    QLineEdit* edit = field(c.field);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->objectName(), QString::fromLatin1(fieldName(c.field).data()));
    QAccessibleInterface* a = accessible(edit);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), c.name);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    const bool entry = entryClass(c.field) != EntryClass::None;
    EXPECT_EQ(bool(a->state().readOnly), !entry);
    EXPECT_EQ(a->text(QAccessible::Value), text(c.field));
    if (!c.label) {
      auto* group = qobject_cast<QGroupBox*>(edit->parentWidget());
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->title(), c.name);
      continue;
    }
    // The label is tied to its field, so a reader that follows the relation
    // (rather than the name) finds the same caption.
    auto* label = child<QLabel>(c.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(label->text(), c.name);
    bool labelled = false;
    for (const auto& [other, relation] : a->relations(QAccessible::Label))
      labelled = labelled || other->object() == label;
    EXPECT_TRUE(labelled);
  }
}

TEST_F(RatemillAccessibility, PictureButtonsAreNamedByTheirHints) {
  struct Case {
    const char* button;
    const char* hint;
    bool hintShown;
  };
  const Case cases[] = {
      {"BitBtn_CalculatePrintPreview", "Preview Amortization", true},
      {"BitBtn_CalculatePrint", "Print amortization", false},
      {"BitBtn_SavePrintPreview", "Preview Interest Earned", true},
      {"BitBtn_SavePrint", "Print Interest Earned", false},
      {"BitBtn_DayPrintPreview", "Preview Report", true},
      {"BitBtn_DayPrint", "Print Report", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QPushButton* b = button(c.button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->text().isEmpty());  // a picture alone says nothing to a reader
    QAccessibleInterface* a = accessible(b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), c.hint);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_TRUE(a->state().disabled);  // the report commands start disabled
    EXPECT_EQ(b->toolTip(), c.hintShown ? QString(c.hint) : QString());
  }
}

// Whatever can take the focus, by Tab or by a click, says what it is.
TEST_F(RatemillAccessibility, EveryFocusableControlHasAName) {
  for (QWidget* c : w().findChildren<QWidget*>()) {
    if (c->focusPolicy() == Qt::NoFocus || c->objectName().isEmpty() || c->objectName().startsWith("qt_")) continue;
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_FALSE(accessibleName(c).trimmed().isEmpty());
  }
}

// ---------------------------------------------------------------------------
// Menus by their mnemonics

class MenuKeys : public RatemillTest {
 protected:
  // Alt and the menu's letter, then the item keys to the open menu. False
  // when the menu did not open.
  bool chooseByKeys(Qt::Key menuKey, std::initializer_list<Qt::Key> itemKeys, const char* menuName) {
    press(menuKey, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu->objectName() != menuName) {
      ADD_FAILURE() << "Alt+key did not open " << menuName;
      return false;
    }
    for (Qt::Key k : itemKeys) {
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup) break;
      QTest::keyClick(popup, k);
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu is still open";
    return true;
  }
};

TEST_F(MenuKeys, CalculateItemsChoosePagesAndModes) {
  struct Case {
    const char* name;
    std::initializer_list<Qt::Key> keys;
    const char* page;
    LoanMode mode;
  };
  const Case cases[] = {
      {"Savings Interest", {Qt::Key_S}, "TabSheet_Savings", LoanMode::PaymentAmount},
      {"Daily Interest", {Qt::Key_D}, "TabSheet_Interest", LoanMode::PaymentAmount},
      {"Number of Payments", {Qt::Key_N}, "TabSheet_Calculate", LoanMode::NumberOfPayments},
      {"Amortization Schedule", {Qt::Key_A}, "TabSheet_Calculate", LoanMode::Amortization},
      {"Payment Amount", {Qt::Key_P}, "TabSheet_Calculate", LoanMode::PaymentAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    if (c.mode == LoanMode::PaymentAmount && QString(c.page) == "TabSheet_Calculate") {
      // Start elsewhere, so that the item has a page and a mode to change.
      clickTab(1);
      ASSERT_TRUE(chooseByKeys(Qt::Key_C, {Qt::Key_N}, "Calculate1"));
    }
    ASSERT_TRUE(chooseByKeys(Qt::Key_C, c.keys, "Calculate1"));
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentWidget()->objectName(), c.page);
    EXPECT_EQ(w().loanMode(), c.mode);
  }
}

TEST_F(MenuKeys, OptionsToggleByTheirLetters) {
  struct Case {
    const char* name;
    Qt::Key key;
    const char* item;
  };
  const Case cases[] = {{"Use Default Date", Qt::Key_D, "UseDefaultDate1"},
                        {"Use Default Printer", Qt::Key_P, "UseDefaultPrinter1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool before = action(c.item)->isChecked();
    ASSERT_TRUE(chooseByKeys(Qt::Key_O, {c.key}, "Options1"));
    EXPECT_NE(action(c.item)->isChecked(), before);
    ASSERT_TRUE(chooseByKeys(Qt::Key_O, {c.key}, "Options1"));
    EXPECT_EQ(action(c.item)->isChecked(), before);
  }
}

TEST_F(MenuKeys, ExitClosesTheWindow) {
  ASSERT_TRUE(chooseByKeys(Qt::Key_F, {Qt::Key_X}, "File1"));
  EXPECT_TRUE(closed());
  EXPECT_EQ(programEnds, 1);
}

// "&Print Preview" and "&Print" share their letter. A menu opened by its key
// highlights its first item; the shared letter moves between the two and
// Enter chooses, as with any menu whose mnemonics repeat.
TEST_F(MenuKeys, PrintItemsShareTheirLetterAndEnterChooses) {
  typeInto(F::MaskEdit_Principle, "1000");
  typeInto(F::MaskEdit_Interest, "12");
  typeInto(F::MaskEdit_Years, "1");
  click(button("BitBtn_Calculate"));
  ASSERT_EQ(enabledReportCommands(), kLoanReportsOn);
  choose("UseDefaultDate1");  // a preview then opens without the loan dialog
  std::vector<QString> triggered;
  for (const char* name : {"PrintPreview1", "Print1"}) {
    QAction* a = action(name);
    QObject::connect(a, &QAction::triggered, &w(), [&triggered, a] { triggered.push_back(a->objectName()); });
  }
  struct Case {
    const char* name;
    std::initializer_list<Qt::Key> keys;
    const char* chosen;
    PromptCall::Kind prompt;  // printing asks for the loan information (answered Cancel here)
  };
  const Case cases[] = {
      {"Enter on the first item", {Qt::Key_Return}, "PrintPreview1", PromptCall::Kind::Preview},
      {"P once", {Qt::Key_P, Qt::Key_Return}, "Print1", PromptCall::Kind::LoanInfo},
      {"P twice", {Qt::Key_P, Qt::Key_P, Qt::Key_Return}, "PrintPreview1", PromptCall::Kind::Preview},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    triggered.clear();
    prompts.calls.clear();
    ASSERT_TRUE(chooseByKeys(Qt::Key_F, c.keys, "File1"));
    EXPECT_EQ(triggered, std::vector<QString>{c.chosen});
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, c.prompt);
  }
}

TEST_F(MenuKeys, DisabledPrintItemsCannotBeChosen) {
  ASSERT_EQ(enabledReportCommands(), kNoReportsOn);
  press(Qt::Key_F, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  for (Qt::Key k : {Qt::Key_P, Qt::Key_Return}) QTest::keyClick(QApplication::activePopupWidget(), k);
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_FALSE(closed());
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(closed());
}

// Alt+F and Enter while nothing can be printed: the menu opens on its first
// item, greyed, and Enter on it does nothing. It must not land on Exit, the
// only enabled item, and end the program.
TEST_F(MenuKeys, EnterOnTheGreyedFirstItemDoesNotExit) {
  ASSERT_EQ(enabledReportCommands(), kNoReportsOn);
  struct Case {
    const char* name;
    std::initializer_list<Qt::Key> keys;
    bool exits;
  };
  const Case cases[] = {
      {"Enter at once", {Qt::Key_Return}, false},
      {"Down to Print, Enter", {Qt::Key_Down, Qt::Key_Return}, false},
      {"Down twice to Exit, Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, true},
      {"Up round to Exit, Enter", {Qt::Key_Up, Qt::Key_Return}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    programEnds = 0;
    press(Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->activeAction(), action("PrintPreview1"));
    for (Qt::Key k : c.keys) {
      if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, k);
    }
    EXPECT_EQ(closed(), c.exits);
    EXPECT_EQ(programEnds, c.exits ? 1 : 0);
    EXPECT_TRUE(prompts.calls.empty());
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
  }
}

// ---------------------------------------------------------------------------
// Tab order

TEST_F(RatemillAccessibility, TabAndShiftTabFollowEachPageInEveryState) {
  struct Case {
    const char* name;
    std::function<void(RatemillTest&)> prepare;
    int page;
    std::vector<QString> stops;  // from the first entry field, around once
  };
  auto calculate = [](const char* button, std::vector<std::pair<Field, const char*>> texts) {
    return [=](RatemillTest& t) {
      for (const auto& [f, s] : texts) t.typeInto(f, s);
      t.click(t.button(button));
      ASSERT_FALSE(t.enabledReportCommands().empty());
    };
  };
  const Case cases[] = {
      {"loan, payment amount",
       [](RatemillTest&) {},
       0,
       {"MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Years", "MaskEdit_Months", "BitBtn_Calculate",
        "RadioButton_PaymentAmount", "BitBtn_Exit"}},
      {"loan, number of payments",
       [](RatemillTest& t) { t.click(t.child("RadioButton_NumberOfPayments")); },
       0,
       {"MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Payment", "BitBtn_Calculate",
        "RadioButton_NumberOfPayments", "BitBtn_Exit"}},
      {"loan, amortization",
       [](RatemillTest& t) { t.click(t.child("RadioButton_Amortization")); },
       0,
       {"MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Payment", "MaskEdit_Years", "MaskEdit_Months",
        "BitBtn_Calculate", "RadioButton_Amortization", "BitBtn_Exit"}},
      {"loan, reports enabled",
       calculate("BitBtn_Calculate",
                 {{F::MaskEdit_Principle, "1000"}, {F::MaskEdit_Interest, "12"}, {F::MaskEdit_Years, "1"}}),
       0,
       {"MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Years", "MaskEdit_Months", "BitBtn_Calculate",
        "BitBtn_CalculatePrintPreview", "BitBtn_CalculatePrint", "RadioButton_PaymentAmount", "BitBtn_Exit"}},
      {"savings",
       [](RatemillTest&) {},
       1,
       {"MaskEdit_SaveAmount", "MaskEdit_SaveInterest", "RadioGroup_SaveCompounded_1", "MaskEdit_SaveYears",
        "MaskEdit_SaveMonths", "BitBtn_SaveCalculate"}},
      {"savings, monthly, reports enabled",
       [](RatemillTest& t) {
         t.click(t.child("RadioGroup_SaveCompounded_3"));
         t.typeInto(F::MaskEdit_SaveAmount, "100");
         t.typeInto(F::MaskEdit_SaveInterest, "5");
         t.typeInto(F::MaskEdit_SaveYears, "1");
         t.click(t.button("BitBtn_SaveCalculate"));
         ASSERT_EQ(t.enabledReportCommands(), kSavingsReportsOn);
       },
       1,
       {"MaskEdit_SaveAmount", "MaskEdit_SaveInterest", "RadioGroup_SaveCompounded_3", "MaskEdit_SaveYears",
        "MaskEdit_SaveMonths", "BitBtn_SaveCalculate", "BitBtn_SavePrintPreview", "BitBtn_SavePrint"}},
      {"daily",
       [](RatemillTest&) {},
       2,
       {"MaskEdit_StartDate", "MaskEdit_ReceiveDate", "MaskEdit_Days", "MaskEdit_DayPrinciple", "MaskEdit_DayInterest",
        "MaskEdit_DayPayment", "BitBtn_DayCalculate"}},
      {"daily, reports enabled",
       // The days agree with the dates, so leaving a date field on the way
       // writes the same count and the report commands stay enabled.
       [](RatemillTest& t) {
         t.click(t.field(F::MaskEdit_ReceiveDate));
         t.press(Qt::Key_Home);
         t.type("04042024");
         t.press(Qt::Key_Tab);
         ASSERT_EQ(t.text(F::MaskEdit_Days), "30");
         t.typeInto(F::MaskEdit_DayPrinciple, "1000");
         t.typeInto(F::MaskEdit_DayInterest, "5");
         t.click(t.button("BitBtn_DayCalculate"));
         ASSERT_EQ(t.enabledReportCommands(), kDailyReportsOn);
       },
       2,
       {"MaskEdit_StartDate", "MaskEdit_ReceiveDate", "MaskEdit_Days", "MaskEdit_DayPrinciple", "MaskEdit_DayInterest",
        "MaskEdit_DayPayment", "BitBtn_DayCalculate", "BitBtn_DayPrintPreview", "BitBtn_DayPrint"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    clickTab(c.page);
    c.prepare(*this);
    if (HasFatalFailure()) return;
    prompts.calls.clear();
    child(c.stops.front().toLatin1().constData())->setFocus(Qt::OtherFocusReason);

    expectTabCycle(c.stops);
    EXPECT_TRUE(prompts.calls.empty());
  }
}

// The loan modes and the compounding are reached from their one Tab stop by
// the arrow keys.
TEST_F(RatemillAccessibility, ArrowKeysMoveBetweenTheRadioButtons) {
  child("RadioButton_PaymentAmount")->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Down);
  EXPECT_EQ(w().loanMode(), LoanMode::NumberOfPayments);
  child("RadioButton_NumberOfPayments")->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Down);
  EXPECT_EQ(w().loanMode(), LoanMode::Amortization);

  clickTab(1);
  // The compounding choices stand in two columns (Yearly over Bi-Yearly,
  // Quarterly over Monthly); the arrows move across the columns as they look.
  child("RadioGroup_SaveCompounded_1")->setFocus(Qt::TabFocusReason);
  struct Step {
    Qt::Key key;
    int index;
  };
  const Step steps[] = {{Qt::Key_Up, 0}, {Qt::Key_Right, 2}, {Qt::Key_Down, 3}, {Qt::Key_Left, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.index);
    press(s.key);
    EXPECT_EQ(CompoundingPosition(w().compounding()), s.index);
    EXPECT_EQ(focusName(), QStringLiteral("RadioGroup_SaveCompounded_%1").arg(s.index));
  }
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to
// the one before, around the ends; the focus lands in the page's first field.
TEST_F(RatemillAccessibility, PageKeysSwitchPages) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int from, to;
    const char* focus;
  };
  const Case cases[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 0, 1, "MaskEdit_SaveAmount"},
      {"Ctrl+Tab past the last page", Qt::Key_Tab, Qt::ControlModifier, 2, 0, "MaskEdit_Principle"},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, 0, "MaskEdit_Principle"},
      {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1, 2, "MaskEdit_StartDate"},
      {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, 2, 1, "MaskEdit_SaveAmount"},
  };
  auto* tabs = child<QTabWidget>("PageControl1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    tabs = child<QTabWidget>("PageControl1");
    clickTab(c.from);
    press(c.key, c.mods);
    EXPECT_EQ(tabs->currentIndex(), c.to);
    EXPECT_EQ(focusName(), c.focus);
  }
}

// A page key is a page change by the user: the field is left first, and a
// rule that fails keeps the page; a change that happens disables the reports.
TEST_F(RatemillAccessibility, PageKeysLeaveTheFieldFirst) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  const Case cases[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
      {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier},
      {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    typeInto(F::MaskEdit_Principle, "1000");
    typeInto(F::MaskEdit_Interest, "12");
    typeInto(F::MaskEdit_Years, "1");
    click(button("BitBtn_Calculate"));
    ASSERT_EQ(enabledReportCommands(), kLoanReportsOn);
    prompts.calls.clear();

    typeInto(F::MaskEdit_Months, "x");
    press(c.key, c.mods);
    EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(BoxKind::Error, "\"X\" is not a valid value!")});
    EXPECT_EQ(w().activePage(), Page::Loan);
    EXPECT_EQ(focusName(), "MaskEdit_Months");
    prompts.calls.clear();

    typeInto(F::MaskEdit_Months, "0");
    click(button("BitBtn_Calculate"));
    ASSERT_EQ(enabledReportCommands(), kLoanReportsOn);
    press(c.key, c.mods);
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_NE(w().activePage(), Page::Loan);
    EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
  }
}

}  // namespace
}  // namespace accrua::test
