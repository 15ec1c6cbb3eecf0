// The floor of bench/batch_bench.py for `accrua-cli batch --format csv`: a
// plain C++ program that reads the same CSV of loans (a header line, then
// command,principal,rate,years), does the same cent-rounded month-by-month
// arithmetic in long double for each loan (the payment, the count of payments
// and the schedule's totals, every step rounded as the calculator rounds it)
// and prints one line of answers per loan with snprintf. Nothing of the
// project is linked. The script checks that its answers are accrua's.
//
// usage: floor_batch FILE [THREADS]     (default: one thread)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Loan {
  long line;
  long double principal, rate;
  int years;
};

long double roundToCents(long double x) {
  const long double t = x * 100.0L;
  const long double u = t + 0.5L;
  return std::floor(u) * 0.01L;
}

// b to the power n by repeated squaring, then kept to a 40-bit significand
// (rounded half up in the first dropped bit), as the payment formula stores it.
long double annuityPower(long double b, int n) {
  long double r = 1.0L, x = b;
  for (unsigned m = static_cast<unsigned>(n < 0 ? -n : n); m != 0; m >>= 1) {
    if (m & 1u) r *= x;
    if (m > 1) x *= x;
  }
  const long double v = n < 0 ? 1.0L / r : r;
  if (v == 0.0L) return v;
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(v), &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  std::uint64_t kept = significand >> 24;
  if ((significand >> 23) & 1u) ++kept;
  const long double magnitude = std::ldexp(static_cast<long double>(kept), exponent - 40);
  return v < 0 ? -magnitude : magnitude;
}

// One loan's answers as a CSV line: the line number, the payment, the years
// and months answers, the three totals and the number of payments.
void answer(const Loan& loan, std::string& out) {
  const long double i = loan.rate * 0.01L * (1.0L / 12.0L);
  const int n = loan.years * 12;
  const long double factor = (1.0L - annuityPower(1.0L / (i + 1.0L), n)) / i;
  // The payment text of two decimals read back: the nearest value to its cents.
  const long double payment = std::floor(roundToCents(loan.principal / factor) * 100.0L + 0.5L) / 100.0L;
  const long double p = loan.principal;
  char buffer[256];
  int count = 0;
  if (payment >= (i + 1.0L) * p - p) {
    long double balance = p, g = 0;
    do {
      g = (i + 1.0L) * balance;
      balance = g - payment;
      ++count;
    } while (!(payment > (i + 1.0L) * balance) && count <= 12000);
    const long double x = count + g / payment;
    if (x > std::trunc(x) + 0.0005L) ++count;
  }
  long double a = roundToCents(payment), balance = roundToCents(p);
  long double paid = 0, principalPaid = 0, interestPaid = 0;
  for (int k = 0; k < count; ++k) {
    const long double interest = roundToCents(balance * i);
    if (a > interest + balance) a = balance + interest;
    const long double toPrincipal = roundToCents(a - interest);
    balance = roundToCents(balance - toPrincipal);
    paid += a;
    principalPaid += toPrincipal;
    interestPaid += interest;
  }
  const int size = std::snprintf(buffer, sizeof buffer, "%ld,%.2Lf,%d,%d,%.2Lf,%.2Lf,%.2Lf,%d\n", loan.line, payment,
                                 count / 12, count % 12, paid, principalPaid, interestPaid, count);
  out.append(buffer, static_cast<std::size_t>(size));
}

// The loans of the CSV text: the header names the columns, each line after it
// is command,principal,rate,years.
std::vector<Loan> readLoans(const std::string& text) {
  std::vector<Loan> loans;
  long line = 1;
  std::size_t at = text.find('\n');
  while (at != std::string::npos && at + 1 < text.size()) {
    const char* start = text.c_str() + at + 1;
    ++line;
    const char* comma = std::strchr(start, ',');
    char* end = nullptr;
    Loan loan{line, std::strtold(comma + 1, &end), 0, 0};
    loan.rate = std::strtold(end + 1, &end);
    loan.years = static_cast<int>(std::strtol(end + 1, &end, 10));
    loans.push_back(loan);
    at = text.find('\n', at + 1);
  }
  return loans;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: floor_batch FILE [THREADS]\n", stderr);
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) return 2;
  std::string text;
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  std::fclose(file);
  const std::vector<Loan> loans = readLoans(text);

  // Each thread answers one contiguous share into its own text; the texts are
  // written in order.
  const auto threads = static_cast<std::size_t>(argc > 2 ? std::max(1, std::atoi(argv[2])) : 1);
  std::vector<std::string> outs(threads);
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      const std::size_t from = loans.size() * t / threads, to = loans.size() * (t + 1) / threads;
      outs[t].reserve((to - from) * 64);
      for (std::size_t k = from; k < to; ++k) answer(loans[k], outs[t]);
    });
  }
  for (std::thread& w : workers) w.join();
  std::fputs(
      "line,Payment Amount,Years Answer,Months Answer,Total Payments Paid,Total Principal Paid,Total Interest "
      "Paid,Total Number of Payments\n",
      stdout);
  for (const std::string& out : outs) std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
