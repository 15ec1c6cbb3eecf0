// A JSON Lines record of accrua-cli batch: one JSON object (RFC 8259) on one
// line. "command" names the command, "id" (any JSON value) is carried into
// the result as it is written, and every other member is an option by name:
// a text, a number, true or false (a flag's word), or null (not given); an
// option that may be given many times (whatif's lump) also takes an array of
// texts, each one more of it.
//
// A number is taken as the text it is written with, whatever its size or
// form: 6.5 is the text "6.5", 18446744073709551616 and 1e400 are those
// texts, and the field judges them as it judges any typed text. So the
// reader is the tool's own, not a converting parser: nlohmann-json hands
// over a number's text only when it converts it to a double and stops with
// an error beyond a double's range (1e400, a 401-digit number), it rewrites
// -0 and the spacing of an id, and it allocates for every line, where a job
// here reuses the room of its last line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_record.h"

namespace accrua::cli {

class JsonLineReader {
 public:
  // Fills the record (reset for its line beforehand) from the line's text.
  // A line that is no JSON object (the strict grammar, strings of
  // well-formed UTF-8) gets "the line is not a JSON object"; then a name
  // given twice, then a member whose value is an object or array (an array
  // of texts and numbers is taken for the options named in `lists`), in that
  // order, as the record's problem.
  void read(std::string_view text, BatchRecord& record, std::span<const std::string_view> lists = {});

 private:
  enum class Kind { String, Number, True, False, Null, Object, Array };

  void skipBlanks();
  bool string(std::string* decoded);
  bool escape(std::string* decoded);
  bool number();
  bool literal(std::string_view word);
  bool value(Kind& kind, std::string* decoded);
  bool nested();
  bool object(BatchRecord& record);
  bool listItems(std::string_view array, BatchRecord& record);
  // The member whose name name_ holds, its value of that kind written as
  // raw (a string's text in text_).
  void member(Kind kind, std::string_view raw, BatchRecord& record);

  const char* at_ = nullptr;
  const char* end_ = nullptr;
  std::span<const std::string_view> lists_;
  std::string name_;
  std::string text_;
  std::vector<std::string> names_;          // every member's name so far
  std::optional<std::string> twice_;        // the first name given twice
  std::optional<std::string> nestedValue_;  // the problem of the first nested value
  std::string open_;                        // the containers a nested value is inside, innermost last
};

}  // namespace accrua::cli
