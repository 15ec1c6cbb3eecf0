// accrua-cli batch FILE|-: many scenarios in one run, for comparisons and
// scripts. Each input line is one command (JSON Lines: an object with
// "command" and the options by name; or CSV whose header names the options),
// and each gives one result line, in input order: the JSON object of
// --format json with its line number, or a CSV row. The lines are computed on
// all cores while the input is still being read, with a bounded number in
// flight, so memory stays flat however long the input is. A line that cannot
// run gives its own error result and the batch goes on.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "cli/cli_common.h"

namespace accrua::cli {

// Reads the scenarios from the descriptor `in` and writes the results to
// `out`. The status is kExitEnabled only when every line ended with results;
// readError gets the errno of a read that failed, else 0.
struct BatchSettings {
  bool csvOutput = false;
  unsigned jobs = 1;
  std::string defaultCommand;  // for lines that name none; may be empty
};
int runBatch(int in, std::ostream& out, const BatchSettings& settings, int& readError);

int runBatchCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

extern const Command kBatchCommand;

}  // namespace accrua::cli
