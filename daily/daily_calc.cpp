#include "daily/daily_calc.h"

#include "text/money.h"

namespace accrua {

DailyAnswers CalcDailyInterest(std::int32_t days, Extended principal, Extended annualRate, Extended payment) {
  DailyAnswers a;
  const Extended rateFraction = xmul(annualRate, kCent);
  const Extended yearly = xmul(principal, rateFraction);
  a.dailyInterest = xmul(yearly, kDay);
  a.periodInterest = xmul(static_cast<Extended>(days), a.dailyInterest);
  const Extended roundedInterest = RoundToCents(a.periodInterest);
  a.principalPayment = RoundToCents(xsub(payment, roundedInterest));
  a.remainingBalance = RoundToCents(xsub(principal, a.principalPayment));
  a.unpaidInterest = 0;
  if (a.principalPayment < 0) {
    // The payment does not cover the interest: what is left unpaid comes
    // from the unrounded interest and is added to the balance as it is.
    a.unpaidInterest = RoundToCents(xsub(a.periodInterest, payment));
    a.remainingBalance = xadd(principal, a.unpaidInterest);
    a.principalPayment = 0;
  }
  return a;
}

}  // namespace accrua
