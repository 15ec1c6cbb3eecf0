// accrua-cli savings: the savings tab's Calculate over field texts given as
// options.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "cli/cli_common.h"
#include "core/fields.h"
#include "savings/savings_calc.h"

namespace accrua::cli {

// The savings tab's fields as the window shows them, one "Name: text" line
// each, the compounding choice by its item's caption.
void printSavingsFields(std::ostream& out, const Form& form, int compoundingIndex);

// The two row stores as CSV: the header Period,Interest,Balance and one line
// per compounding period.
void printSavingsSchedule(std::ostream& out, const SavingsRows& rows);

int runSavingsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

extern const Command kSavingsCommand;

}  // namespace accrua::cli
