// accrua-cli whatif: the loan exactly as accrua-cli loan takes it, then the
// plan of paying more (a recurring extra over a range of months, lump sums
// by month or by date) against the loan's own schedule, and what it saves.
#pragma once

#include "cli/cli_common.h"
#include "cli/command_frame.h"

namespace accrua::cli {

// The loan's parts (options, fields, checks, Calculate, messages) with the
// extras' options, the plan built after a Calculate that ended with results,
// its answers after the loan's fields and its rows as the schedule
// (Month,Payment,Extra,Principal,Interest,Balance).
extern const CommandParts kWhatIfParts;
extern const Command kWhatIfCommand;

}  // namespace accrua::cli
