// The daily tab's Calculate: the ordered checks of the days, principal, rate
// and payment texts, then the calculation (daily/daily_calc.h) and its five
// answers. The tab keeps no row store; the daily report reads the fields.
#pragma once

#include "checks/refusal.h"
#include "core/outcome.h"
#include "daily/daily_calc.h"

namespace accrua {

inline constexpr const char* kDaysInvalidMessage = "You must enter a valid number of days in order to continue!";

// Runs the checks on the form's texts in order (the date fields are not
// looked at), recording in out the principal rewritten as MoneyText once it
// has passed, and at the first failure its refusal (the box, the days reset,
// the focus). Returns whether all passed.
bool CheckDailyEntries(Outcome& out);

// The tab's Calculate, after the window has moved the focus to the button.
// Records the principal rewrite, the box, the days reset, the focus; on
// success the five answers, then enables the daily reports. An arithmetic
// fault ends it with a Fault step.
void BitBtn_DayCalculateClick(Outcome& out);

}  // namespace accrua
