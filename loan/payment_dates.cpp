#include "loan/payment_dates.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "core/extended.h"

namespace accrua {

LoanInformation DefaultLoanInformation(Date today) { return {"GENERAL", FormatDateText(today), today}; }

std::optional<LoanInformation> LoanInformationFromAnswer(std::string purpose, std::string dateText, Date today) {
  const std::optional<Date> origination = ParseDateText(dateText, today);
  if (!origination) return std::nullopt;
  return LoanInformation{std::move(purpose), std::move(dateText), *origination};
}

std::string InvalidOriginationDateMessage(std::string_view dateText) {
  std::string message = "'";
  message.append(dateText).append("' is not a valid date.");
  return message;
}

Date PaymentDate(Date origination, std::size_t payment) {
  // Months counted from January of the origination year, zero-based: the
  // first payment is one month after the origination.
  const std::int64_t month = static_cast<std::int64_t>(origination.month) + static_cast<std::int64_t>(payment);
  if (month > std::numeric_limits<std::int32_t>::max()) throw ArithmeticFault(FaultKind::IntegerOverflow);
  const int year = addInt32(origination.year, static_cast<std::int32_t>(month / 12));
  const int m = static_cast<int>(month % 12) + 1;
  return {year, m, PaymentDay(origination.day, year, m)};
}

int PaymentDay(int day, int year, int month) {
  // A 29th to 31st falls back to the end of February, a 31st to the 30th of a
  // 30-day month. The day itself is kept, so later months with a 31st pay on
  // the 31st again.
  if (month == 2 && day >= 29) return daysInMonth(year, 2);
  if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return 30;
  return day;
}

}  // namespace accrua
