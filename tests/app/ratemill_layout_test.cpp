// The window's components, its start state and the layouts of the three loan
// modes, reached by the radio buttons and by the Calculate menu.
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>

#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;

using RatemillLayout = RatemillTest;

// Compares the window's widgets with tables of captions, positions, tab order and menu items, then
// checks how the loan page rearranges itself between its three modes. The first tests look at a
// freshly opened window. The later ones are driven by kModes, where one row holds what a mode must
// show, and by ModeSwitch::expectLayout, which checks the whole page against such a row. Positions
// count even for hidden fields, since one mode leaves the term fields wherever the mode before it
// put them.
TEST_F(RatemillLayout, LabelsNameTheirFields) {
  struct Case {
    const char* label;
    const char* caption;
    Field field;
  };
  const Case cases[] = {
      {"Label_Principle", "Principal Balance", F::MaskEdit_Principle},
      {"Label_Interest", "Interest Rate", F::MaskEdit_Interest},
      {"Label_Payment", "Payment Amount", F::MaskEdit_Payment},
      {"Label_NumYears", "Number of Years", F::MaskEdit_Years},
      {"Label_NumMonths", "Number of Months", F::MaskEdit_Months},
      {"Label_Years", "Years", F::MaskEdit_YearsAnswer},
      {"Label_Months", "Months", F::MaskEdit_MonthsAnswer},
      {"Label_PaymentsPaid", "Total Payments Paid", F::MaskEdit_TotalPayments},
      {"Label_TotalPrinPaid", "Total Principal Paid", F::MaskEdit_TotalPrinciple},
      {"Label_TotalInterest", "Total Interest Paid", F::MaskEdit_TotalInterest},
      {"Label_TotalPayments", "Total Number of Payments", F::MaskEdit_TotalNumberPayments},
      {"Label_SaveAmount", "Amount Deposited", F::MaskEdit_SaveAmount},
      {"Label_SaveInterest", "Interest Rate", F::MaskEdit_SaveInterest},
      {"Label_SaveYears", "Years", F::MaskEdit_SaveYears},
      {"Label_SaveMonths", "Months", F::MaskEdit_SaveMonths},
      {"Label_SaveIntAccrued", "Interest Accrued", F::MaskEdit_SaveIntAccrued},
      {"Label_SaveEndBalance", "Ending Balance", F::MaskEdit_SaveEndBalance},
      {"Label_DailyRate", "Daily Rate", F::MaskEdit_DailyRate},
      {"Label_InterestPerPeriod", "Interest Per Period", F::MaskEdit_IntPerPeriod},
      {"Label_PrinciplePayment", "Principal Payment", F::MaskEdit_principlePayment},
      {"Label_IntAccrued", "Interest Accrued", F::MaskEdit_IntAccrued},
      {"Label_ReminingBalance", "Remaining Balance", F::MaskEdit_RemainingBalance},
      {"Label_DayStartDate", "Start Date", F::MaskEdit_StartDate},
      {"Label_DayReceiveDate", "Receive Date", F::MaskEdit_ReceiveDate},
      {"Label_Days", "Number of Days", F::MaskEdit_Days},
      {"Label_PrincipleBalance", "Principal Balance", F::MaskEdit_DayPrinciple},
      {"Label_InterestRate", "Interest Rate", F::MaskEdit_DayInterest},
      {"Label_DayPayment", "Payment Amount", F::MaskEdit_DayPayment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* label = child<QLabel>(c.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.caption);
    // The buddy ties the caption to its field, so two labels with the same caption, such as the
    // three "Interest Rate" ones, must still lead to different fields.
    EXPECT_EQ(label->buddy(), field(c.field));
    EXPECT_EQ(field(c.field)->objectName(), QString::fromLatin1(fieldName(c.field).data()));
    EXPECT_EQ(field(c.field)->accessibleName(), c.caption);
    // A caption that does not fit its label would be cut on screen.
    EXPECT_GE(label->width(), label->sizeHint().width());
  }
}

TEST_F(RatemillLayout, EveryFieldStartsWithItsText) {
  // Walks the enum by number, which needs the Field values to run from zero to kFieldCount - 1
  // without a gap.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    SCOPED_TRACE(fieldName(f).data());
    // Showing the window writes the current day into both dates, so their start text comes from
    // the fixture's day and not from initialText.
    const bool isDate = f == F::MaskEdit_StartDate || f == F::MaskEdit_ReceiveDate;
    EXPECT_EQ(text(f), isDate ? QString("03/05/2024") : QString::fromLatin1(initialText(f).data()));
    // Entry fields take the focus by Tab; answer fields are read-only and do not.
    const bool entry = entryClass(f) != EntryClass::None;
    EXPECT_EQ(field(f)->isReadOnly(), !entry);
    // TabFocus is one bit of the policy, so a field that also takes the focus by click passes as
    // well.
    EXPECT_EQ(bool(field(f)->focusPolicy() & Qt::TabFocus), entry);
  }
}

TEST_F(RatemillLayout, WindowStartsOnTheLoanPageReadyToType) {
  EXPECT_EQ(w().windowTitle(), "Accrua");
  // Equal limits leave the window no size but one.
  EXPECT_EQ(w().minimumSize(), w().maximumSize());  // fixed borders
  EXPECT_TRUE(w().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w().windowIcon().isNull());
  auto* tabs = child<QTabWidget>("PageControl1");
  EXPECT_EQ(tabs->currentWidget(), child("TabSheet_Calculate"));
  EXPECT_EQ(tabs->tabText(0), "Calculate Payment Amount");
  EXPECT_EQ(tabs->tabText(1), "Savings Interest");
  EXPECT_EQ(tabs->tabText(2), "Daily Interest");
  // The strip itself must not take the focus, or Tab would stop there between the fields.
  EXPECT_EQ(tabs->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(focusName(), "MaskEdit_Principle");
  EXPECT_EQ(enabledReportCommands(), kNoReportsOn);
  EXPECT_EQ(w().loanMode(), LoanMode::PaymentAmount);
  EXPECT_EQ(w().compounding(), Compounding::BiYearly);
  auto* panel = child<QLabel>("Panel_Working");
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->text(), "Working...");
  EXPECT_EQ(panel->geometry(), QRect(153, 101, 185, 77));
  EXPECT_TRUE(panel->font().bold());
  EXPECT_EQ(child<QGroupBox>("GroupBox_LengthOfLoan")->geometry(), QRect(167, 49, 150, 100));
  // The same rectangle as the group above. The two can share it because no mode shows both.
  EXPECT_EQ(child<QGroupBox>("GroupBox_PaymentAmount")->geometry(), QRect(167, 49, 150, 100));
  EXPECT_EQ(button("BitBtn_CalculatePrintPreview")->toolTip(), "Preview Amortization");
  EXPECT_TRUE(button("BitBtn_CalculatePrint")->toolTip().isEmpty());  // its hint is not shown
  EXPECT_EQ(button("BitBtn_CalculatePrint")->property("hint").toString(), "Print amortization");
}

// Tab skips what is hidden or disabled: the payment field is missing from the loan order because
// the starting mode hides it, and the report buttons because nothing has been calculated. A set of
// radio buttons is one stop, at the button that is checked.
TEST_F(RatemillLayout, TabVisitsEachPageInTheOrderOfItsTable) {
  struct Case {
    const char* name;
    int page;
    // The first name stands again at the end, to show that Tab wraps around within the page.
    std::vector<QString> order;  // from the first stop, around once
  };
  // clang-format off
  const Case cases[] = {
      {"loan", 0,
       {"MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Years", "MaskEdit_Months", "BitBtn_Calculate",
        "RadioButton_PaymentAmount", "BitBtn_Exit", "MaskEdit_Principle"}},
      {"savings", 1,
       {"MaskEdit_SaveAmount", "MaskEdit_SaveInterest", "RadioGroup_SaveCompounded_1", "MaskEdit_SaveYears",
        "MaskEdit_SaveMonths", "BitBtn_SaveCalculate", "MaskEdit_SaveAmount"}},
      {"daily", 2,
       {"MaskEdit_StartDate", "MaskEdit_ReceiveDate", "MaskEdit_Days", "MaskEdit_DayPrinciple",
        "MaskEdit_DayInterest", "MaskEdit_DayPayment", "BitBtn_DayCalculate", "MaskEdit_StartDate"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    clickTab(c.page);
    // Sets a known start, whatever control the click on the tab left with the focus.
    child(c.order.front().toLatin1().constData())->setFocus();
    // Reads the focus back instead of copying the expected name, so a first stop that cannot take
    // the focus fails too.
    std::vector<QString> seen{focusName()};
    for (std::size_t i = 1; i < c.order.size(); ++i) {
      press(Qt::Key_Tab);
      seen.push_back(focusName());
    }
    EXPECT_EQ(seen, c.order);
    // Tabbing runs the exit rule of the fields it leaves, so the start texts must pass those rules
    // without a box.
    EXPECT_TRUE(prompts.calls.empty());
  }
}

TEST_F(RatemillLayout, CaptionsFitAndControlsStayInsideTheirGroups) {
  for (int page = 0; page < 3; ++page) {
    // Widgets on a page that is not showing count as invisible, so each page must be brought to
    // the front before its widgets are looked at.
    clickTab(page);
    for (QWidget* c : w().findChildren<QWidget*>()) {
      // Leaves out the nameless helper widgets that Qt creates for itself, and whatever the
      // present mode hides.
      if (!c->isVisible() || !c->parentWidget() || c->objectName().isEmpty()) continue;
      SCOPED_TRACE(c->objectName().toStdString());
      // Captioned controls only: the 27 x 27 picture buttons have a fixed size.
      auto* b = qobject_cast<QAbstractButton*>(c);
      if (qobject_cast<QLabel*>(c) || (b && !b->text().isEmpty())) {
        EXPECT_GE(c->width(), c->sizeHint().width());
      }
      // Geometry is given in the parent's coordinates and the parent's rect starts at 0, 0, so the
      // two compare without mapping.
      if (auto* g = qobject_cast<QGroupBox*>(c->parentWidget())) {
        EXPECT_TRUE(g->rect().contains(c->geometry())) << g->objectName().toStdString();
      }
      if (qobject_cast<QGroupBox*>(c)) {
        const QWidget* pageWidget = c->parentWidget();
        EXPECT_TRUE(pageWidget->rect().contains(c->geometry()));
      }
    }
  }
}

// The captions are compared with their ampersands, so a changed access key fails here too. The two
// report items start disabled, and of the loan modes only the one in force is checked.
TEST_F(RatemillLayout, MenuItemsCarryTheirCaptions) {
  struct Case {
    const char* name;
    const char* caption;
    bool enabled;
    bool checked;
  };
  const Case cases[] = {
      {"PrintPreview1", "&Print Preview", false, false},
      {"Print1", "&Print", false, false},
      {"Exit1", "E&xit", true, false},
      {"PaymentAmount1", "&Payment Amount", true, true},
      {"NumberofPayments1", "&Number of Payments", true, false},
      {"AmortizationSchedule1", "&Amortization Schedule", true, false},
      {"SavingsInterest1", "&Savings Interest", true, false},
      {"DailyInterest1", "&Daily Interest", true, false},
      {"UseDefaultPrinter1", "Use Default &Printer", true, false},
      {"UseDefaultDate1", "Use Default &Date", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* a = action(c.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), c.caption);
    EXPECT_EQ(a->isEnabled(), c.enabled);
    EXPECT_EQ(a->isChecked(), c.checked);
  }
  std::vector<QString> menus;
  for (QAction* m : w().menuBar()->actions()) menus.push_back(m->text());
  // Compares the whole list, so an added, missing or moved menu fails.
  EXPECT_EQ(menus, (std::vector<QString>{"&File", "&Calculate", "&Options"}));
}

// What the loan page must look like in one mode. The radio button and the menu item are two ways
// into the same mode and must agree on which one is checked.
struct ModeLayout {
  const char* name;
  LoanMode mode;
  const char* radio;
  const char* menuItem;
  const char* caption;
  // Stands for the payment field and its label together.
  bool paymentShown;
  // Stands for four widgets: the years and months fields and their labels.
  bool termShown;
  int yearsTop;  // where the term fields stand (Number of Payments: not moved)
  int monthsTop;
  const char* answerGroup;  // nullptr: none
};

// Tests refer to rows by index, 0 for the payment amount and 2 for the amortization, so a new
// order of rows needs those tests changed. In the amortization row the term fields stand 48 lower,
// at 177 and 225, which leaves the place at 129 to the payment field.
const ModeLayout kModes[] = {
    {"payment amount", LoanMode::PaymentAmount, "RadioButton_PaymentAmount", "PaymentAmount1",
     "Calculate Payment Amount", false, true, 129, 177, "GroupBox_PaymentAmount"},
    {"number of payments", LoanMode::NumberOfPayments, "RadioButton_NumberOfPayments", "NumberofPayments1",
     "Calculate Number Of Payments", true, false, 0, 0, "GroupBox_LengthOfLoan"},
    {"amortization", LoanMode::Amortization, "RadioButton_Amortization", "AmortizationSchedule1",
     "Calculate Amortization", true, true, 177, 225, nullptr},
};

// Adds the check of a complete mode layout. It holds right after a real switch only, because it
// also expects the focus in the principal field.
class ModeSwitch : public RatemillTest {
 protected:
  // Takes the tops from the row itself. That does not suit Number of Payments, whose zeros are
  // placeholders; its callers pass the tops of the mode before.
  void expectLayout(const ModeLayout& m) { expectLayout(m, m.yearsTop, m.monthsTop); }
  void expectLayout(const ModeLayout& m, int yearsTop, int monthsTop) {
    EXPECT_EQ(w().loanMode(), m.mode);
    EXPECT_EQ(child<QTabWidget>("PageControl1")->tabText(0), m.caption);
    for (const ModeLayout& other : kModes) {
      // Rows are told apart by address, so m must be an element of kModes and not a copy, or no
      // button would be expected to be checked.
      EXPECT_EQ(child<QRadioButton>(other.radio)->isChecked(), &other == &m) << other.radio;
      EXPECT_EQ(action(other.menuItem)->isChecked(), &other == &m) << other.menuItem;
    }
    EXPECT_EQ(field(F::MaskEdit_Payment)->isVisible(), m.paymentShown);
    EXPECT_EQ(child("Label_Payment")->isVisible(), m.paymentShown);
    // The payment field stays at 129 in all modes; hidden, it lies under the years field of the
    // payment amount mode.
    EXPECT_EQ(field(F::MaskEdit_Payment)->y(), 129);
    for (const char* w : {"Label_NumYears", "Label_NumMonths", "MaskEdit_Years", "MaskEdit_Months"})
      EXPECT_EQ(child(w)->isVisible(), m.termShown) << w;
    EXPECT_EQ(field(F::MaskEdit_Years)->y(), yearsTop);
    EXPECT_EQ(field(F::MaskEdit_Months)->y(), monthsTop);
    // Each label stands 15 above its field and has to move along with it: 129 gives 114, 177 gives
    // 162.
    EXPECT_EQ(child("Label_NumYears")->y(), yearsTop - 15);
    EXPECT_EQ(child("Label_NumMonths")->y(), monthsTop - 15);
    // A mode without an answer group gets a text that equals neither name, so both groups must
    // then be hidden.
    const QString shownGroup = QString::fromLatin1(m.answerGroup ? m.answerGroup : "");
    for (const char* g : {"GroupBox_PaymentAmount", "GroupBox_LengthOfLoan"})
      EXPECT_EQ(child(g)->isVisible(), shownGroup == g) << g;
    EXPECT_TRUE(child("GroupBox_Totals")->isVisible());
    // A mode switch moves the focus here, whichever control started it.
    EXPECT_EQ(focusName(), "MaskEdit_Principle");
  }
};

// Every mode reached from every other, by the radio button and by the menu.
// Each path passes the amortization layout first, so a move back to the
// payment amount tops shows.
TEST_F(ModeSwitch, EveryModeFromEveryOtherByRadioAndMenu) {
  for (bool byMenu : {false, true}) {
    for (const ModeLayout& from : kModes) {
      for (const ModeLayout& to : kModes) {
        // Three modes give six ordered pairs, each tried by radio and by menu, twelve paths in
        // all. A mode to itself is no switch and has its own test.
        if (&from == &to) continue;
        SCOPED_TRACE(std::string(byMenu ? "menu " : "radio ") + from.name + " -> " + to.name);
        open();
        // Puts the term fields at 177 and 225 first. If the path starts from the amortization
        // mode, the next click changes nothing.
        click(child(kModes[2].radio));
        click(child(from.radio));
        // Takes the focus away from the principal field, so that finding it there afterwards is
        // the work of the switch under test.
        field(F::MaskEdit_Interest)->setFocus();
        if (byMenu)
          choose(to.menuItem);
        else
          click(child(to.radio));
        // The Number of Payments mode leaves the hidden term fields where the
        // mode before it put them.
        const ModeLayout& places = to.mode == LoanMode::NumberOfPayments ? from : to;
        // From amortization to Number of Payments the years field is expected at 177, from the
        // payment amount at 129. The zero tops are never used, since that mode as a target always
        // takes those of the mode before.
        expectLayout(to, places.yearsTop, places.monthsTop);
      }
    }
  }
}

TEST_F(ModeSwitch, TermFieldsComeBackToTheirModesTops) {
  click(child("RadioButton_NumberOfPayments"));
  EXPECT_EQ(field(F::MaskEdit_Years)->y(), 129);  // hidden, not moved
  click(child("RadioButton_Amortization"));
  // Shown again, the term fields must take the tops of the new mode, not those they were hidden
  // at.
  expectLayout(kModes[2]);
  click(child("RadioButton_NumberOfPayments"));
  // Hidden a second time, now at the amortization place, which shows that hiding does not reset
  // the position.
  EXPECT_EQ(field(F::MaskEdit_Years)->y(), 177);
  click(child("RadioButton_PaymentAmount"));
  expectLayout(kModes[0]);
}

TEST_F(ModeSwitch, TheModeInForceSwitchesNothing) {
  typeInto(F::MaskEdit_Interest, "7");
  // A mode switch would put the focus into the principal field.
  click(child("RadioButton_PaymentAmount"));
  // The click itself gives the radio button the focus, and it stays there because no switch moves
  // it on.
  EXPECT_EQ(focusName(), "RadioButton_PaymentAmount");
  field(F::MaskEdit_Interest)->setFocus();
  choose("PaymentAmount1");
  // The menu hands the focus back to the field that had it when it opened.
  EXPECT_EQ(focusName(), "MaskEdit_Interest");
  // Choosing a checkable item that is already checked could clear its mark, so the mark is checked
  // again.
  EXPECT_TRUE(action("PaymentAmount1")->isChecked());
  EXPECT_EQ(text(F::MaskEdit_Interest), "7");
}

TEST_F(ModeSwitch, TheMenuShowsTheLoanPageThenSwitches) {
  auto* tabs = child<QTabWidget>("PageControl1");
  choose("DailyInterest1");
  EXPECT_EQ(tabs->currentWidget(), child("TabSheet_Interest"));
  choose("SavingsInterest1");
  EXPECT_EQ(tabs->currentWidget(), child("TabSheet_Savings"));
  // The two page items change the page alone; the loan mode behind it stays as it was.
  EXPECT_EQ(w().loanMode(), LoanMode::PaymentAmount);
  choose("PaymentAmount1");  // the mode in force: only the page changes
  EXPECT_EQ(tabs->currentWidget(), child("TabSheet_Calculate"));
  // Leaves the loan page again, so that the next choice has to do both: show the page and switch
  // the mode.
  choose("SavingsInterest1");
  choose("AmortizationSchedule1");
  EXPECT_EQ(tabs->currentWidget(), child("TabSheet_Calculate"));
  expectLayout(kModes[2]);
}

TEST_F(ModeSwitch, KeepsTextsAndEnabledReports) {
  typeInto(F::MaskEdit_Principle, "100000");
  typeInto(F::MaskEdit_Interest, "6");
  typeInto(F::MaskEdit_Years, "30");
  press(Qt::Key_Return);
  ASSERT_EQ(enabledReportCommands(), kLoanReportsOn);
  // A copy from before the switches, against which all fields are compared, hidden ones and
  // answers included.
  const Form before = w().currentForm();
  // One switch by radio button and one by menu, so neither way may clear a text or disable a
  // report.
  click(child("RadioButton_Amortization"));
  choose("NumberofPayments1");
  for (std::size_t i = 0; i < kFieldCount; ++i)
    EXPECT_EQ(w().currentForm().text(static_cast<Field>(i)), before.text(static_cast<Field>(i)));
  EXPECT_EQ(enabledReportCommands(), kLoanReportsOn);
  // The monthly payment for 100000 at 6 percent over 30 years. The calculation wrote it while its
  // mode kept this field hidden.
  EXPECT_EQ(text(F::MaskEdit_Payment), "599.55");  // now shown
}

}  // namespace
}  // namespace accrua::test
