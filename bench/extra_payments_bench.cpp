// What a plan of extra payments costs on top of the loan it is laid over.
// BM_LoanCalculate is the loan tab's Calculate of a 12000-month schedule from
// a fresh window's texts (what `accrua-cli loan` computes); BM_ExtraPaymentPlan
// is the same Calculate followed by the plan with a monthly extra and its
// answers (what `accrua-cli whatif` computes), so the ratio of the two in one
// run is the cost of the second schedule. The extra is 0.01, the smallest (the
// plan runs 11997 of the 12000 months), or 1.00
// (11284 months). `python3 bench/extra_payments_bench.py BUILD/bench/bench_loan`
// runs them interleaved and prints the ratio (target: at most 2.2).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/fields.h"
#include "core/outcome.h"
#include "loan/extra_payments.h"
#include "loan/loan_command.h"
#include "loan/loan_state.h"
#include "text/money.h"

namespace {

// The loan tab's Calculate from a fresh window, as a run of the tool makes
// it: 1000000 at 0.5 % paying 419.49 over 1000 years, a loan still being
// paid off in its last month.
struct CalculatedLoan {
  accrua::Form form;
  accrua::LoanState state;
  accrua::LoanRows rows;

  CalculatedLoan() {
    form.set(accrua::Field::MaskEdit_Principle, "1000000");
    form.set(accrua::Field::MaskEdit_Interest, "0.5");
    form.set(accrua::Field::MaskEdit_Payment, "419.49");
    form.set(accrua::Field::MaskEdit_Years, "1000");
    form.set(accrua::Field::MaskEdit_Months, "0");
    accrua::Outcome out(form);
    accrua::BitBtn_CalculateClick(out, state, rows, accrua::LoanMode::Amortization);
  }
};

void BM_LoanCalculate(benchmark::State& bench) {
  for (auto _ : bench) {
    const CalculatedLoan loan;
    benchmark::DoNotOptimize(loan.rows.BalanceRows.size());
  }
}
BENCHMARK(BM_LoanCalculate)->Unit(benchmark::kMicrosecond);

void BM_ExtraPaymentPlan(benchmark::State& bench) {
  accrua::ExtraPayments extras;
  extras.monthly = accrua::RoundToCents(static_cast<accrua::Extended>(bench.range(0)) * accrua::kCent);
  std::size_t months = 0;
  for (auto _ : bench) {
    const CalculatedLoan loan;
    const accrua::ExtraPaymentPlan plan =
        accrua::BuildExtraPaymentPlan(accrua::BaselineOf(loan.form, loan.state, loan.rows), extras);
    const std::vector<accrua::PlanAnswer> answers = accrua::PlanAnswers(plan);
    benchmark::DoNotOptimize(answers.data());
    months = plan.rows.BalanceRows.size();
  }
  bench.counters["plan_months"] = static_cast<double>(months);
}
BENCHMARK(BM_ExtraPaymentPlan)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
