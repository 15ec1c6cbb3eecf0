// The calculator's three pages as one table. Every question the window asks
// about a page (which page shows, whose Calculate button was pressed, which
// report buttons a calculation enables, where the focus goes when a page
// comes up, which page a Calculate menu item brings up) is answered here,
// from one record per page that the page builders fill.
#pragma once

#include <array>

#include "core/fields.h"
#include "core/outcome.h"

class QAction;
class QPushButton;
class QWidget;

namespace accrua {

struct CalculatorPage {
  Page page = Page::Loan;
  QWidget* sheet = nullptr;  // TabSheet_Calculate, TabSheet_Savings, TabSheet_Interest
  QPushButton* calculate = nullptr;
  QPushButton* preview = nullptr;
  QPushButton* print = nullptr;
  // Where the focus goes when the page comes up and none of its entry fields
  // had it last.
  Field firstField = Field::MaskEdit_Principle;
  // The Calculate menu item that brings the page up (SavingsInterest1,
  // DailyInterest1), set once the menu is built. The loan page has none: each
  // of the three loan mode items brings it up, with its mode.
  QAction* menuItem = nullptr;
};

class CalculatorPages {
 public:
  CalculatorPage& operator[](Page p) { return pages_[static_cast<std::size_t>(p)]; }
  const CalculatorPage& operator[](Page p) const { return pages_[static_cast<std::size_t>(p)]; }

  // The page whose sheet w is; the loan page for any other widget.
  const CalculatorPage& ofSheet(const QWidget* w) const;
  // The page item brings up: the loan page for the loan mode items.
  const CalculatorPage& ofMenuItem(const QAction* item) const;
  // The page whose Calculate button b is, or null.
  const CalculatorPage* ofCalculateButton(const QPushButton* b) const;

  auto begin() const { return pages_.begin(); }
  auto end() const { return pages_.end(); }

 private:
  std::array<CalculatorPage, 3> pages_{{{Page::Loan}, {Page::Savings}, {Page::Daily}}};
};

}  // namespace accrua
