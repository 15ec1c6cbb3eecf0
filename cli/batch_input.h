// The input side of accrua-cli batch: the records of a descriptor, read in
// blocks and handed out in chunks of whole records, with the number of the
// physical line each starts on.
//
// A record is a line of JSON Lines, or a CSV record (a quoted cell may hold
// line breaks, so it may span lines). The input's kind is told by its first
// line that is not blank: an object ("{") or else a CSV header. A record
// longer than kMaxRecordBytes is passed over as it is read, its bytes never
// held, so that the memory a batch needs stays bounded whatever its lines:
// at most a record of that size and a chunk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace accrua::cli {

// The longest record a batch runs (1 MiB), without its line feed and a
// carriage return before it; no line of any command comes near it.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

struct InputRecord {
  enum class Kind {
    Text,      // a JSON line or a CSV row
    Header,    // the CSV header
    Blank,     // a line of nothing but spaces and tabs
    TooLong,   // longer than kMaxRecordBytes; `size` is its length
    Unclosed,  // a CSV record, too long, whose quote the input never closes
  };
  Kind kind = Kind::Text;
  std::size_t line = 0;
  // Text and Header: where the record's bytes are in the chunk's text
  // (without the line feed; a carriage return before it stays).
  std::size_t offset = 0;
  std::size_t size = 0;
};

// Records in input order; the text holds the bytes of its Text and Header
// records one after another.
struct InputChunk {
  std::string text;
  std::vector<InputRecord> records;

  std::string_view textOf(const InputRecord& record) const {
    return std::string_view(text).substr(record.offset, record.size);
  }
  // Empty again; the room a very long record took is given back.
  void clear();
};

enum class InputFormat { Unknown, JsonLines, Csv };

class InputReader {
 public:
  // A chunk holds up to this many records, or about this many bytes.
  static constexpr std::size_t kChunkRecords = 64;
  static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

  explicit InputReader(int fd) : fd_(fd) {}

  // Fills the chunk (emptied first) with the next records. A chunk is cut
  // short when the input has nothing more to give at once, so that a
  // co-process waiting for the answers to the lines it wrote gets them.
  // False at the end of the input, the chunk then empty.
  bool fill(InputChunk& chunk);

  InputFormat format() const { return format_; }
  // The errno of a read that failed (the input then ends there), else 0.
  int error() const { return error_; }

 private:
  // Takes the next record into the chunk; false when its end is not read
  // yet, or at the end of the input.
  bool takeRecord(InputChunk& chunk);
  // Where the current record ends (a line feed, in CSV one outside quotes),
  // looked for from where the last look stopped; npos when not yet read.
  std::size_t findEnd();
  void passOverIfTooLong();
  // Takes the current record, which ends at `end`; false when it turns out
  // to be a CSV header, to be looked at again with its quotes.
  bool takeRecordEndingAt(std::size_t end, InputChunk& chunk);
  bool skipBom();
  void readMore();
  bool readable() const;

  int fd_;
  std::string buffer_;       // bytes read, from the current record's start on
  std::size_t start_ = 0;    // the current record's first byte in buffer_
  std::size_t scanned_ = 0;  // how far its end has been looked for
  bool quoted_ = false;      // a CSV quote is open at scanned_
  std::size_t breaks_ = 0;   // line feeds inside quotes so far
  std::size_t line_ = 1;     // the line the current record starts on
  bool skipping_ = false;    // the current record is too long
  std::size_t skipped_ = 0;  // bytes of it passed over
  char lastSkipped_ = 0;     // the last of them
  InputFormat format_ = InputFormat::Unknown;
  bool headerNext_ = false;  // the next record is the CSV header
  bool bomChecked_ = false;
  bool ended_ = false;
  int error_ = 0;
};

}  // namespace accrua::cli
