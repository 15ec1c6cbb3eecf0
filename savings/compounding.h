// The savings compounding choice: how often the interest is added. The
// window's radio items and the tool's --compounded words give a position,
// which becomes a Compounding once, at that edge (CompoundingAt); below the
// edges it is this type, and PeriodsPerYear is where it becomes periods.
#pragma once

namespace accrua {

// In the order of the window's items; the value is the item's position.
enum class Compounding { Yearly = 0, BiYearly = 1, Quarterly = 2, Monthly = 3 };

// The choice when nobody has made one: the window opens with Bi-Yearly
// selected, and the tool takes the same.
inline constexpr Compounding kDefaultCompounding = Compounding::BiYearly;

// The choice at a position of the items, 0..3; any other position counts as
// Yearly.
Compounding CompoundingAt(int position);

// The position of the choice among the items.
inline constexpr int CompoundingPosition(Compounding c) { return static_cast<int>(c); }

// Compounding periods a year: 1, 2, 4, 12.
int PeriodsPerYear(Compounding c);

// The item's caption: "Yearly", "Bi-Yearly", "Quarterly", "Monthly".
const char* CompoundingCaption(Compounding c);

}  // namespace accrua
