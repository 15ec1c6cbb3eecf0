// The daily interest results report: the daily tab's five entries and five
// results (with the day count), one labelled line each, colons in one column.
// It prints the fields' texts unchanged and computes nothing.
#pragma once

#include "core/fields.h"
#include "report/report_document.h"

namespace accrua {

// Appends the whole report to doc; the title is centred for the device.
void BuildDailyReport(ReportDocument& doc, const Form& form, ReportDevice device);

}  // namespace accrua
