// The result lines of accrua-cli batch, in the batch's --format, each made
// from the line's result: the JSON object of --format json with the line's
// number and id (cli/json_result.h), or a CSV row under one header line:
// line, command, status, enabled, fault, error, messages (each "caption:
// text", one a line), then every field of the commands once by its name in
// their order (and whatif's plan answers), the notes (one a line), and last
// the id (columns added go before it, so the others keep their places).
// Texts that are no UTF-8 get U+FFFD in both forms alike.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_record.h"
#include "cli/command_frame.h"
#include "cli/result.h"

namespace accrua::cli {

class BatchResults {
 public:
  BatchResults(bool csv, std::span<const CommandParts* const> commands);

  // What comes before the first result: the CSV header line, with its line
  // feed; empty for JSON.
  const std::string& header() const { return header_; }

  // Room a job reuses for the cells it makes.
  struct Room {
    std::string cell;
    std::string fault;
    std::string messages;
  };
  // Appends the result line, with its line feed, of the record's run of
  // `parts`.
  void appendRun(std::string& out, const BatchRecord& record, const CommandParts& parts, const Result& r,
                 Room& room) const;
  // Appends the result line of a record that could not run: status 2.
  void appendError(std::string& out, const BatchRecord& record, std::string_view command, std::string_view problem,
                   Room& room) const;

 private:
  bool csv_;
  std::vector<const CommandParts*> commands_;
  std::vector<std::string_view> fields_;  // the field columns by name
  // For each command, the index in its fields of each field column, or -1.
  std::vector<std::vector<int>> shownAt_;
  std::string header_;
};

}  // namespace accrua::cli
