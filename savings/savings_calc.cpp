#include "savings/savings_calc.h"

#include "text/money.h"

namespace accrua {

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
    rows.SavingsBalanceRows.reserveAmounts(static_cast<std::size_t>(count));
    rows.SavingsInterestRows.reserveAmounts(static_cast<std::size_t>(count));
  }
  for (std::int32_t period = 0; period < count; ++period) {
    const Extended interest = RoundToCents(xmul(r.endingBalance, periodRate));
    r.endingBalance = xadd(r.endingBalance, interest);
    // The lines' MoneyTexts are made when they are read: at hundreds of
    // percent a balance runs to thousands of digits.
    rows.SavingsBalanceRows.pushAmount(r.endingBalance, AmountText::Money);
    r.totalInterest = xadd(r.totalInterest, interest);
    rows.SavingsInterestRows.pushAmount(interest, AmountText::Money);
  }
  return r;
}

}  // namespace accrua
