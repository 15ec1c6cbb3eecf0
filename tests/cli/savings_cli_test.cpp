/*
 * Runs accrua-cli savings as a program and compares its exit status, standard output and standard
 * error with fixed texts. Each test hands a full argument list to runCli and checks the finished
 * run, so the tests share no state and can run in any order. The statuses tell three endings
 * apart: a result, a calculation that stopped with a box or a fault, and a command line that was
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli_runner.h"

namespace accrua::cli {
namespace {

// accrua-cli savings, run as a program.
using testing::runCli;

TEST(SavingsCli, PrintsTheTabsFieldsThenTheScheduleAsCsv) {
  const testing::CliRun r = runCli({"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly",
                                    "--years", "1", "--months", "0", "--schedule"});
  EXPECT_EQ(r.status, kExitEnabled);
  EXPECT_EQ(r.err, "");
  // A quarter earns 5 % / 4 = 1.25 %. The first gives 12.50, the second 1012.50 * 0.0125 = 12.66,
  // and the four together 50.94, which is also the ending balance less the deposit.
  EXPECT_EQ(r.out,
            "Amount Deposited: 1000.00\n"
            "Interest Rate: 5\n"
            "Compounded: Quarterly\n"
            "Years: 1\n"
            "Months: 0\n"
            "Interest Accrued: 50.94\n"
            "Ending Balance: 1050.94\n"
            "\n"
            "Period,Interest,Balance\n"
            "1,12.50,1012.50\n"
            "2,12.66,1025.16\n"
            "3,12.81,1037.97\n"
            "4,12.97,1050.94\n");
}

TEST(SavingsCli, TheMonthRuleBoxKeepsItsLineFeedAndTheMonthsAreReset) {
  // "06" is refused although its number is 6, the very value the message allows. The run then
  // shows the months as 0 and no balance.
  const testing::CliRun r =
      runCli({"savings", "--deposit", "1000", "--rate", "5", "--compounded", "bi-yearly", "--months", "06"});
  EXPECT_EQ(r.status, kExitStopped);
  EXPECT_EQ(r.err,
            "Information: When calculating the interest earned on a loan compounded 2 times per year,\n"
            "the number of months must be 0 or 6!\n");
  EXPECT_NE(r.out.find("Amount Deposited: 1000.00\n"), std::string::npos);
  EXPECT_NE(r.out.find("Months: 0\n"), std::string::npos);
  EXPECT_NE(r.out.find("Ending Balance: 0.00\n"), std::string::npos);
}

TEST(SavingsCli, ChecksFaultsAndCommandLineErrors) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    int status;
    const char* errStart;
  } rows[] = {
      {"the years limit",
       {"--deposit", "1000", "--rate", "5", "--years", "1001"},
       kExitStopped,
       "Error: The number of YEARS must be between -1000 and 1000!\n"},
      {"no term",
       {"--deposit", "1000", "--rate", "5"},
       kExitStopped,
       "Error: You must enter the NUMBER of YEARS and/or MONTHS in order to continue!\n"},
      {"an overflow ends with the fault",
       {"--deposit", "100000", "--rate", "1E4931", "--years", "1"},
       kExitStopped,
       "Accrua: Floating point overflow.\n"},
      {"an unknown compounding",
       {"--deposit", "1000", "--rate", "5", "--compounded", "weekly"},
       kExitUsage,
       "accrua-cli savings: --compounded must be yearly, bi-yearly, quarterly or monthly, not \"weekly\"\n"},
      {"no deposit", {"--rate", "5", "--years", "1"}, kExitUsage, "accrua-cli savings: --deposit is required\n"},
      {"no rate", {"--deposit", "5", "--years", "1"}, kExitUsage, "accrua-cli savings: --rate is required\n"},
  };
  // Only the start of standard error is compared, so a row passes whatever text follows its
  // message. The rows hold the options alone; the subcommand is put in front here.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.words;
    args.insert(args.begin(), "savings");
    const testing::CliRun r = runCli(args);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err.substr(0, std::string(row.errStart).size()), row.errStart);
  }
}

TEST(SavingsCli, WithoutACompoundingChoiceTheWindowsBiYearlyHolds) {
  // Two years and six months are 5 half-years at 2.5 % each: 1000 * 1.025^5 = 1131.41.
  const testing::CliRun r = runCli({"savings", "--deposit", "1000", "--rate", "5", "--years", "2", "--months", "6"});
  EXPECT_EQ(r.status, kExitEnabled);
  EXPECT_NE(r.out.find("Compounded: Bi-Yearly\n"), std::string::npos);
  EXPECT_NE(r.out.find("Interest Accrued: 131.41\nEnding Balance: 1131.41\n"), std::string::npos);
}

TEST(SavingsCli, HelpPrintsTheUsage) {
  const testing::CliRun r = runCli({"savings", "--help"});
  EXPECT_EQ(r.status, kExitEnabled);
  // rfind() from position 0 can match only at the very start, so this asks whether the output
  // begins with the usage line.
  EXPECT_EQ(r.out.rfind("usage: accrua-cli savings", 0), 0u);
}

}  // namespace
}  // namespace accrua::cli
