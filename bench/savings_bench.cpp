// What the savings schedule costs when its balances grow to thousands of
// digits. BM_SavingsMonthly runs 1000 years of monthly compounding (12000
// periods) at 5 % (balances of about twenty digits) and at 500 % (balances
// of up to about 1800 digits); the ratio of the two in one run shows whether
// the text work grows with the digits and nothing worse.
// BM_SavingsRowsMemoryFloor makes only the row stores' strings, of the very
// lengths the same calculation writes, filled with digits: what holding that
// much text costs (allocation and fresh memory) before any arithmetic.
// Every iteration starts on memory handed back to the system, as a fresh
// process or a new calculation after the old rows were freed does, so the
// random interleaving of the cases cannot leave one of them warm pages.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "savings/savings_calc.h"

namespace {

// Frees the rows and gives the freed memory back, outside the timing.
void dropRows(benchmark::State& bench, accrua::SavingsRows& rows) {
  bench.PauseTiming();
  rows = accrua::SavingsRows();
  malloc_trim(0);
  bench.ResumeTiming();
}

accrua::SavingsResult monthlyFor1000Years(std::int64_t percent, accrua::SavingsRows& rows) {
  return accrua::CalcSavingsInterest(10000, static_cast<accrua::Extended>(percent), 1000, 0, 12, rows);
}

void BM_SavingsMonthly(benchmark::State& bench) {
  accrua::SavingsResult result;
  accrua::SavingsRows rows;
  for (auto _ : bench) {
    result = monthlyFor1000Years(bench.range(0), rows);
    benchmark::DoNotOptimize(rows.SavingsBalanceRows.data());
    dropRows(bench, rows);
  }
  bench.counters["balance_digits"] = static_cast<double>(std::floor(std::log10(result.endingBalance)) + 1);
}
BENCHMARK(BM_SavingsMonthly)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_SavingsRowsMemoryFloor(benchmark::State& bench) {
  accrua::SavingsRows made;
  monthlyFor1000Years(bench.range(0), made);
  std::vector<std::size_t> lengths;
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < made.SavingsBalanceRows.size(); ++k) {
    lengths.push_back(made.SavingsBalanceRows[k].size());
    lengths.push_back(made.SavingsInterestRows[k].size());
    bytes += lengths[lengths.size() - 2] + lengths.back();
  }
  made = accrua::SavingsRows();
  accrua::SavingsRows rows;
  for (auto _ : bench) {
    rows.SavingsBalanceRows.reserve(lengths.size() / 2);
    rows.SavingsInterestRows.reserve(lengths.size() / 2);
    for (std::size_t k = 0; k < lengths.size(); k += 2) {
      rows.SavingsBalanceRows.emplace_back(lengths[k], '1');
      rows.SavingsInterestRows.emplace_back(lengths[k + 1], '1');
    }
    benchmark::DoNotOptimize(rows.SavingsBalanceRows.data());
    dropRows(bench, rows);
  }
  bench.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SavingsRowsMemoryFloor)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
