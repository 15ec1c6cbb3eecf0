// What the savings schedule costs when its balances grow to thousands of
// digits. BM_SavingsMonthly runs 1000 years of monthly compounding (12000
// periods) at 5 % (balances of about twenty digits) and at 500 % (balances
// of up to about 1800 digits); the ratio of the two in one run shows whether
// the work grows with the digits and nothing worse. BM_SavingsMonthlyReport
// adds the report built from the rows, which holds every line's whole text.
// Every iteration starts on memory handed back to the system, as a fresh
// process or a new calculation after the old rows were freed does, so the
// random interleaving of the cases cannot leave one of them warm pages.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/fields.h"
#include "report/report_document.h"
#include "report/savings_report.h"
#include "savings/savings_calc.h"

namespace {

// Frees what an iteration made and gives the freed memory back, outside the
// timing.
template <typename... Made>
void drop(benchmark::State& bench, Made&... made) {
  bench.PauseTiming();
  ((made = Made()), ...);
  malloc_trim(0);
  bench.ResumeTiming();
}

accrua::SavingsResult monthlyFor1000Years(std::int64_t percent, accrua::SavingsRows& rows) {
  return accrua::CalcSavingsInterest(10000, static_cast<accrua::Extended>(percent), 1000, 0, 12, rows);
}

void setDigitsCounter(benchmark::State& bench, const accrua::SavingsResult& result) {
  bench.counters["balance_digits"] = static_cast<double>(std::floor(std::log10(result.endingBalance)) + 1);
}

void BM_SavingsMonthly(benchmark::State& bench) {
  accrua::SavingsResult result;
  accrua::SavingsRows rows;
  for (auto _ : bench) {
    result = monthlyFor1000Years(bench.range(0), rows);
    benchmark::DoNotOptimize(rows.SavingsBalanceRows.size());
    drop(bench, rows);
  }
  setDigitsCounter(bench, result);
}
BENCHMARK(BM_SavingsMonthly)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_SavingsMonthlyReport(benchmark::State& bench) {
  accrua::Form form;
  form.set(accrua::Field::MaskEdit_SaveAmount, "10000");
  form.set(accrua::Field::MaskEdit_SaveInterest, std::to_string(bench.range(0)));
  accrua::SavingsResult result;
  accrua::SavingsRows rows;
  accrua::ReportDocument doc;
  for (auto _ : bench) {
    result = monthlyFor1000Years(bench.range(0), rows);
    accrua::BuildSavingsReport(doc, form, accrua::Compounding::Monthly, rows, accrua::ReportDevice::Preview);
    benchmark::DoNotOptimize(doc.lines().size());
    drop(bench, rows, doc);
  }
  setDigitsCounter(bench, result);
}
BENCHMARK(BM_SavingsMonthlyReport)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
