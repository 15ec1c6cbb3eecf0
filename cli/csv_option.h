// --csv FILE|- on the commands with a schedule: the schedule alone, with a
// header line, as CSV for spreadsheets and scripts. The loan's --date adds the
// payment dates by the amortization report's own rule; savings rows carry
// the report's year of each period. Written only when the command ends with
// results, like the reports; "-" is standard output, which then holds the
// CSV alone.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_common.h"
#include "cli/output_options.h"
#include "cli/result.h"

namespace accrua::cli {

// The file --csv names ("-" for standard output), or nothing without it.
// UsageError for an empty name, and for "-" when another output takes
// standard output (--schedule, --report, --format json).
std::optional<std::string> csvRequest(const Options& options, bool standardOutputTaken);

// A CSV field: the text as it is, or, when it holds a comma, a double quote, a
// carriage return or a line feed, between double quotes with each double
// quote doubled.
std::string csvField(std::string_view text);
// The same appended to `out`.
void appendCsvField(std::string& out, std::string_view text);

// The header and the rows, each line ended by a line feed: every column the
// schedule shows.
void writeCsv(std::ostream& out, const ResultSchedule& schedule);

// Writes the CSV into `file` (or `out` for "-"), whole or not at all
// (cli/output_file.h), so a failed write never leaves half a schedule behind.
// A file that cannot be written is the fault it gives ("Cannot write "NAME":
// REASON.").
std::optional<ResultFault> writeCsvRequest(const std::string& file, std::ostream& out, const ResultSchedule& schedule);

}  // namespace accrua::cli
