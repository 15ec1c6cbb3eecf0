#include "text/date.h"

#include <charconv>

namespace accrua {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

std::int64_t dayNumber(Date d) {
  // Days from March 1 of year 0 counted in 400-year eras, with March as the
  // first month so that the leap day ends a year; the origin is January 1 of
  // year 1 = day 1.
  std::int64_t y = d.year;
  const std::int64_t m = d.month;
  if (m <= 2) --y;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;                                       // 0 to 399
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;  // 0 to 365
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;               // 0 to 146096
  // era * 146097 + doe counts from March 1 of year 0; January 1 of year 1 is
  // day 306 of that count.
  return era * 146097 + doe - 306 + 1;
}

namespace {

// "-" for a negative value, then its digits with zeros in front to `width`.
char* writePadded(char* out, int value, int width) {
  char buf[16];
  const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
  const int len = static_cast<int>(res.ptr - buf);
  if (value < 0) *out++ = '-';
  for (int i = len; i < width; ++i) *out++ = '0';
  for (const char* p = buf; p != res.ptr; ++p) *out++ = *p;
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

class DateReader {
 public:
  explicit DateReader(std::string_view text) : text_(text) {}

  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool atEnd() const { return pos_ == text_.size(); }

  // Blanks, then a run of digits. A value too long to be a date part is
  // kept as a large number, which the calendar check rejects.
  std::optional<int> number() {
    skipBlanks();
    if (pos_ == text_.size() || !isDigit(text_[pos_])) return std::nullopt;
    int value = 0;
    while (pos_ < text_.size() && isDigit(text_[pos_])) {
      if (value < 1000000) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return value;
  }

  // Blanks, then the separator; nothing is consumed when it is not there.
  bool separator() {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == '/') {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

char* WriteDateText(char* out, Date d) {
  out = writePadded(out, d.month, 2);
  *out++ = '/';
  out = writePadded(out, d.day, 2);
  *out++ = '/';
  return writePadded(out, d.year, 4);
}

std::string FormatDateText(Date d) {
  char buf[kDateTextRoom];
  return std::string(buf, WriteDateText(buf, d));
}

std::optional<Date> ParseDateText(std::string_view text, Date today) {
  DateReader r(text);
  const auto month = r.number();
  if (!month || !r.separator()) return std::nullopt;
  const auto day = r.number();
  if (!day) return std::nullopt;
  int year = today.year;
  if (r.separator()) {
    const auto y = r.number();
    if (!y) return std::nullopt;
    year = *y;
    // The value decides, not the digits typed: "98" and "0098" both mean a
    // year of today's century.
    if (year <= 99) year += today.year - today.year % 100;
    r.separator();  // one trailing separator is allowed
  }
  r.skipBlanks();
  if (!r.atEnd()) return std::nullopt;
  if (!isValidDate(year, *month, *day)) return std::nullopt;
  return Date{year, *month, *day};
}

}  // namespace accrua
