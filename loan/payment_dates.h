// The loan's calendar: the loan information the report heading and the
// payment dates start from, and the date of each payment. The amortization
// report's DATE column, accrua-cli's dated schedules and charts, and the
// months of dated lump sums all take the dates from here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/date.h"

namespace accrua {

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

// The date of payment `payment` (from 0) of a loan made on `origination`:
// one month after it, then monthly, on the origination's day of the month
// where the month has it (a 29th to 31st is the end of February, a 31st the
// 30th of a 30-day month). A year beyond the 32-bit range is an
// ArithmeticFault.
Date PaymentDate(Date origination, std::size_t payment);

// The day of the month of a payment in `month` of `year` for a loan made on
// `day` of its month: that day, or the month's last where it has none.
int PaymentDay(int day, int year, int month);

}  // namespace accrua
