// The chart's axes, worked out without Qt: money ticks in steps of 1, 2 or 5
// times a power of ten with MoneyText labels, and year ticks thinned to a
// readable number of labels.
#include "cli/chart_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace accrua::cli {
namespace {

// The money text of digits followed by that many zeros.
std::string big(const char* digits, std::size_t zeros) { return digits + std::string(zeros, '0') + ".00"; }

TEST(ChartModel, MoneyTicksCoverTheValuesAndZero) {
  const struct {
    double low, high;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 115838.45, {"0.00", "20000.00", "40000.00", "60000.00", "80000.00", "100000.00", "120000.00"}},
      {1000, 1050.94, {"0.00", "200.00", "400.00", "600.00", "800.00", "1000.00", "1200.00"}},
      {-10.05, 1010.05, {"-200.00", "0.00", "200.00", "400.00", "600.00", "800.00", "1000.00", "1200.00"}},
      {0, 0.45, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45"}},
      {0, 0, {"0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70", "0.80", "0.90", "1.00"}},
      // Beyond the digits a double holds exactly, the labels are still the
      // round numbers of the steps, not a double's nearest value written out.
      {0,
       4.3099115484347109e37,
       {"0.00", big("5", 36), big("1", 37), big("15", 36), big("2", 37), big("25", 36), big("3", 37), big("35", 36),
        big("4", 37), big("45", 36)}},
      // Labels of more than 40 digits would not fit beside the plot.
      {0,
       1.9589157666694265e121,
       {"0", "2E120", "4E120", "6E120", "8E120", "1E121", "1.2E121", "1.4E121", "1.6E121", "1.8E121", "2E121"}},
      {-3.3e22,
       0,
       {big("-35", 21), big("-3", 22), big("-25", 21), big("-2", 22), big("-15", 21), big("-1", 22), big("-5", 21),
        "0.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high);
    ChartData chart;
    setMoneyAxis(chart, c.low, c.high);
    std::vector<std::string> labels;
    for (const ChartTick& tick : chart.yTicks) labels.push_back(tick.label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_LE(chart.yMin, std::min(c.low, 0.0));
    EXPECT_GE(chart.yMax, c.high);
  }
}

TEST(ChartModel, YearTicksAreThinnedToAboutTwelveLabels) {
  const struct {
    int first;
    std::size_t years;
    int every;
  } cases[] = {{1, 10, 1}, {1, 12, 1}, {1, 13, 2}, {2025, 30, 5}, {1, 100, 10}, {1, 1000, 100}, {2099, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.years);
    std::vector<YearMark> years;
    for (std::size_t k = 0; k < c.years; ++k) {
      years.push_back({12.0 * static_cast<double>(k + 1), c.first + static_cast<int>(k)});
    }
    ChartData chart;
    setYearTicks(chart, years);
    ASSERT_EQ(chart.xTicks.size(), c.years);  // every year keeps its tick
    std::size_t labels = 0;
    for (std::size_t k = 0; k < c.years; ++k) {
      const int year = c.first + static_cast<int>(k);
      EXPECT_EQ(chart.xTicks[k].label, year % c.every == 0 ? std::to_string(year) : "") << year;
      labels += chart.xTicks[k].label.empty() ? 0 : 1;
    }
    EXPECT_LE(labels, 12u);
  }
}

TEST(ChartModel, RowTextsThatAreNoNumberOrTooLargeAreRefused) {
  EXPECT_DOUBLE_EQ(chartValue("599.55"), 599.55);
  EXPECT_DOUBLE_EQ(chartValue("-5.05"), -5.05);
  EXPECT_THROW(chartValue("abc"), std::invalid_argument);
  EXPECT_THROW(chartValue("1" + std::string(400, '0')), std::invalid_argument);
}

}  // namespace
}  // namespace accrua::cli
