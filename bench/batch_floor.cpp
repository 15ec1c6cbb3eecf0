// The floor of the batch benchmark (bench/batch_bench.py): the single-run
// core path, one loan tab Calculate after another on one thread, with no
// reading, parsing or writing. It computes the same loans the script feeds
// accrua-cli batch and prints how many it did a second.
//
// usage: bench_batch_floor COUNT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/fields.h"
#include "core/outcome.h"
#include "loan/loan_command.h"
#include "loan/loan_state.h"

namespace {

// Loan i of the benchmark, the same texts bench/batch_bench.py writes.
std::string principalText(long i) { return std::to_string(20000 + (i * 7919) % 480000); }
std::string rateText(long i) {
  const long cents = (i * 37) % 100;
  return std::to_string(2 + i % 9) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 100000;
  std::size_t rows = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    accrua::Form form;
    form.set(accrua::Field::MaskEdit_Principle, principalText(i));
    form.set(accrua::Field::MaskEdit_Interest, rateText(i));
    form.set(accrua::Field::MaskEdit_Years, "30");
    accrua::Outcome outcome(form);
    accrua::LoanState state;
    accrua::LoanRows loanRows;
    accrua::BitBtn_CalculateClick(outcome, state, loanRows, accrua::LoanMode::PaymentAmount);
    rows += loanRows.BalanceRows.size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld loans (%zu rows) in %.3f s: %.1f loans/s\n", count, rows, seconds, count / seconds);
  return rows == 0 ? 1 : 0;
}
