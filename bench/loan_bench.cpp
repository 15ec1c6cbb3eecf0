// What a loan schedule costs. BM_Schedule builds the four row stores and the
// totals; BM_ScheduleBaseline does only the text work a month cannot do
// without (four RoundToCents and four GeneralNumberText) over the same months,
// so the ratio of the two in one run is the schedule's own overhead.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/fields.h"
#include "core/outcome.h"
#include "loan/amortization.h"
#include "loan/loan_calc.h"
#include "loan/loan_state.h"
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

void BM_Schedule(benchmark::State& bench) {
  const auto months = static_cast<std::int32_t>(bench.range(0));
  const ScheduleCase c = scheduleCase(months);
  const Extended i = monthlyRate(c.annualPercent);
  accrua::Form form;
  accrua::LoanState state;
  accrua::LoanRows rows;
  for (auto _ : bench) {
    accrua::Outcome out(form);
    accrua::BuildAmortization(out, state, rows, months, i, c.payment, c.principal);
    benchmark::DoNotOptimize(rows.BalanceRows.size());
  }
  bench.counters["last_balance"] = static_cast<double>(accrua::ParseMoney(rows.BalanceRows.back()).value());
}
BENCHMARK(BM_Schedule)->Arg(360)->Arg(12000)->Unit(benchmark::kMicrosecond);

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
  accrua::LoanRows rows;
  std::int32_t count = 0;
  for (auto _ : bench) {
    accrua::Outcome out(form);
    count = accrua::CountPayments(out, state, rows, state.LoanYears, state.LoanMonths, i, 500.01L, 100000);
    benchmark::DoNotOptimize(count);
  }
  bench.counters["payments"] = count;
}
BENCHMARK(BM_CountPayments)->Unit(benchmark::kMicrosecond);

}  // namespace
