/*
 * Builds the data of the loan, savings and plan charts from a Scenario that has been calculated:
 * headings, a caption of the span, the time axis and the curves. Headings take the field texts
 * from the form, curves the calculated rows. planChart starts from loanChart's result and replaces
 * its title and curves. The loan and plan charts read s.info, and the plan chart s.plan, without a
 * test, so both must be filled before the call.
 */
#include "cli/command_charts.h"

#include <string>
#include <utility>

#include "cli/typed_text.h"
#include "loan/payment_dates.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

// "1000 years", "2 years 6 months", "3 months".
std::string termWords(std::size_t months) {
  const std::size_t years = months / 12;
  std::string words;
  if (years > 0) words = std::to_string(years) + (years == 1 ? " year" : " years");
  // A term of whole years leaves the months out, but zero months still gives "0 months" and not an
  // empty text.
  if (months % 12 != 0 || years == 0) {
    words += (words.empty() ? "" : " ") + std::to_string(months % 12) + (months % 12 == 1 ? " month" : " months");
  }
  return words;
}

}  // namespace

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
    // Payments are counted from 0, so the last of n is n - 1; a single payment has only its "on"
    // date.
    if (n > 1) chart.span += " to " + FormatDateText(PaymentDate(s.info->origination, n - 1));
  }
  chart.time = {static_cast<int>(n), 12, s.info->origination};
  chart.series = {balanceCurve("BALANCE", kBalanceColour, principal, r.BalanceRows),
                  runningTotalCurve("INTEREST, OVERALL TOTALS", kInterestColour, r.InterestRows),
                  runningTotalCurve("PRINCIPAL, OVERALL TOTALS", kPrincipalColour, r.PrincipalRows)};
  return chart;
}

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
  // 12 / periodsPerYear is the months in one period: with 4 periods a year, 10 periods make 30
  // months. The number of periods has to divide 12 for this to be exact.
  const std::size_t months = n * static_cast<std::size_t>(12 / periodsPerYear);
  chart.span =
      IntegerText(static_cast<std::int64_t>(n)) + (n == 1 ? " period" : " periods") + " over " + termWords(months);
  chart.time = {static_cast<int>(months), periodsPerYear, std::nullopt};
  // The curve starts at the deposit itself, so n periods give n + 1 values and value k is the
  // balance after k periods.
  ChartSeries balance{"BALANCE", kBalanceColour, {chartValue(deposit)}, PadTwoDecimals(deposit), {}};
  for (std::size_t k = 0; k < n; ++k) balance.values.push_back(chartValue(r.SavingsBalanceRows.at(k)));
  balance.last = n > 0 ? r.SavingsBalanceRows.at(n - 1) : balance.first;
  chart.series = {std::move(balance)};
  return chart;
}

ChartData planChart(const Scenario& s) {
  // The subtitle, axis label, span and time stay those of the schedule, not of the plan.
  ChartData chart = loanChart(s);
  chart.title = "Amortization Schedule and Plan of Paying More";
  const std::string& principal = s.form.text(Field::MaskEdit_Principle);
  const LoanRows& loan = s.loanRows;
  const PlanRows& plan = s.plan->rows;
  chart.series = {balanceCurve("SCHEDULE BALANCE", kBaselineBalanceColour, principal, loan.BalanceRows),
                  runningTotalCurve("SCHEDULE INTEREST, OVERALL TOTALS", kBaselineInterestColour, loan.InterestRows),
                  balanceCurve("PLAN BALANCE", kBalanceColour, principal, plan.BalanceRows),
                  runningTotalCurve("PLAN INTEREST, OVERALL TOTALS", kInterestColour, plan.InterestRows)};
  // Relies on the two schedule curves standing first in the list above.
  chart.series[0].dashed = chart.series[1].dashed = true;
  const std::size_t months = plan.BalanceRows.size();
  // The mark appears only when the plan ends at a zero balance. It stands at the count of months,
  // while its date uses one less: month 200 is payment 199.
  if (months > 0 && s.plan->lastBalance == 0) {
    chart.marks.push_back(
        {static_cast<double>(months), "PAID OFF IN MONTH " + IntegerText(static_cast<std::int64_t>(months)) + " (" +
                                          FormatDateText(PaymentDate(s.info->origination, months - 1)) + ")"});
  }
  return chart;
}

}  // namespace accrua::cli
