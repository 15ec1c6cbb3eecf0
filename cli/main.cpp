// accrua-cli: the calculator's tabs for scripts and exports.
#include <array>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/daily_command.h"
#include "cli/loan_command.h"
#include "cli/savings_command.h"

int main(int argc, char** argv) {
  // Take the user's locale, as the desktop program does once Qt starts: no
  // text the tool reads or writes may depend on it, and the tests check that
  // under a locale with a decimal comma.
  std::setlocale(LC_ALL, "");
  const std::vector<std::string> words(argv + 1, argv + argc);
  // Each subcommand: one entry here, its unit added to cli/CMakeLists.txt.
  const std::array commands{accrua::cli::kLoanCommand, accrua::cli::kSavingsCommand, accrua::cli::kDailyCommand};
  const int status = accrua::cli::runCommandLine(words, commands, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
