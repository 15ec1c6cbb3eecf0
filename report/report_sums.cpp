#include "report/report_sums.h"

#include <stdexcept>

#include "text/money.h"

namespace accrua {

namespace {

[[noreturn]] void notANumber(std::string_view rowText) {
  throw std::invalid_argument("'" + std::string(rowText) + "' is not a valid floating point value");
}

}  // namespace

Extended RowAmount(std::string_view rowText) {
  const std::optional<Extended> value = ParseMoney(rowText);
  if (!value) notANumber(rowText);
  return *value;
}

Extended RowAmount(const RowStore& store, std::size_t k) {
  const std::optional<Extended> value = store.value(k);
  if (!value) notANumber(store[k]);
  return *value;
}

std::string ReportSum::text() const {
  std::string s;
  appendTo(s);
  return s;
}

void ReportSum::appendTo(std::string& out) const {
  // A money text has two decimals already; PadTwoDecimals keeps it as it is.
  AppendMoneyText(out, sum_);
}

}  // namespace accrua
