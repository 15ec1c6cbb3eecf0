// Cost per call of the two text operations every schedule row runs several
// times: RoundToCents and GeneralNumberText. A row of the loan schedule is
// four of each; BM_ScheduleRowBaseline is that unit, for comparing a whole
// schedule against in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/money.h"

namespace {

using accrua::Extended;

// Amounts of the shape a long schedule meets: balances from a few cents to
// hundreds of thousands, with fractions of a cent.
std::vector<Extended> amounts() {
  std::vector<Extended> v;
  std::uint64_t s = 88172645463325252ULL;
  for (int i = 0; i < 4096; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    v.push_back(static_cast<Extended>(s % 100000000000ULL) / 131072.0L);
  }
  return v;
}

void BM_RoundToCents(benchmark::State& state) {
  const auto v = amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(accrua::RoundToCents(v[i++ & 4095]));
  }
}
BENCHMARK(BM_RoundToCents);

void BM_GeneralNumberText(benchmark::State& state) {
  std::vector<Extended> v = amounts();
  for (Extended& x : v) x = accrua::RoundToCents(x);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(accrua::GeneralNumberText(v[i++ & 4095]));
  }
}
BENCHMARK(BM_GeneralNumberText);

void BM_MoneyText(benchmark::State& state) {
  std::vector<Extended> v = amounts();
  for (Extended& x : v) x = accrua::RoundToCents(x);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(accrua::MoneyText(v[i++ & 4095]));
  }
}
BENCHMARK(BM_MoneyText);

// The same texts appended to one string from amounts where they lie, as a
// row store's lines are read.
template <void (*append)(std::string&, const Extended&)>
void BM_Append(benchmark::State& state) {
  std::vector<Extended> v = amounts();
  for (Extended& x : v) x = accrua::RoundToCents(x);
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    append(out, v[i++ & 4095]);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Append<accrua::AppendGeneralNumberText>)->Name("BM_AppendGeneralNumberText");
BENCHMARK(BM_Append<accrua::AppendMoneyText>)->Name("BM_AppendMoneyText");

void BM_ParseMoney(benchmark::State& state) {
  std::vector<std::string> texts;
  for (Extended x : amounts()) texts.push_back(accrua::MoneyText(x));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(accrua::ParseMoney(texts[i++ & 4095]));
  }
}
BENCHMARK(BM_ParseMoney);

// One schedule row's worth of text work: four roundings, four texts.
void BM_ScheduleRowBaseline(benchmark::State& state) {
  const auto v = amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      const Extended r = accrua::RoundToCents(v[(i + k) & 4095]);
      benchmark::DoNotOptimize(accrua::GeneralNumberText(r));
    }
    i += 4;
  }
}
BENCHMARK(BM_ScheduleRowBaseline);

}  // namespace
