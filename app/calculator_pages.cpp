/*
 * Finds a page's record by a linear search for one of its widget or action pointers.
 */
#include "app/calculator_pages.h"

#include <algorithm>

namespace accrua {

const CalculatorPage& CalculatorPages::ofSheet(const QWidget* w) const {
  const auto it = std::find_if(pages_.begin(), pages_.end(), [w](const CalculatorPage& p) { return p.sheet == w; });
  return it == pages_.end() ? (*this)[Page::Loan] : *it;
}

const CalculatorPage& CalculatorPages::ofMenuItem(const QAction* item) const {
  const auto it =
      std::find_if(pages_.begin(), pages_.end(), [item](const CalculatorPage& p) { return p.menuItem == item; });
  // A loan mode item matches no record, so it reaches the loan page only through this fallback.
  return it == pages_.end() ? (*this)[Page::Loan] : *it;
}

const CalculatorPage* CalculatorPages::ofCalculateButton(const QPushButton* b) const {
  const auto it = std::find_if(pages_.begin(), pages_.end(), [b](const CalculatorPage& p) { return p.calculate == b; });
  // The pointer leads into pages_, so it must not outlive this table.
  return it == pages_.end() ? nullptr : &*it;
}

}  // namespace accrua
