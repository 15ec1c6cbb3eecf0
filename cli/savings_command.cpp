#include "cli/savings_command.h"

#include <array>
#include <utility>

#include "cli/field_options.h"
#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "report/savings_report.h"
#include "savings/savings_command.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kSavingsDescription =
    "Runs the savings tab's Calculate on the texts given, as if typed into a fresh\n"
    "window (fields not given keep their initial texts: years and months 0,\n"
    "compounded bi-yearly).\n";

constexpr std::string_view kSavingsExamples =
    "  accrua-cli savings --deposit 5000 --rate 4 --years 2 --compounded quarterly\n"
    "  accrua-cli savings --deposit 1000 --rate 5 --years 10 --format json\n"
    "  accrua-cli savings --deposit 1000 --rate 5 --years 1000 --chart savings.svg\n"
    "    --chart-size 800x500\n";

// The words of the compounding choice, in the order of its items.
constexpr std::array<std::string_view, 4> kCompoundingWords{"yearly", "bi-yearly", "quarterly", "monthly"};

constexpr OptionKind kCompoundedOption{
    .name = "compounded",
    .words = kCompoundingWords,
    .help = "how often the interest is added (default bi-yearly, as the window opens)"};
constexpr OptionKind kSavingsScheduleOption{.name = "schedule",
                                            .takesValue = false,
                                            .help = "also print the periods as CSV after the fields and an empty line"};

constexpr std::array<OptionKind, 2> kSavingsOptions{kCompoundedOption, kSavingsScheduleOption};

int chooseCompounding(const Options& options) {
  const std::optional<std::size_t> word = chosenWord(options, kCompoundedOption);
  return word ? static_cast<int>(*word) : Scenario().compounding;
}

constexpr std::array<const OptionKind*, 2> kSavingsRequired{&kDepositOption, &kRateOption};

constexpr std::array<ShownField, 7> kSavingsShown{{
    {Field::MaskEdit_SaveAmount, &kDepositOption},
    {Field::MaskEdit_SaveInterest, &kRateOption},
    {"Compounded", [](const Scenario& s) { return std::string_view(CompoundingCaption(s.compounding)); }},
    {Field::MaskEdit_SaveYears, &kYearsOption},
    {Field::MaskEdit_SaveMonths, &kMonthsOption},
    {Field::MaskEdit_SaveIntAccrued},
    {Field::MaskEdit_SaveEndBalance},
}};

constexpr std::array<std::string_view, 3> kSavingsSchedule{"Period", "Interest", "Balance"};

// "1000 years", "2 years 6 months", "3 months".
std::string termWords(std::size_t months) {
  const std::size_t years = months / 12;
  std::string words;
  if (years > 0) words = std::to_string(years) + (years == 1 ? " year" : " years");
  if (months % 12 != 0 || years == 0) {
    words += (words.empty() ? "" : " ") + std::to_string(months % 12) + (months % 12 == 1 ? " month" : " months");
  }
  return words;
}

// The balance from the deposit up, one point a period.
ChartData savingsChart(const Scenario& s) {
  const SavingsRows& r = s.savingsRows;
  const std::string& deposit = s.form.text(Field::MaskEdit_SaveAmount);
  ChartData chart;
  chart.title = "Interest Earned on Deposit";
  chart.subtitle = "INTEREST RATE:  " + s.form.text(Field::MaskEdit_SaveInterest) +
                   "%     AMOUNT DEPOSITED:  " + PadTwoDecimals(deposit) + "     " + CompoundingCaption(s.compounding);
  chart.yLabel = "BALANCE";
  const std::size_t n = r.SavingsBalanceRows.size();
  const int periodsPerYear = PeriodsPerYear(s.compounding);
  const std::size_t months = n * static_cast<std::size_t>(12 / periodsPerYear);
  chart.span =
      IntegerText(static_cast<std::int64_t>(n)) + (n == 1 ? " period" : " periods") + " over " + termWords(months);
  chart.time = {static_cast<int>(months), periodsPerYear, std::nullopt};
  ChartSeries balance{"BALANCE", kBalanceColour, {chartValue(deposit)}, PadTwoDecimals(deposit), {}};
  for (std::size_t k = 0; k < n; ++k) balance.values.push_back(chartValue(r.SavingsBalanceRows.at(k)));
  balance.last = n > 0 ? r.SavingsBalanceRows.at(n - 1) : balance.first;
  chart.series = {std::move(balance)};
  return chart;
}

}  // namespace

const CommandParts kSavingsParts{
    .name = "savings",
    .summary = "interest earned on a deposit compounded over a term",
    .description = kSavingsDescription,
    .examples = kSavingsExamples,
    .options = kSavingsOptions,
    .required = kSavingsRequired,
    .scheduleOption = &kSavingsScheduleOption,
    .choose = [](const Options& options, Scenario& s) { s.compounding = chooseCompounding(options); },
    .shown = kSavingsShown,
    // The frame has run the typed fields' exit rules, the last one's as
    // Calculate took the focus from it.
    .calculate = [](const Options&,
                    Scenario& s) { BitBtn_SaveCalculateClick(s.outcome, s.savingsRows, s.compounding); },
    .scheduleHeader = kSavingsSchedule,
    .scheduleColumns =
        [](const Scenario& s) {
          return std::vector<const RowStore*>{&s.savingsRows.SavingsInterestRows, &s.savingsRows.SavingsBalanceRows};
        },
    .csvHeader =
        [](const Scenario&) {
          return std::vector<std::string_view>{"Period", "Year", "Interest", "Balance"};
        },
    .csvRow =
        [](const Scenario& s, std::size_t k, std::vector<std::string>& cells) {
          cells.push_back(IntegerText(static_cast<std::int64_t>(k + 1)));
          cells.push_back(SavingsYearText(k + 1, PeriodsPerYear(s.compounding)));
          cells.push_back(s.savingsRows.SavingsInterestRows.at(k));
          cells.push_back(s.savingsRows.SavingsBalanceRows.at(k));
        },
    .buildReport = [](ReportDocument& doc, const Scenario& s,
                      ReportDevice device) { BuildSavingsReport(doc, s.form, s.compounding, s.savingsRows, device); },
    .chart = savingsChart,
};

const Command kSavingsCommand = framedCommand<kSavingsParts>();

}  // namespace accrua::cli
