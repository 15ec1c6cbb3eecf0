// The amortization schedule report: a heading block describing the loan, a
// column header, one line per monthly payment with its date, and after every
// calendar year the yearly and running overall totals followed by the header
// again. It reads the loan tab's texts, the four loan row stores and the
// loan information only.
#pragma once

#include "core/fields.h"
#include "loan/loan_state.h"
#include "loan/payment_dates.h"
#include "report/report_document.h"

namespace accrua {

// Appends the whole report to doc and leaves it set to open at its first line.
// The payment printed in the heading is MaskEdit_PaymentAnswer in the
// Payment Amount mode (the payment it found), else MaskEdit_Payment.
// There is one payment line per PaymentRows line; another store with fewer
// lines raises std::out_of_range rather than being read past its end. A row
// text that is not a number raises std::invalid_argument, and a sum that
// leaves the extended range raises ArithmeticFault.
void BuildAmortizationReport(ReportDocument& doc, const Form& form, LoanMode mode, const LoanRows& rows,
                             const LoanInformation& info);

// Whether the report of these rows is written from their whole cents, as it
// is for nearly every schedule the loan tab builds: every row whole cents
// below 10^15 and every payment date within the years 1 to 9999. Nothing of
// such a report is read back from a text, so its building cannot fault, and
// it may be written out as it is made.
bool AmortizationReportInCents(const LoanRows& rows, const LoanInformation& info);

}  // namespace accrua
