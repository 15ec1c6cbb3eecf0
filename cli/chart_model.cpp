#include "cli/chart_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/extended.h"
#include "text/money.h"

namespace accrua::cli {

void setMoneyAxis(ChartData& chart, double low, double high) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (high - low <= 0) high = low + 1;
  // The smallest 1, 2 or 5 times a power of ten that cuts the range in at
  // most ten steps: step = multiple x 10^exponent.
  const double raw = (high - low) / 10;
  const int exponent = static_cast<int>(std::floor(std::log10(raw)));
  const double power = std::pow(10.0, exponent);
  int multiple = 1;
  for (const int m : {1, 2, 5, 10}) {
    multiple = m;
    if (m * power >= raw) break;
  }
  const double step = multiple * power;
  chart.yMin = std::floor(low / step) * step;
  chart.yMax = std::ceil(high / step) * step;
  chart.yTicks.clear();
  // Labels are money text while they fit beside the plot, which they do to
  // about 44 characters (balances of 40 digits); beyond that money text
  // would run off the picture's left edge, so the labels take the short
  // form of the program's general number text ("1.5E121").
  const bool shortForm = std::max(std::fabs(chart.yMin), std::fabs(chart.yMax)) >= 1e40;
  const auto first = static_cast<long long>(std::llround(chart.yMin / step));
  const auto last = static_cast<long long>(std::llround(chart.yMax / step));
  for (long long n = first; n <= last; ++n) {
    // The label is written from the step's decimal digits: a double has
    // about 16 of them, money text shows 18, so the double of a large tick
    // would show noise where the round number has zeros.
    const std::string exact = std::to_string(n * multiple) + "E" + std::to_string(exponent);
    const Extended at = ParseMoney(exact).value();
    chart.yTicks.push_back({static_cast<double>(n) * step, shortForm ? GeneralNumberText(at) : MoneyText(at)});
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
