// One record of accrua-cli batch as its reader gives it to the command:
// which command, the options by name with their texts, the id to carry into
// the result, or what makes the record unreadable. The JSON line reader
// (cli/batch_json_line.h) and the CSV reader (cli/batch_csv.h) fill it; a
// job keeps one and refills it for each of its lines, so its room is
// reused.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace accrua::cli {

struct BatchRecord {
  std::size_t line = 0;  // the physical line it starts on
  std::string command;   // empty when the record names none
  // The options in the record's order, a flag's text "true" or "false".
  std::vector<std::pair<std::string, std::string>> options;
  std::string problem;  // set when the record itself cannot run
  // The id, copied unchanged into the result: as JSON text (a JSON line's
  // value as written, a CSV cell as a JSON string) and as a CSV cell's text
  // (the string's own text, or the JSON text of any other value).
  bool hasId = false;
  std::string idJson;
  std::string idText;

  // Empty again, for the record starting on `first`.
  void reset(std::size_t first) {
    line = first;
    command.clear();
    options.clear();
    problem.clear();
    hasId = false;
    idJson.clear();
    idText.clear();
  }
};

}  // namespace accrua::cli
