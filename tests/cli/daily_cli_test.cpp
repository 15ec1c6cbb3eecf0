/*
 * Runs the daily interest command as a child process and compares its exit status, error text and
 * printed fields. The tests go from a full calculation, through days counted from two dates or
 * from one date and today, to dates the calculation refuses and command lines it does not accept.
 * The last test calls fitsDateField directly, the check of a date's shape that comes before the
 * calendar is asked. Expected dates and day counts rest on the fixed today that runCli puts in the
 * environment.
 */
#include "cli/daily_command.h"
#include "cli/report_option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua::cli {
namespace {

// accrua-cli daily, run as a program; today is 03/05/2024 in every run.
using testing::runCli;

// The daily rate is 10000 x 0.08 / 365 = 2.19178..., and 30 days of it give 65.75. The payment
// leaves 500.00 - 65.75 = 434.25 for the principal, and 10000.00 - 434.25 = 9565.75 remains. Both
// date fields show today although the days were typed, and the two dates do not change the 30.
TEST(DailyCli, TypedDaysLeaveTodayInTheDateFields) {
  const testing::CliRun r =
      runCli({"daily", "--principal", "10000", "--rate", "8", "--payment", "500.00", "--days", "30"});
  EXPECT_EQ(r.status, kExitEnabled);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Start Date: 03/05/2024\n"
            "Receive Date: 03/05/2024\n"
            "Number of Days: 30\n"
            "Principal Balance: 10000.00\n"
            "Interest Rate: 8\n"
            "Payment Amount: 500.00\n"
            "Daily Rate: 2.19178082191781\n"
            "Interest Per Period: 65.75\n"
            "Principal Payment: 434.25\n"
            "Interest Accrued: 0.00\n"
            "Remaining Balance: 9565.75\n");
}

// From January 15 to March 15, 1998 there are 16 + 28 + 15 = 59 days: the start day is not
// counted, the receive day is.
TEST(DailyCli, TheDatesAreCountedBeforeTheCalculation) {
  const testing::CliRun r = runCli({"daily", "--principal", "10000", "--rate", "8", "--payment", "0", "--start",
                                    "01/15/1998", "--receive", "03/15/1998"});
  EXPECT_EQ(r.status, kExitEnabled);
  EXPECT_NE(r.out.find("Start Date: 01/15/1998\nReceive Date: 03/15/1998\nNumber of Days: 59\n"), std::string::npos);
  // 59 x 2.19178082191781 = 129.315...
  EXPECT_NE(r.out.find("Interest Per Period: 129.32\n"), std::string::npos);
}

// Only the start is given, so the receive date stays at today, four days after March 1. The
// payment is left out as well, and the command still ends with results.
TEST(DailyCli, ADateGivenAlonePairsWithToday) {
  const testing::CliRun r = runCli({"daily", "--principal", "100", "--rate", "8", "--start", "03/01/2024"});
  EXPECT_EQ(r.status, kExitEnabled);
  EXPECT_NE(r.out.find("Receive Date: 03/05/2024\nNumber of Days: 4\n"), std::string::npos);
}

TEST(DailyCli, RefusedDatesAreReportedThenTheCalculationStopsAtTheDays) {
  // Each row expects two messages, the date's own and then the calculation's, which stops at the
  // days. The fields show what a refused date leaves behind: in the wrong order, the start takes
  // the receive date; a text that is no date gives way to today. The days read 1 in every row. In
  // the second row today is later than the receive date, yet no message about the order follows.
  const struct {
    const char* name;
    std::vector<std::string> words;
    const char* err;
    const char* fields;
  } rows[] = {
      {"dates in the wrong order, the receive date left",
       {"--principal", "100", "--rate", "8", "--start", "06/01/1998", "--receive", "05/01/1998"},
       "Error: The Start date must be prior to or equal to the End date for calculating daily interest.\n"
       "Error: You must enter a valid number of days in order to continue!\n",
       "Start Date: 05/01/1998\nReceive Date: 05/01/1998\nNumber of Days: 1\n"},
      {"a start date that is no date",
       {"--principal", "100", "--rate", "8", "--start", "02/29/1999", "--receive", "05/01/1998"},
       "Error: \"02/29/1999\" is not a valid date!\n"
       "Error: You must enter a valid number of days in order to continue!\n",
       "Start Date: 03/05/2024\nReceive Date: 05/01/1998\nNumber of Days: 1\n"},
      // The field cleared holds blanks in every digit place, and the window
      // then reports it as no date.
      {"a cleared receive date",
       {"--principal", "100", "--rate", "8", "--start", "03/01/2024", "--receive", "  /  /    "},
       "Error: \"  /  /    \" is not a valid date!\n"
       "Error: You must enter a valid number of days in order to continue!\n",
       "Start Date: 03/01/2024\nReceive Date: 03/05/2024\nNumber of Days: 1\n"},
      {"a cleared start date",
       {"--principal", "100", "--rate", "8", "--start", "  /  /    ", "--receive", "03/05/2024"},
       "Error: \"  /  /    \" is not a valid date!\n"
       "Error: You must enter a valid number of days in order to continue!\n",
       "Start Date: 03/05/2024\nReceive Date: 03/05/2024\nNumber of Days: 1\n"},
      {"a month and day left blank",
       {"--principal", "100", "--rate", "8", "--start", "  /  /2024"},
       "Error: \"  /  /2024\" is not a valid date!\n"
       "Error: You must enter a valid number of days in order to continue!\n",
       "Start Date: 03/05/2024\nReceive Date: 03/05/2024\nNumber of Days: 1\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows are const, so the words are copied before the command's name goes in front.
    std::vector<std::string> args = row.words;
    args.insert(args.begin(), "daily");
    const testing::CliRun r = runCli(args);
    EXPECT_EQ(r.status, kExitStopped);
    EXPECT_EQ(r.err, row.err);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the output begins with the three fields; the rest is free.
    EXPECT_EQ(r.out.rfind(row.fields, 0), 0u) << r.out;
  }
}

// The year 24 is read as 2024, a leap year: 26 + 29 + 5 = 60 days up to March 5. The start date is
// printed as typed, with its two blanks.
TEST(DailyCli, AYearTypedHalfwayIsReadAsTheWindowReadsIt) {
  // A short year goes into today's century, as the date text rule says.
  const testing::CliRun r = runCli({"daily", "--principal", "100", "--rate", "8", "--start", "01/05/24  "});
  EXPECT_EQ(r.status, kExitEnabled) << r.err;
  EXPECT_EQ(r.out.rfind("Start Date: 01/05/24  \nReceive Date: 03/05/2024\nNumber of Days: 60\n", 0), 0u) << r.out;
}

// These command lines end with the usage status and print no fields. That sets them apart from the
// refused dates above, which fit the field, print the fields and end with the stopped status.
TEST(DailyCli, CommandLineErrors) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    const char* err;
  } rows[] = {
      {"a date the field cannot hold",
       {"--principal", "100", "--rate", "8", "--start", "1/5/2024"},
       "accrua-cli daily: --start must fit the date field mm/dd/yyyy, not \"1/5/2024\"\n"},
      {"a letter in a digit place",
       {"--principal", "100", "--rate", "8", "--receive", "01/05/2O24"},
       "accrua-cli daily: --receive must fit the date field mm/dd/yyyy, not \"01/05/2O24\"\n"},
      {"days and dates together",
       {"--principal", "100", "--rate", "8", "--days", "3", "--start", "01/05/2024"},
       "accrua-cli daily: give --days or the dates, not both\n"},
      {"neither days nor dates",
       {"--principal", "100", "--rate", "8"},
       "accrua-cli daily: --days or --start and --receive are required\n"},
      {"no principal", {"--rate", "8", "--days", "3"}, "accrua-cli daily: --principal is required\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.words;
    args.insert(args.begin(), "daily");
    const testing::CliRun r = runCli(args);
    EXPECT_EQ(r.status, kExitUsage);
    // Cut to the expected length, so further text may follow the message.
    EXPECT_EQ(r.err.substr(0, std::string(row.err).size()), row.err);
    EXPECT_EQ(r.out, "");
  }
}

// A text fits when it has ten characters, slashes in the third and sixth places and a digit or a
// blank in each of the others. Whether the date exists is not asked here, so a thirteenth month
// passes, while 3/7/1998 fails for its length and its misplaced slashes.
TEST(DateFieldShape, TheMaskedFieldsTexts) {
  EXPECT_TRUE(fitsDateField("03/07/1998"));
  EXPECT_TRUE(fitsDateField(" 3/ 7/1998"));
  EXPECT_TRUE(fitsDateField("13/45/1998"));  // fits the mask; the day count refuses it
  EXPECT_TRUE(fitsDateField("  /  /    "));  // cleared
  EXPECT_TRUE(fitsDateField("03/07/19  "));  // a year typed halfway
  EXPECT_FALSE(fitsDateField("03/07/19x8"));
  EXPECT_FALSE(fitsDateField("03/07/1998 "));
  EXPECT_FALSE(fitsDateField("03-07-1998"));
  EXPECT_FALSE(fitsDateField("3/7/1998"));
}

}  // namespace
}  // namespace accrua::cli
