/*
 * Describes the savings subcommand as a table of parts that framedCommand turns into a Command.
 * The compounding choice travels in the scenario: choose stores it there, and the calculation, the
 * shown caption, the schedule and the report read it back. Calculate leaves its rows in the
 * scenario's savingsRows, which the schedule and the report then use, so both must come after it.
 */
#include "cli/savings_command.h"

#include <array>
#include <utility>

#include "cli/command_charts.h"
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
constexpr OptionKind kSavingsScheduleOption{
    .name = "schedule",
    .takesValue = false,
    .help =
        "also print the periods as CSV after the fields and an empty line: the row stores' own texts, "
        "without the year (--csv and --format json give it)"};

constexpr std::array<OptionKind, 2> kSavingsOptions{kCompoundedOption, kSavingsScheduleOption};

// The index of the word in kCompoundingWords goes unchanged to CompoundingAt, so the words must
// keep the order of its items: --compounded quarterly is index 2 and gives CompoundingAt(2).
Compounding chooseCompounding(const Options& options) {
  const std::optional<std::size_t> word = chosenWord(options, kCompoundedOption);
  return word ? CompoundingAt(static_cast<int>(*word)) : kDefaultCompounding;
}

constexpr std::array<const OptionKind*, 2> kSavingsRequired{&kDepositOption, &kRateOption};

// Compounded has a name and a function in place of a Field; the last two are results, so no option
// stands behind them.
constexpr std::array<ShownField, 7> kSavingsShown{{
    {Field::MaskEdit_SaveAmount, &kDepositOption},
    {Field::MaskEdit_SaveInterest, &kRateOption},
    {"Compounded", [](const Scenario& s) { return std::string_view(CompoundingCaption(s.compounding)); }},
    {Field::MaskEdit_SaveYears, &kYearsOption},
    {Field::MaskEdit_SaveMonths, &kMonthsOption},
    {Field::MaskEdit_SaveIntAccrued},
    {Field::MaskEdit_SaveEndBalance},
}};

// Period, its year as the report prints it, then the two stores.
void savingsSchedule(const Scenario& s, ResultSchedule& schedule) {
  using Kind = ScheduleColumn::Kind;
  // A reference, not a copy: the columns keep the addresses of its stores, so the scenario must
  // outlive the schedule.
  const SavingsRows& r = s.savingsRows;
  schedule.columns.assign({{"Period", Kind::Number},
                           {"Year", Kind::Year},
                           {"Interest", Kind::Amount, &r.SavingsInterestRows},
                           {"Balance", Kind::Amount, &r.SavingsBalanceRows}});
  // The balance store sets the row count for both amount columns, so the interest store must hold
  // at least as many rows.
  schedule.rows = r.SavingsBalanceRows.size();
  // The Year cells are worked out from the period number and this value; left at its default of
  // 12, they would be wrong for any compounding but monthly.
  schedule.periodsPerYear = PeriodsPerYear(s.compounding);
}

}  // namespace

// The options member lists just compounded and schedule; the typed fields' options are reached
// through required and shown.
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
    .schedule = savingsSchedule,
    .buildReport = [](ReportDocument& doc, const Scenario& s,
                      ReportDevice device) { BuildSavingsReport(doc, s.form, s.compounding, s.savingsRows, device); },
    .chart = savingsChart,
};

const Command kSavingsCommand = framedCommand<kSavingsParts>();

}  // namespace accrua::cli
