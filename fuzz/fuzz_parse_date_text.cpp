// ParseDateText against the reading done independently here (numbers kept
// as digit strings, so no length of digits can overflow anything), for any
// today's date; FormatDateText of a date reads back as that date; and the
// day numbering counts one a day across month and year ends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "text/date.h"

namespace accrua::fuzz {
namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthLength(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

std::string dateShown(Date d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}
  void blanks() {
    while (p_ < t_.size() && t_[p_] == ' ') ++p_;
  }
  // Blanks, then a run of digits as its value; anything longer than six
  // significant digits is some value far beyond every date part.
  std::optional<long> number() {
    blanks();
    const std::size_t start = p_;
    while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    if (p_ == start) return std::nullopt;
    std::string_view digits = t_.substr(start, p_ - start);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 6) return 99999999L;
    long v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
  }
  bool slash() {
    blanks();
    if (p_ < t_.size() && t_[p_] == '/') {
      ++p_;
      return true;
    }
    return false;
  }
  bool done() {
    blanks();
    return p_ == t_.size();
  }

 private:
  std::string_view t_;
  std::size_t p_ = 0;
};

std::optional<Date> expectedDate(std::string_view text, Date today) {
  Reader r(text);
  const auto month = r.number();
  if (!month || !r.slash()) return std::nullopt;
  const auto day = r.number();
  if (!day) return std::nullopt;
  long year = today.year;
  if (r.slash()) {
    const auto y = r.number();
    if (!y) return std::nullopt;
    year = *y <= 99 ? *y + (today.year / 100) * 100 : *y;
    r.slash();
  }
  if (!r.done()) return std::nullopt;
  if (year < 1 || year > 9999 || *month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || *day > monthLength(static_cast<int>(year), static_cast<int>(*month))) return std::nullopt;
  return Date{static_cast<int>(year), static_cast<int>(*month), static_cast<int>(*day)};
}

// A valid date from three bytes (any year 1 to 9999).
Date dateFrom(const std::uint8_t* b) {
  Date d;
  d.year = 1 + (b[0] | (b[1] << 8)) % 9999;
  d.month = 1 + b[2] % 12;
  d.day = 1 + (b[2] / 12) % monthLength(d.year, d.month);
  return d;
}

Date nextDay(Date d) {
  if (d.day < monthLength(d.year, d.month)) return {d.year, d.month, d.day + 1};
  if (d.month < 12) return {d.year, d.month + 1, 1};
  return {d.year + 1, 1, 1};
}

}  // namespace
}  // namespace accrua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace accrua;
  using namespace accrua::fuzz;
  if (size < 6) return 0;
  const Date today = dateFrom(data);
  const Date some = dateFrom(data + 3);
  const std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);

  const auto got = ParseDateText(text, today);
  const auto expected = expectedDate(text, today);
  FUZZ_CHECK(got == expected, shown(text) + " today " + dateShown(today) +
                                  (got ? " read " + dateShown(*got) : " refused") +
                                  (expected ? ", expected " + dateShown(*expected) : ", expected a refusal"));
  if (got) FUZZ_CHECK(isValidDate(got->year, got->month, got->day), dateShown(*got));

  // Written and read back; a year below 100 is written with leading zeros
  // and then means that year of today's century.
  const std::string written = FormatDateText(some);
  FUZZ_CHECK(written.size() == 10 && written[2] == '/' && written[5] == '/', written);
  Date back = some;
  if (some.year <= 99) back.year += (today.year / 100) * 100;
  const auto reread = ParseDateText(written, today);
  FUZZ_CHECK(reread.has_value() && *reread == back, written + " today " + dateShown(today));

  // One a day, across every month and year end.
  if (some.year < 9999 || some.month < 12 || some.day < 31) {
    FUZZ_CHECK(dayNumber(nextDay(some)) == dayNumber(some) + 1, dateShown(some));
  }
  FUZZ_CHECK(dayNumber(Date{1, 1, 1}) == 1, "");
  return 0;
}
