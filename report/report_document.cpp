#include "report/report_document.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace accrua {

namespace {

bool sameFace(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

bool LineFormat::operator==(const LineFormat& other) const {
  return sameFace(face, other.face) && size == other.size && bold == other.bold && underline == other.underline;
}

void* AllocateDocumentText(std::size_t bytes) {
  constexpr std::size_t kHugePage = std::size_t(2) << 20;
  if (bytes < kHugePage / 2) {
    if (void* p = std::malloc(bytes)) return p;
    throw std::bad_alloc();
  }
  const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, whole);
  if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(p, whole, MADV_HUGEPAGE);  // advice: without huge pages, ordinary ones
#endif
  return p;
}

ReportDocument::ReportDocument() : current_{"Arial", 12, true, false}, currentIndex_(std::string::npos) {}

ReportDocument::Line ReportDocument::Lines::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("ReportDocument line " + std::to_string(i));
  return doc_->line(i);
}

void ReportDocument::setFace(std::string face) {
  current_.face = std::move(face);
  currentIndex_ = std::string::npos;
}

void ReportDocument::setSize(int size) {
  if (current_.size == size) return;
  current_.size = size;
  currentIndex_ = std::string::npos;
}

void ReportDocument::reserve(std::size_t lines, std::size_t chars) {
  if (sink_) {
    // A block and the line that takes it past its end; the lines are
    // 30 characters or more, but for the empty ones.
    chars = std::min(chars, handOnBytes_);
    lines = std::min(lines, handOnBytes_ / 16 + 1);
  }
  text_.reserve(text_.size + chars + lines);  // and a '\n' after each line
  ends_.reserve(ends_.size() + lines);
  formatOf_.reserve(formatOf_.size() + lines);
}

void ReportDocument::add(std::string_view text) {
  char* const line = beginLine(text.size());
  if (!text.empty()) std::memcpy(line, text.data(), text.size());
  endLine(text.size());
}

void ReportDocument::Text::reserve(std::size_t total) {
  if (total <= room) return;
  // Twice the room at least, so a document that grows line by line is
  // copied over a few times only.
  const std::size_t grown = std::max(total, 2 * room);
  std::unique_ptr<char, Free> bigger(static_cast<char*>(AllocateDocumentText(grown)));
  if (size != 0) std::memcpy(bigger.get(), chars.get(), size);
  chars = std::move(bigger);
  room = grown;
}

char* ReportDocument::beginLineSlowly(std::size_t room) {
  if (currentIndex_ == std::string::npos) {
    // The face is kept as the builder spelled it, so only a format equal to
    // the letter is shared.
    const auto same = [this](const LineFormat& f) {
      return f.face == current_.face && f.size == current_.size && f.bold == current_.bold &&
             f.underline == current_.underline;
    };
    const auto found = std::find_if(formats_.begin(), formats_.end(), same);
    currentIndex_ = static_cast<std::size_t>(found - formats_.begin());
    if (found == formats_.end()) formats_.push_back(current_);
  }
  lineStart_ = text_.size;
  // The room and the '\n' after the line.
  if (room >= text_.room - lineStart_) text_.reserve(lineStart_ + room + 1);
  return text_.chars.get() + lineStart_;
}

void ReportDocument::handLinesTo(ReportLineSink& sink, std::size_t bytes) {
  sink_ = &sink;
  handOnBytes_ = std::max<std::size_t>(bytes, 1);
  if (text_.size >= handOnBytes_) handOnRest();
}

void ReportDocument::handOnRest() {
  if (!sink_ || ends_.empty()) return;
  sink_->take(*this);
  // The room stays for the next block.
  text_.size = 0;
  ends_.clear();
  formatOf_.clear();
  lineStart_ = 0;
  ascii_ = true;
}

bool IsAscii(std::string_view text) {
  // Eight bytes at a time.
  std::uint64_t high = 0;
  std::size_t k = 0;
  for (; k + 8 <= text.size(); k += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + k, 8);
    high |= word;
  }
  for (; k < text.size(); ++k) high |= static_cast<unsigned char>(text[k]);
  return (high & 0x8080808080808080ULL) == 0;
}

namespace {

// How many times the pad goes on: as often as a text still shorter than the
// width would take it one at a time, so a longer pad may overshoot the width
// by up to its length less one.
std::size_t padCount(std::string_view text, std::string_view pad, int width) {
  if (pad.empty() || width <= 0 || text.size() >= static_cast<std::size_t>(width)) return 0;
  const std::size_t missing = static_cast<std::size_t>(width) - text.size();
  return (missing + pad.size() - 1) / pad.size();
}

// `count` copies of the pad, one after another.
void appendPads(std::string& s, std::string_view pad, std::size_t count) {
  if (pad.size() == 1) {
    s.append(count, pad.front());
    return;
  }
  for (std::size_t i = 0; i < count; ++i) s.append(pad);
}

}  // namespace

void AppendPadLeft(std::string& out, std::string_view text, std::string_view pad, int width) {
  appendPads(out, pad, padCount(text, pad, width));
  out.append(text);
}

std::string PadLeft(std::string_view text, std::string_view pad, int width) {
  std::string result;
  result.reserve(text.size() + padCount(text, pad, width) * pad.size());
  AppendPadLeft(result, text, pad, width);
  return result;
}

std::string PadRight(std::string_view text, std::string_view pad, int width) {
  const std::size_t count = padCount(text, pad, width);
  std::string result;
  result.reserve(text.size() + count * pad.size());
  result.append(text);
  appendPads(result, pad, count);
  return result;
}

PaddedLine::Cell::Cell() { std::memset(chars_, ' ', sizeof chars_); }

char* PaddedLine::field(std::size_t field) {
  if (field > kField || length_ + field + kField > room_) throw std::length_error("A padded line's field is too long");
  char* const at = out_ + length_;
  length_ += field;
  return at;
}

void PaddedLine::put(const Cell& cell, std::size_t length, std::size_t width) {
  const std::size_t size = std::max(length, width);
  // The field is the spaces before the text and the text; what follows it
  // in the block is overwritten by the next field or left out.
  std::memcpy(field(size), cell.text() + length - size, kField);
}

void PaddedLine::putSpaces(std::size_t n) { std::memset(field(n), ' ', kField); }

void PaddedLine::putNumber(std::uint64_t n, std::size_t width) {
  std::size_t digits = 1;
  for (std::uint64_t rest = n; rest >= 10; rest /= 10) ++digits;
  const std::size_t size = std::max(digits, width);
  // Written straight into place, backwards from the field's end.
  char* const at = field(size);
  std::memset(at, ' ', kField);
  char* p = at + size;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
}

}  // namespace accrua
