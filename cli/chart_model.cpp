#include "cli/chart_model.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/extended.h"
#include "text/money.h"

namespace accrua::cli {

void setMoneyAxis(ChartData& chart, double low, double high) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (high - low <= 0) high = low + 1;
  // The smallest 1, 2 or 5 times a power of ten that cuts the range in at
  // most ten steps.
  const double raw = (high - low) / 10;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw) break;
  }
  chart.yMin = std::floor(low / step) * step;
  chart.yMax = std::ceil(high / step) * step;
  chart.yTicks.clear();
  for (double y = chart.yMin; y <= chart.yMax + step / 2; y += step) {
    // Whole steps from the bottom, so no rounding drift reaches a label.
    const double at = std::round(y / step) * step;
    chart.yTicks.push_back({at, MoneyText(static_cast<Extended>(at))});
  }
}

void setYearTicks(ChartData& chart, const std::vector<YearMark>& years) {
  // Every year, or every 2nd, 5th, 10th, 20th, 50th ... year.
  int every = 1;
  for (int power = 1; years.size() / static_cast<std::size_t>(every) > 12 && power < 100000000;) {
    if (every == power) {
      every = 2 * power;
    } else if (every == 2 * power) {
      every = 5 * power;
    } else {
      power *= 10;
      every = power;
    }
  }
  chart.xTicks.clear();
  for (const YearMark& mark : years) {
    chart.xTicks.push_back({mark.at, mark.year % every == 0 ? std::to_string(mark.year) : std::string()});
  }
}

double chartValue(const std::string& text) {
  const std::optional<Extended> value = ParseMoney(text);
  if (!value) throw std::invalid_argument("'" + text + "' is not a valid value");
  const double d = static_cast<double>(*value);
  if (!std::isfinite(d) || std::fabs(d) > 1e300) throw std::invalid_argument("The amounts are too large to draw");
  return d;
}

}  // namespace accrua::cli
