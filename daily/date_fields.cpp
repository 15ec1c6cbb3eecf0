#include "daily/date_fields.h"

#include "text/exit_rules.h"
#include "text/money.h"

namespace accrua {

std::int64_t DayCount(Date start, Date receive) { return dayNumber(receive) - dayNumber(start); }

DateFieldsCheck CheckDateFields(std::string_view startText, std::string_view receiveText, Field left, Date today) {
  DateFieldsCheck r;
  const std::optional<Date> start = ParseDateText(startText, today);
  if (!start) {
    r.message = notValidDate(startText);
    r.replacements.push_back({Field::MaskEdit_StartDate, FormatDateText(today)});
    r.focus = Field::MaskEdit_StartDate;
    return r;
  }
  const std::optional<Date> receive = ParseDateText(receiveText, today);
  if (!receive) {
    r.message = notValidDate(receiveText);
    r.replacements.push_back({Field::MaskEdit_ReceiveDate, FormatDateText(today)});
    r.focus = Field::MaskEdit_ReceiveDate;
    return r;
  }
  if (*receive >= *start) {
    r.daysText = IntegerText(DayCount(*start, *receive));
    return r;
  }
  // Dates in the wrong order: the field just left keeps its text and the
  // other one takes it, so the user goes on from equal dates.
  r.message = "The Start date must be prior to or equal to the End date for calculating daily interest.";
  if (left == Field::MaskEdit_ReceiveDate) {
    r.replacements.push_back({Field::MaskEdit_StartDate, std::string(receiveText)});
    r.focus = Field::MaskEdit_StartDate;
  } else {
    r.replacements.push_back({Field::MaskEdit_ReceiveDate, std::string(startText)});
    r.focus = Field::MaskEdit_ReceiveDate;
  }
  return r;
}

void MaskEdit_StartDateExit(Outcome& out, Field left, Date today) {
  const DateFieldsCheck r =
      CheckDateFields(out.text(Field::MaskEdit_StartDate), out.text(Field::MaskEdit_ReceiveDate), left, today);
  if (r.message) out.message(BoxKind::Error, *r.message);
  for (const DateFieldsCheck::Replacement& rep : r.replacements) out.setText(rep.field, rep.text);
  if (r.focus) out.focus(*r.focus);
  if (r.daysText) out.setText(Field::MaskEdit_Days, *r.daysText);
}

}  // namespace accrua
