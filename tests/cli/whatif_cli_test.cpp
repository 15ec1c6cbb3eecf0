// accrua-cli whatif, run as a program: the plans of the reference model's
// table (tests/loan/extra_payment_plans.json, computed by the independent
// model) through the text form, JSON and --csv; the loan's own result kept
// as accrua-cli loan gives it; every usage error of the extras with its
// message and status; and nothing written when the command ends without
// results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using Json = nlohmann::ordered_json;
using testing::fileText;
using testing::lines;
using testing::runCli;
using testing::with;
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

// A loan that runs past month 360: dated 01/15/2024, its last payment is month 361 on 02/15/2054.
// The tests below rely on that end, for example when they expect a lump in month 400 to be
// refused.
const Args kLoan30 = {"--principal", "100000", "--rate", "6", "--years", "30"};

// The subcommand has to come first in the argument list, ahead of its options, so that one set of
// options can be run under both loan and whatif.
Args command(const std::string& name, const Args& args) { return with({name}, args); }

// Reads the table afresh on each call. A file that cannot be opened fails the expectation, which
// names its path, and the parse of the empty stream then throws, so no test goes on with an empty
// table.
Json planCases() {
  std::ifstream in(ACCRUA_PLAN_CASES);
  EXPECT_TRUE(in.good()) << ACCRUA_PLAN_CASES;
  return Json::parse(in);
}

// The loan's options of a case, then its extras, as a user types them.
struct CaseArgs {
  // Kept apart from the extras so that the same options can run under loan, whose result is the
  // yardstick for the whatif run.
  Args loan;
  // Holds --date too when the case has one: the plain loan run of a dated case is undated unless a
  // test adds the date itself.
  Args extras;
};

// Extras that a case leaves out give no option at all, so the program's own defaults are tested.
// Amounts, lumps and dates must be JSON strings in the table, since they are converted straight to
// text, while the month limits are numbers.
CaseArgs argsOf(const Json& c) {
  CaseArgs args;
  for (const auto& [name, text] : c["loan"].items()) args.loan.insert(args.loan.end(), {"--" + name, text});
  if (c.contains("extra")) args.extras.insert(args.extras.end(), {"--extra", c["extra"]});
  // dump() turns the number 13 into the text 13; on a JSON string it would keep the quotation
  // marks and the option would be refused.
  if (c.contains("extra_from")) args.extras.insert(args.extras.end(), {"--extra-from", c["extra_from"].dump()});
  if (c.contains("extra_to")) args.extras.insert(args.extras.end(), {"--extra-to", c["extra_to"].dump()});
  // One --lump for each entry, in the table's order.
  for (const Json& lump : c.value("lumps", Json::array())) args.extras.insert(args.extras.end(), {"--lump", lump});
  if (c.contains("date")) args.extras.insert(args.extras.end(), {"--date", c["date"]});
  return args;
}

// The refusal of a lump after the schedule, naming that month (and its
// payment date).
std::string refusalOf(const Json& c) {
  // The model gives the refused lump as an index into the case's own lumps, so the message quotes
  // the text exactly as it was typed. For 5@400 on a loan ending in month 361 on 02/15/2054 the
  // text ends "month 361 (02/15/2054)."; a null last_date leaves the parentheses out.
  const Json& refused = c["expect"]["refused"];
  std::string text = "Error: The lump sum \"" + c["lumps"][refused["lump"].get<std::size_t>()].get<std::string>() +
                     "\" falls after the last month of the schedule, month " + refused["last_month"].dump();
  if (!refused["last_date"].is_null()) text += " (" + refused["last_date"].get<std::string>() + ")";
  return text + ".\n";
}

// Joins each row's cells with commas below the header. An empty line stands for "no cell yet",
// which holds because the first cell is the month and has text.
Lines rowLines(const Json& rows) {
  Lines out{"Month,Payment,Extra,Principal,Interest,Balance"};
  for (const Json& row : rows) {
    std::string line;
    for (const Json& cell : row) line += (line.empty() ? "" : ",") + cell.get<std::string>();
    out.push_back(line);
  }
  return out;
}

// Cuts the whatif output in two at the length of the loan's output: the first part must equal the
// loan's lines, and the rest must be the answers, a blank line and the plan's rows.
TEST(WhatIfCli, GivesTheModelsPlanAfterTheLoansFields) {
  const Json cases = planCases();
  ASSERT_FALSE(cases.empty());
  for (const Json& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const CaseArgs args = argsOf(c);
    const testing::CliRun loan = runCli(command("loan", args.loan));
    // Only whatif gets --schedule. The loan run prints its fields without a schedule, so whatever
    // follows them in the whatif output belongs to the plan.
    const testing::CliRun run = runCli(with(command("whatif", with(args.loan, args.extras)), {"--schedule"}));
    const Lines loanLines = lines(loan.out);
    const Lines got = lines(run.out);
    // Has to stop the test here: with fewer lines than the loan's, the iterator sums below would
    // run past the end.
    ASSERT_GE(got.size(), loanLines.size());
    EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(loanLines.size())), loanLines);
    Lines rest(got.begin() + static_cast<std::ptrdiff_t>(loanLines.size()), got.end());
    if (c["expect"].contains("refused")) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, refusalOf(c));
      // The refusal drops the answers and the rows, but the blank line and the header that
      // --schedule asks for are still printed.
      EXPECT_EQ(rest, (Lines{"", "Month,Payment,Extra,Principal,Interest,Balance"}));  // no plan
      continue;
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, loan.err);  // the loan's notes, if any
    Lines want;
    // The answers are an array of label and value pairs, so their printed order is checked as
    // well.
    for (const Json& answer : c["expect"]["answers"]) {
      want.push_back(answer[0].get<std::string>() + ": " + answer[1].get<std::string>());
    }
    want.push_back("");
    const Lines rows = rowLines(c["expect"]["rows"]);
    want.insert(want.end(), rows.begin(), rows.end());
    EXPECT_EQ(rest, want);
  }
}

// Compares whole objects after removing the members that must differ, so an unexpected change in
// another member of the loan's result fails too.
TEST(WhatIfCli, JsonIsTheLoansObjectWithThePlan) {
  for (const Json& c : planCases()) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const CaseArgs args = argsOf(c);
    const Args json = {"--schedule", "--format", "json"};
    // A dated what-if's schedules have the payment dates, as the dated loan's,
    // when it ends with results.
    const bool refused = c["expect"].contains("refused");
    const Args date = c.contains("date") && !refused ? Args{"--date", c["date"]} : Args{};
    const testing::CliRun loan = runCli(with(command("loan", with(args.loan, date)), json));
    const testing::CliRun run = runCli(with(command("whatif", with(args.loan, args.extras)), json));
    // In JSON a refusal goes into messages, so the error stream stays empty even for a case whose
    // text form writes there.
    EXPECT_EQ(run.err, "");
    Json got = Json::parse(run.out);
    Json want = Json::parse(loan.out);
    EXPECT_EQ(got["command"], "whatif");
    // A copy, because the loop below erases the plan from the object before it is checked.
    const Json plan = got["plan"];
    // The loan's object, but for the command, the inputs and the plan; a
    // refused lump is one more message and ends without results.
    EXPECT_EQ(got["status"], refused ? 1 : 0);
    EXPECT_EQ(got["enabled"], !refused);
    EXPECT_EQ(got["messages"].size(), refused ? 1u : 0u);
    // Both objects are trimmed alike through the pointers; erasing a member that an object lacks
    // does nothing. The three members taken out for a refusal have been checked just above.
    for (Json* result : {&got, &want}) {
      for (const char* member : {"command", "inputs", "plan"}) result->erase(member);
      if (refused) {
        for (const char* member : {"messages", "enabled", "status"}) result->erase(member);
      }
    }
    // ordered_json compares members in sequence, so their order has to match as well as their
    // values.
    EXPECT_EQ(got, want);
    if (refused) {
      EXPECT_TRUE(plan.is_null());
      continue;
    }
    Json answers = Json::object();
    for (const Json& answer : c["expect"]["answers"]) answers[answer[0].get<std::string>()] = answer[1];
    EXPECT_EQ(plan["fields"], answers);
    // The model's rows with the report's two decimals, and on a dated plan
    // the loan's payment date after each month.
    Json columns = Json({"Month", "Payment", "Extra", "Principal", "Interest", "Balance"});
    Json rows = Json::array();
    for (const Json& row : c["expect"]["rows"]) {
      // The helper that pads to two decimals works on a comma-joined line, so the cells are
      // joined, padded and cut apart again.
      std::string line;
      for (const Json& cell : row) line += (line.empty() ? "" : ",") + cell.get<std::string>();
      Json padded = Json::array();
      for (const std::string& cell : testing::cells(testing::withTwoDecimals(line))) padded.push_back(cell);
      // The row is not in the list yet, so rows.size() is its own index: the first plan row takes
      // the date from row 0 of the loan's schedule, where column 1 is the date. This needs the
      // loan's schedule to be at least as long as the plan.
      if (!date.empty()) padded.insert(padded.begin() + 1, want["schedule"]["rows"][rows.size()][1]);
      rows.push_back(padded);
    }
    if (!date.empty()) columns.insert(columns.begin() + 1, "Date");
    EXPECT_EQ(plan["schedule"]["columns"], columns);
    EXPECT_EQ(plan["schedule"]["rows"], rows);
  }
}

TEST(WhatIfCli, TheHelpTellsTheWorkedExamplesFiguresAsTheModelHasThem) {
  std::string help = runCli({"whatif", "--help"}).out;
  // The help text is wrapped into lines, so a phrase may be split by a line break; with blanks
  // instead, the search works wherever the wrapping falls.
  std::replace(help.begin(), help.end(), '\n', ' ');
  for (const Json& c : planCases()) {
    const std::string name = c["name"];
    // The names must match the table's letter for letter, as they pick the two cases whose figures
    // the help quotes.
    if (name != "an extra 100 every month on the 30-year loan" &&
        name != "a lump of 10000 in month 60 of the 30-year loan") {
      continue;
    }
    SCOPED_TRACE(name);
    std::map<std::string, std::string> answers;
    for (const Json& answer : c["expect"]["answers"]) answers[answer[0]] = answer[1];
    // The closing parenthesis and the blanks tie the two figures to their sentence; the last blank
    // also keeps a figure from matching the beginning of a longer one.
    EXPECT_NE(help.find(") " + answers["Plan Number of Payments"] + ", and " + answers["Interest Saved"] + " "),
              std::string::npos);
  }
}

// The first lump is good and the second is not, and one refusal is enough to drop the plan. The
// message names the loan's own end, month 361, though 10000 paid in month 60 would end the plan
// sooner. Counted from 01/15/2024, 361 months are 30 years and one month, hence 02/15/2054.
TEST(WhatIfCli, JsonKeepsEveryLumpAndTheRefusal) {
  const testing::CliRun run = runCli(command(
      "whatif", with(kLoan30, {"--lump", "10000@60", "--lump=5@400", "--date", "01/15/2024", "--format", "json"})));
  EXPECT_EQ(run.status, 1);
  const Json result = Json::parse(run.out);
  // Both spellings, --lump X and --lump=X, are gathered into one list in the order typed.
  EXPECT_EQ(result["inputs"]["lump"], Json({"10000@60", "5@400"}));
  EXPECT_EQ(result["messages"],
            Json::parse(R"([{"caption":"Error","text":"The lump sum \"5@400\" falls after the last month of the )"
                        R"(schedule, month 361 (02/15/2054).","focus":null}])"));
  EXPECT_EQ(result["enabled"], false);
  EXPECT_TRUE(result["plan"].is_null());
  // The command did not ask for --schedule, so the object has no such member.
  EXPECT_FALSE(result.contains("schedule"));
}

TEST(WhatIfCli, EndsAsTheLoanEndsWhenTheLoanHasNoResults) {
  // In the first case a month's interest is 100000 * 0.06 / 12 = 500, the whole payment, so the
  // balance would not fall.
  const Args cases[] = {
      {"--principal", "100000", "--rate", "6", "--payment", "500"},               // the plain box
      {"--principal", "0", "--rate", "6", "--years", "1"},                        // a failed check
      {"--principal", "abc", "--rate", "6", "--years", "1"},                      // a field's exit rule
      {"--principal", "1000", "--rate", "6", "--years", "1", "--months", "-12"},  // a fault
      {"--mode", "schedule", "--principal", "1000", "--rate", "6", "--payment", "10", "--years", "1001"},
      {"--mode", "schedule", "--principal", "1000", "--rate", "6", "--payment", "10", "--months", "-3"},
  };
  for (const Args& args : cases) {
    SCOPED_TRACE(args[1] + " " + args.back());
    const testing::CliRun loan = runCli(command("loan", args));
    const testing::CliRun run = runCli(command("whatif", with(args, {"--extra", "100", "--lump", "5@1"})));
    // Pins the loan's status first; otherwise the comparisons below would also hold if both
    // commands succeeded.
    EXPECT_EQ(loan.status, 1);
    EXPECT_EQ(run.status, loan.status);
    EXPECT_EQ(run.err, loan.err);
    EXPECT_EQ(run.out, loan.out);  // the loan's fields, no plan
    const testing::CliRun json = runCli(command("whatif", with(args, {"--extra", "100", "--format", "json"})));
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(Json::parse(json.out)["plan"].is_null());
  }
}

// The loan itself is valid in each case, so the refusal can come only from the added options.
// Status 2 marks a usage error, against 1 for a loan or lump refused after the calculation.
TEST(WhatIfCli, RefusesEachBadExtraAsAUsageErrorNamingTheOption) {
  struct Case {
    Args extras;
    std::string message;
  };
  // These phrases are shared by the expected messages. The limit applies after rounding: 0.004
  // becomes 0.00 and is refused.
  const std::string amount = "an amount of money of at least 0.01 once rounded to cents";
  const std::string month = "a month: a whole number of 1 or more";
  // Without an @ the message stops here; when one part is wrong, a parenthesis after it says
  // whether the amount, the month or the date is at fault.
  const std::string lump = "--lump must be AMOUNT@MONTH or AMOUNT@mm/dd/yyyy";
  const std::vector<Case> cases = {
      {{"--extra", "abc"}, "--extra must be " + amount + ", not \"abc\""},
      {{"--extra", "-5"}, "--extra must be " + amount + ", not \"-5\""},
      {{"--extra", "0.004"}, "--extra must be " + amount + ", not \"0.004\""},
      {{"--extra", "-0"}, "--extra must be " + amount + ", not \"-0\""},
      {{"--extra", "1e4931"}, "--extra must be " + amount + ", not \"1e4931\""},  // no cents in range
      {{"--extra", "5", "--extra-from", "0"}, "--extra-from must be " + month + ", not \"0\""},
      {{"--extra", "5", "--extra-from", "2.5"}, "--extra-from must be " + month + ", not \"2.5\""},
      {{"--extra", "5", "--extra-to", "x"}, "--extra-to must be " + month + ", not \"x\""},
      {{"--extra", "5", "--extra-to", "-3"}, "--extra-to must be " + month + ", not \"-3\""},
      {{"--extra", "5", "--extra-from", "5", "--extra-to", "4"}, "--extra-from 5 is after --extra-to 4"},
      {{"--extra-from", "3"}, "--extra-from and --extra-to go with --extra"},
      {{"--extra-to", "3"}, "--extra-from and --extra-to go with --extra"},
      {{"--extra", "5", "--extra", "6"}, "option --extra given twice"},
      {{"--lump", "500"}, lump + ", not \"500\""},
      {{"--lump", "abc@5"}, lump + " (AMOUNT " + amount + "), not \"abc@5\""},
      {{"--lump", "0@5"}, lump + " (AMOUNT " + amount + "), not \"0@5\""},
      {{"--lump", "5@0"}, lump + " (MONTH " + month + "), not \"5@0\""},
      {{"--lump", "5@"}, lump + " (MONTH " + month + "), not \"5@\""},
      {{"--lump", "5@02/30/2024", "--date", "01/15/2024"}, lump + " (a real date), not \"5@02/30/2024\""},
      {{"--lump", "5@02/20/2024"}, "--lump 5@02/20/2024 is by date: it needs --date, the date of the loan"},
      {{"--lump", "5@1", "--lump", "x"}, lump + ", not \"x\""},
      {{"--lump", "5@2/20/2024", "--date", "01/15/2024"}, lump + " (the date as mm/dd/yyyy), not \"5@2/20/2024\""},
      {{"--date", "13/01/2024"}, "--date must be a date mm/dd/yyyy, not \"13/01/2024\""},
      // The text the loan's --date takes, and the loan's words for another.
      {{"--date", "1/15/2024"}, "--date must fit the date field mm/dd/yyyy, not \"1/15/2024\""},
      {{"--date", "2024-01-15"}, "--date must fit the date field mm/dd/yyyy, not \"2024-01-15\""},
      // The reports are the loan's.
      {{"--report", "preview"}, "--report goes with loan: whatif prints no report yet"},
      {{"--pdf", "plan.pdf"}, "--pdf goes with loan: whatif prints no report yet"},
      {{"--paper", "a4"}, "--paper goes with loan: whatif prints no report yet"},
      {{"--purpose", "home"}, "--purpose goes with --chart"},
      {{"--mode", "fast"}, "--mode must be payment, count or schedule, not \"fast\""},
  };
  const std::string usage = runCli({"whatif", "--help"}).out;
  ASSERT_NE(usage.find("usage: accrua-cli whatif"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const testing::CliRun run = runCli(command("whatif", with(kLoan30, c.extras)));
    EXPECT_EQ(run.status, 2);
    // Even the loan's fields are missing: the options are refused before anything is printed.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "accrua-cli whatif: " + c.message);
    // at() throws if there is no second line, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(lines(run.err).at(1), "Try 'accrua-cli whatif --help'.");
  }
}

// Each pair of commands writes the same extras in two ways and must print the same plan.
TEST(WhatIfCli, ReadsAmountsAsMoneyAndMonthsAsCounts) {
  // 1E2 is 100, 99.995 rounds to 100.00, $3C is month 60 and " 60" has a
  // blank before it: the worked examples' plans, read another way.
  const auto answers = [](const Args& extras) {
    const Lines all = lines(runCli(command("whatif", with(kLoan30, extras))).out);
    // Leaves out the first 12 lines and compares the rest, where the plan's answers stand. The
    // output must have at least 12 lines for this.
    return Lines(all.begin() + 12, all.end());
  };
  EXPECT_EQ(answers({"--extra", "1E2"}), answers({"--extra", "100"}));
  EXPECT_EQ(answers({"--extra", "99.995"}), answers({"--extra", "100"}));
  // The dollar sign marks a hexadecimal number: 3 * 16 + 12 = 60.
  EXPECT_EQ(answers({"--lump", "10000@$3C"}), answers({"--lump", "10000@60"}));
  EXPECT_EQ(answers({"--lump", "1e4@ 60"}), answers({"--lump", "10000@60"}));
  // Two lumps in one month add up; a lump by date goes into its month.
  EXPECT_EQ(answers({"--lump", "4000@60", "--lump", "6000@60"}), answers({"--lump", "10000@60"}));
  const Args dated = {"--date", "01/15/2024"};
  // Payment 60 of a loan dated 01/15/2024 falls on 01/15/2029, and a lump on the payment date
  // itself belongs to that month.
  EXPECT_EQ(answers(with(dated, {"--lump", "10000@01/15/2029"})), answers(with(dated, {"--lump", "10000@60"})));
  // Payment 59 falls on 12/15/2028, so a lump one day later goes to the next payment, month 60.
  EXPECT_EQ(answers(with(dated, {"--lump", "10000@12/16/2028"})), answers(with(dated, {"--lump", "10000@60"})));
}

class WhatIfFiles : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch_;
  // Must be declared after scratch_, since members are initialised in that order and this one
  // reads its path. GoogleTest builds a new fixture for each test, so the tests do not share these
  // members.
  const std::filesystem::path dir_ = scratch_.path();
};

// Builds the expected CSV from two other outputs: amounts from the --schedule block and dates from
// the loan's own dated CSV. The loan is dated on the 31st, so a shorter month is paid on its last
// day.
TEST_F(WhatIfFiles, CsvHoldsThePlanRowsWithTheLoansPaymentDates) {
  const std::string file = (dir_ / "plan.csv").string();
  const testing::CliRun run =
      runCli(command("whatif", with(kLoan30, {"--extra", "100", "--lump", "20000@02/28/2025", "--csv", file, "--date",
                                              "01/31/2023", "--schedule"})));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const Lines csv = lines(fileText(file));
  const Lines out = lines(run.out);
  // The --schedule block with each payment's date after the month, as the
  // loan's dated CSV has it.
  const Lines schedule(std::find(out.begin(), out.end(), "") + 1, out.end());
  // The plan's rows start after the first blank line, which parts them from the fields and
  // answers.
  const Lines loanCsv = lines(runCli(command("loan", with(kLoan30, {"--csv", "-", "--date", "01/31/2023"}))).out);
  ASSERT_EQ(csv.size(), schedule.size());
  // The extras end the plan before the loan. It also keeps loanCsv[k] within range in the loop
  // below.
  ASSERT_LT(csv.size(), loanCsv.size());
  EXPECT_EQ(csv[0], "Month,Date,Payment,Extra,Principal,Interest,Balance");
  for (std::size_t k = 1; k < csv.size(); ++k) {
    SCOPED_TRACE(k);
    // The --schedule row with two decimals, the date after the month.
    const std::string date = loanCsv[k].substr(loanCsv[k].find(','), 11);  // ",mm/dd/yyyy"
    const std::string row = testing::withTwoDecimals(schedule[k]);
    const std::size_t comma = row.find(',');
    // Puts the date, with its leading comma, in front of the row's first comma: "25,599.55"
    // becomes "25,02/28/2025,599.55".
    EXPECT_EQ(csv[k], row.substr(0, comma) + date + row.substr(comma));
  }
  // The 20000 lands in the month paid on 02/28/2025, the 25th.
  EXPECT_EQ(csv[25].substr(0, 29), "25,02/28/2025,599.55,20100.00");
  // --csv - is the CSV alone, without the fields and the answers.
  const testing::CliRun alone = runCli(command("whatif", with(kLoan30, {"--extra", "100", "--csv", "-"})));
  const Lines plain = lines(runCli(command("whatif", with(kLoan30, {"--extra", "100", "--schedule"}))).out);
  // The line after the blank one is the header, taken as it is; the rows from the next line on get
  // two decimals.
  Lines want{*(std::find(plain.begin(), plain.end(), "") + 1)};
  for (auto row = std::find(plain.begin(), plain.end(), "") + 2; row != plain.end(); ++row) {
    want.push_back(testing::withTwoDecimals(*row));
  }
  EXPECT_EQ(lines(alone.out), want);
}

// Runs each failing command twice, once towards a file that does not exist and once towards one
// that does: the first must not appear and the second must keep its text.
TEST_F(WhatIfFiles, NothingIsWrittenWhenTheCommandEndsWithoutResults) {
  const std::filesystem::path kept = dir_ / "kept.csv";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // any command runs.
  std::ofstream(kept) << "earlier\n";
  const Args cases[] = {
      with(kLoan30, {"--lump", "5@400"}),                                            // refused after the loan
      with(kLoan30, {"--lump", "5@03/01/2054", "--date", "01/15/2024"}),             // the same by date
      {"--principal", "100000", "--rate", "6", "--payment", "500", "--extra", "5"},  // the loan's own refusal
      with(kLoan30, {"--extra", "abc"}),                                             // a usage error
  };
  for (const Args& args : cases) {
    SCOPED_TRACE(args.back());
    const std::filesystem::path fresh = dir_ / "fresh.csv";
    const testing::CliRun run = runCli(command("whatif", with(args, {"--csv", fresh.string()})));
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    const testing::CliRun again = runCli(command("whatif", with(args, {"--csv", kept.string()})));
    // An existing target must not change how the command ends.
    EXPECT_EQ(again.status, run.status);
    EXPECT_EQ(fileText(kept), "earlier\n");
  }
  // Only kept.csv may be in the folder, so a partial or temporary file left under another name
  // fails here too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace accrua
