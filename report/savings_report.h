// The interest earned on deposit report: the savings rows period by period
// with the year each period ends in, and a ruled yearly and overall interest
// total after every full year and after the last period.
#pragma once

#include <cstddef>
#include <string>

#include "core/fields.h"
#include "report/report_document.h"
#include "savings/compounding.h"

namespace accrua {

struct SavingsRows;

// The year period `period` (from 1) ends in, to hundredths, as the report's
// YEAR column prints it: 1 of 12 is "0.08", 12 of 12 "1.00", 13 of 12 "1.08".
std::string SavingsYearText(std::size_t period, int periodsPerYear);

// Appends the whole report to doc. The periods a year come from the
// compounding chosen now (PeriodsPerYear), not from the calculation that
// filled the rows. The title is centred for the device.
// A balance store shorter than the interest store raises std::out_of_range.
// A row text that is not a number raises std::invalid_argument, and a sum
// that leaves the extended range raises ArithmeticFault.
void BuildSavingsReport(ReportDocument& doc, const Form& form, Compounding compounding, const SavingsRows& rows,
                        ReportDevice device);

}  // namespace accrua
