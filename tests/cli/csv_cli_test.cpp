// --csv on the commands with a schedule: the schedule alone with a header, the
// loan's payment dates by the report's rule, the savings years, quoting, and
// the file written whole or not at all.
#include "cli/csv_option.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua::cli {
namespace {

using testing::fileText;
using testing::lines;
using testing::runCli;
using testing::with;
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

// A fresh directory for the files a test writes, removed afterwards.
class CsvFiles : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch_;
  // Members are initialised in the order they are declared, so scratch_ must stay above dir_,
  // which copies its path.
  const std::filesystem::path dir_ = scratch_.path();
};

// Twelve monthly payments, so its CSV has 13 lines with the header. The first month's interest is
// 9000 x 0.05 / 12 = 37.50.
const Args kLoan = {"loan", "--principal", "9000", "--rate", "5", "--years", "1"};
// One year and two months compounded monthly make 14 periods, so its CSV has 15 lines with the
// header.
const Args kSavings = {"savings", "--deposit", "1000", "--rate",   "5", "--compounded",
                       "monthly", "--years",   "1",    "--months", "2"};

TEST(CsvCli, TheRowsAreTheScheduleStoresTextsWithTwoDecimals) {
  // Without dates the loan CSV is the --schedule block with the amounts as
  // the report prints them, two decimals added to the stores' own texts and
  // never rounded again; the savings CSV adds the year between the period
  // and the interest.
  const Lines loanSchedule = lines(runCli(with(kLoan, {"--schedule"})).out);
  const testing::CliRun loan = runCli(with(kLoan, {"--csv", "-"}));
  EXPECT_EQ(loan.status, 0);
  EXPECT_EQ(loan.err, "");
  // Index 13 is the header of the --schedule block and is taken as it stands; the payments follow
  // from 14 on. A change in the number of lines printed before the block moves both indexes.
  Lines want{loanSchedule.at(13)};
  for (std::size_t k = 14; k < loanSchedule.size(); ++k) want.push_back(testing::withTwoDecimals(loanSchedule[k]));
  EXPECT_EQ(lines(loan.out), want);
  EXPECT_EQ(lines(loan.out).at(1), "1,770.47,732.97,37.50,8267.03");

  const Lines savingsSchedule = lines(runCli(with(kSavings, {"--schedule"})).out);
  const Lines savings = lines(runCli(with(kSavings, {"--csv", "-"})).out);
  ASSERT_EQ(savings.size(), 15u);
  EXPECT_EQ(savings[0], "Period,Year,Interest,Balance");
  for (std::size_t k = 1; k < savings.size(); ++k) {
    SCOPED_TRACE(k);
    // "12,1.00,4.36,1051.16" against "12,4.36,1051.16"
    const std::string& row = savings[k];
    const std::size_t first = row.find(',');
    const std::size_t second = row.find(',', first + 1);
    // The second part starts at the second comma and so brings the separator along: "12" and
    // ",4.36,1051.16" join to the row without its year.
    EXPECT_EQ(row.substr(0, first) + row.substr(second), testing::withTwoDecimals(savingsSchedule[8 + k]));
  }
  // The year is the period over twelve with two decimals: 1 / 12 gives 0.08, 12 / 12 gives 1.00
  // and 14 / 12 gives 1.17. The comma after it is compared too, so a third decimal would fail.
  EXPECT_EQ(savings[1].substr(0, 7), "1,0.08,");
  EXPECT_EQ(savings[12].substr(0, 8), "12,1.00,");
  EXPECT_EQ(savings[14].substr(0, 8), "14,1.17,");
}

TEST(CsvCli, TheDateColumnFollowsTheReportsDayRule) {
  struct Case {
    const char* origination;
    Lines dates;  // of the first payments
  };
  // Each date keeps the origination's day, cut to the month's last day where the month is shorter.
  // The cut does not carry on: the 31st gives 02/28 and then 03/31 again. The other rows cover a
  // leap February in 2028, a change of year, and 2100, which is no leap year, so the 29th becomes
  // 02/28.
  const Case cases[] = {
      {"01/31/2027", {"02/28/2027", "03/31/2027", "04/30/2027", "05/31/2027"}},
      {"11/30/2027", {"12/30/2027", "01/30/2028", "02/29/2028", "03/30/2028"}},
      {"12/15/2099", {"01/15/2100", "02/15/2100", "03/15/2100", "04/15/2100"}},
      {"01/29/2100", {"02/28/2100", "03/29/2100", "04/29/2100", "05/29/2100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origination);
    const testing::CliRun run = runCli(with(kLoan, {"--csv", "-", "--date", c.origination}));
    EXPECT_EQ(run.status, 0);
    const Lines csv = lines(run.out);
    ASSERT_EQ(csv.size(), 13u);
    EXPECT_EQ(csv[0], "Month,Date,Payment,Principal,Interest,Balance");
    // The report of the same loan prints the same dates on its payment lines.
    const Lines report = lines(runCli(with(kLoan, {"--report", "printer", "--date", c.origination})).out);
    // Kept from one payment to the next, so the search only moves forward and the report must list
    // the payments in the same order as the CSV.
    std::size_t reportLine = 0;
    for (std::size_t k = 1; k < csv.size(); ++k) {
      const std::string date = csv[k].substr(csv[k].find(',') + 1, 10);
      // The case names the first four dates; the later ones are checked against the report alone.
      if (k <= c.dates.size()) {
        EXPECT_EQ(date, c.dates[k - 1]);
      }
      // A payment line: five spaces, the number in three columns, the date
      // right-aligned in fifteen.
      std::string number = std::to_string(k);
      // For payment 7 this is seven spaces, the 7 and five spaces, 13 characters in all, with the
      // ten of the date right after. The padding needs a number of at most three digits; here it
      // goes up to 12.
      const std::string prefix = "     " + std::string(3 - number.size(), ' ') + number + "     ";
      while (reportLine < report.size() && report[reportLine].compare(0, prefix.size(), prefix) != 0) ++reportLine;
      // Stops the test when no line matched, before the next line would index past the end of the
      // report.
      ASSERT_LT(reportLine, report.size());
      EXPECT_EQ(report[reportLine].substr(prefix.size(), 10), date);
    }
  }
}

// A comma, a quote, a line feed or a carriage return puts the field in quotes, and a quote inside
// is doubled. Blanks at the ends and an empty text need none.
TEST(CsvField, QuotesOnlyWhereATextNeedsIt) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"599.55", "599.55"},
      {"", ""},
      {"1,500", "\"1,500\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {" padded ", " padded "},
  };
  for (const auto& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST_F(CsvFiles, TheFileHoldsWhatStandardOutputWouldAndTheFieldsStayOnIt) {
  const std::filesystem::path file = dir_ / "loan.csv";
  const testing::CliRun run = runCli(with(kLoan, {"--csv", file.string(), "--date", "01/31/2027"}));
  EXPECT_EQ(run.status, 0);
  // The plain run has neither --csv nor --date, so equal output shows that the two options add
  // nothing to the fields when the CSV goes to a file.
  EXPECT_EQ(run.out, runCli(kLoan).out);
  EXPECT_EQ(fileText(file), runCli(with(kLoan, {"--csv", "-", "--date", "01/31/2027"})).out);
  // With JSON on standard output as well.
  const std::filesystem::path second = dir_ / "savings.csv";
  const testing::CliRun json = runCli(with(kSavings, {"--csv", second.string(), "--format", "json"}));
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out.substr(0, 12), "{\"version\":2");
  EXPECT_EQ(fileText(second), runCli(with(kSavings, {"--csv", "-"})).out);
}

// The two cases fail at different points: the first loan does not pass the calculation's own
// check, while the second has valid amounts and is stopped by its date. In both the file must not
// even be created empty.
TEST_F(CsvFiles, NothingIsWrittenUnlessTheCommandEndsWithResults) {
  struct Case {
    const char* name;
    Args args;
    std::string err;
  };
  const Case cases[] = {
      {"a failed check",
       {"loan", "--principal", "0", "--rate", "5", "--years", "1"},
       "Error: You must enter the PRINCIPAL BALANCE in order to continue!\n"},
      {"a date that is no date", with(kLoan, {"--date", "02/30/2027"}), "Accrua: '02/30/2027' is not a valid date.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir_ / "never.csv";
    const testing::CliRun run = runCli(with(c.args, {"--csv", file.string()}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

TEST_F(CsvFiles, AFileThatCannotBeWrittenIsAFaultAndLeavesNothingBehind) {
  // The parent folder does not exist, and the command is expected to report that and not to create
  // it.
  const std::filesystem::path file = dir_ / "missing" / "loan.csv";
  const testing::CliRun run = runCli(with(kLoan, {"--csv", file.string()}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Accrua: Cannot write \"" + file.string() + "\": No such file or directory.\n");
  // A directory in the file's place is refused before anything is written.
  std::filesystem::create_directories(dir_ / "taken");
  const testing::CliRun taken = runCli(with(kLoan, {"--csv", (dir_ / "taken").string()}));
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(taken.err, "Accrua: Cannot write \"" + (dir_ / "taken").string() + "\": Is a directory.\n");
  // Counting the entries also catches a partly written file under some other name, and a "missing"
  // folder made by the first run.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1u);  // the directory "taken" alone
}

TEST(CsvCli, WrongCsvOptionsAreUsageErrors) {
  struct Case {
    const char* name;
    Args args;
    std::string problem;
  };
  const std::string alone =
      "--csv - writes the schedule alone to standard output: not with --schedule, --report or --format json";
  const Case cases[] = {
      {"with the schedule on standard output", with(kLoan, {"--csv", "-", "--schedule"}), "accrua-cli loan: " + alone},
      {"with the report", with(kSavings, {"--csv", "-", "--report", "preview"}), "accrua-cli savings: " + alone},
      {"with JSON", with(kLoan, {"--csv", "-", "--format", "json"}), "accrua-cli loan: " + alone},
      {"no file name", with(kLoan, {"--csv="}), "accrua-cli loan: --csv needs a file name, or - for standard output"},
      {"the daily tab has no schedule",
       {"daily", "--principal", "1", "--rate", "1", "--days", "1", "--csv", "-"},
       "accrua-cli daily: unknown option --csv; loan, whatif and savings take it"},
      {"a purpose is for the reports only", with(kLoan, {"--csv", "-", "--purpose", "car"}),
       "accrua-cli loan: --purpose goes with --report, --pdf or --chart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the first line of the error text is compared, so more may follow it. A run that printed
    // no error makes at throw, which fails the test too.
    EXPECT_EQ(lines(run.err).at(0), c.problem);
  }
}

}  // namespace
}  // namespace accrua::cli
