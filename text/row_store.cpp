#include "text/row_store.h"

#include <limits>
#include <stdexcept>

namespace accrua {

namespace {

std::uint32_t pieceLength(std::string_view piece) {
  if (piece.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("A row store line is too long");
  return static_cast<std::uint32_t>(piece.size());
}

}  // namespace

RowStore::RowStore(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) push_back(line);
}

void RowStore::clear() {
  chars_.clear();
  lines_.clear();
}

void RowStore::reserve(std::size_t lines, std::size_t charsPerLine) {
  lines_.reserve(lines_.size() + lines);
  chars_.reserve(chars_.size() + lines * charsPerLine);
}

void RowStore::push_back(std::string_view line) { push_back(line, 0, {}); }

void RowStore::push_back(std::string_view head, std::size_t zeros, std::string_view tail) {
  const Line line{chars_.size(), pieceLength(head), pieceLength(tail), zeros};
  chars_.append(head);
  chars_.append(tail);
  lines_.push_back(line);
}

void RowStore::pop_back() {
  chars_.resize(lines_.back().start);
  lines_.pop_back();
}

std::size_t RowStore::length(std::size_t k) const {
  const Line& line = lines_[k];
  return line.head + line.zeros + line.tail;
}

void RowStore::appendTo(std::string& out, std::size_t k) const {
  const Line& line = lines_[k];
  const char* p = chars_.data() + line.start;
  out.append(p, line.head);
  out.append(line.zeros, '0');
  out.append(p + line.head, line.tail);
}

std::string RowStore::operator[](std::size_t k) const {
  std::string s;
  s.reserve(length(k));
  appendTo(s, k);
  return s;
}

std::string RowStore::at(std::size_t k) const {
  if (k >= size()) throw std::out_of_range("No such row");
  return (*this)[k];
}

std::vector<std::string> RowStore::lines() const {
  std::vector<std::string> all;
  all.reserve(size());
  for (std::size_t k = 0; k < size(); ++k) all.push_back((*this)[k]);
  return all;
}

bool operator==(const RowStore& a, const RowStore& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a.length(k) != b.length(k) || a[k] != b[k]) return false;
  }
  return true;
}

}  // namespace accrua
