// Savings compounding: a deposit grows period by period, each period adding
// its interest rounded to whole cents. Every period leaves one line in each of
// the two row stores, which the interest-earned report reads back.
#pragma once

#include <cstdint>

#include "core/extended.h"
#include "savings/compounding.h"
#include "text/row_store.h"

namespace accrua {

// The savings tab's two row stores: line n belongs to period n + 1, both as
// MoneyText (the balance after the period's interest, and that interest).
struct SavingsRows {
  RowStore SavingsBalanceRows, SavingsInterestRows;
};

struct SavingsResult {
  Extended totalInterest = 0;
  Extended endingBalance = 0;
};

// The number of periods the term covers: years x periods plus
// months x 1/12 x periods in extended, rounded half to even.
std::int32_t SavingsPeriodCount(std::int32_t years, std::int32_t months, int periodsPerYear);

// Appends one row per period to both stores (which should start empty) and
// gives the total interest and the ending balance. Checks nothing: an amount
// that leaves the extended range raises ArithmeticFault.
SavingsResult CalcSavingsInterest(Extended deposit, Extended annualRate, std::int32_t years, std::int32_t months,
                                  int periodsPerYear, SavingsRows& rows);

}  // namespace accrua
