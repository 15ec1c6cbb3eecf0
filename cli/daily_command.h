// accrua-cli daily: the daily tab's day count and Calculate over field texts
// given as options.
#pragma once

#include <string_view>

#include "cli/cli_common.h"
#include "cli/command_frame.h"

namespace accrua::cli {

// The daily tab's parts: the fields, no schedule, the daily interest report.
extern const CommandParts kDailyParts;
extern const Command kDailyCommand;

}  // namespace accrua::cli
