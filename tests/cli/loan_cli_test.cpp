// accrua-cli loan, run as a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using testing::lines;
using testing::runCli;
using Lines = std::vector<std::string>;

// The payment is rounded to 599.55, and 360 of them make 215838.00. The total of 215838.45 leaves
// 0.45 for one more payment, which is why the term asked for as 30 years comes back as 30 years
// and 1 month, 361 payments. The interest is the total less the 100000.00 principal.
const Lines kWorkedExample = {
    "Principal Balance: 100000.00",
    "Interest Rate: 6",
    "Payment Amount: 599.55",
    "Number of Years: 30",
    "Number of Months: 1",
    "Payment Answer: 599.55",
    "Years Answer: 30",
    "Months Answer: 1",
    "Total Payments Paid: 215838.45",
    "Total Principal Paid: 100000.00",
    "Total Interest Paid: 115838.45",
    "Total Number of Payments: 361",
};

TEST(LoanCli, PrintsEveryFieldOfTheWorkedExample) {
  const testing::CliRun run = runCli({"loan", "--principal", "100000", "--rate", "6", "--years", "30"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Comparing whole vectors also fails on an extra, missing or moved line, not just on a wrong
  // text.
  EXPECT_EQ(lines(run.out), kWorkedExample);
}

TEST(LoanCli, GivesTheSameTextsUnderACommaLocale) {
  // The second argument sets the program's environment. German number formatting would write
  // 599,55, so the same expected lines show that the locale does not reach the fields.
  const testing::CliRun run =
      runCli({"loan", "--principal", "100000", "--rate", "6", "--years", "30"}, {"LC_ALL=de_DE.UTF-8"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(lines(run.out), kWorkedExample);
}

TEST(LoanCli, ReportsBoxesAndFaultsOnStandardErrorAndExitsOne) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  // The text before the colon is the caption of the box, and a fault is printed under Accrua. In
  // the arithmetic case 1 year and -12 months cancel to a term of 0; in the last case 1001 years
  // are 12012 months, just over the bound of 12000.
  const std::vector<Case> cases = {
      {"the plain box",
       {"loan", "--principal", "100000", "--rate", "6", "--payment", "500"},
       "Accrua: A loan of $100,000.00 cannot be paid off with a payment of $500.00\n"},
      {"a failed check",
       {"loan", "--principal", "0", "--rate", "6", "--years", "1"},
       "Error: You must enter the PRINCIPAL BALANCE in order to continue!\n"},
      {"an arithmetic fault, with a negative text after an option",
       {"loan", "--principal", "1000", "--rate", "6", "--years", "1", "--months", "-12"},
       "Accrua: Floating point division by zero.\n"},
      {"the term bound",
       {"loan", "--mode", "schedule", "--principal", "1000", "--rate", "6", "--payment", "10", "--years", "1001"},
       "Error: The loan cannot be longer than 12000 months (1000 years)!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(lines(run.out).size(), 12u);  // the fields are printed all the same
  }
}

TEST(LoanCli, NegativeAmountsAreFieldTexts) {
  // The vector type is spelled out because a range-for cannot deduce the element type from nested
  // braces. The two spellings must give the same result: a value that starts with a dash is
  // accepted both as the next word and after "=".
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"loan", "--principal", "-5000", "--rate", "12", "--years", "1"},
        std::vector<std::string>{"loan", "--principal=-5000", "--rate=12", "--years=1"}}) {
    // A negative loan cannot be paid off by the negative payment it gives.
    const testing::CliRun run = runCli(args);
    EXPECT_EQ(run.status, 1);
    // Messages show negative money in parentheses with a dollar sign and commas, while the field
    // below keeps a plain minus sign.
    EXPECT_EQ(run.err, "Accrua: A loan of ($5,000.00) cannot be paid off with a payment of ($444.24)\n");
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(lines(run.out)[0], "Principal Balance: -5000.00");
  }
}

TEST(LoanCli, ModeFollowsTheFieldsGivenUnlessNamed) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* numberOfPayments;
  };
  // The named mode is given the same payment with a 5-month term, which would otherwise select the
  // schedule and give 5; 11 shows that the mode was obeyed.
  const std::vector<Case> cases = {
      // 1000 at 12 %: 12 payments of 88.85 a year; 11 payments of 100; the
      // 5-month schedule of 500.
      {"a term alone asks for the payment", {"--years", "1"}, "12"},
      {"a payment alone asks for the count", {"--payment", "100"}, "11"},
      {"a payment and a term ask for the schedule", {"--payment", "500", "--months", "5"}, "5"},
      {"a named mode wins", {"--mode", "count", "--payment", "100", "--months", "5"}, "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"loan", "--principal", "1000", "--rate", "12"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const testing::CliRun run = runCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const Lines out = lines(run.out);
    // The count is read from the last of the twelve fields, so the size has to be right before
    // out[11] is used.
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[11], std::string("Total Number of Payments: ") + c.numberOfPayments);
  }
}

TEST(LoanCli, ScheduleFollowsTheFieldsAsCsv) {
  const testing::CliRun run = runCli({"loan", "--principal", "1000", "--rate", "12", "--payment", "500", "--years", "0",
                                      "--months", "5", "--schedule"});
  EXPECT_EQ(run.status, 0);
  const Lines out = lines(run.out);
  // Twelve fields, an empty line, the CSV header and five rows; the size is checked first because
  // the lines below index into the output.
  ASSERT_EQ(out.size(), 12u + 1 + 1 + 5);
  EXPECT_EQ(out[12], "");
  // Interest is 1 % of the balance: 10 on 1000 leaves 490 of the 500 for principal and a balance
  // of 510. The third payment shrinks to the remaining 15.1 and 0.15 interest. Rows 4 and 5 are
  // zeros because the schedule runs over the whole term given, even when the loan is paid off
  // sooner.
  EXPECT_EQ(Lines(out.begin() + 13, out.end()),
            (Lines{"Month,Payment,Principal,Interest,Balance", "1,500,490,10,510", "2,500,494.9,5.1,15.1",
                   "3,15.25,15.1,0.15,0", "4,0,0,0,0", "5,0,0,0,0"}));
}

// A usage error is the problem on one line and the way to the help on the
// next, not the whole usage.
TEST(LoanCli, UsageErrorsExitTwoWithTheProblemAndTheWayToTheHelp) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* problem;
  };
  // A suggestion is expected just for a near miss: lon gets one, mortgage and --term do not. An
  // option that belongs to other commands names those commands instead. After "--" even --years is
  // an ordinary argument, and so unexpected.
  const std::vector<Case> cases = {
      {"no command", {}, "accrua-cli: no command given"},
      {"unknown command", {"mortgage"}, "accrua-cli: unknown command \"mortgage\""},
      {"a near command", {"lon"}, "accrua-cli: unknown command \"lon\"; did you mean loan?"},
      {"an unknown option first", {"--verison"}, "accrua-cli: unknown option --verison; did you mean --version?"},
      {"a near option",
       {"loan", "--principal", "1", "--rate", "6", "--yeras", "1"},
       "accrua-cli loan: unknown option --yeras; did you mean --years?"},
      {"a near option of savings",
       {"savings", "--deposit", "1", "--rate", "6", "--years", "1", "--compunded", "monthly"},
       "accrua-cli savings: unknown option --compunded; did you mean --compounded?"},
      {"a near word",
       {"savings", "--deposit", "1", "--rate", "6", "--years", "1", "--compounded", "montly"},
       "accrua-cli savings: --compounded must be yearly, bi-yearly, quarterly or monthly, not \"montly\"; did you mean "
       "monthly?"},
      {"another command's option",
       {"daily", "--principal", "1", "--rate", "6", "--days", "1", "--chart", "x.svg"},
       "accrua-cli daily: unknown option --chart; loan, whatif and savings take it"},
      {"an option after the end of the options",
       {"loan", "--principal", "1", "--rate", "6", "--", "--years", "1"},
       "accrua-cli loan: unexpected argument \"--years\""},
      {"missing principal", {"loan", "--rate", "6", "--years", "1"}, "accrua-cli loan: --principal is required"},
      {"unknown option",
       {"loan", "--principal", "1", "--rate", "6", "--term", "1"},
       "accrua-cli loan: unknown option --term"},
      {"bad mode",
       {"loan", "--mode", "fast", "--principal", "1", "--rate", "6"},
       "accrua-cli loan: --mode must be payment, count or schedule, not \"fast\""},
      {"value missing at the end",
       {"loan", "--rate", "6", "--principal"},
       "accrua-cli loan: option --principal needs a value"},
      {"a stray word",
       {"loan", "100000", "--principal", "1", "--rate", "6"},
       "accrua-cli loan: unexpected argument \"100000\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The command's own help, or the general one when there is no command.
    const std::string_view problem = c.problem;
    // A colon right after the program name marks a problem found before a command was known. The
    // test on it also keeps args[0] from being read in the first case, where the list is empty.
    const std::string help =
        problem.starts_with("accrua-cli: ") ? "accrua-cli --help" : "accrua-cli " + c.args[0] + " --help";
    // Both lines are compared as a whole, so anything printed after the pointer to the help would
    // fail.
    EXPECT_EQ(lines(run.err), (Lines{c.problem, "Try '" + help + "'."}));
  }
}

TEST(LoanCli, HelpPrintsTheUsageAndSucceeds) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* firstLine;
  };
  // The last case lacks the required --rate and still succeeds: asking for help comes before the
  // check for missing options.
  const std::vector<Case> cases = {
      {"general", {"--help"}, "usage: accrua-cli COMMAND [OPTIONS]"},
      {"loan", {"loan", "--help"}, "usage: accrua-cli loan --principal MONEY --rate RATE [--payment MONEY]"},
      {"loan, with other options",
       {"loan", "--principal", "5", "-h"},
       "usage: accrua-cli loan --principal MONEY --rate RATE [--payment MONEY]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_FALSE(run.out.empty());
    // The first line is enough to tell which help was printed; the rest of the text is not
    // compared here.
    EXPECT_EQ(lines(run.out)[0], c.firstLine);
  }
}

}  // namespace
}  // namespace accrua
