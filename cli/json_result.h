// --format json: the result of one run as one JSON object on one line, for
// programs. The layout is versioned (kJsonVersion) and documented in
// docs/cli-json.md and the manual page; every amount stays the field's or the
// store's text, a string, never a binary number. The object is written as it
// is read from the run, straight into the text (cli/json_text.h), so a batch
// job reuses one buffer for all its lines.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_common.h"
#include "cli/command_frame.h"

namespace accrua::cli {

inline constexpr int kJsonVersion = 1;

// A result's place in accrua-cli batch: its input line, and its id as JSON
// text, copied unchanged (empty: the line gives none).
struct BatchLineTag {
  std::size_t line = 0;
  std::string_view idJson;
};

// Appends the result object: version, command, inputs as given, the shown
// fields' final texts, the messages in order with the focus each left, the
// fault (resultFault), whether the report commands ended enabled, the exit
// status, and the schedule (--schedule) and the report lines with their
// formats (--report) when asked for. With a tag (a result of accrua-cli
// batch), "line" and then "id" follow the version.
void appendJsonResult(std::string& out, const CommandParts& parts, const Options& options, const Scenario& s,
                      const Produced& produced, std::string_view laterErr, const BatchLineTag* tag = nullptr);

// The result, then a line feed.
void writeJsonResult(std::ostream& out, const CommandParts& parts, const Options& options, const Scenario& s,
                     const Produced& produced, std::string_view laterErr);

// Appends the result of a batch line that could not run: its line number,
// its id, the command when known, the problem, and status 2.
void appendJsonLineError(std::string& out, const BatchLineTag& tag, std::string_view command, std::string_view problem);

// The general error handling's text of the run's fault: the calculation's,
// else the first shown by what followed it, whose lines `laterErr` holds
// ("Accrua: text.", or a line of the tool's own as it stands); none when
// there was no fault.
std::optional<std::string> resultFault(const Outcome& outcome, std::string_view laterErr);

}  // namespace accrua::cli
