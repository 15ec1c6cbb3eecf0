// Date text "mm/dd/yyyy" and the Gregorian calendar arithmetic the daily tab
// and the loan's payment dates need. Today's date always comes in as a value.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace accrua {

struct Date {
  int year = 1;
  int month = 1;
  int day = 1;
  auto operator<=>(const Date&) const = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
bool isValidDate(int year, int month, int day);  // year 1 to 9999

// Days since a fixed day of the proleptic Gregorian calendar; the difference of
// two is the day count between them.
std::int64_t dayNumber(Date d);

// "03/07/1998".
std::string FormatDateText(Date d);
// The same written to `out`, which has room for kDateTextRoom characters;
// gives its end.
inline constexpr std::size_t kDateTextRoom = 36;
char* WriteDateText(char* out, Date d);

// Month "/" day ["/" year], blanks skipped before each number and separator,
// a year of value 0 to 99 ("98" or "0098") in today's century, an optional
// trailing "/" and blanks. std::nullopt when the text is not a date.
std::optional<Date> ParseDateText(std::string_view text, Date today);

// The empty date field: "  /  /    ".
inline constexpr std::string_view kEmptyDateText = "  /  /    ";

// The masked field's message for an incomplete year, full stop included.
inline constexpr std::string_view kIncompleteDateMessage = "Invalid input value.  Use escape key to abandon changes.";

}  // namespace accrua
