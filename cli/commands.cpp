#include "cli/commands.h"

#include <array>

#include "cli/batch_command.h"
#include "cli/daily_command.h"
#include "cli/loan_command.h"
#include "cli/savings_command.h"
#include "cli/whatif_command.h"

namespace accrua::cli {

std::span<const Command> allCommands() {
  // Made on the first call: the commands are other units' constants.
  static const std::array commands{kLoanCommand, kWhatIfCommand, kSavingsCommand, kDailyCommand, kBatchCommand};
  return commands;
}

}  // namespace accrua::cli
