// The interest earned on deposit report: the savings rows period by period
// with the year each period ends in, and a ruled yearly and overall interest
// total after every full year and after the last period.
#pragma once

#include "core/fields.h"
#include "report/report_document.h"

namespace accrua {

struct SavingsRows;

// Appends the whole report to doc. The periods a year come from the
// compounding choice's position now (PeriodsPerYear), not from the
// calculation that filled the rows. The title is centred for the device.
// A balance store shorter than the interest store raises std::out_of_range.
// A row text that is not a number raises std::invalid_argument, and a sum
// that leaves the extended range raises ArithmeticFault.
void BuildSavingsReport(ReportDocument& doc, const Form& form, int compoundingIndex, const SavingsRows& rows,
                        ReportDevice device);

}  // namespace accrua
