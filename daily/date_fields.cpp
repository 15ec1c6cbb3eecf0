#include "daily/date_fields.h"

#include <optional>
#include <string>

#include "checks/refusal.h"
#include "text/money.h"

namespace accrua {

std::int64_t DayCount(Date start, Date receive) { return dayNumber(receive) - dayNumber(start); }

void MaskEdit_StartDateExit(Outcome& out, Field left, Date today) {
  using F = Field;
  const std::string startText = out.text(F::MaskEdit_StartDate);
  const std::string receiveText = out.text(F::MaskEdit_ReceiveDate);
  // A date that is not one is refused and replaced by today's date.
  const auto dateOrRefuse = [&](Field f, const std::string& text) {
    std::optional<Date> date = ParseDateText(text, today);
    if (!date)
      refuse(out, Refusal{BoxKind::Error, notValidDate(text), f, Refusal::Replacement{f, FormatDateText(today)}});
    return date;
  };
  const std::optional<Date> start = dateOrRefuse(F::MaskEdit_StartDate, startText);
  if (!start) return;
  const std::optional<Date> receive = dateOrRefuse(F::MaskEdit_ReceiveDate, receiveText);
  if (!receive) return;
  if (*receive >= *start) {
    out.setText(F::MaskEdit_Days, IntegerText(DayCount(*start, *receive)));
    return;
  }
  // Dates in the wrong order: the field just left keeps its text and the
  // other one takes it, so the user goes on from equal dates.
  if (left == F::MaskEdit_ReceiveDate) {
    refuse(out, Refusal{BoxKind::Error, kDatesOutOfOrderMessage, F::MaskEdit_StartDate,
                        Refusal::Replacement{F::MaskEdit_StartDate, receiveText}});
  } else {
    refuse(out, Refusal{BoxKind::Error, kDatesOutOfOrderMessage, F::MaskEdit_ReceiveDate,
                        Refusal::Replacement{F::MaskEdit_ReceiveDate, startText}});
  }
}

}  // namespace accrua
