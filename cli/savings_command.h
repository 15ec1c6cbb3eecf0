// accrua-cli savings: the savings tab's Calculate over field texts given as
// options.
#pragma once

#include "cli/cli_common.h"
#include "cli/command_frame.h"

namespace accrua::cli {

// The savings tab's parts: the fields with the compounding choice by its
// item's caption, the two row stores as the schedule (Period,Interest,Balance),
// the interest earned report.
extern const CommandParts kSavingsParts;
extern const Command kSavingsCommand;

}  // namespace accrua::cli
