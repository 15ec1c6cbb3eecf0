// accrua-cli loan: the loan tab's Calculate over field texts given as options.
#pragma once

#include "cli/cli_common.h"
#include "cli/command_frame.h"

namespace accrua::cli {

// The loan tab's parts: the fields in the tab's order, the four row stores as
// the schedule (Month,Payment,Principal,Interest,Balance), the amortization
// report.
extern const CommandParts kLoanParts;
extern const Command kLoanCommand;

}  // namespace accrua::cli
