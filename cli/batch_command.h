// accrua-cli batch FILE|-: many scenarios in one run, for comparisons and
// scripts. Each input record is one command (JSON Lines: an object with
// "command" and the options by name; or CSV whose header names the options),
// and each line gives one result line, in input order: the JSON object of
// --format json with its line number and id, or a CSV row. The pieces: the
// input's chunks (cli/batch_input.h), the record readers
// (cli/batch_json_line.h, cli/batch_csv.h), the ordered worker ring
// (cli/batch_ring.h) and the result lines (cli/batch_result.h); this unit is
// the command, which runs each record in the frame. A line that cannot run
// gives its own error result and the batch goes on.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "cli/cli_common.h"

namespace accrua::cli {

// What the batch's own options set.
struct BatchSettings {
  bool csvOutput = false;
  unsigned jobs = 1;
  std::string defaultCommand;  // for lines that name none; may be empty
};

// Reads the scenarios from the descriptor `in` and writes the results to
// `out`. The status is kExitEnabled only when every line ended with results;
// readError gets the errno of a read that failed, else 0.
int runBatch(int in, std::ostream& out, const BatchSettings& settings, int& readError);

int runBatchCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

extern const Command kBatchCommand;

}  // namespace accrua::cli
