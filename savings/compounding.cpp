/*
 * Maps the compounding choice from an item position and to periods a year or a caption, each
 * switch falling back to Yearly.
 */
#include "savings/compounding.h"

namespace accrua {

Compounding CompoundingAt(int position) {
  switch (position) {
    case 1: return Compounding::BiYearly;
    case 2: return Compounding::Quarterly;
    case 3: return Compounding::Monthly;
    default: return Compounding::Yearly;
  }
}

int PeriodsPerYear(Compounding c) {
  switch (c) {
    case Compounding::BiYearly: return 2;
    case Compounding::Quarterly: return 4;
    case Compounding::Monthly: return 12;
    case Compounding::Yearly: break;
  }
  // Also the result for a value outside the enumerators; it must not be zero, as the savings
  // calculation divides by it.
  return 1;
}

const char* CompoundingCaption(Compounding c) {
  switch (c) {
    case Compounding::BiYearly: return "Bi-Yearly";
    case Compounding::Quarterly: return "Quarterly";
    case Compounding::Monthly: return "Monthly";
    case Compounding::Yearly: break;
  }
  return "Yearly";
}

}  // namespace accrua
