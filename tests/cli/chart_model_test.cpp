// The chart's layout worked out without Qt: money ticks of round values with
// grouped labels (linear, or logarithmic across many powers of ten), month
// and year ticks thinned to the width, and the picture's description.
#include "cli/chart_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "text/money.h"

namespace accrua::cli {
namespace {

// The grouped money text of digits followed by that many zeros.
std::string big(const char* digits, std::size_t zeros) {
  // The digits, the zeros and the cents are joined before grouping, so big("1", 14) gives
  // 100,000,000,000,000.00. The result leans on groupedMoney, which the first test below checks
  // against texts written out by hand.
  return groupedMoney(digits + std::string(zeros, '0') + ".00");
}

// One curve and a height are all that setMoneyAxis needs here. The two empty texts at the end of
// the series are its first and last values as words, which only the description uses.
ChartData withValues(std::vector<double> values, int height = kChartHeight) {
  ChartData chart;
  chart.height = height;
  chart.series.push_back({"BALANCE", kBalanceColour, std::move(values), "", ""});
  return chart;
}

// Ticks without a label are left out, so an index into the result is a tick's index only while
// every tick is labelled.
std::vector<std::string> labels(const std::vector<ChartTick>& ticks) {
  std::vector<std::string> shown;
  for (const ChartTick& tick : ticks) {
    if (!tick.label.empty()) shown.push_back(tick.label);
  }
  return shown;
}

// A money label's value: the grouping taken out, read as the program reads
// money.
long double labelValue(std::string label) {
  std::erase(label, ',');
  const std::optional<Extended> value = ParseMoney(label);
  // EXPECT and not ASSERT, because a failed ASSERT returns without a value and does not compile in
  // a function that returns one. An unreadable label therefore fails the test and counts as 0.
  EXPECT_TRUE(value) << label;
  return value.value_or(0);
}

TEST(ChartModel, GroupedMoneyPutsACommaBetweenThousands) {
  const struct {
    const char *text, *grouped;
  } cases[] = {{"0.00", "0.00"},
               {"999.99", "999.99"},
               {"1000.00", "1,000.00"},
               {"-0.75", "-0.75"},
               {"-100000.00", "-100,000.00"},
               {"1234567.5", "1,234,567.5"},
               {"100000", "100,000"},
               {"-999999.00", "-999,999.00"},
               {"12345678901234567890.00", "12,345,678,901,234,567,890.00"}};
  for (const auto& c : cases) EXPECT_EQ(groupedMoney(c.text), c.grouped) << c.text;
}

// Zero belongs to the axis even when the values lie far from it: 1000 to 1050.94 is labelled from
// 0.00 up. For 115838.45 the step is 20,000, and the first multiple that reaches the value is the
// sixth, 120,000.
TEST(ChartModel, LinearMoneyTicksCoverTheValuesAndZero) {
  const struct {
    double low, high;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 115838.45, {"0.00", "20,000.00", "40,000.00", "60,000.00", "80,000.00", "100,000.00", "120,000.00"}},
      {1000, 1050.94, {"0.00", "200.00", "400.00", "600.00", "800.00", "1,000.00", "1,200.00"}},
      {-10.05, 1010.05, {"-200.00", "0.00", "200.00", "400.00", "600.00", "800.00", "1,000.00", "1,200.00"}},
      {0, 0.45, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45"}},
      // Sub-cent ranges: the ticks are whole cents, each once.
      {0, 0.01, {"0.00", "0.01"}},
      {0, 0.03, {"0.00", "0.01", "0.02", "0.03"}},
      {0.01, 0.01, {"0.00", "0.01"}},
      {0, 0, {"0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70", "0.80", "0.90", "1.00"}},
      {0,
       7.9e14,
       {"0.00", big("1", 14), big("2", 14), big("3", 14), big("4", 14), big("5", 14), big("6", 14), big("7", 14),
        big("8", 14)}},
      // From 10^15 on, the short form: the round numbers of the steps, not a
      // double's nearest value written out.
      {0, 4.3099115484347109e37, {"0", "5E36", "1E37", "1.5E37", "2E37", "2.5E37", "3E37", "3.5E37", "4E37", "4.5E37"}},
      {0,
       1.9589157666694265e121,
       {"0", "2E120", "4E120", "6E120", "8E120", "1E121", "1.2E121", "1.4E121", "1.6E121", "1.8E121", "2E121"}},
      {-3.3e22, 0, {"-3.5E22", "-3E22", "-2.5E22", "-2E22", "-1.5E22", "-1E22", "-5E21", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high);
    ChartData chart = withValues({c.low, c.high});
    setMoneyAxis(chart);
    EXPECT_EQ(chart.yScale, ChartScale::Linear);
    EXPECT_EQ(labels(chart.yTicks), c.labels);
    // These bounds have no tolerance: an axis that ended a hair short of a value would let the
    // curve leave the plot.
    EXPECT_LE(chart.yMin, std::min(c.low, 0.0));
    EXPECT_GE(chart.yMax, c.high);
  }
}

TEST(ChartModel, MoneyTicksAreDistinctRoundValuesAtAnyRangeAndHeight) {
  // Ranges from a cent to 10^40 in factors of 1.7, from zero and across it,
  // on the smallest, the usual and the largest sheet.
  for (const int height : {300, kChartHeight, 4000}) {
    // Starting from a cent, about 180 factors of 1.7 reach 10^40. As 1.7 is no simple fraction of
    // ten, the ranges fall at ever different places between two powers of ten and meet each choice
    // of step.
    for (double high = 0.01; high < 1e40; high *= 1.7) {
      // The second low puts a quarter of the whole range below zero, so the ticks must run through
      // zero and not merely start there.
      for (const double low : {0.0, -high / 3}) {
        SCOPED_TRACE(std::to_string(low) + " to " + std::to_string(high) + " at " + std::to_string(height));
        ChartData chart = withValues({low, high}, height);
        setMoneyAxis(chart);
        const std::vector<std::string> shown = labels(chart.yTicks);
        // The step below is the difference of the first two values, so fewer than two labels must
        // end the test here.
        ASSERT_GE(shown.size(), 2u);
        EXPECT_LE(shown.size(), 11u);
        // A set drops repeated texts, so two ticks that rounded to the same label would make it
        // smaller than the list.
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
        // Equal steps of 1, 2 or 5 times a power of ten, a cent at least, each
        // label a whole number of steps.
        std::vector<long double> values;
        for (const ChartTick& tick : chart.yTicks) values.push_back(labelValue(tick.label));
        const long double step = values[1] - values[0];
        EXPECT_GE(step, 0.01L - 1e-6L);
        // Dividing the step by its own power of ten leaves its leading figure: for 200 the
        // logarithm is 2.301, the floor 2, and 200 / 100 is 2. The small addition matters for
        // steps such as 1000, whose logarithm could come out just under 3 and give a lead of 10
        // instead of 1.
        const long double lead = step / std::pow(10.0L, std::floor(std::log10(step) + 1e-9L));
        EXPECT_TRUE(std::fabs(lead - 1) < 1e-6 || std::fabs(lead - 2) < 1e-6 || std::fabs(lead - 5) < 1e-6) << lead;
        for (std::size_t k = 1; k < values.size(); ++k) {
          // Distances are measured in steps, so one tolerance serves for steps of a cent as well
          // as for steps near 10^39.
          EXPECT_NEAR(static_cast<double>((values[k] - values[k - 1]) / step), 1, 1e-9) << shown[k];
          EXPECT_NEAR(static_cast<double>(values[k] / step), std::round(static_cast<double>(values[k] / step)), 1e-6);
        }
        EXPECT_LE(values.front(), low);
        // The last label is read back from its decimal text, which may differ from the double in
        // its last places, hence the tiny allowance.
        EXPECT_GE(values.back(), high * (1 - 1e-12));
        // Grouped below 10^15, the short form from there on.
        const bool shortForm = std::max(std::fabs(chart.yMin), chart.yMax) >= 1e15;
        for (const std::string& label : shown) {
          // Zero is the one short label without an E. It is written "0" on such an axis but "0.00"
          // on a grouped one, so the comparison with "0" tells the two forms apart as well.
          EXPECT_EQ(label.find('E') != std::string::npos || label == "0", shortForm) << label;
          std::string plain = label;
          std::erase(plain, ',');
          if (!shortForm) {
            // Taking the commas out and grouping again must give the same text, which shows that
            // each comma stood in its right place.
            EXPECT_EQ(groupedMoney(plain), label);
          }
        }
      }
    }
  }
}

// The change comes just past a ratio of 10,000: 10 to 100000 stays linear, while one cent more at
// the top makes the axis logarithmic. Zero and negative values have no logarithm, so they keep the
// axis linear however wide the range is.
TEST(ChartModel, ValuesAcrossMoreThanFourPowersOfTenGetALogarithmicAxis) {
  const struct {
    std::vector<double> values;
    ChartScale scale;
    std::vector<std::string> labels;
  } cases[] = {
      // 1000 years of 1000.00 at 5 % compounded monthly.
      {{1000, 2.1e12, 4.672954972542167e24},
       ChartScale::Logarithmic,
       {"1E3", "1E6", "1E9", "1E12", "1E15", "1E18", "1E21", "1E24", "1E27"}},
      {{10, 100000.01},
       ChartScale::Logarithmic,
       {"10.00", "100.00", "1,000.00", "10,000.00", "100,000.00", big("1", 6)}},
      {{0.01, 500}, ChartScale::Logarithmic, {"0.01", "0.10", "1.00", "10.00", "100.00", "1,000.00"}},
      // Four powers of ten exactly, a zero, a negative value: linear.
      {{10, 100000}, ChartScale::Linear, {}},
      {{0, 10, 1e9}, ChartScale::Linear, {}},
      {{-1, 10, 1e9}, ChartScale::Linear, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.back());
    ChartData chart = withValues(c.values);
    chart.yLabel = "BALANCE";
    setMoneyAxis(chart);
    EXPECT_EQ(chart.yScale, c.scale);
    // The linear cases carry no labels to compare, since only the choice of scale and the plain
    // title matter for them.
    if (c.scale == ChartScale::Linear) {
      EXPECT_EQ(yAxisTitle(chart), "BALANCE");
      continue;
    }
    EXPECT_EQ(yAxisTitle(chart), "BALANCE (LOGARITHMIC SCALE)");
    EXPECT_EQ(labels(chart.yTicks), c.labels);
    // The values of each case that gets this far are written in rising order, so the first is the
    // lowest and the last the highest.
    EXPECT_LE(chart.yMin, c.values.front());
    EXPECT_GE(chart.yMax, c.values.back());
    // The powers stand at equal distances, the values between them.
    EXPECT_DOUBLE_EQ(moneyFraction(chart, chart.yMin), 0);
    EXPECT_DOUBLE_EQ(moneyFraction(chart, chart.yMax), 1);
    // The distance between the first two ticks is the measure for each later pair.
    const double first = moneyFraction(chart, chart.yTicks[0].at);
    const double second = moneyFraction(chart, chart.yTicks[1].at);
    for (std::size_t k = 1; k < chart.yTicks.size(); ++k) {
      EXPECT_NEAR(moneyFraction(chart, chart.yTicks[k].at) - moneyFraction(chart, chart.yTicks[k - 1].at),
                  second - first, 1e-12);
    }
  }
}

// The labels and sublabels of the x ticks, "" for a tick without.
struct TimeLabels {
  std::vector<std::string> labels, sublabels;
  std::size_t ticks = 0;
};

TimeLabels timeLabels(const ChartTime& time, int width = kChartWidth) {
  ChartData chart;
  chart.width = width;
  chart.time = time;
  setTimeTicks(chart);
  TimeLabels shown{labels(chart.xTicks), {}, chart.xTicks.size()};
  // A sublabel is kept for each labelled tick even when it is empty, so both lists have the same
  // length and entry k of one belongs to entry k of the other.
  for (const ChartTick& tick : chart.xTicks) {
    if (!tick.label.empty()) shown.sublabels.push_back(tick.sublabel);
  }
  return shown;
}

TEST(ChartModel, YearTicksAreThinnedToAboutTwelveLabels) {
  const struct {
    std::optional<Date> start;
    int years;
    // A dated chart has its ticks at new years, so a loan from January 2024 starts with 2025, and
    // 30 years give 2025 to 2054.
    int first, every;  // the first year with a tick, the labels' step
  } cases[] = {{std::nullopt, 10, 1, 1},         {std::nullopt, 12, 1, 1},        {std::nullopt, 13, 1, 2},
               {std::nullopt, 100, 1, 10},       {std::nullopt, 1000, 1, 100},    {std::nullopt, 3, 1, 1},
               {Date{2024, 1, 15}, 30, 2025, 5}, {Date{2099, 12, 1}, 3, 2100, 1}, {Date{2024, 7, 31}, 1000, 2025, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.years);
    ChartData chart;
    chart.time = {12 * c.years, 12, c.start};
    setTimeTicks(chart);
    EXPECT_EQ(chart.xLabel, c.start ? "DATE" : "YEAR");
    ASSERT_EQ(chart.xTicks.size(), static_cast<std::size_t>(c.years));  // every year keeps its tick
    std::size_t labelled = 0;
    for (std::size_t k = 0; k < chart.xTicks.size(); ++k) {
      const int year = c.first + static_cast<int>(k);
      // Labels stand on multiples of the step, not on every so many ticks from the first. Thirteen
      // undated years with a step of 2 are labelled 2, 4 and so on to 12, and year 1 keeps a bare
      // tick.
      EXPECT_EQ(chart.xTicks[k].label, year % c.every == 0 ? std::to_string(year) : "") << year;
      labelled += chart.xTicks[k].label.empty() ? 0 : 1;
    }
    EXPECT_LE(labelled, 12u);
  }
}

// A year stands under the first label and then under the first label of each new year. With 35
// months from March 2024 the labels keep to January, April, July and October, so the first is
// April and not the starting month.
TEST(ChartModel, TermsUnderThreeYearsGetMonthTicks) {
  const struct {
    const char* name;
    ChartTime time;
    std::vector<std::string> labels, sublabels;
  } cases[] = {
      {"a one-month loan", {1, 12, Date{2024, 1, 15}}, {"Jan", "Feb"}, {"2024", ""}},
      {"a one-year loan",
       {12, 12, Date{2024, 1, 15}},
       {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan"},
       {"2024", "", "", "", "", "", "", "", "", "", "", "", "2025"}},
      {"across a new year", {3, 12, Date{2024, 11, 30}}, {"Nov", "Dec", "Jan", "Feb"}, {"2024", "", "2025", ""}},
      {"35 months, every third labelled",
       {35, 12, Date{2024, 3, 31}},
       {"Apr", "Jul", "Oct", "Jan", "Apr", "Jul", "Oct", "Jan", "Apr", "Jul", "Oct", "Jan"},
       {"2024", "", "", "2025", "", "", "", "2026", "", "", "", "2027"}},
      {"savings over a year, yearly",
       {12, 1, std::nullopt},
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
       {}},
      {"savings over two years, quarterly",
       {24, 4, std::nullopt},
       {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartData chart;
    chart.time = c.time;
    setTimeTicks(chart);
    EXPECT_EQ(chart.xLabel, c.time.start ? "DATE" : "MONTH");
    ASSERT_EQ(chart.xTicks.size(), static_cast<std::size_t>(c.time.months + 1));  // every month keeps its tick
    // Positions count the curve's points, not months: 24 months with 4 points a year end at 8, and
    // 12 months with one point a year end at 1.
    EXPECT_DOUBLE_EQ(chart.xTicks.back().at, c.time.months * c.time.pointsPerYear / 12.0);
    const TimeLabels shown = timeLabels(c.time);
    EXPECT_EQ(shown.labels, c.labels);
    if (c.time.start) {
      EXPECT_EQ(shown.sublabels, c.sublabels);
    }
  }
}

TEST(ChartModel, EveryTermHasAtLeastTwoXLabelsAndNoMoreThanTheWidthHolds) {
  for (const int width : {400, 700, kChartWidth, 4000}) {
    // Each month count up to 60 is tried, which covers the change from month to year ticks, then
    // steps of 997 go on to 11027 months.
    for (int months = 1; months <= 12000; months += months < 60 ? 1 : 997) {
      // From 31 December the next new year is only a day away, and several of the following months
      // have no 31st.
      for (const std::optional<Date> start : {std::optional<Date>(), std::optional<Date>(Date{2024, 12, 31})}) {
        SCOPED_TRACE(std::to_string(months) + " months on " + std::to_string(width));
        const TimeLabels shown = timeLabels({months, 12, start}, width);
        EXPECT_GE(shown.labels.size(), 2u);
        // The limit allows 45 pixels for a label after 200 for the margins, plus one for the label
        // at the start. A width of 400 gives 200 / 45 = 4, so at most 5 labels.
        EXPECT_LE(shown.labels.size(), static_cast<std::size_t>(std::max(2, (width - 200) / 45)) + 1);
      }
    }
  }
}

TEST(ChartModel, TheDescriptionSaysWhatIsDrawnWithTheFirstAndLastValues) {
  ChartData chart;
  chart.title = "Amortization Schedule";
  chart.subtitle = "GENERAL LOAN     INTEREST RATE:  6%     BEGINNING BALANCE:  100000.00";
  chart.yLabel = "AMOUNT";
  chart.span = "361 monthly payments from 02/15/2024 to 02/15/2054";
  chart.time = {361, 12, Date{2024, 1, 15}};
  chart.series = {{"BALANCE", kBalanceColour, {100000, 0}, "100000.00", "0.00"},
                  {"INTEREST, OVERALL TOTALS", kInterestColour, {0, 115838.45}, "0.00", "115838.45"}};
  // The x label is not set above: DATE in the sentence comes from the start date in the chart's
  // time. The wide blanks of the subtitle turn into commas.
  finishChart(chart);
  EXPECT_EQ(chart.description,
            "Amortization Schedule: GENERAL LOAN, INTEREST RATE: 6%, BEGINNING BALANCE: 100000.00. AMOUNT by DATE, "
            "361 monthly payments from 02/15/2024 to 02/15/2054: BALANCE from 100,000.00 to 0.00; INTEREST, "
            "OVERALL TOTALS from 0.00 to 115,838.45.");
  // The last value's text has more digits than the double beside it, so finding them in the
  // description shows that the words come from the text. The same chart is finished a second time,
  // and the sentence must follow the new series.
  chart.series = {{"BALANCE", kBalanceColour, {1000, 4.6e24}, "1000.00", "4672954972542166580000000.00"}};
  chart.yLabel = "BALANCE";
  finishChart(chart);
  EXPECT_NE(chart.description.find("BALANCE (LOGARITHMIC SCALE) by DATE"), std::string::npos);
  EXPECT_NE(chart.description.find("from 1,000.00 to 4,672,954,972,542,166,580,000,000.00."), std::string::npos);
}

TEST(ChartModel, RowTextsThatAreNoNumberOrTooLargeAreRefused) {
  EXPECT_DOUBLE_EQ(chartValue("599.55"), 599.55);
  EXPECT_DOUBLE_EQ(chartValue("-5.05"), -5.05);
  EXPECT_THROW(chartValue("abc"), std::invalid_argument);
  EXPECT_THROW(chartAmount("abc"), std::invalid_argument);
  // A 1 with 400 zeros is a well-formed number, but a double ends near 1.8 × 10^308, and an
  // infinite value could not be placed on an axis.
  EXPECT_THROW(chartValue("1" + std::string(400, '0')), std::invalid_argument);
}

}  // namespace
}  // namespace accrua::cli
