// The CSV input of accrua-cli batch, as spreadsheets and programs write it:
// a header record naming the columns, then one record a row (RFC 4180: a
// quoted cell may hold the separator, line breaks and doubled quotes; the
// record then spans lines).
//
// The header decides for the whole input. Its separator, the first comma,
// semicolon or tab in it (outside quotes), separates every record, so a file
// exported with ";" reads as one with ",". Its names are matched without
// regard to ASCII case or the blanks around them: "command", "id" or an
// option of a command. A name that no batch line can take is a usage error
// before any line runs, naming the column as written.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_record.h"

namespace accrua::cli {

// The cells of one record, reusing their room from record to record.
class CsvCells {
 public:
  // Splits the record's text at `separator` outside quotes; a carriage
  // return ending the record is dropped. False when a quote is left open.
  bool split(std::string_view text, char separator);
  std::size_t size() const { return count_; }
  std::string& operator[](std::size_t k) { return cells_[k]; }

 private:
  std::vector<std::string> cells_;
  std::size_t count_ = 0;
};

class CsvHeader {
 public:
  // Reads the header record. `options` are the names a batch line may give;
  // `refused` those it may not (a batch writes only its result lines);
  // `lists` those that may be given many times, whose cell holds them
  // separated by blanks (whatif's lumps: "10000@60 5000@120").
  // Throws UsageError for a quote left open, a column with no name, and a
  // name that is neither.
  CsvHeader(std::string_view text, std::span<const std::string_view> options, std::span<const std::string_view> refused,
            std::span<const std::string_view> lists = {});

  // Fills the record (reset for its line beforehand) from a row: the command
  // cell, the id cell (copied even when empty), and an option for each
  // other cell that is not empty. The row's problem when its cells are not
  // the header's or a column is named twice.
  void read(std::string_view text, BatchRecord& record, CsvCells& cells) const;

  char separator() const { return separator_; }

 private:
  enum class Role { Command, Id, Option, List };
  struct Column {
    Role role;
    std::string name;  // an option's, in lower case
  };
  char separator_ = ',';
  std::vector<Column> columns_;
  bool commandTwice_ = false;
  bool idTwice_ = false;
};

}  // namespace accrua::cli
