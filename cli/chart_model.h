// What --chart draws, worked out without Qt from the field texts and the row
// stores. Each command's chart (cli/command_charts.h) fills in the words, the
// named curves (each with the exact texts of its first and last value) and
// the time its x axis spans; finishChart then lays out for the picture's size
// what the drawing module (cli/qt_outputs.h, cli/drawing/chart_painter.h)
// only draws: the money axis (linear,
// or logarithmic when the values span more than four powers of ten) with
// its labels in the grouped money text form, the month or year ticks, and
// the picture's description. A chart of more curves (a plan against its
// baseline, say) is more entries in `series`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "text/date.h"
#include "text/row_store.h"

namespace accrua::cli {

// The picture's size when --chart-size is not given, in pixels (PNG) or user
// units (SVG).
inline constexpr int kChartWidth = 1000;
inline constexpr int kChartHeight = 600;

struct ChartSeries {
  std::string name;            // the legend's words
  std::uint32_t rgb = 0;       // 0xRRGGBB
  std::vector<double> values;  // the value at x = 0, 1, ..., n
  std::string first, last;     // the first and last value as money text, exact
  bool dashed = false;         // a curve to compare against (a plan's baseline)
};

// A point of time marked across the plot (a plan's payoff month): a line at
// x = `at` and its words beside it.
struct ChartMark {
  double at = 0;
  std::string label;
};

struct ChartTick {
  double at = 0;
  std::string label;     // empty: a tick (or grid line) without a label
  std::string sublabel;  // a second line under the label: a month tick's year
};

// The time the x axis spans: x = 0 is the start, and x grows by
// `pointsPerYear` a year (12 for monthly points) over `months` months. A
// dated axis (a loan's) knows the date of its start; an undated one
// (savings) counts years and months from 0.
struct ChartTime {
  int months = 0;
  int pointsPerYear = 12;
  std::optional<Date> start;
};

enum class ChartScale { Linear, Logarithmic };

struct ChartData {
  int width = kChartWidth;
  int height = kChartHeight;
  std::string title;     // the report's title
  std::string subtitle;  // a line of the report's heading
  std::string yLabel;    // what the money axis shows: BALANCE, AMOUNT
  std::string span;      // the points in words, for the description ("361 monthly payments ...")
  ChartTime time;
  std::vector<ChartSeries> series;
  std::vector<ChartMark> marks;

  // Set by finishChart.
  std::string xLabel;  // DATE on a dated axis, else YEAR or MONTH
  double xMax = 0;     // x runs from 0 to xMax
  ChartScale yScale = ChartScale::Linear;
  double yMin = 0;  // the money axis' ends (both above 0 on a logarithmic one)
  double yMax = 1;
  std::vector<ChartTick> xTicks;
  std::vector<ChartTick> yTicks;
  std::string description;
};

// The colours of the curves: the balance, the interest paid so far, the
// principal paid so far.
inline constexpr std::uint32_t kBalanceColour = 0x1F5FA8;
inline constexpr std::uint32_t kInterestColour = 0xC0392B;
inline constexpr std::uint32_t kPrincipalColour = 0x2E8B57;
// A plan's baseline, drawn dashed in lighter colours under the plan's own.
inline constexpr std::uint32_t kBaselineBalanceColour = 0x7FA7D9;
inline constexpr std::uint32_t kBaselineInterestColour = 0xE39A92;

// The plot's margins on the sheet that the axes' label budgets count with:
// the heading and legend above, the x labels and the axis title below, the
// money labels and the axis title on the left, and on the right the frame's
// edge and, inside it, room for the last point's label.
inline constexpr double kPlotTop = 100;
inline constexpr double kPlotBelow = 76;
inline constexpr double kPlotRightMargin = 30;
inline constexpr double kPlotRightInset = 24;

// A balance curve: the principal at x = 0, then each row's balance.
ChartSeries balanceCurve(std::string name, std::uint32_t rgb, const std::string& principal, const RowStore& balances);

// A curve of what was paid so far: 0, then the running sum of the rows,
// summed from their texts in extended as the report's running totals are,
// so its last value is their total.
ChartSeries runningTotalCurve(std::string name, std::uint32_t rgb, const RowStore& rows);

// The axes, the ticks and the description for the chart's size.
void finishChart(ChartData& chart);

// The money axis for the series' values: linear from 0 (or below) in steps of
// 1, 2 or 5 times a power of ten, never below a cent, as many as the height
// has room for (at most ten); logarithmic when every value is above 0 and
// the largest is more than 10^4 times the smallest, with a tick at every
// power of ten and labels every 1, 3, 6, 9 ... powers. Labels are grouped
// money text ("120,000.00"), or the short exponent form ("1.5E24", "0") on
// an axis that reaches 10^15.
void setMoneyAxis(ChartData& chart);

// The x ticks for chart.time: under three years a tick at every month,
// labelled every 1, 2, 3 or 6 months (a dated axis with the month's name and,
// under the first label and each January, the year; an undated one with the
// month's number); from three years on a tick at each year (a dated axis'
// Januaries), labelled every 1, 2, 5, 10, 20 ... years. As many labels as
// the width has room for, and never fewer than two.
void setTimeTicks(ChartData& chart);

// Where a value stands on the money axis, from 0 (yMin) to 1 (yMax).
double moneyFraction(const ChartData& chart, double value);

// The money axis' title as drawn: yLabel, and "(LOGARITHMIC SCALE)" on a
// logarithmic axis.
std::string yAxisTitle(const ChartData& chart);

// What the picture shows in words, with every curve's first and last value
// and the marks' words.
std::string describeChart(const ChartData& chart);

// A money text ("-1234567.50") with its thousands grouped ("-1,234,567.50").
std::string groupedMoney(std::string_view moneyText);

// The number of a row text (a store's GeneralNumberText or MoneyText line),
// read back as the report adds it, so the chart draws what the rows print;
// std::invalid_argument for a text that is not a number.
Extended chartAmount(const std::string& text);

// chartAmount as a double to draw; std::invalid_argument also for a number
// too large to draw.
double chartValue(const std::string& text);

}  // namespace accrua::cli
