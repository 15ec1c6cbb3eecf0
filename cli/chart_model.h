// What --chart draws, worked out without Qt from the field texts and the row
// stores: the curves as values per month or period, the axes' words (the
// report's own) and their ticks, the money ticks already in the money text
// form. The drawing module (cli/qt_outputs.h) only lays this out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace accrua::cli {

struct ChartSeries {
  std::string name;            // the legend's words
  std::uint32_t rgb = 0;       // 0xRRGGBB
  std::vector<double> values;  // the value at x = 0, 1, ..., n
};

struct ChartTick {
  double at = 0;
  std::string label;
};

struct ChartData {
  std::string title;     // the report's title
  std::string subtitle;  // a line of the report's heading
  std::string xLabel;
  double xMax = 0;  // x runs from 0 to xMax
  double yMin = 0;
  double yMax = 1;
  std::vector<ChartTick> xTicks;
  std::vector<ChartTick> yTicks;
  std::vector<ChartSeries> series;
};

// The colours of the curves: the balance, the interest paid so far, the
// principal paid so far.
inline constexpr std::uint32_t kBalanceColour = 0x1F5FA8;
inline constexpr std::uint32_t kInterestColour = 0xC0392B;
inline constexpr std::uint32_t kPrincipalColour = 0x2E8B57;

// The value range and money ticks for values from `low` to `high`: 0 always
// shown, five to ten steps of 1, 2 or 5 times a power of ten, each labelled
// with MoneyText.
void setMoneyAxis(ChartData& chart, double low, double high);

// A year's tick on the x axis: where it stands and the year it names.
struct YearMark {
  double at = 0;
  int year = 0;
};

// A tick at each year, labelled with the year every 1, 2, 5, 10, 20, 50 ...
// years (the years divisible by that step), so at most about twelve labels.
void setYearTicks(ChartData& chart, const std::vector<YearMark>& years);

// The number of a row text (a store's GeneralNumberText or MoneyText line) as
// a double; std::invalid_argument for a text that is not a number, or one too
// large to draw.
double chartValue(const std::string& text);

}  // namespace accrua::cli
