// The amortization schedule report: a heading block describing the loan, a
// column header, one line per monthly payment with its date, and after every
// calendar year the yearly and running overall totals followed by the header
// again. It reads the loan tab's texts and the four loan row stores only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/fields.h"
#include "report/report_document.h"
#include "text/date.h"

namespace accrua {

struct LoanRows;

// What the loan information dialog gives the report (or the defaults that
// stand in for it under Use Default Date).
struct LoanInformation {
  std::string purpose;   // printed before " LOAN"
  std::string dateText;  // printed after "DATE OF LOAN:" exactly as given
  Date origination;      // the first payment falls one month after it
};

// Use Default Date: purpose "GENERAL", today's date and its date text.
LoanInformation DefaultLoanInformation(Date today);

// The dialog's answer taken as it stands; std::nullopt when the date text is
// not a date (ParseDateText with today), which ends the report command with
// InvalidOriginationDateMessage(dateText).
std::optional<LoanInformation> LoanInformationFromAnswer(std::string purpose, std::string dateText, Date today);

// "'<dateText>' is not a valid date."
std::string InvalidOriginationDateMessage(std::string_view dateText);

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
