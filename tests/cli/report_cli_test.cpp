// --report on the subcommands, run as a program. The report texts are those
// of the golden files in tests/golden/, which hold every line of the reports
// between bars.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using testing::lines;
using testing::runCli;
using Lines = std::vector<std::string>;

// The texts of a golden report, without the formats.
Lines goldenTexts(const std::string& name) {
  std::ifstream file(std::string(ACCRUA_SOURCE_DIR) + "/tests/golden/" + name + ".txt", std::ios::binary);
  Lines texts;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('|');
    texts.push_back(line.substr(first + 1, line.size() - first - 2));
  }
  return texts;
}

// What follows the empty line after the fields (and the schedule).
Lines reportPart(const std::string& out, std::size_t fieldLines) {
  const Lines all = lines(out);
  if (all.size() <= fieldLines || !all[fieldLines].empty()) return {};
  return Lines(all.begin() + static_cast<std::ptrdiff_t>(fieldLines) + 1, all.end());
}

constexpr std::size_t kLoanFields = 12;
constexpr std::size_t kSavingsFields = 7;

TEST(ReportCli, PrintsTheReportTheWindowWouldShow) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::size_t fieldLines;
    const char* golden;
  };
  const Case cases[] = {
      {"the typical loan, purpose in capitals as the dialog types it",
       {"loan", "--principal", "100000", "--rate", "6", "--years", "30", "--report", "printer", "--purpose", "home",
        "--date", "01/15/2024"},
       kLoanFields,
       "amortization_30_years_599_55"},
      {"the quarterly deposit",
       {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "1", "--report",
        "preview"},
       kSavingsFields,
       "savings_quarterly_worked_example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const Lines golden = goldenTexts(c.golden);
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(reportPart(run.out, c.fieldLines), golden);
  }
}

TEST(ReportCli, DailyReportFollowsTheDailyFields) {
  const testing::CliRun run = runCli({"daily", "--start", "01/15/2024", "--receive", "02/14/2024", "--principal",
                                      "10000", "--rate", "8", "--payment", "500.00", "--report", "preview"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const Lines all = lines(run.out);
  const Lines golden = goldenTexts("daily_worked_example");
  ASSERT_GT(all.size(), golden.size());
  EXPECT_EQ(all[all.size() - golden.size() - 1], "");
  EXPECT_EQ(Lines(all.end() - static_cast<std::ptrdiff_t>(golden.size()), all.end()), golden);
}

TEST(ReportCli, WithoutPurposeAndDateTheLoanIsGeneralAndDatedToday) {
  // ACCRUA_TODAY is 03/05/2024 in every run.
  const testing::CliRun run =
      runCli({"loan", "--principal", "1000", "--rate", "12", "--years", "0", "--months", "2", "--report", "preview"});
  ASSERT_EQ(run.status, 0);
  const Lines report = reportPart(run.out, kLoanFields);
  ASSERT_GT(report.size(), 9u);
  EXPECT_EQ(report[2], "     GENERAL LOAN");
  EXPECT_EQ(report[5].substr(0, 30), "     DATE OF LOAN:  03/05/2024");
  EXPECT_EQ(report[8].substr(0, 23), "       1     04/05/2024");
}

// The report goes out in blocks: a line of Latin-1 letters is converted to
// UTF-8, and a line longer than a block goes out whole, between the lines
// before and after it.
std::string repeated(const std::string& text, std::size_t times) {
  std::string s;
  for (std::size_t k = 0; k < times; ++k) s += text;
  return s;
}

TEST(ReportCli, LongAndLatin1LinesGoOutWhole) {
  struct Case {
    const char* name;
    std::string purpose;  // typed, UTF-8
    std::string line;     // the report's purpose line, UTF-8
  };
  const std::string block(65536, 'A');
  const Case cases[] = {
      {"a letter beyond ASCII", "caf\xc3\xa9", "     CAF\xc3\x89 LOAN"},
      {"a line just under a block", std::string(65520, 'a'), "     " + std::string(65520, 'A') + " LOAN"},
      {"a line longer than a block", block + "b", "     " + block + "B LOAN"},
      {"a line beyond ASCII within a block that its UTF-8 is not", repeated("\xc3\xa9", 40000),
       "     " + repeated("\xc3\x89", 40000) + " LOAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli({"loan", "--principal", "1000", "--rate", "12", "--years", "0", "--months", "2",
                                        "--report", "printer", "--purpose", c.purpose});
    ASSERT_EQ(run.status, 0);
    const Lines report = reportPart(run.out, kLoanFields);
    ASSERT_GT(report.size(), 9u);
    EXPECT_EQ(report[1], "");
    EXPECT_EQ(report[2], c.line);
    EXPECT_EQ(report[3].substr(0, 24), "     INTEREST RATE:  12%");
    EXPECT_EQ(report[8].substr(0, 23), "       1     04/05/2024");
  }
}

// A report that cannot fault goes out as it is made, a block of lines at a
// time; the JSON result holds the same report made whole first. A schedule
// of centuries is many blocks; a purpose beyond ASCII is converted in its
// block only; dates past the year 9999 take the report's general route,
// made whole; a file that fails after the calculation keeps the report.
TEST(ReportCli, AReportWrittenAsItIsMadeIsTheReportMadeWhole) {
  const std::vector<std::string> loan = {"loan",      "--mode", "schedule", "--principal", "100000",   "--rate", "0.5",
                                         "--payment", "41.95",  "--years",  "1000",        "--report", "printer"};
  struct Case {
    const char* name;
    std::vector<std::string> more;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"12000 months", {"--date", "01/31/2024"}, 0, ""},
      {"a purpose beyond ASCII", {"--purpose", "caf\xc3\xa9", "--date", "02/29/2024"}, 0, ""},
      {"dates past the year 9999", {"--date", "01/01/9500"}, 0, ""},
      {"a file that fails",
       {"--csv", "/nonexistent/schedule.csv"},
       1,
       "Accrua: Cannot write \"/nonexistent/schedule.csv\": No such file or directory.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = loan;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const testing::CliRun run = runCli(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    std::vector<std::string> jsonArgs = loan;
    for (std::size_t k = 0; k < c.more.size(); k += 2) {
      if (c.more[k] != "--csv") jsonArgs.insert(jsonArgs.end(), {c.more[k], c.more[k + 1]});
    }
    jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
    const testing::CliRun json = runCli(jsonArgs);
    ASSERT_EQ(json.status, 0);
    const nlohmann::json result = nlohmann::json::parse(json.out);
    Lines whole;
    for (const auto& line : result["report"]) whole.push_back(line["text"]);
    ASSERT_GT(whole.size(), 19000u);
    EXPECT_EQ(reportPart(run.out, kLoanFields), whole);
  }
}

TEST(ReportCli, TheScheduleComesBeforeTheReport) {
  const testing::CliRun run = runCli({"loan", "--mode", "schedule", "--principal", "1000", "--rate", "12", "--payment",
                                      "500", "--months", "3", "--schedule", "--report", "preview"});
  ASSERT_EQ(run.status, 0);
  const Lines all = lines(run.out);
  // Fields, an empty line, the CSV header and three months, an empty line.
  ASSERT_GT(all.size(), kLoanFields + 6);
  EXPECT_EQ(all[kLoanFields + 1], "Month,Payment,Principal,Interest,Balance");
  EXPECT_EQ(all[kLoanFields + 5], "");
  EXPECT_EQ(all[kLoanFields + 6], std::string(71, ' ') + "Amortization Schedule");
}

TEST(ReportCli, NoReportUnlessTheCommandEndsEnabled) {
  const testing::CliRun run =
      runCli({"savings", "--deposit", "0", "--rate", "5", "--years", "1", "--report", "preview"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(lines(run.out).size(), kSavingsFields);
}

TEST(ReportCli, AnOriginationDateThatIsNoDateEndsTheCommand) {
  const testing::CliRun run = runCli(
      {"loan", "--principal", "1000", "--rate", "12", "--months", "2", "--report", "printer", "--date", "02/30/2024"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Accrua: '02/30/2024' is not a valid date.\n");
  EXPECT_EQ(lines(run.out).size(), kLoanFields);
}

TEST(ReportCli, WrongReportOptionsAreUsageErrors) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string problem;
  };
  // clang-format off
  const Case cases[] = {
      {"no such device", {"savings", "--deposit", "1000", "--rate", "5", "--years", "1", "--report", "screen"},
       "accrua-cli savings: --report must be preview or printer, not \"screen\""},
      {"a purpose without a report", {"loan", "--principal", "1000", "--rate", "12", "--months", "2", "--purpose", "CAR"},
       "accrua-cli loan: --purpose goes with --report, --pdf or --chart"},
      {"a date without a report", {"loan", "--principal", "1000", "--rate", "12", "--months", "2", "--date", "x"},
       "accrua-cli loan: --date goes with --report, --pdf, --chart, --csv or --format json --schedule"},
      // The text form's schedule is the row stores' own rows, without dates.
      {"a date with the text form's schedule",
       {"loan", "--principal", "1000", "--rate", "12", "--months", "2", "--schedule", "--date", "01/01/2024"},
       "accrua-cli loan: --date goes with --report, --pdf, --chart, --csv or --format json --schedule"},
      {"only the loan report has a date",
       {"daily", "--days", "30", "--principal", "10000", "--rate", "8", "--report", "preview", "--date", "01/01/2024"},
       "accrua-cli daily: unknown option --date; loan and whatif take it"},
      // The loan information's date field holds only what its mask lets in.
      {"a date the date field cannot hold",
       {"loan", "--principal", "1000", "--rate", "12", "--months", "2", "--report", "printer", "--date", "2024-01-31"},
       "accrua-cli loan: --date must fit the date field mm/dd/yyyy, not \"2024-01-31\""},
      {"a date without its leading zeros",
       {"loan", "--principal", "1000", "--rate", "12", "--months", "2", "--csv", "-", "--date", "1/31/2024"},
       "accrua-cli loan: --date must fit the date field mm/dd/yyyy, not \"1/31/2024\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const Lines err = lines(run.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0], c.problem);
  }
}

}  // namespace
}  // namespace accrua
