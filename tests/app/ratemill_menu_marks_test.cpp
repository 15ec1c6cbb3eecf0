// The check marks of the Calculate and Options menus: exactly one loan item
// is checked at any time, the one of the loan mode, also after a command the
// window refused; and only checked items draw a mark, while every check item
// stays checkable for screen readers.
#include <QAccessible>
#include <QImage>
#include <QMenu>
#include <QSet>

#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using F = Field;
using MenuMarks = RatemillTest;

const char* const kLoanItems[] = {"PaymentAmount1", "NumberofPayments1", "AmortizationSchedule1"};

const char* itemOf(LoanMode mode) {
  switch (mode) {
    case LoanMode::PaymentAmount: return "PaymentAmount1";
    case LoanMode::NumberOfPayments: return "NumberofPayments1";
    case LoanMode::Amortization: return "AmortizationSchedule1";
  }
  return "";
}

std::vector<std::string> checkedLoanItems(MenuMarks& t) {
  std::vector<std::string> on;
  for (const char* name : kLoanItems)
    if (t.action(name)->isChecked()) on.emplace_back(name);
  return on;
}

// Qt flips a check item before its command runs; the command that the
// window refuses (the field being left did not let go) must flip it back.
TEST_F(MenuMarks, ARefusedMenuCommandLeavesTheMarksAndTheMode) {
  clickTab(1);
  typeInto(F::MaskEdit_SaveAmount, "abc");
  choose("NumberofPayments1");
  ASSERT_EQ(prompts.boxes(), std::vector<PromptCall>{messageCall(BoxKind::Error, "\"ABC\" is not a valid value!")});
  EXPECT_EQ(w().activePage(), Page::Savings);
  EXPECT_EQ(w().loanMode(), LoanMode::PaymentAmount);
  EXPECT_EQ(checkedLoanItems(*this), std::vector<std::string>{"PaymentAmount1"});

  // The text mended, another page through the menu changes no loan mode and
  // the focus lands in a field of the page that shows.
  prompts.calls.clear();
  typeInto(F::MaskEdit_SaveAmount, "100");
  choose("DailyInterest1");
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_EQ(w().activePage(), Page::Daily);
  EXPECT_EQ(w().loanMode(), LoanMode::PaymentAmount);
  EXPECT_EQ(checkedLoanItems(*this), std::vector<std::string>{"PaymentAmount1"});
  EXPECT_EQ(focusName(), "MaskEdit_StartDate");
  EXPECT_TRUE(QApplication::focusWidget()->isVisible());
}

// From every mode, every item of the Calculate menu, also the one of the
// mode in force (which Qt would uncheck): one mark, the mode's.
TEST_F(MenuMarks, EveryItemFromEveryModeLeavesOneMarkTheModes) {
  const char* const radios[] = {"RadioButton_PaymentAmount", "RadioButton_NumberOfPayments",
                                "RadioButton_Amortization"};
  const char* const items[] = {"PaymentAmount1", "NumberofPayments1", "AmortizationSchedule1", "SavingsInterest1",
                               "DailyInterest1"};
  for (int from = 0; from < 3; ++from) {
    for (const char* item : items) {
      SCOPED_TRACE(std::string(radios[from]) + " then " + item);
      open();
      click(child(radios[from]));
      const LoanMode before = w().loanMode();
      choose(item);
      const bool loanItem = QString(item) != "SavingsInterest1" && QString(item) != "DailyInterest1";
      EXPECT_EQ(itemOf(w().loanMode()), std::string(loanItem ? item : itemOf(before)));
      EXPECT_EQ(checkedLoanItems(*this), std::vector<std::string>{itemOf(w().loanMode())});
    }
  }
}

// The colours in the square at the left of an item, where a mark goes.
int coloursInMarkColumn(const QImage& image, const QRect& item) {
  QSet<QRgb> colours;
  for (int y = item.top() + 2; y < item.bottom() - 1; ++y)
    for (int x = item.left() + 2; x < item.left() + item.height() - 2; ++x) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

TEST_F(MenuMarks, OnlyCheckedItemsDrawAMarkAndAllStayCheckable) {
  struct Case {
    const char* menu;
    const char* item;
    bool checked;
  };
  if (!action("UseDefaultDate1")->isChecked()) choose("UseDefaultDate1");
  if (action("UseDefaultPrinter1")->isChecked()) choose("UseDefaultPrinter1");
  const Case cases[] = {
      {"Calculate1", "PaymentAmount1", true},         {"Calculate1", "NumberofPayments1", false},
      {"Calculate1", "AmortizationSchedule1", false}, {"Options1", "UseDefaultPrinter1", false},
      {"Options1", "UseDefaultDate1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    auto* menu = child<QMenu>(c.menu);
    menu->popup(w().mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shot = menu->grab().toImage();
    QAction* a = action(c.item);
    const QRect place = menu->actionGeometry(a);
    ASSERT_FALSE(place.isEmpty());
    if (c.checked)
      EXPECT_GT(coloursInMarkColumn(shot, place), 1) << "a checked item shows its mark";
    else
      EXPECT_EQ(coloursInMarkColumn(shot, place), 1) << "nothing beside an unchecked item";

    // Screen readers still hear a check item and its state.
    QAccessibleInterface* menuAccess = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(menuAccess, nullptr);
    QAccessibleInterface* itemAccess = menuAccess->child(static_cast<int>(menu->actions().indexOf(a)));
    ASSERT_NE(itemAccess, nullptr);
    EXPECT_TRUE(itemAccess->state().checkable);
    EXPECT_EQ(static_cast<bool>(itemAccess->state().checked), c.checked);
    menu->hide();
  }
}

}  // namespace
}  // namespace accrua::test
