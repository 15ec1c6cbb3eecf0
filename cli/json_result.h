// --format json: the result of one run as one JSON object on one line, for
// programs. The layout is versioned (kJsonVersion) and documented in
// docs/cli-json.md and the manual page; every amount stays the field's or the
// store's text, a string, never a binary number. The object is written as it
// is read from the result, straight into the text (cli/json_text.h): a batch
// job appends it to its chunk's buffer, and a command's own result goes to
// standard output a block at a time as its schedule and report are read.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/result.h"

namespace accrua::cli {

// 2: the schedule's rows hold the columns of --csv (a dated loan's Date, a
// savings period's Year) and their amounts with two decimals.
inline constexpr int kJsonVersion = 2;

// A result's place in accrua-cli batch: its input line, and its id as JSON
// text, copied unchanged (empty: the line gives none).
struct BatchLineTag {
  std::size_t line = 0;
  std::string_view idJson;
};

// Appends the result object: version, command, inputs as given, the shown
// fields' final texts, the messages in order with the focus each left, the
// fault, whether the report commands ended enabled, the exit status, and
// the schedule (--schedule) and the report lines with their formats
// (--report) when asked for, and whatif's plan. With a tag (a result of
// accrua-cli batch), "line" and then "id" follow the version.
void appendJsonResult(std::string& out, const Result& r, const BatchLineTag* tag = nullptr);

// The result, then a line feed, written to `out` a block at a time.
void writeJsonResult(std::ostream& out, const Result& r);

// Appends the result of a batch line that could not run: its line number,
// its id, the command when known, the problem, and status 2.
void appendJsonLineError(std::string& out, const BatchLineTag& tag, std::string_view command, std::string_view problem);

}  // namespace accrua::cli
