// A report as an ordered list of text lines, each with its own character
// format. Builders change the current format one attribute at a time and
// append lines, which keep it; the preview and the printer lay the
// lines out. Nothing here knows about Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace accrua {

struct LineFormat {
  std::string face;  // compared without regard to case
  int size = 12;     // points
  bool bold = false;
  bool underline = false;

  bool operator==(const LineFormat& other) const;
};

// A line on its own, holding its text and format (a copy taken out of a
// document).
struct ReportLine {
  std::string text;  // single-byte characters, no line break, may be empty
  LineFormat format;
  bool operator==(const ReportLine&) const = default;
};

// Memory for a document's text: a block of a megabyte or more is asked for
// in whole huge pages where the system gives them. A long report's text is
// fresh memory, and the system's work on it page by page (a fault for each
// 4 KB, about 2 microseconds here) cost about a third of writing the report;
// a huge page is one fault for 2 MB.
// (std::free gives such a block back.)
void* AllocateDocumentText(std::size_t bytes);

// Whether every byte of the text is below 0x80.
bool IsAscii(std::string_view text);

enum class ReportKind { Amortization, Savings, Daily };
enum class ReportDevice { Preview, Printer };

class ReportDocument;

// What a document hands its lines on to as it is made (handLinesTo).
class ReportLineSink {
 public:
  virtual ~ReportLineSink() = default;
  // The lines made since the last call, every one of them ended.
  virtual void take(const ReportDocument& lines) = 0;
};

class ReportDocument {
 public:
  // A line as the document holds it: views of its text and of its format,
  // valid while the document lives and gets no more lines.
  struct Line {
    std::string_view text;
    const LineFormat& format;

    operator ReportLine() const { return {std::string(text), format}; }
    bool operator==(const Line& other) const { return text == other.text && format == other.format; }
  };

  class LineIterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Line;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Line;

    LineIterator() = default;
    LineIterator(const ReportDocument* doc, std::size_t index) : doc_(doc), index_(index) {}
    Line operator*() const { return doc_->line(index_); }
    LineIterator& operator++() {
      ++index_;
      return *this;
    }
    LineIterator operator++(int) {
      LineIterator was = *this;
      ++index_;
      return was;
    }
    bool operator==(const LineIterator& other) const { return index_ == other.index_; }

   private:
    const ReportDocument* doc_ = nullptr;
    std::size_t index_ = 0;
  };

  // The lines in order, as a range of Line.
  class Lines {
   public:
    explicit Lines(const ReportDocument* doc) : doc_(doc) {}
    std::size_t size() const { return doc_->ends_.size(); }
    bool empty() const { return size() == 0; }
    Line operator[](std::size_t i) const { return doc_->line(i); }
    Line at(std::size_t i) const;
    LineIterator begin() const { return {doc_, 0}; }
    LineIterator end() const { return {doc_, size()}; }

   private:
    const ReportDocument* doc_;
  };

  // The current format starts as the title format, "Arial" 12 bold.
  ReportDocument();

  void setFace(std::string face);
  void setSize(int size);
  // Reports set the format before every line: an unchanged one keeps its
  // place.
  void setBold(bool on) {
    if (current_.bold == on) return;
    current_.bold = on;
    currentIndex_ = std::string::npos;
  }
  void setUnderline(bool on) {
    if (current_.underline == on) return;
    current_.underline = on;
    currentIndex_ = std::string::npos;
  }
  const LineFormat& current() const { return current_; }

  void add(std::string_view text);
  // A line written in place: room for `room` characters at the end of the
  // text, to be ended by endLine with the count written (at most `room`);
  // nothing else may change the document in between. endAsciiLine ends a
  // line its writer knows to hold ASCII alone (digits, spaces and signs)
  // without looking at it again. The long reports are tens of thousands of
  // lines written so: the common case is inline.
  char* beginLine(std::size_t room) {
    if (currentIndex_ == std::string::npos || room >= text_.room - text_.size) return beginLineSlowly(room);
    lineStart_ = text_.size;
    return text_.chars.get() + lineStart_;
  }
  void endLine(std::size_t length) {
    // The line is looked at while it is at hand, in the cache it was
    // written through.
    if (ascii_) ascii_ = IsAscii(std::string_view(text_.chars.get() + lineStart_, length));
    endAsciiLine(length);
  }
  void endAsciiLine(std::size_t length) {
    const std::size_t end = lineStart_ + length;
    text_.chars.get()[end] = '\n';
    text_.size = end + 1;
    ends_.push_back(end);
    formatOf_.push_back(static_cast<std::uint32_t>(currentIndex_));
    if (sink_ && text_.size >= handOnBytes_) handOnRest();
  }
  // Room for this many more lines holding this many more characters in all,
  // so a report of tens of megabytes is not copied over as it grows (a
  // document that hands its lines on keeps room for a block only).
  void reserve(std::size_t lines, std::size_t chars);

  // From here on, whenever the lines held reach `bytes` characters, the
  // document hands them to `sink` and holds them no more: lines(),
  // textLines() and ascii() are then of the lines made since. handOnRest()
  // hands on the last ones. The plain text of a long report is written out
  // so, a block at a time: the whole text of a report over centuries is
  // megabytes of fresh memory for the process, and the system's work on
  // each of its pages cost more than making the lines. The sink must
  // outlive the lines made.
  void handLinesTo(ReportLineSink& sink, std::size_t bytes);
  void handOnRest();

  Lines lines() const { return Lines(this); }
  // Every line's text in order, each followed by '\n' (which is no part of
  // the line): a writer of plain text takes them at once, without reading
  // them line by line again.
  std::string_view textLines() const { return {text_.chars.get(), text_.size}; }
  // Whether every byte of every line is below 0x80, as the lines were ended.
  bool ascii() const { return ascii_; }

 private:
  char* beginLineSlowly(std::size_t room);
  Line line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + 1;
    return {std::string_view(text_.chars.get() + begin, ends_[i] - begin), formats_[formatOf_[i]]};
  }

  // A long report repeats a handful of formats over thousands of lines: the
  // text of every line goes into one string (each followed by '\n'), and
  // each line keeps only where its text ends and which of the distinct
  // formats it has.
  LineFormat current_;
  std::size_t currentIndex_;  // current_'s place in formats_, or npos
  std::vector<LineFormat> formats_;
  // The text, grown as lines are added: a line written in place is given
  // its room without clearing it first, line after line.
  struct Text {
    struct Free {
      void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> chars;
    std::size_t size = 0;
    std::size_t room = 0;
    Text() = default;
    Text(const Text& other) { *this = other; }
    Text& operator=(const Text& other) {
      if (this != &other) {
        size = 0;
        reserve(other.size);
        if (other.size != 0) std::memcpy(chars.get(), other.chars.get(), other.size);
        size = other.size;
      }
      return *this;
    }
    Text(Text&& other) noexcept
        : chars(std::move(other.chars)), size(std::exchange(other.size, 0)), room(std::exchange(other.room, 0)) {}
    Text& operator=(Text&& other) noexcept {
      chars = std::move(other.chars);
      size = std::exchange(other.size, 0);
      room = std::exchange(other.room, 0);
      return *this;
    }
    // Room for `total` characters in all, the text kept.
    void reserve(std::size_t total);
  };
  Text text_;
  std::vector<std::size_t> ends_;
  std::vector<std::uint32_t> formatOf_;
  std::size_t lineStart_ = 0;
  bool ascii_ = true;
  ReportLineSink* sink_ = nullptr;
  std::size_t handOnBytes_ = 0;
};

// The text right-justified in at least width characters: the whole pad put in
// front while the text is shorter. Never shortens.
std::string PadLeft(std::string_view text, std::string_view pad, int width);
// Left-justified: the pad appended at the end.
std::string PadRight(std::string_view text, std::string_view pad, int width);
// PadLeft(text, pad, width) appended to `out`.
void AppendPadLeft(std::string& out, std::string_view text, std::string_view pad, int width);

// A line of fields, each right-justified with spaces in its width as PadLeft
// makes them (a longer text is not cut and moves the rest right), written
// straight into a room that the document gives (ReportDocument::beginLine):
// the long reports are thousands of such lines, and building them as
// strings cost more than making their texts. Each field is moved as one
// block of kField characters from a Cell, where its text stands after
// kField spaces; a field has at most kField characters.
class PaddedLine {
 public:
  static constexpr std::size_t kField = 32;

  // A field's text, made at text() (room for kField characters and more).
  class Cell {
   public:
    Cell();
    char* text() { return chars_ + kField; }
    const char* text() const { return chars_ + kField; }

   private:
    char chars_[3 * kField];
  };

  // The room a line of this many fields needs.
  static constexpr std::size_t room(std::size_t fields) { return (fields + 1) * kField; }
  PaddedLine(char* out, std::size_t room) : out_(out), room_(room) {}

  // The `length` characters at cell.text(), right-justified in `width`.
  void put(const Cell& cell, std::size_t length, std::size_t width);
  // A field of n spaces (at most kField).
  void putSpaces(std::size_t n);
  // The decimal digits of n, right-justified in `width`.
  void putNumber(std::uint64_t n, std::size_t width);
  std::size_t length() const { return length_; }

 private:
  // Room for a field of `field` characters; gives where it begins.
  char* field(std::size_t field);

  char* out_;
  std::size_t room_;
  std::size_t length_ = 0;
};

}  // namespace accrua
