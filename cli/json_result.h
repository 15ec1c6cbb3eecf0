// --format json: the result of one run as one JSON object on one line, for
// programs. The layout is versioned (kJsonVersion) and documented in
// docs/cli-json.md and the manual page; every amount stays the field's or the
// store's text, a string, never a binary number.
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

// The result object: version, command, inputs as given, the shown fields'
// final texts, the messages in order with the focus each left, the fault
// (the general error handling's text, from the calculation or from what
// followed it, whose lines `laterErr` holds), whether the report commands
// ended enabled, the exit status, and the schedule (--schedule) and the
// report lines with their formats (--report) when asked for.
// With `line`, the object carries it as "line" after the version (a result
// of accrua-cli batch).
std::string jsonResult(const CommandParts& parts, const Options& options, const Scenario& s, const Produced& produced,
                       std::string_view laterErr, std::optional<std::size_t> line = std::nullopt);

// The result, then a line feed.
void writeJsonResult(std::ostream& out, const CommandParts& parts, const Options& options, const Scenario& s,
                     const Produced& produced, std::string_view laterErr,
                     std::optional<std::size_t> line = std::nullopt);

// The result of a batch line that could not run: its line number, the
// command when known, the problem, and status 2.
std::string jsonLineError(std::size_t line, std::string_view command, std::string_view problem);

}  // namespace accrua::cli
