// The daily tab's two date fields: leaving either one reads and checks both,
// start date first, and writes the day count between them into the days
// field, or reports the date at fault. The window shows the box, then
// replaces the texts and moves the focus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "text/date.h"

namespace accrua {

struct DateFieldsCheck {
  // A date field whose text is replaced once the box has been closed.
  struct Replacement {
    Field field;
    std::string text;
    bool operator==(const Replacement&) const = default;
  };

  std::optional<std::string> message;     // an error box, when a check fails
  std::vector<Replacement> replacements;  // after the box, in order
  std::optional<Field> focus;             // after the replacements
  std::optional<std::string> daysText;    // the new text of MaskEdit_Days
};

// Whole calendar days from start to receive: the start not counted, the
// receive counted (so equal dates give 0). Negative when receive comes first.
std::int64_t DayCount(Date start, Date receive);

// left is the date field the user left (MaskEdit_StartDate or
// MaskEdit_ReceiveDate; any other field counts as the start date). A date that
// is not one is replaced by today's date.
DateFieldsCheck CheckDateFields(std::string_view startText, std::string_view receiveText, Field left, Date today);

// The exit rule of both date fields, run when the field has been left (not
// when the masked field refused the leave). Records the box, the
// replacement(s), the focus, or the new days text.
void MaskEdit_StartDateExit(Outcome& out, Field left, Date today);

}  // namespace accrua
