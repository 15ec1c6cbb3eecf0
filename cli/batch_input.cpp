/*
 * Cuts the bytes read from a descriptor into records and packs them into chunks. fill takes
 * records while the buffer holds whole ones and reads another block only when the end of the next
 * is missing. The steps between share start_ and scanned_, two offsets into buffer_ with start_
 * never past scanned_, so whatever shortens or shifts the buffer must adjust them too. Quote
 * state, line feed count and passed-over bytes belong to the current record and survive reads
 * until it is taken.
 */
#include "cli/batch_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace accrua::cli {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

void InputChunk::clear() {
  records.clear();
  // A chunk just short of 64 KiB can still take in a 1 MiB record, so room above 256 KiB is
  // released rather than kept.
  if (text.capacity() > 4 * InputReader::kChunkBytes) {
    std::string().swap(text);
  } else {
    text.clear();
  }
}

bool InputReader::fill(InputChunk& chunk) {
  chunk.clear();
  for (;;) {
    while (chunk.records.size() < kChunkRecords && chunk.text.size() < kChunkBytes && takeRecord(chunk)) {
    }
    if (chunk.records.size() >= kChunkRecords || chunk.text.size() >= kChunkBytes) return true;
    if (ended_) return !chunk.records.empty();
    // Whatever is read so far goes to be answered before a read that would
    // wait for more.
    if (!chunk.records.empty() && !readable()) return true;
    readMore();
  }
}

// A byte order mark at the start of the input belongs to no record.
bool InputReader::skipBom() {
  if (bomChecked_) return true;
  const std::string_view held = std::string_view(buffer_).substr(start_);
  // One or two bytes that match the mark so far decide nothing, nor does an empty buffer, so the
  // check waits for more input.
  if (held.size() < kBom.size() && !ended_ && kBom.substr(0, held.size()) == held) return false;
  if (held.substr(0, kBom.size()) == kBom) start_ = scanned_ = start_ + kBom.size();
  bomChecked_ = true;
  return true;
}

std::size_t InputReader::findEnd() {
  if (format_ != InputFormat::Csv) {
    const void* feed = std::memchr(buffer_.data() + scanned_, '\n', buffer_.size() - scanned_);
    scanned_ = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - buffer_.data()) : buffer_.size();
    return feed ? scanned_ : std::string::npos;
  }
  for (; scanned_ < buffer_.size(); ++scanned_) {
    const char c = buffer_[scanned_];
    if (c == '"') {
      // A doubled quote inside a cell flips this twice and so leaves it as it was.
      quoted_ = !quoted_;
    } else if (c == '\n') {
      if (!quoted_) return scanned_;
      ++breaks_;
    }
  }
  return std::string::npos;
}

void InputReader::passOverIfTooLong() {
  // The extra byte allows for a carriage return: 1048576 bytes and "\r" may still be a record of
  // allowed length, which takeRecordEndingAt decides.
  if (!skipping_ && scanned_ - start_ > kMaxRecordBytes + 1) skipping_ = true;
  if (skipping_ && scanned_ > start_) {
    skipped_ += scanned_ - start_;
    lastSkipped_ = buffer_[scanned_ - 1];
    // findEnd has looked at the whole buffer here, so no byte of a following record is lost.
    buffer_.resize(start_);
    scanned_ = start_;
  }
}

bool InputReader::takeRecordEndingAt(std::size_t end, InputChunk& chunk) {
  const std::string_view held(buffer_.data() + start_, end - start_);
  const std::size_t whole = skipped_ + held.size();
  const char last = held.empty() ? lastSkipped_ : held.back();
  const std::size_t length = whole - (whole > 0 && last == '\r' ? 1 : 0);
  InputRecord record{InputRecord::Kind::Text, line_, 0, 0};
  if (skipping_ || length > kMaxRecordBytes) {
    const bool open = format_ == InputFormat::Csv && quoted_ && end == buffer_.size();
    record.kind = open ? InputRecord::Kind::Unclosed : InputRecord::Kind::TooLong;
    record.size = length;
  } else if (held.find_first_not_of(" \t\r") == std::string_view::npos) {
    record.kind = InputRecord::Kind::Blank;
  } else {
    if (format_ == InputFormat::Unknown) {
      if (held[held.find_first_not_of(" \t\r")] != '{') {
        // A CSV header, whose quotes may hold line feeds: looked at again.
        format_ = InputFormat::Csv;
        headerNext_ = true;
        // The first look ignored quotes; starting over lets findEnd count them from the header's
        // first byte.
        scanned_ = start_;
        return false;
      }
      format_ = InputFormat::JsonLines;
    }
    if (headerNext_) record.kind = InputRecord::Kind::Header;
    headerNext_ = false;
    record.offset = chunk.text.size();
    record.size = held.size();
    chunk.text.append(held);
  }
  chunk.records.push_back(record);
  line_ += breaks_ + 1;
  breaks_ = 0;
  quoted_ = false;
  skipping_ = false;
  skipped_ = 0;
  // A last record without a line feed ends at the buffer's size, where end + 1 would lie outside.
  start_ = scanned_ = std::min(end + 1, buffer_.size());
  return true;
}

bool InputReader::takeRecord(InputChunk& chunk) {
  if (!skipBom()) return false;
  for (;;) {
    std::size_t end = findEnd();
    if (end == std::string::npos) {
      if (!ended_) {
        // Too long even before its end: its bytes are passed over, counted.
        passOverIfTooLong();
        return false;
      }
      // A record being passed over also leaves nothing in the buffer, but must still be reported.
      if (scanned_ == start_ && !skipping_) return false;  // nothing left
      end = buffer_.size();                                // the last record has no line feed
    }
    if (takeRecordEndingAt(end, chunk)) return true;
  }
}

void InputReader::readMore() {
  if (start_ > 0) {
    buffer_.erase(0, start_);
    scanned_ -= start_;
    start_ = 0;
  }
  const std::size_t held = buffer_.size();
  buffer_.resize(held + kBlockBytes);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + held, kBlockBytes);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    ended_ = true;
    if (got < 0) error_ = errno;
    got = 0;
  }
  buffer_.resize(held + static_cast<std::size_t>(got));
}

bool InputReader::readable() const {
  pollfd fd{fd_, POLLIN, 0};
  // A failed poll reads on, so that the read itself tells what is wrong.
  return ::poll(&fd, 1, 0) != 0;
}

}  // namespace accrua::cli
