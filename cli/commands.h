// Every subcommand of accrua-cli, in the order of the general usage: the one
// table that the program, its shell completion and the tests read.
#pragma once

#include <span>

#include "cli/cli_common.h"

namespace accrua::cli {

// Each subcommand: one entry in commands.cpp, its unit added to
// cli/CMakeLists.txt.
std::span<const Command> allCommands();

}  // namespace accrua::cli
