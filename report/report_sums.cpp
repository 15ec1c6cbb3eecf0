#include "report/report_sums.h"

#include <stdexcept>

#include "text/money.h"

namespace accrua {

Extended RowAmount(std::string_view rowText) {
  const std::optional<Extended> value = ParseMoney(rowText);
  if (!value) throw std::invalid_argument("'" + std::string(rowText) + "' is not a valid floating point value");
  return *value;
}

std::string ReportSum::text() const { return PadTwoDecimals(MoneyText(sum_)); }

}  // namespace accrua
