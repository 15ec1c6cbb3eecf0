#include "cli/chart_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "text/money.h"

namespace accrua::cli {

namespace {

// An axis from 10^15 on writes its labels in the short form: grouped money
// text would be 20 characters and more, a fifth of the sheet's width.
constexpr double kShortFormFrom = 1e15;

// The money labels' spacing and the x labels' widths that the budgets count
// with (12-pixel labels: "2025" with room around it, "Sep", "35").
constexpr double kMoneyLabelPitch = 40;
constexpr double kYearLabelPitch = 65;
constexpr double kMonthLabelPitch = 45;
constexpr double kMoneyLabelsEstimate = 146;  // the plot's left edge for the x budget

constexpr std::array<const char*, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The label of the round value m x 10^e: money text with its thousands
// grouped, exact from the decimal digits (a double of a large tick would
// show noise where the round number has zeros); or the short form, the
// digits without trailing zeros and the exponent ("1.5E24", "-2E120", "0").
// e is at least -2 (a cent) for money text.
std::string roundValueLabel(long long m, int e, bool shortForm) {
  if (m == 0) return shortForm ? "0" : "0.00";
  const std::string sign = m < 0 ? "-" : "";
  std::string digits = std::to_string(std::llabs(m));
  if (shortForm) {
    while (digits.size() > 1 && digits.back() == '0') {
      digits.pop_back();
      ++e;
    }
    const int exponent = e + static_cast<int>(digits.size()) - 1;
    const std::string mantissa = digits.size() == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
    return sign + mantissa + (exponent == 0 ? "" : "E" + std::to_string(exponent));
  }
  if (e >= 0) return groupedMoney(sign + digits + std::string(static_cast<std::size_t>(e), '0') + ".00");
  const auto decimals = static_cast<std::size_t>(-e);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string fraction = digits.substr(digits.size() - decimals);
  fraction.resize(2, '0');
  return groupedMoney(sign + digits.substr(0, digits.size() - decimals) + "." + fraction);
}

int moneySteps(const ChartData& chart) {
  const double plot = chart.height - kPlotTop - kPlotBelow;
  return std::clamp(static_cast<int>(plot / kMoneyLabelPitch), 2, 10);
}

double pow10(int e) { return std::pow(10.0, e); }

void setLinearAxis(ChartData& chart, double low, double high) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (high - low <= 0) high = low + 1;
  // The smallest 1, 2 or 5 times a power of ten that cuts the range, from a
  // multiple of it to a multiple of it, in the steps there is room for:
  // step = multiple x 10^exponent, never less than the cent every amount is
  // a multiple of.
  const int steps = moneySteps(chart);
  int exponent = std::max(-2, static_cast<int>(std::floor(std::log10((high - low) / steps))) - 1);
  int multiple = 1;
  double step = 0;
  long long first = 0;
  long long last = 0;
  for (;;) {
    step = multiple * pow10(exponent);
    first = static_cast<long long>(std::floor(low / step));
    last = static_cast<long long>(std::ceil(high / step));
    if (last - first <= steps) break;
    if (multiple == 5) {
      multiple = 1;
      ++exponent;
    } else {
      multiple = multiple == 1 ? 2 : 5;
    }
  }
  chart.yScale = ChartScale::Linear;
  chart.yMin = static_cast<double>(first) * step;
  chart.yMax = static_cast<double>(last) * step;
  const bool shortForm = std::max(std::fabs(chart.yMin), std::fabs(chart.yMax)) >= kShortFormFrom;
  chart.yTicks.clear();
  for (long long n = first; n <= last; ++n) {
    chart.yTicks.push_back({static_cast<double>(n) * step, roundValueLabel(n * multiple, exponent, shortForm), {}});
  }
}

void setLogarithmicAxis(ChartData& chart, double low, double high) {
  // The powers of ten at and around the values.
  auto lo = static_cast<int>(std::floor(std::log10(low)));
  if (pow10(lo + 1) <= low) ++lo;
  if (pow10(lo) > low) --lo;
  auto hi = static_cast<int>(std::ceil(std::log10(high)));
  if (pow10(hi - 1) >= high) --hi;
  if (pow10(hi) < high) ++hi;
  // Labels every 1, 3, 6, 9 ... powers (thousands, millions, billions) as
  // the height has room for, the axis' ends on labelled powers; never
  // below a cent.
  const int steps = moneySteps(chart);
  int step = 1;
  int bottom = lo;
  int top = hi;
  for (const int s : {1, 3, 6, 9, 12, 15, 30, 45, 60, 90, 150, 300}) {
    step = s;
    const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    bottom = std::max(-2, floorDiv(lo, s) * s);
    top = -floorDiv(-hi, s) * s;
    if ((top - bottom + s - 1) / s <= steps) break;
  }
  top = std::min(top, 308);  // the largest power a double holds
  chart.yScale = ChartScale::Logarithmic;
  chart.yMin = pow10(bottom);
  chart.yMax = pow10(top);
  const bool shortForm = chart.yMax >= kShortFormFrom;
  // A grid line at every power while they stand apart.
  const bool everyPower = top - bottom <= 60;
  chart.yTicks.clear();
  for (int e = bottom; e <= top; ++e) {
    const bool labelled = (e - bottom) % step == 0;
    if (labelled || everyPower)
      chart.yTicks.push_back({pow10(e), labelled ? roundValueLabel(1, e, shortForm) : "", {}});
  }
}

int labelBudget(const ChartData& chart, double pitch) {
  const double plot = chart.width - kMoneyLabelsEstimate - kPlotRightMargin - kPlotRightInset;
  return std::max(2, static_cast<int>(plot / pitch));
}

// How often the ticks at `months` are labelled, a tick being labelled when
// its key (a month or a year) is a multiple of the step: the first of
// `steps` that gives at most `budget` labels, or the one before it when it
// would leave fewer than two.
template <typename Key>
int labelStep(const std::vector<int>& months, const std::vector<int>& steps, int budget, Key key) {
  const auto count = [&](int every) {
    return std::count_if(months.begin(), months.end(), [&](int m) { return key(m) % every == 0; });
  };
  int previous = 0;
  for (const int every : steps) {
    if (count(every) <= budget) return previous != 0 && count(every) < 2 ? previous : every;
    previous = every;
  }
  return previous;
}

std::vector<int> yearSteps() {
  std::vector<int> steps;
  for (int power = 1; power <= 100000000; power *= 10) {
    for (const int m : {1, 2, 5}) steps.push_back(m * power);
  }
  return steps;
}

// "INTEREST RATE:  6%     BEGINNING BALANCE:  100000.00" as a sentence's
// words: the report's column gaps become commas.
std::string headingWords(const std::string& heading) {
  std::string words;
  for (std::size_t k = 0; k < heading.size();) {
    if (heading[k] != ' ') {
      words += heading[k++];
      continue;
    }
    std::size_t blanks = 0;
    while (k < heading.size() && heading[k] == ' ') ++k, ++blanks;
    if (!words.empty() && k < heading.size()) words += blanks >= 3 ? ", " : " ";
  }
  return words;
}

}  // namespace

void setMoneyAxis(ChartData& chart) {
  double low = 0;
  double high = 0;
  bool any = false;
  for (const ChartSeries& series : chart.series) {
    for (const double v : series.values) {
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  }
  // A curve across more than four powers of ten would lie flat on a linear
  // axis until its last powers.
  if (any && low > 0 && high > 1e4 * low) {
    setLogarithmicAxis(chart, low, high);
  } else {
    setLinearAxis(chart, low, high);
  }
}

void setTimeTicks(ChartData& chart) {
  const ChartTime& time = chart.time;
  const auto at = [&](int m) { return static_cast<double>(m) * time.pointsPerYear / 12; };
  // The month of the year (0 for January) of month m from the start.
  const auto calendarMonth = [&](int m) { return (time.start->month - 1 + m) % 12; };
  const auto calendarYear = [&](int m) { return time.start->year + (time.start->month - 1 + m) / 12; };
  chart.xTicks.clear();
  std::vector<int> months;
  if (time.months < 36) {
    chart.xLabel = time.start ? "DATE" : "MONTH";
    for (int m = 0; m <= time.months; ++m) months.push_back(m);
    const auto key = [&](int m) { return time.start ? calendarMonth(m) : m; };
    const int every = labelStep(months, {1, 2, 3, 6, 12}, labelBudget(chart, kMonthLabelPitch), key);
    bool yearShown = false;
    for (const int m : months) {
      ChartTick tick{at(m), {}, {}};
      if (key(m) % every == 0) {
        if (time.start) {
          tick.label = kMonthNames[static_cast<std::size_t>(calendarMonth(m))];
          if (!yearShown || calendarMonth(m) == 0) tick.sublabel = std::to_string(calendarYear(m));
          yearShown = true;
        } else {
          tick.label = std::to_string(m);
        }
      }
      chart.xTicks.push_back(std::move(tick));
    }
    return;
  }
  chart.xLabel = time.start ? "DATE" : "YEAR";
  for (int m = 1; m <= time.months; ++m) {
    if (time.start ? calendarMonth(m) == 0 : m % 12 == 0) months.push_back(m);
  }
  const auto year = [&](int m) { return time.start ? calendarYear(m) : m / 12; };
  const int every = labelStep(months, yearSteps(), labelBudget(chart, kYearLabelPitch), year);
  for (const int m : months) {
    chart.xTicks.push_back({at(m), year(m) % every == 0 ? std::to_string(year(m)) : std::string(), {}});
  }
}

double moneyFraction(const ChartData& chart, double value) {
  if (chart.yScale == ChartScale::Logarithmic) {
    const double low = std::log10(chart.yMin);
    return (std::log10(std::max(value, chart.yMin / 10)) - low) / (std::log10(chart.yMax) - low);
  }
  return chart.yMax > chart.yMin ? (value - chart.yMin) / (chart.yMax - chart.yMin) : 0;
}

std::string yAxisTitle(const ChartData& chart) {
  return chart.yScale == ChartScale::Logarithmic ? chart.yLabel + " (LOGARITHMIC SCALE)" : chart.yLabel;
}

std::string describeChart(const ChartData& chart) {
  std::string words = chart.title + ": " + headingWords(chart.subtitle) + ". " + yAxisTitle(chart) + " by " +
                      chart.xLabel + ", " + chart.span + ": ";
  for (std::size_t k = 0; k < chart.series.size(); ++k) {
    const ChartSeries& series = chart.series[k];
    words +=
        (k == 0 ? "" : "; ") + series.name + " from " + groupedMoney(series.first) + " to " + groupedMoney(series.last);
  }
  words += ".";
  for (const ChartMark& mark : chart.marks) words += " Marked: " + mark.label + ".";
  return words;
}

ChartSeries balanceCurve(std::string name, std::uint32_t rgb, const std::string& principal, const RowStore& balances) {
  ChartSeries curve{std::move(name), rgb, {chartValue(principal)}, PadTwoDecimals(principal), {}};
  curve.values.reserve(balances.size() + 1);
  for (std::size_t k = 0; k < balances.size(); ++k) curve.values.push_back(chartValue(balances.at(k)));
  curve.last = balances.size() > 0 ? PadTwoDecimals(balances.at(balances.size() - 1)) : curve.first;
  return curve;
}

ChartSeries runningTotalCurve(std::string name, std::uint32_t rgb, const RowStore& rows) {
  ChartSeries curve{std::move(name), rgb, {0}, "0.00", {}};
  curve.values.reserve(rows.size() + 1);
  Extended sum = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    sum = xadd(sum, chartAmount(rows.at(k)));
    curve.values.push_back(static_cast<double>(sum));
  }
  curve.last = MoneyText(sum);
  return curve;
}

void finishChart(ChartData& chart) {
  std::size_t points = 0;
  for (const ChartSeries& series : chart.series) points = std::max(points, series.values.size());
  chart.xMax = static_cast<double>(std::max<std::size_t>(points, 2) - 1);
  setMoneyAxis(chart);
  setTimeTicks(chart);
  chart.description = describeChart(chart);
}

std::string groupedMoney(std::string_view moneyText) {
  std::size_t start = moneyText.empty() || moneyText[0] != '-' ? 0 : 1;
  std::size_t end = start;
  while (end < moneyText.size() && moneyText[end] >= '0' && moneyText[end] <= '9') ++end;
  std::string grouped(moneyText.substr(0, start));
  for (std::size_t k = start; k < end; ++k) {
    if (k > start && (end - k) % 3 == 0) grouped += ',';
    grouped += moneyText[k];
  }
  grouped += moneyText.substr(end);
  return grouped;
}

Extended chartAmount(const std::string& text) {
  const std::optional<Extended> value = ParseMoney(text);
  if (!value) throw std::invalid_argument("'" + text + "' is not a valid value");
  return *value;
}

double chartValue(const std::string& text) {
  const auto d = static_cast<double>(chartAmount(text));
  if (!std::isfinite(d) || std::fabs(d) > 1e300) throw std::invalid_argument("The amounts are too large to draw");
  return d;
}

}  // namespace accrua::cli
