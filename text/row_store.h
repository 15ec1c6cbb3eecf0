// A row store: one line of text per month or period, in order, as the
// schedules write them and the reports, the charts and accrua-cli read them.
//
// A savings balance over centuries at hundreds of percent has thousands of
// integer digits of which only the first 18 are significant, the rest zeros.
// Holding every such line whole took tens of megabytes for one schedule, and
// the time to fill that much fresh memory outgrew the arithmetic many times
// over. So a line may be written as a head, a count of zeros and a tail, and
// is kept that way: the store holds the characters given, and the zeros only
// as their count. Reading a line gives its whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace accrua {

class RowStore {
 public:
  RowStore() = default;
  RowStore(std::initializer_list<std::string_view> lines);

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  void clear();
  // Room for this many more lines, each of about `charsPerLine` characters
  // held (zeros given by count not included).
  void reserve(std::size_t lines, std::size_t charsPerLine = 0);

  void push_back(std::string_view line);
  // The line head + `zeros` zero digits + tail.
  void push_back(std::string_view head, std::size_t zeros, std::string_view tail);
  void pop_back();

  // The whole text of line k; at() throws std::out_of_range past the end.
  std::string operator[](std::size_t k) const;
  std::string at(std::size_t k) const;
  std::string front() const { return (*this)[0]; }
  std::string back() const { return (*this)[size() - 1]; }
  std::size_t length(std::size_t k) const;
  // Appends line k's text to `out`, without a string of its own.
  void appendTo(std::string& out, std::size_t k) const;
  std::vector<std::string> lines() const;

  // Equal when every line's text is equal, however the lines were written.
  friend bool operator==(const RowStore& a, const RowStore& b);

 private:
  struct Line {
    std::size_t start;   // of the head in chars_; the tail follows it
    std::uint32_t head;  // characters before the zeros
    std::uint32_t tail;  // characters after them
    std::size_t zeros;
  };
  std::string chars_;
  std::vector<Line> lines_;
};

}  // namespace accrua
