// The bash completion of accrua-cli, written from the commands' own option
// tables when the tool is built, so that it completes exactly what the tool
// takes: the commands, each command's options, the words of an option that
// takes only some (--mode, --compounded, --format, --report, --paper,
// --command), and file names for the options and operands that name files.
#pragma once

#include <span>
#include <string>

#include "cli/cli_common.h"

namespace accrua::cli {

// The script: the function _accrua_cli, registered with `complete` for
// accrua-cli. With bash-completion loaded it reads the words through
// _init_completion (so "--mode=sch" completes too) and names files through
// _filedir; without it, through bash's own COMP_WORDS and compgen. Throws
// std::invalid_argument for a name or word that is not letters, digits and
// "-", which the script could not hold unquoted.
std::string bashCompletionScript(std::span<const Command> commands);

}  // namespace accrua::cli
