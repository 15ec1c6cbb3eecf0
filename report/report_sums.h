// The running sums the reports keep over row-store lines: each line's text
// read back with ParseMoney (or the value the store gives for it, the same
// one) is added in checked extended arithmetic, and a total prints as money
// text with two decimals.
#pragma once

#include <string>
#include <string_view>

#include "core/extended.h"
#include "text/row_store.h"

namespace accrua {

// The extended value of a row text. The stores only ever hold numbers, so a
// text that does not read as one is a broken store, not a user error: it
// raises std::invalid_argument naming the text.
Extended RowAmount(std::string_view rowText);
// The same for line k of a store, read without its text where the store can.
Extended RowAmount(const RowStore& store, std::size_t k);

class ReportSum {
 public:
  // Raises ArithmeticFault when the sum leaves the extended range.
  void add(std::string_view rowText) { add(RowAmount(rowText)); }
  void add(Extended amount) { sum_ = xadd(sum_, amount); }
  void reset() { sum_ = 0; }
  // MoneyText of the sum with two decimals: "1015.25", "-10.05", "0.00".
  std::string text() const;
  // The same appended to `out`.
  void appendTo(std::string& out) const;

 private:
  Extended sum_ = 0;
};

}  // namespace accrua
