/*
 * Checks that positions 0 to 3 give 1, 2, 4 and 12 periods a year.
 */
#include "savings/compounding.h"

#include <gtest/gtest.h>

namespace accrua {
namespace {

TEST(PeriodsPerYear, FollowsTheCompoundingPositionAndFallsBackToYearly) {
  const struct {
    int index;
    int periods;
    const char* caption;
  } rows[] = {
      {0, 1, "Yearly"},   {1, 2, "Bi-Yearly"}, {2, 4, "Quarterly"},
      {3, 12, "Monthly"}, {-1, 1, "Yearly"},   {4, 1, "Yearly"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    // Positions -1 and 4 lie just outside the range and become Yearly, whose own position is 0, so
    // they cannot be turned back.
    const Compounding c = CompoundingAt(row.index);
    EXPECT_EQ(PeriodsPerYear(c), row.periods);
    EXPECT_STREQ(CompoundingCaption(c), row.caption);
    // A position of an item names that item.
    if (row.index >= 0 && row.index <= 3) {
      EXPECT_EQ(CompoundingPosition(c), row.index);
    }
  }
}

}  // namespace
}  // namespace accrua
