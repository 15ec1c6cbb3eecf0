// accrua-cli daily: the daily tab's day count and Calculate over field texts
// given as options.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli_common.h"
#include "core/fields.h"

namespace accrua::cli {

// The daily tab's fields as the window shows them, one "Name: text" line each.
void printDailyFields(std::ostream& out, const Form& form);

// Whether a text is one the masked date field can hold once left: "mm/dd/yyyy"
// with the separators in place, month and day digits or blanks, four year
// digits. It need not name a real date.
bool fitsDateField(std::string_view text);

int runDailyCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

extern const Command kDailyCommand;

}  // namespace accrua::cli
