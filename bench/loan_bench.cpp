// What a loan schedule costs. BM_Schedule builds the four row stores and the
// totals (the stores keep the amounts; no text is made); BM_ScheduleBaseline
// rounds the same months and writes the four texts a reader of each month
// makes (four RoundToCents and four GeneralNumberText), for comparing with in
// the same run; BM_ScheduleReport adds the amortization report.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/fields.h"
#include "core/outcome.h"
#include "loan/amortization.h"
#include "loan/loan_calc.h"
#include "loan/loan_command.h"
#include "loan/loan_state.h"
#include "report/amortization_report.h"
#include "report/report_document.h"
#include "text/money.h"

namespace {

using accrua::Extended;

struct ScheduleCase {
  Extended principal;
  Extended annualPercent;
  Extended payment;
};

// 100000 at 6 % paying 599.55: the 30-year loan. For 12000 months a loan that
// is still being paid off in its last month: 1000000 at 0.5 % paying 419.49.
ScheduleCase scheduleCase(std::int32_t months) {
  return months <= 360 ? ScheduleCase{100000, 6, 599.55L} : ScheduleCase{1000000, 0.5L, 419.49L};
}

Extended monthlyRate(Extended annualPercent) {
  return accrua::xmul(accrua::xmul(annualPercent, accrua::kCent), accrua::kTwelfth);
}

// One schedule of the case for its length, built again on each call.
struct ScheduleRun {
  explicit ScheduleRun(std::int32_t length)
      : months(length), c(scheduleCase(length)), rate(monthlyRate(c.annualPercent)) {}
  void build() {
    accrua::Outcome out(form);
    accrua::BuildAmortization(out, state, rows, months, rate, c.payment, c.principal);
  }
  std::int32_t months;
  ScheduleCase c;
  Extended rate;
  accrua::Form form;
  accrua::LoanState state;
  accrua::LoanRows rows;
};

void BM_Schedule(benchmark::State& bench) {
  ScheduleRun run(static_cast<std::int32_t>(bench.range(0)));
  for (auto _ : bench) {
    run.build();
    benchmark::DoNotOptimize(run.rows.BalanceRows.size());
  }
  bench.counters["last_balance"] = static_cast<double>(accrua::ParseMoney(run.rows.BalanceRows.back()).value());
}
BENCHMARK(BM_Schedule)->Arg(360)->Arg(12000)->Unit(benchmark::kMicrosecond);

// The schedule and then its report, as `accrua-cli loan --report` makes
// them: against BM_Schedule of the same months, what the report adds.
void BM_ScheduleReport(benchmark::State& bench) {
  ScheduleRun run(static_cast<std::int32_t>(bench.range(0)));
  const accrua::LoanInformation info{"GENERAL", "03/15/2024", {2024, 3, 15}};
  std::size_t lines = 0;
  for (auto _ : bench) {
    run.build();
    accrua::ReportDocument doc;
    accrua::BuildAmortizationReport(doc, run.form, accrua::LoanMode::PaymentAmount, run.rows, info);
    lines = doc.lines().size();
    benchmark::DoNotOptimize(lines);
  }
  bench.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ScheduleReport)->Arg(360)->Arg(12000)->Unit(benchmark::kMicrosecond);

// The same months' amounts, walked with plain arithmetic, each rounded and
// written once: the floor under any schedule of that length.
void BM_ScheduleBaseline(benchmark::State& bench) {
  const auto months = static_cast<std::int32_t>(bench.range(0));
  const ScheduleCase c = scheduleCase(months);
  const Extended i = monthlyRate(c.annualPercent);
  for (auto _ : bench) {
    Extended balance = c.principal;
    for (std::int32_t k = 0; k < months; ++k) {
      const Extended interest = accrua::RoundToCents(balance * i);
      const Extended principal = accrua::RoundToCents(c.payment - interest);
      balance = accrua::RoundToCents(balance - principal);
      const Extended payment = accrua::RoundToCents(c.payment);
      std::string t1 = accrua::GeneralNumberText(balance);
      std::string t2 = accrua::GeneralNumberText(principal);
      std::string t3 = accrua::GeneralNumberText(interest);
      std::string t4 = accrua::GeneralNumberText(payment);
      benchmark::DoNotOptimize(t1.data());
      benchmark::DoNotOptimize(t2.data());
      benchmark::DoNotOptimize(t3.data());
      benchmark::DoNotOptimize(t4.data());
    }
  }
}
BENCHMARK(BM_ScheduleBaseline)->Arg(360)->Arg(12000)->Unit(benchmark::kMicrosecond);

// The longest count of the examples: 2170 payments of 500.01 on 100000 at
// 6 %, counted from unrounded arithmetic and then built.
void BM_CountPayments(benchmark::State& bench) {
  const Extended i = monthlyRate(6);
  accrua::Form form;
  accrua::LoanState state;
  state.MonthlyRate = i;
  state.Payment = 500.01L;
  state.Principal = 100000;
  accrua::LoanRows rows;
  std::int32_t count = 0;
  for (auto _ : bench) {
    accrua::Outcome out(form);
    count = accrua::CountPayments(out, state, rows);
    benchmark::DoNotOptimize(count);
  }
  bench.counters["payments"] = count;
}
BENCHMARK(BM_CountPayments)->Unit(benchmark::kMicrosecond);

// One line of a batch of loans without the reading and writing: the loan
// tab's Calculate on the field texts of a 30-year loan (the loans of
// bench/batch_bench.py, a different one each time), into fresh state and row
// stores (their lines not kept: a batch line reads only the answers), ending
// with the answer fields' texts. BM_BatchLoanFloor is the same
// loans in plain long double: the payment formula, the count and the
// cent-rounded months, the answers written with snprintf. Their ratio in one
// run is what the exact calculation costs over the plain one.
std::string batchPrincipal(long i) { return std::to_string(20000 + (i * 7919) % 480000); }
std::string batchRate(long i) {
  const long cents = (i * 37) % 100;
  return std::to_string(2 + i % 9) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

void BM_BatchLoan(benchmark::State& bench) {
  long i = 0;
  std::size_t rows = 0;
  for (auto _ : bench) {
    accrua::Form form;
    form.set(accrua::Field::MaskEdit_Principle, batchPrincipal(i));
    form.set(accrua::Field::MaskEdit_Interest, batchRate(i));
    form.set(accrua::Field::MaskEdit_Years, "30");
    ++i;
    accrua::Outcome out(form);
    accrua::LoanState state;
    accrua::LoanRows loanRows;
    loanRows.linesKept = false;
    accrua::BitBtn_CalculateClick(out, state, loanRows, accrua::LoanMode::PaymentAmount);
    benchmark::DoNotOptimize(form.text(accrua::Field::MaskEdit_TotalInterest).data());
    rows += loanRows.months();
  }
  bench.counters["rows"] = static_cast<double>(rows) / static_cast<double>(i);
}
BENCHMARK(BM_BatchLoan)->Unit(benchmark::kMicrosecond);

long double floorCents(long double x) { return floorl(x * 100 + 0.5L) * 0.01L; }

void BM_BatchLoanFloor(benchmark::State& bench) {
  long i = 0;
  std::size_t rows = 0;
  char answers[256];
  for (auto _ : bench) {
    const std::string principalText = batchPrincipal(i);
    const std::string rateText = batchRate(i);
    ++i;
    const long double principal = std::strtold(principalText.c_str(), nullptr);
    const long double rate = std::strtold(rateText.c_str(), nullptr) * 0.01L * (1.0L / 12);
    const int n = 360;
    const long double payment = floorCents(principal / ((1 - powl(1 / (rate + 1), n)) / rate));
    int k = 0;
    long double balance = principal;
    long double g = 0;
    do {
      g = (rate + 1) * balance;
      balance = g - payment;
      ++k;
    } while (!(payment > (rate + 1) * balance));
    const long double x = k + g / payment;
    if (x > truncl(x) + 0.0005L) ++k;
    long double a = payment;
    long double owed = floorCents(principal);
    long double paid = 0;
    long double repaid = 0;
    long double interest = 0;
    for (int m = 0; m < k; ++m) {
      const long double in = floorCents(owed * rate);
      if (a > in + owed) a = owed + in;
      const long double part = floorCents(a - in);
      owed = floorCents(owed - part);
      paid += a;
      repaid += part;
      interest += in;
    }
    std::snprintf(answers, sizeof answers, "%.2Lf %d %d %.2Lf %.2Lf %.2Lf", payment, k / 12, k % 12, paid, repaid,
                  interest);
    benchmark::DoNotOptimize(answers);
    rows += static_cast<std::size_t>(k);
  }
  bench.counters["rows"] = static_cast<double>(rows) / static_cast<double>(i);
}
BENCHMARK(BM_BatchLoanFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
