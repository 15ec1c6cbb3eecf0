#include "savings/savings_calc.h"

#include "text/money.h"

namespace accrua {

namespace {

// The row's MoneyText, its zeros kept as a count: at hundreds of percent a
// balance runs to thousands of digits.
void append(RowStore& store, Extended amount) {
  const MoneyTextPieces text = MoneyTextInPieces(amount);
  store.push_back(text.head(), text.zeros, text.tail());
}

}  // namespace

int PeriodsPerYear(int compoundingIndex) {
  switch (compoundingIndex) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 12;
    default: return 1;
  }
}

const char* CompoundingCaption(int compoundingIndex) {
  switch (compoundingIndex) {
    case 1: return "Bi-Yearly";
    case 2: return "Quarterly";
    case 3: return "Monthly";
    default: return "Yearly";
  }
}

std::int32_t SavingsPeriodCount(std::int32_t years, std::int32_t months, int periodsPerYear) {
  const Extended periods = static_cast<Extended>(periodsPerYear);
  const Extended whole = static_cast<Extended>(mulInt32(years, periodsPerYear));
  // Left to right: months x 1/12 first, then x periods. 1/12 is stored
  // slightly high, so 6 months bi-yearly lands a hair above 1, never below.
  const Extended part = xmul(xmul(static_cast<Extended>(months), kTwelfth), periods);
  return roundHalfEvenToInt32(xadd(whole, part));
}

SavingsResult CalcSavingsInterest(Extended deposit, Extended annualRate, std::int32_t years, std::int32_t months,
                                  int periodsPerYear, SavingsRows& rows) {
  const std::int32_t count = SavingsPeriodCount(years, months, periodsPerYear);
  // A division by the period count, not a multiplication by its inverse: the
  // two differ in the last bits and the cent rounding can tell.
  const Extended periodRate = xdiv(xmul(annualRate, kCent), static_cast<Extended>(periodsPerYear));

  SavingsResult r;
  r.endingBalance = deposit;
  if (count > 0) {
    // A money text holds at most 22 characters besides its zeros.
    rows.SavingsBalanceRows.reserve(static_cast<std::size_t>(count), 22);
    rows.SavingsInterestRows.reserve(static_cast<std::size_t>(count), 22);
  }
  for (std::int32_t period = 0; period < count; ++period) {
    const Extended interest = RoundToCents(xmul(r.endingBalance, periodRate));
    r.endingBalance = xadd(r.endingBalance, interest);
    append(rows.SavingsBalanceRows, r.endingBalance);
    r.totalInterest = xadd(r.totalInterest, interest);
    append(rows.SavingsInterestRows, interest);
  }
  return r;
}

}  // namespace accrua
