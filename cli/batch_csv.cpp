/*
 * Reads the CSV form of a batch: the header once, into a list of column roles, then each line into
 * a BatchRecord by those roles. Both go through CsvCells::split with the separator the header
 * settled. A bad header throws UsageError, while a bad line only sets the record's problem.
 * CsvHeader::read is const and works in the CsvCells passed to it, so jobs can share one header as
 * long as each brings its own cells and record.
 */
#include "cli/batch_csv.h"

#include <algorithm>

#include "cli/cli_common.h"
#include "cli/json_text.h"

namespace accrua::cli {

namespace {

// The separator of a header: its first comma, semicolon or tab outside
// quotes (no name holds one), a comma when it has none.
char separatorOf(std::string_view header) {
  // A doubled quote flips this twice and so changes nothing. In "a,b";c the comma is inside quotes
  // and the semicolon is chosen.
  bool quoted = false;
  for (const char c : header) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ',' || c == ';' || c == '\t')) return c;
  }
  return ',';
}

std::string lowerName(std::string_view cell) {
  const std::size_t first = cell.find_first_not_of(" \t");
  // A cell of blanks only gives an empty name, which the header refuses; without this return,
  // substr would throw on npos.
  if (first == std::string_view::npos) return {};
  cell = cell.substr(first, cell.find_last_not_of(" \t") - first + 1);
  std::string name(cell);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

}  // namespace

// Cells are reused from call to call: count_ tells how many are current, and older strings past it
// stay in cells_ with their room. Even an empty text gives one empty cell. The result is false
// when a quote is still open at the end.
bool CsvCells::split(std::string_view text, char separator) {
  count_ = 0;
  const auto nextCell = [&]() -> std::string& {
    if (count_ == cells_.size()) cells_.emplace_back();
    std::string& cell = cells_[count_++];
    cell.clear();
    return cell;
  };
  std::string* cell = &nextCell();
  bool quoted = false;
  // The line a,"b ""c"",d" gives the two cells a and b "c",d. Quotes may also open in the middle
  // of a cell. A carriage return is dropped only as the last character outside quotes, where a
  // CRLF line end leaves it.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        *cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        *cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      cell = &nextCell();
    } else if (c != '\r' || i + 1 != text.size()) {
      *cell += c;
    }
  }
  return !quoted;
}

// Adds exactly one column per cell, in order, so that read can pair cell k with columns_[k]. The
// refused names are tested before the options, so a name in both lists gets the message about
// batch lines.
CsvHeader::CsvHeader(std::string_view text, std::span<const std::string_view> options,
                     std::span<const std::string_view> refused, std::span<const std::string_view> lists)
    : separator_(separatorOf(text)) {
  CsvCells cells;
  if (!cells.split(text, separator_)) throw UsageError("the CSV header has a quoted field that is not closed");
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const std::string& written = cells[k];
    std::string name = lowerName(written);
    const auto is = [&](std::span<const std::string_view> names) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (name.empty()) throw UsageError("column " + std::to_string(k + 1) + " of the CSV header has no name");
    if (name == "command") {
      // Looked up before the push, or the column would find itself. A repeat is only noted here;
      // read then refuses each line.
      commandTwice_ = commandTwice_ || std::any_of(columns_.begin(), columns_.end(),
                                                   [](const Column& c) { return c.role == Role::Command; });
      columns_.push_back({Role::Command, {}});
    } else if (name == "id") {
      idTwice_ =
          idTwice_ || std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return c.role == Role::Id; });
      columns_.push_back({Role::Id, {}});
    } else if (is(refused)) {
      throw UsageError("the CSV header names \"" + written +
                       "\", which a batch line cannot take: a batch writes only its result lines");
    } else if (is(options)) {
      // Braces evaluate from left to right, so is(lists) still sees name before it is moved away.
      columns_.push_back({is(lists) ? Role::List : Role::Option, std::move(name)});
    } else {
      throw UsageError("the CSV header names \"" + written +
                       "\", which is no option of loan, whatif, savings or daily");
    }
  }
}

// The record must come in reset, since options are appended to what it holds. A line refused
// before the loop leaves it without command or id.
void CsvHeader::read(std::string_view text, BatchRecord& record, CsvCells& cells) const {
  if (!cells.split(text, separator_)) {
    record.problem = "a quoted field is not closed";
    return;
  }
  if (cells.size() != columns_.size()) {
    record.problem =
        "the line has " + std::to_string(cells.size()) + " fields, the header " + std::to_string(columns_.size());
    return;
  }
  // A column named twice is refused as a JSON line naming it twice is,
  // never settled by taking one of the two cells.
  if (commandTwice_) {
    record.problem = "\"command\" given twice";
    return;
  }
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Column& column = columns_[k];
    std::string& cell = cells[k];
    if (column.role == Role::Command) {
      // The swap saves a copy; the old text left in the cell is cleared by the next split.
      record.command.swap(cell);
    } else if (column.role == Role::Id) {
      // Unlike an empty option cell, an empty id cell still counts as given.
      record.hasId = true;
      record.idText.assign(cell);
      appendJsonString(record.idJson, cell);
    } else if (column.role == Role::List) {
      // One option for each word of the cell.
      for (std::size_t end = 0, start; (start = cell.find_first_not_of(" \t", end)) != std::string::npos;) {
        // For "10000@60 5000@120" the words span 0 to 8 and 9 to 17. The last search finds no
        // blank, so end becomes the size, 17, and the next search for a word ends the loop. A
        // blank cell adds no option.
        end = std::min(cell.find_first_of(" \t", start), cell.size());
        record.options.emplace_back(column.name, cell.substr(start, end - start));
      }
    } else if (!cell.empty()) {
      record.options.emplace_back(column.name, cell);
    }
  }
  // Done after the loop, which sets hasId at each id column and would undo this. The command read
  // stays in the record.
  if (idTwice_) {
    record.hasId = false;
    record.problem = "\"id\" given twice";
  }
}

}  // namespace accrua::cli
