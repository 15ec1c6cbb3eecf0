/*
 * Holds the calendar functions, the date writer and the date reader to tables of chosen cases,
 * then sweeps long runs of days for gaps the tables would miss. daysInMonth sets the bounds of
 * both sweeps, so its own table stands first. Reading takes today as an argument, which makes the
 * outcome independent of the clock. The last test joins the halves: what FormatDateText writes,
 * ParseDateText must give back.
 */
#include "text/date.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace accrua {

// Failure messages show dates as text.
void PrintTo(const Date& d, std::ostream* os) { *os << FormatDateText(d); }

namespace {

TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    int year;
    bool leap;
  };
  const Case cases[] = {{1999, false}, {2000, true}, {1900, false}, {2024, true},
                        {2100, false}, {1600, true}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(isLeapYear(c.year), c.leap);
    // February is checked from the same flag, so a year that passes isLeapYear but gets the wrong
    // length still fails: 1900 must give false and 28, 2000 true and 29.
    EXPECT_EQ(daysInMonth(c.year, 2), c.leap ? 29 : 28);
  }
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(daysInMonth(2023, m), lengths[m - 1]) << m;
  // A month outside 1 to 12 has no days instead of being a fault, so a loop up to daysInMonth runs
  // no times for it.
  EXPECT_EQ(daysInMonth(2023, 0), 0);
  EXPECT_EQ(daysInMonth(2023, 13), 0);
}

TEST(Calendar, ValidDates) {
  struct Case {
    const char* name;
    int year, month, day;
    bool valid;
  };
  const Case cases[] = {
      {"first day", 1, 1, 1, true},          {"last day", 9999, 12, 31, true},
      {"year zero", 0, 1, 1, false},         {"year 10000", 10000, 1, 1, false},
      {"month zero", 1998, 0, 10, false},    {"month 13", 1998, 13, 1, false},
      {"day zero", 1998, 3, 0, false},       {"April 31", 1998, 4, 31, false},
      {"leap day 2000", 2000, 2, 29, true},  {"leap day 1900", 1900, 2, 29, false},
      {"leap day 1999", 1999, 2, 29, false}, {"negative day", 1998, 3, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both ends of the accepted years, 1 and 9999, stand beside the first year refused on either
    // side.
    EXPECT_EQ(isValidDate(c.year, c.month, c.day), c.valid);
  }
}

TEST(Calendar, DayNumbersCountDaysBetweenDates) {
  struct Case {
    const char* name;
    Date from, to;
    std::int64_t days;
  };
  const Case cases[] = {
      {"February of a leap year", {2000, 2, 1}, {2000, 3, 1}, 29},
      {"February of 1900", {1900, 2, 1}, {1900, 3, 1}, 28},
      {"a common year", {2023, 1, 1}, {2024, 1, 1}, 365},
      {"a leap year", {2024, 1, 1}, {2025, 1, 1}, 366},
      {"400 years", {1600, 1, 1}, {2000, 1, 1}, 146097},
      {"to 1970", {1, 1, 1}, {1970, 1, 1}, 719162},
      {"backwards", {1998, 3, 7}, {1998, 3, 1}, -6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Taking a difference leaves open which day has number zero. The 400-year row is 400 * 365 +
    // 97 leap days = 146097.
    EXPECT_EQ(dayNumber(c.to) - dayNumber(c.from), c.days);
  }
}

TEST(Calendar, EveryDayFollowsTheDayBefore) {
  // One less than the first day's own number, so the first pass needs no special case.
  std::int64_t previous = dayNumber({1, 1, 1}) - 1;
  for (int y = 1; y <= 9999; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= daysInMonth(y, m); ++d) {
        const std::int64_t n = dayNumber({y, m, d});
        // Stops at the first break in the sequence; the sweep covers about 3.65 million days.
        ASSERT_EQ(n, previous + 1) << y << "-" << m << "-" << d;
        previous = n;
      }
    }
  }
}

TEST(FormatDateText, TwoDigitsMonthAndDayFourDigitYear) {
  EXPECT_EQ(FormatDateText({2024, 3, 5}), "03/05/2024");
  EXPECT_EQ(FormatDateText({1999, 12, 31}), "12/31/1999");
  EXPECT_EQ(FormatDateText({1998, 3, 7}), "03/07/1998");
  // Writing pads the year but never moves it into a century, so year 98 is written 0098.
  EXPECT_EQ(FormatDateText({98, 1, 2}), "01/02/0098");
  EXPECT_EQ(FormatDateText({1, 1, 1}), "01/01/0001");
  // Years beyond four digits and below zero keep every digit and the sign.
  EXPECT_EQ(FormatDateText({12345, 6, 7}), "06/07/12345");
  // The sign stands outside the four padded digits: -44 becomes -0044.
  EXPECT_EQ(FormatDateText({-44, 3, 15}), "03/15/-0044");
  EXPECT_EQ(FormatDateText({2147483647, 12, 31}), "12/31/2147483647");
  // The smallest int has no positive counterpart, so a writer that negated it as an int would
  // overflow. It is spelt as a subtraction because 2147483648 does not fit in an int.
  EXPECT_EQ(FormatDateText({-2147483647 - 1, 1, 1}), "01/01/-2147483648");
  char room[kDateTextRoom];
  const Date d{2024, 2, 29};
  // The returned value bounds the text, so no terminating NUL in the buffer is relied on.
  EXPECT_EQ(std::string(room, WriteDateText(room, d)), "02/29/2024");
}

struct ParseCase {
  const char* name;
  const char* text;
  Date today;
  // Empty when the text must be refused.
  std::optional<Date> expected;
};

TEST(ParseDateText, ReadsMonthDayAndYear) {
  // Two todays in different centuries show where a year below 100 goes: 98 reads as 1998 from the
  // first and 2098 from the second.
  const Date in1998{1998, 6, 15};
  const Date in2024{2024, 6, 15};
  const ParseCase cases[] = {
      {"full date", "03/07/1998", in2024, Date{1998, 3, 7}},
      {"blanks before numbers and separators", " 3 / 7 /1998", in2024, Date{1998, 3, 7}},
      {"masked field with blank positions", " 3/ 7/1998", in2024, Date{1998, 3, 7}},
      {"no year is this year", "3/7", in2024, Date{2024, 3, 7}},
      {"trailing blanks", "3/7   ", in2024, Date{2024, 3, 7}},
      {"trailing separator", "03/07/1998/", in2024, Date{1998, 3, 7}},
      {"trailing separator and blanks", "03/07/1998 /  ", in2024, Date{1998, 3, 7}},
      {"two-digit year in 1998", "03/07/98", in1998, Date{1998, 3, 7}},
      {"two-digit year in 2024", "03/07/98", in2024, Date{2098, 3, 7}},
      {"0098 is the value 98, in 1998", "03/07/0098", in1998, Date{1998, 3, 7}},
      {"0098 is the value 98, in 2024", "03/07/0098", in2024, Date{2098, 3, 7}},
      {"year 0", "01/01/0", in2024, Date{2000, 1, 1}},
      {"year 99", "12/31/99", in2024, Date{2099, 12, 31}},
      {"year 100 is not moved", "01/01/0100", in2024, Date{100, 1, 1}},
      {"leap day 2000", "02/29/2000", in2024, Date{2000, 2, 29}},
      {"leading zeros", "003/007/1998", in2024, Date{1998, 3, 7}},
      {"leap day 1999", "02/29/1999", in2024, std::nullopt},
      {"leap day 1900", "02/29/1900", in2024, std::nullopt},
      {"month 13", "13/01/1998", in2024, std::nullopt},
      {"month 0", "00/10/1998", in2024, std::nullopt},
      {"day 32", "01/32/1998", in2024, std::nullopt},
      {"year 10000", "01/01/10000", in2024, std::nullopt},
      {"huge number", "01/01/99999999999999999999", in2024, std::nullopt},
      {"empty field", "  /  /    ", in2024, std::nullopt},
      {"year missing after the separator", "03/07/    ", in2024, std::nullopt},
      {"separator without year", "3/7/", in2024, std::nullopt},
      {"month only", "3", in2024, std::nullopt},
      {"empty", "", in2024, std::nullopt},
      {"two trailing separators", "03/07/1998//", in2024, std::nullopt},
      {"other separator", "03-07-1998", in2024, std::nullopt},
      {"letters", "03/07/1998x", in2024, std::nullopt},
      {"sign", "+3/7/1998", in2024, std::nullopt},
      {"blank inside a number", "03/07/19 98", in2024, std::nullopt},
      {"no leap day this year", "02/29", Date{2023, 1, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseDateText(c.text, c.today), c.expected) << c.text;
  }
}

TEST(ParseDateText, ReadsBackEveryFormattedDate) {
  const Date today{2026, 12, 22};
  // Starts at 1000 because years below 100 do not survive the trip: 98 is written 0098 and would
  // read as 2098.
  for (int y = 1000; y <= 9999; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= daysInMonth(y, m); ++d) {
        const Date date{y, m, d};
        ASSERT_EQ(ParseDateText(FormatDateText(date), today), date) << FormatDateText(date);
      }
    }
  }
}

}  // namespace
}  // namespace accrua
