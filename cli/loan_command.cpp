#include "cli/loan_command.h"

#include <array>
#include <utility>

#include "cli/command_charts.h"
#include "cli/field_options.h"
#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "cli/result_notes.h"
#include "cli/typed_text.h"
#include "loan/loan_command.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kLoanDescription =
    "Runs the loan tab's Calculate on the texts given, as if typed into a fresh\n"
    "window (fields not given keep their initial texts).\n";

constexpr std::string_view kLoanExamples =
    "  accrua-cli loan --principal 100000 --rate 6 --years 30\n"
    "  accrua-cli loan --principal 10000 --rate 7.5 --payment 200 --schedule\n"
    "  accrua-cli loan --principal 9000 --rate 5 --years 1 --csv - --date 01/31/2027\n"
    "  accrua-cli loan --principal 20000 --rate 5 --years 1 --report preview\n"
    "    --purpose car --date 01/15/2027\n"
    "  accrua-cli loan --principal 100000 --rate 6 --years 30 --chart loan.png\n";

// The modes in the order of LoanMode.
constexpr std::array<std::string_view, 3> kModeWords{"payment", "count", "schedule"};

constexpr OptionKind kModeOption{
    .name = "mode",
    .words = kModeWords,
    .help =
        "payment: the monthly payment for the term (years and months); count: the number of payments the "
        "payment needs; schedule: the amortization schedule of the payment over the term. Without --mode, a "
        "payment and a term mean schedule, a payment alone count, otherwise payment"};
constexpr OptionKind kLoanScheduleOption{
    .name = "schedule",
    .takesValue = false,
    .help =
        "also print the schedule as CSV after the fields and an empty line: the row stores' own texts, "
        "without dates (--csv and --format json give two decimals and the dates)"};

constexpr std::array<OptionKind, 2> kLoanOptions{kModeOption, kLoanScheduleOption};

constexpr std::array<const OptionKind*, 2> kLoanRequired{&kPrincipalOption, &kRateOption};

// The tab's fields in its order.
constexpr std::array<ShownField, 12> kLoanShown{{
    {Field::MaskEdit_Principle, &kPrincipalOption},
    {Field::MaskEdit_Interest, &kRateOption},
    {Field::MaskEdit_Payment, &kPaymentOption},
    {Field::MaskEdit_Years, &kYearsOption},
    {Field::MaskEdit_Months, &kMonthsOption},
    {Field::MaskEdit_PaymentAnswer},
    {Field::MaskEdit_YearsAnswer},
    {Field::MaskEdit_MonthsAnswer},
    {Field::MaskEdit_TotalPayments},
    {Field::MaskEdit_TotalPrinciple},
    {Field::MaskEdit_TotalInterest},
    {Field::MaskEdit_TotalNumberPayments},
}};

// Month, the payment's date on a dated schedule, then the four stores.
void loanSchedule(const Scenario& s, ResultSchedule& schedule) {
  using Kind = ScheduleColumn::Kind;
  const LoanRows& r = s.loanRows;
  schedule.columns.assign({{"Month", Kind::Number},
                           {"Date", Kind::Date},
                           {"Payment", Kind::Amount, &r.PaymentRows},
                           {"Principal", Kind::Amount, &r.PrincipalRows},
                           {"Interest", Kind::Amount, &r.InterestRows},
                           {"Balance", Kind::Amount, &r.BalanceRows}});
  schedule.rows = r.PaymentRows.size();
}

LoanMode chooseMode(const Options& options) {
  if (const std::optional<std::size_t> mode = chosenWord(options, kModeOption)) {
    constexpr std::array kModes{LoanMode::PaymentAmount, LoanMode::NumberOfPayments, LoanMode::Amortization};
    return kModes[*mode];
  }
  const bool payment = options.has(kPaymentOption);
  const bool term = options.has(kYearsOption) || options.has(kMonthsOption);
  if (payment && term) return LoanMode::Amortization;
  if (payment) return LoanMode::NumberOfPayments;
  return LoanMode::PaymentAmount;
}

}  // namespace

// Constant-initialized, so commands laid over the loan (whatif) can read its
// parts while their own are initialized, whatever the order of the units.
constinit const CommandParts kLoanParts{
    .name = "loan",
    .summary = "payment, number of payments or amortization schedule of a loan",
    .description = kLoanDescription,
    .examples = kLoanExamples,
    .options = kLoanOptions,
    .required = kLoanRequired,
    .scheduleOption = &kLoanScheduleOption,
    .choose = [](const Options& options, Scenario& s) { s.mode = chooseMode(options); },
    .shown = kLoanShown,
    // The frame has run the typed fields' exit rules, the last one's as
    // Calculate took the focus from it.
    .calculate =
        [](const Options&, Scenario& s) {
          s.loanRows.linesKept = s.rowsRead;
          BitBtn_CalculateClick(s.outcome, s.loan, s.loanRows, s.mode);
        },
    .schedule = loanSchedule,
    .notes = [](const Scenario& s, Result& r) { noteLoanSchedule(s.form, s.loanRows, r); },
    // The payment-amount group, whose answer the report prints, is shown in
    // that mode only; preview and printer get the same report.
    .buildReport = [](ReportDocument& doc, const Scenario& s,
                      ReportDevice) { BuildAmortizationReport(doc, s.form, s.mode, s.loanRows, *s.info); },
    .reportCannotFault = [](const Scenario& s) { return AmortizationReportInCents(s.loanRows, *s.info); },
    .chart = loanChart,
    .takesLoanInformation = true,
    // The only end without results and without a box: a term of no months.
    .noResultsReason = "the schedule has no payments",
};

const Command kLoanCommand = framedCommand<kLoanParts>();

}  // namespace accrua::cli
