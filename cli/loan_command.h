// accrua-cli loan: the loan tab's Calculate over field texts given as options.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "cli/cli_common.h"
#include "core/fields.h"
#include "loan/loan_state.h"

namespace accrua::cli {

// The loan tab's fields as the window shows them, one "Name: text" line each,
// in the tab's order.
void printLoanFields(std::ostream& out, const Form& form);

// The four row stores as CSV: the header Month,Payment,Principal,Interest,Balance
// and one line per month with the stores' texts.
void printLoanSchedule(std::ostream& out, const LoanRows& rows);

int runLoanCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

extern const Command kLoanCommand;

}  // namespace accrua::cli
