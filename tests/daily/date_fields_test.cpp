/*
 * Checks the day count between two dates and what leaving either date field does.
 * MaskEdit_StartDateExit serves both fields and is told which one was left. It checks the start
 * date, then the receive date, then their order; it ends either by writing the number of days or
 * with one box, one replaced date and the focus on that date.
 */
#include "daily/date_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/played_steps.h"

namespace accrua {
namespace {

// Passed in as the current date, so the results do not depend on the clock. An invalid date is
// replaced by it, and kTodayText must spell the same day.
const Date kToday{2026, 12, 22};
const char* const kTodayText = "12/22/2026";
const char* const kOrderMessage =
    "Error: The Start date must be prior to or equal to the End date for calculating daily interest.";

TEST(DayCount, CountsGregorianDaysWithoutTheStartDay) {
  // Leap years decide most rows: February 28 to March 1 is one day in 1900 but two in 2000, since
  // a century year is leap only when divisible by 400. From 1996 to 1997 the count is 366 from
  // January 1 but 365 from March 1, after the leap day.
  const struct {
    Date start, receive;
    std::int64_t days;
  } rows[] = {
      {{1998, 1, 15}, {1998, 3, 15}, 59}, {{1999, 12, 25}, {2000, 1, 5}, 11}, {{1996, 1, 1}, {1997, 1, 1}, 366},
      {{1996, 3, 1}, {1997, 3, 1}, 365},  {{1899, 1, 1}, {1901, 1, 1}, 730},  {{2024, 2, 28}, {2024, 3, 1}, 2},
      {{1900, 2, 28}, {1900, 3, 1}, 1},   {{2000, 2, 28}, {2000, 3, 1}, 2},   {{1998, 6, 1}, {1998, 6, 1}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(FormatDateText(row.start) + " to " + FormatDateText(row.receive));
    EXPECT_EQ(DayCount(row.start, row.receive), row.days);
  }
}

// For dates in the wrong order, left decides which one survives: the other field takes over its
// text.
struct LeaveCase {
  const char* name;
  const char* start;
  const char* receive;
  Field left;
  std::vector<std::string> steps;
};

const Field kStart = Field::MaskEdit_StartDate, kReceive = Field::MaskEdit_ReceiveDate;

TEST(MaskEdit_StartDateExit, RecordsTheBoxThenTheTextsThenTheFocus) {
  // The text is copied as typed, not reformatted, which is why one expected line has two blanks
  // before "6/ 1/1998". Blanks in place of leading zeros are accepted: " 3/ 7/1998" is March 7,
  // one day before 03/08/1998.
  const LeaveCase rows[] = {
      {"days between the dates", "01/15/1998", "03/15/1998", kReceive, {"set MaskEdit_Days 59"}},
      {"equal dates give zero", "06/01/1998", "06/01/1998", kStart, {"set MaskEdit_Days 0"}},
      {"blanks around the numbers", " 3/ 7/1998", "03/08/1998", kStart, {"set MaskEdit_Days 1"}},
      {"an empty receive date is reported though the start was left",
       "06/01/1998",
       "  /  /    ",
       kStart,
       {"Error: \"  /  /    \" is not a valid date!", std::string("set MaskEdit_ReceiveDate ") + kTodayText,
        "focus MaskEdit_ReceiveDate"}},
      {"the start date is checked first",
       "02/29/1999",
       "13/01/1998",
       kReceive,
       {"Error: \"02/29/1999\" is not a valid date!", std::string("set MaskEdit_StartDate ") + kTodayText,
        "focus MaskEdit_StartDate"}},
      {"wrong order, start left: the receive date takes the start text",
       "06/01/1998",
       "05/01/1998",
       kStart,
       {kOrderMessage, "set MaskEdit_ReceiveDate 06/01/1998", "focus MaskEdit_ReceiveDate"}},
      {"wrong order, receive left: the start date takes the receive text",
       "06/01/1998",
       "05/01/1998",
       kReceive,
       {kOrderMessage, "set MaskEdit_StartDate 05/01/1998", "focus MaskEdit_StartDate"}},
      {"the copied text is the text as typed",
       " 6/ 1/1998",
       "05/01/1998",
       kStart,
       {kOrderMessage, "set MaskEdit_ReceiveDate  6/ 1/1998", "focus MaskEdit_ReceiveDate"}},
  };
  for (const LeaveCase& row : rows) {
    SCOPED_TRACE(row.name);
    Form form;
    form.set(kStart, row.start);
    form.set(kReceive, row.receive);
    // Must differ from the day counts expected above, because writing an equal text records no
    // step.
    form.set(Field::MaskEdit_Days, "45");  // typed by the user earlier
    Outcome out(form);
    MaskEdit_StartDateExit(out, row.left, kToday);
    EXPECT_EQ(played(out), row.steps);
  }
}

TEST(DateFieldsExit, TheDaysAreLeftAloneWhenADateIsRefused) {
  Form form;
  form.set(kStart, "06/01/1998");
  form.set(kReceive, "05/01/1998");
  form.set(Field::MaskEdit_Days, "45");
  Outcome out(form);
  MaskEdit_StartDateExit(out, kStart, kToday);
  // The replaced receive date now equals the start date, yet the same call does not go on to count
  // the days as 0.
  EXPECT_EQ(form.text(Field::MaskEdit_Days), "45");
  EXPECT_EQ(played(out), (std::vector<std::string>{
                             kOrderMessage,
                             "set MaskEdit_ReceiveDate 06/01/1998",
                             "focus MaskEdit_ReceiveDate",
                         }));
}

}  // namespace
}  // namespace accrua
