// The daily tab's two date fields: leaving either one reads and checks both,
// start date first, and writes the day count between them into the days
// field, or refuses the date at fault.
#pragma once

#include <cstdint>

#include "core/outcome.h"
#include "text/date.h"

namespace accrua {

// Whole calendar days from start to receive: the start not counted, the
// receive counted (so equal dates give 0). Negative when receive comes first.
std::int64_t DayCount(Date start, Date receive);

// The exit rule of both date fields, run when the field has been left (not
// when the masked field refused the leave). left is the date field the user
// left (MaskEdit_StartDate or MaskEdit_ReceiveDate; any other field counts as
// the start date). Records the new days text, or the refusal of the date at
// fault: the box, the date replaced (a date that is not one by today's date),
// the focus.
void MaskEdit_StartDateExit(Outcome& out, Field left, Date today);

inline constexpr const char* kDatesOutOfOrderMessage =
    "The Start date must be prior to or equal to the End date for calculating daily interest.";

}  // namespace accrua
