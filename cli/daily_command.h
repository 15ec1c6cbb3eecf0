// accrua-cli daily: the daily tab's day count and Calculate over field texts
// given as options.
#pragma once

#include <string_view>

#include "cli/cli_common.h"
#include "cli/command_frame.h"

namespace accrua::cli {

// Whether a text is one the masked date field can hold: "mm/dd/yyyy" with the
// separators in place and a digit or a blank in each digit place (a cleared
// field is "  /  /    "). It need not name a real date.
bool fitsDateField(std::string_view text);

// The daily tab's parts: the fields, no schedule, the daily interest report.
extern const CommandParts kDailyParts;
extern const Command kDailyCommand;

}  // namespace accrua::cli
