#include "cli/loan_command.h"

#include <array>
#include <utility>

#include "cli/field_options.h"
#include "cli/pdf_option.h"
#include "cli/report_option.h"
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
constexpr OptionKind kLoanScheduleOption{.name = "schedule",
                                         .takesValue = false,
                                         .help = "also print the schedule as CSV after the fields and an empty line"};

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

constexpr std::array<std::string_view, 5> kLoanSchedule{"Month", "Payment", "Principal", "Interest", "Balance"};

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

// The balance from the principal down, and the interest and the principal
// paid so far, one point a month from the loan's date.
ChartData loanChart(const Scenario& s) {
  const LoanRows& r = s.loanRows;
  const std::string& principal = s.form.text(Field::MaskEdit_Principle);
  ChartData chart;
  chart.title = "Amortization Schedule";
  // The purpose is the report's Latin-1 text; the chart's texts are UTF-8.
  chart.subtitle = utf8FromLatin1(s.info->purpose) +
                   " LOAN     INTEREST RATE:  " + s.form.text(Field::MaskEdit_Interest) +
                   "%     BEGINNING BALANCE:  " + PadTwoDecimals(principal);
  chart.yLabel = "AMOUNT";
  const std::size_t n = r.PaymentRows.size();
  chart.span = IntegerText(static_cast<std::int64_t>(n)) + (n == 1 ? " monthly payment" : " monthly payments");
  if (n > 0) {
    chart.span += n == 1 ? " on " : " from ";
    chart.span += FormatDateText(PaymentDate(s.info->origination, 0));
    if (n > 1) chart.span += " to " + FormatDateText(PaymentDate(s.info->origination, n - 1));
  }
  chart.time = {static_cast<int>(n), 12, s.info->origination};
  chart.series = {balanceCurve("BALANCE", kBalanceColour, principal, r.BalanceRows),
                  runningTotalCurve("INTEREST, OVERALL TOTALS", kInterestColour, r.InterestRows),
                  runningTotalCurve("PRINCIPAL, OVERALL TOTALS", kPrincipalColour, r.PrincipalRows)};
  return chart;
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
    .calculate = [](const Options&, Scenario& s) { BitBtn_CalculateClick(s.outcome, s.loan, s.loanRows, s.mode); },
    .scheduleHeader = kLoanSchedule,
    .scheduleColumns =
        [](const Scenario& s) {
          const LoanRows& r = s.loanRows;
          return std::vector<const RowStore*>{&r.PaymentRows, &r.PrincipalRows, &r.InterestRows, &r.BalanceRows};
        },
    .csvHeader =
        [](const Scenario& s) {
          if (!s.dated) return std::vector<std::string_view>(kLoanSchedule.begin(), kLoanSchedule.end());
          return std::vector<std::string_view>{"Month", "Date", "Payment", "Principal", "Interest", "Balance"};
        },
    .csvRow =
        [](const Scenario& s, std::size_t k, std::vector<std::string>& cells) {
          const LoanRows& r = s.loanRows;
          cells.push_back(IntegerText(static_cast<std::int64_t>(k + 1)));
          if (s.dated) cells.push_back(FormatDateText(PaymentDate(s.info->origination, k)));
          for (const RowStore* store : {&r.PaymentRows, &r.PrincipalRows, &r.InterestRows, &r.BalanceRows}) {
            cells.push_back(store->at(k));
          }
        },
    // The payment-amount group, whose answer the report prints, is shown in
    // that mode only; preview and printer get the same report.
    .buildReport =
        [](ReportDocument& doc, const Scenario& s, ReportDevice) {
          BuildAmortizationReport(doc, s.form, s.mode == LoanMode::PaymentAmount, s.loanRows, *s.info);
        },
    .chart = loanChart,
    .takesLoanInformation = true,
    // The only end without results and without a box: a term of no months.
    .noResultsReason = "the schedule has no payments",
};

const Command kLoanCommand = framedCommand<kLoanParts>();

}  // namespace accrua::cli
