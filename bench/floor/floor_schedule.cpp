// The floor of bench/cli.sh for `accrua-cli loan ... --schedule`: a plain C++
// program that computes the same 30-year schedule in long double, rounds each
// amount to cents the same way and prints the same fields and CSV lines with
// snprintf. Nothing of the project is linked.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// In the default rounding mode ties go to the even cent: a scaled 2.5 becomes 2, 3.5 becomes 4.
long double cents(long double x) { return std::nearbyint(x * 100.0L) / 100.0L; }

// format must hold exactly one long double conversion, and the text must fit in 127 characters,
// because n counts the untruncated length.
void line(std::string& out, const char* format, long double a) {
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, format, a);
  out.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
  const long double principal = argc > 1 ? std::strtold(argv[1], nullptr) : 100000.0L;
  const long double rate = argc > 2 ? std::strtold(argv[2], nullptr) : 6.0L;
  const int months = argc > 3 ? std::atoi(argv[3]) * 12 : 360;
  const long double r = rate * 0.01L / 12.0L;
  // For 100000 at 6 % over 360 months, r is 0.005, the divisor about 0.83396, and the payment
  // 599.55.
  const long double payment = cents(principal * r / (1.0L - std::pow(1.0L + r, -months)));

  std::string out;
  out.reserve(1 << 16);
  // Rows are collected apart because the summary printed before them needs the final k and totals.
  std::string rows;
  rows.reserve(1 << 16);
  long double balance = principal, paid = 0, interestPaid = 0;
  int k = 0;
  // The balance ends the loop, not months, since a payment rounded down can leave a remainder for
  // one more month. The cap of 12000 stops a loan whose payment never clears it.
  while (balance > 0 && k < 12000) {
    ++k;
    const long double interest = cents(balance * r);
    long double pay = payment;
    // The last payment shrinks to what is owed: with 500.00 left at 0.005, interest is 2.50, so
    // 502.50 is paid and the balance becomes exactly zero.
    if (balance + interest < pay) pay = cents(balance + interest);
    const long double toPrincipal = cents(pay - interest);
    balance = cents(balance - toPrincipal);
    paid += pay;
    interestPaid += interest;
    char buffer[160];
    const int n =
        std::snprintf(buffer, sizeof buffer, "%d,%.2Lf,%.2Lf,%.2Lf,%.2Lf\n", k, pay, toPrincipal, interest, balance);
    rows.append(buffer, static_cast<std::size_t>(n));
  }
  line(out, "Principal Balance: %.2Lf\n", principal);
  line(out, "Interest Rate: %.0Lf\n", rate);
  line(out, "Payment Amount: %.2Lf\n", payment);
  line(out, "Number of Years: %.0Lf\n", static_cast<long double>(k / 12));
  line(out, "Number of Months: %.0Lf\n", static_cast<long double>(k % 12));
  line(out, "Payment Answer: %.2Lf\n", payment);
  line(out, "Years Answer: %.0Lf\n", static_cast<long double>(k / 12));
  line(out, "Months Answer: %.0Lf\n", static_cast<long double>(k % 12));
  line(out, "Total Payments Paid: %.2Lf\n", cents(paid));
  line(out, "Total Principal Paid: %.2Lf\n", principal);
  line(out, "Total Interest Paid: %.2Lf\n", cents(interestPaid));
  line(out, "Total Number of Payments: %.0Lf\n", static_cast<long double>(k));
  out += "\nMonth,Payment,Principal,Interest,Balance\n";
  out += rows;
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
