// The daily tab's calculation: simple interest for a number of days on a
// 365-day year, and the split of a payment into interest and principal.
#pragma once

#include <cstdint>

#include "core/extended.h"

namespace accrua {

struct DailyAnswers {
  Extended dailyInterest = 0;     // one day's interest, an amount
  Extended periodInterest = 0;    // all the days, not rounded
  Extended principalPayment = 0;  // the part of the payment that reduces the principal
  Extended unpaidInterest = 0;    // the interest the payment leaves unpaid
  Extended remainingBalance = 0;  // the balance after the payment
};

// Rate x 0.01, x principal, x 1/365 for a day; the payment pays the rounded
// period interest first. Checks nothing; a fault raises ArithmeticFault.
DailyAnswers CalcDailyInterest(std::int32_t days, Extended principal, Extended annualRate, Extended payment);

}  // namespace accrua
