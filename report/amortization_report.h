// The amortization schedule report: a heading block describing the loan, a
// column header, one line per monthly payment with its date, and after every
// calendar year the yearly and running overall totals followed by the header
// again. It reads the loan tab's texts and the four loan row stores only.
#pragma once

#include "core/fields.h"
#include "loan/payment_dates.h"
#include "report/report_document.h"

namespace accrua {

struct LoanRows;

// Appends the whole report to doc and leaves it set to open at its first line.
// The payment printed in the heading is MaskEdit_PaymentAnswer when the
// payment-amount group is shown (Payment Amount mode), else MaskEdit_Payment.
// There is one payment line per PaymentRows line; another store with fewer
// lines raises std::out_of_range rather than being read past its end. A row
// text that is not a number raises std::invalid_argument, and a sum that
// leaves the extended range raises ArithmeticFault.
void BuildAmortizationReport(ReportDocument& doc, const Form& form, bool paymentAmountShown, const LoanRows& rows,
                             const LoanInformation& info);

}  // namespace accrua
