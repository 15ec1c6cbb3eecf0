// --format json on the subcommands, run as a program: the same texts as the
// "Name: text" form, the messages with their focus, the schedule and the
// report lines with their formats.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using Json = nlohmann::ordered_json;
using testing::lines;
using testing::runCli;
using testing::with;
using Args = std::vector<std::string>;

// The one line of standard output, parsed.
Json jsonOf(const testing::CliRun& run) {
  // A wrong line count is recorded without ending the test, and the parse then throws on text that
  // is not one JSON value, so broken output fails the calling test either way. The ordered JSON
  // type keeps the keys as printed, which the comparisons of dumped text and the walk over the
  // fields depend on.
  EXPECT_EQ(lines(run.out).size(), 1u) << run.out;
  return Json::parse(run.out);
}

TEST(JsonCli, HoldsTheSameFieldTextsAsTheTextForm) {
  // The loan with a zero principal is refused with status 1 but still prints its fields, so the
  // two forms are compared for a failing run as well as for results.
  const Args cases[] = {
      {"loan", "--principal", "100000", "--rate", "6", "--years", "30"},
      {"loan", "--principal", "0", "--rate", "6", "--years", "1"},
      {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "1"},
      {"daily", "--principal", "10000", "--rate", "8", "--start", "01/15/1998", "--receive", "03/15/1998"},
  };
  for (const Args& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[2]);
    const testing::CliRun text = runCli(args);
    // The text run is the reference: the status, the enabled flag and the field texts are taken
    // from it, not written out here.
    const testing::CliRun json = runCli(with(args, {"--format", "json"}));
    EXPECT_EQ(json.status, text.status);
    EXPECT_EQ(json.err, "");  // the messages are in the object
    const Json result = jsonOf(json);
    EXPECT_EQ(result["version"], 2);
    EXPECT_EQ(result["command"], args[0]);
    EXPECT_EQ(result["status"], text.status);
    EXPECT_EQ(result["enabled"], text.status == 0);
    std::vector<std::string> fieldLines;
    // Joining each name and value again gives the lines of the text form, in their order. get
    // throws on a JSON number, so the values must be strings, with amounts such as 100000.00
    // keeping their last zeros.
    for (const auto& [name, value] : result["fields"].items()) {
      fieldLines.push_back(name + ": " + value.get<std::string>());
    }
    EXPECT_EQ(fieldLines, lines(text.out));
  }
}

TEST(JsonCli, KeepsTheInputsAsGivenInTheirOrder) {
  // Rate comes before principal here, and one is joined with "=" while the other is a separate
  // word, so the result shows that neither the order nor the spelling of the options is
  // normalized.
  const Json result =
      jsonOf(runCli({"loan", "--rate=6", "--principal", "-5000", "--years", "1", "--schedule", "--format", "json"}));
  // The comparison is of dumped text because it holds the key order and the value types too: -5000
  // stays the text typed, without the two decimals of the field, and the option without a value
  // becomes true.
  EXPECT_EQ(result["inputs"].dump(), R"({"rate":"6","principal":"-5000","years":"1","schedule":true,"format":"json"})");
}

TEST(JsonCli, GivesEachMessageWithItsFocusAndTheFault) {
  // The messages are kept as dumped text so that the order of caption, text and focus is compared
  // as well. The fault is a JSON value, so nullptr stands for null, when the run had no fault.
  struct Case {
    const char* name;
    Args args;
    std::string messages;
    Json fault;
  };
  // In the arithmetic case 1 year and -12 months add up to a term of 0 months, which leads to the
  // division by zero. A fault is not a message, so both fault cases expect an empty list.
  const Case cases[] = {
      {"a failed check focuses its field",
       {"loan", "--principal", "0", "--rate", "6", "--years", "1"},
       R"([{"caption":"Error","text":"You must enter the PRINCIPAL BALANCE in order to continue!",)"
       R"("focus":"MaskEdit_Principle"}])",
       nullptr},
      {"the plain box",
       {"loan", "--principal", "100000", "--rate", "6", "--payment", "500"},
       R"([{"caption":"Accrua","text":"A loan of $100,000.00 cannot be paid off with a payment of $500.00",)"
       R"("focus":null}])",
       nullptr},
      {"the dates' box, then the days' box, each with its focus",
       {"daily", "--principal", "100", "--rate", "8", "--start", "06/01/1998", "--receive", "05/01/1998"},
       R"([{"caption":"Error","text":"The Start date must be prior to or equal to the End date for calculating )"
       R"(daily interest.","focus":"MaskEdit_StartDate"},{"caption":"Error","text":"You must enter a valid )"
       R"(number of days in order to continue!","focus":"MaskEdit_Days"}])",
       nullptr},
      {"an arithmetic fault",
       {"loan", "--principal", "1000", "--rate", "6", "--years", "1", "--months", "-12"},
       "[]",
       "Floating point division by zero."},
      {"a fault after the calculation: the report's date",
       {"loan", "--principal", "1000", "--rate", "12", "--months", "2", "--report", "printer", "--date", "02/30/2024"},
       "[]",
       "'02/30/2024' is not a valid date."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(with(c.args, {"--format", "json"}));
    // Boxes and faults alike end with status 1, and nothing goes to standard error, since a reader
    // of the JSON finds them in the object.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const Json result = jsonOf(run);
    EXPECT_EQ(result["messages"].dump(), c.messages);
    EXPECT_EQ(result["fault"], c.fault);
    EXPECT_EQ(result["status"], 1);
  }
}

// The rows of a JSON schedule as CSV lines, the columns first.
std::vector<std::string> scheduleLines(const Json& schedule) {
  std::vector<std::string> rows;
  std::string header;
  // The comma is put in once the line has text, so the first column needs a name that is not
  // empty.
  for (const Json& name : schedule["columns"]) header += (header.empty() ? "" : ",") + name.get<std::string>();
  rows.push_back(header);
  for (const Json& row : schedule["rows"]) {
    std::string line;
    // As in the header, the first cell must not be empty or its comma would be lost; here it is
    // the month or period number. A cell that is not a string makes get throw.
    for (const Json& cell : row) line += (line.empty() ? "" : ",") + cell.get<std::string>();
    rows.push_back(line);
  }
  return rows;
}

TEST(JsonCli, TheScheduleRowsAreTheStoresTextsWithTwoDecimals) {
  // The --schedule block's rows are the stores' own texts; the JSON has the
  // same amounts with the report's two decimals, never rounded again, and a
  // savings period's year after its number.
  const Args loan = {"loan", "--mode",    "schedule", "--principal", "1000", "--rate",
                     "12",   "--payment", "500",      "--months",    "5"};
  // Monthly compounding makes twelve periods a year, and the six months beyond the year take the
  // schedule past a whole year.
  const Args savings = {"savings", "--deposit", "1000", "--rate",   "5", "--compounded",
                        "monthly", "--years",   "1",    "--months", "6"};
  for (const Args& args : {loan, savings}) {
    SCOPED_TRACE(args[0]);
    const std::vector<std::string> text = lines(runCli(with(args, {"--schedule"})).out);
    const Json result = jsonOf(runCli(with(args, {"--schedule", "--format", "json"})));
    // The CSV after the fields and an empty line: the header, then the rows.
    const auto csv = std::find(text.begin(), text.end(), "") + 1;
    std::vector<std::string> rows = scheduleLines(result["schedule"]);
    // The text block has no year column, so the year is checked here and then cut from the JSON
    // rows before the two are compared.
    if (args[0] == "savings") {
      EXPECT_EQ(rows[0], "Period,Year,Interest,Balance");
      // The year is the period divided by twelve, with two decimals: 1/12 gives 0.08 for the first
      // row, and row 11, counted from 0, is period 12 and gives 1.00.
      EXPECT_EQ(result["schedule"]["rows"][0][1], "0.08");
      EXPECT_EQ(result["schedule"]["rows"][11][1], "1.00");
      for (std::string& row : rows) {
        // The cut runs from the first comma up to the second. In the header these are at 6 and 11,
        // so five characters go and "Period,Year,Interest,Balance" becomes
        // "Period,Interest,Balance". The header is among the rows and is cut the same way.
        const std::size_t first = row.find(',');
        row.erase(first, row.find(',', first + 1) - first);  // the year
      }
    }
    // The header is taken over as it stands; the rows after it are brought to two decimals, so
    // 15.1 in the text block is expected as 15.10.
    std::vector<std::string> want{*csv};
    for (auto row = csv + 1; row != text.end(); ++row) want.push_back(testing::withTwoDecimals(*row));
    EXPECT_EQ(rows, want);
  }
  // One row is also held against a literal, independent of the text run: the last payment is the
  // remaining 15.10 and 0.15 interest, 15.25 in all.
  const Json result = jsonOf(runCli(with(loan, {"--schedule", "--format", "json"})));
  EXPECT_EQ(result["schedule"]["rows"][2].dump(), R"(["3","15.25","15.10","0.15","0.00"])");
}

// One schedule, one set of columns: the JSON schedule holds what --csv
// writes, the loan's payment dates with --date, a savings period's year, and
// the rows whatif adds (its plan's) likewise.
TEST(JsonCli, TheScheduleHasTheColumnsAndTextsOfTheCsv) {
  struct Case {
    const char* name;
    Args args;
    const char* header;
  };
  const Case cases[] = {
      {"a dated loan",
       {"loan", "--principal", "9000", "--rate", "5", "--years", "1", "--date", "01/31/2027"},
       "Month,Date,Payment,Principal,Interest,Balance"},
      {"a loan's schedule of a payment over its term",
       {"loan", "--principal", "1000", "--rate", "12", "--payment", "500", "--months", "5", "--date", "11/30/2027"},
       "Month,Date,Payment,Principal,Interest,Balance"},
      {"savings",
       {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "2", "--months", "3"},
       "Period,Year,Interest,Balance"},
      {"a dated what-if",
       {"whatif", "--principal", "100000", "--rate", "6", "--years", "30", "--extra", "100", "--lump",
        "5000@06/01/2030", "--date", "01/15/2027"},
       "Month,Date,Payment,Extra,Principal,Interest,Balance"},
      {"a what-if without a date",
       {"whatif", "--principal", "10000", "--rate", "5", "--years", "5", "--lump", "2000@12"},
       "Month,Payment,Extra,Principal,Interest,Balance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With "-" the CSV goes to standard output without the fields, so the whole output can be
    // compared with the schedule.
    const testing::CliRun csv = runCli(with(c.args, {"--csv", "-"}));
    const testing::CliRun json = runCli(with(c.args, {"--format", "json", "--schedule"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const Json result = jsonOf(json);
    // whatif keeps its schedule inside the plan. Both branches refer into result, which must
    // outlive the reference.
    const Json& schedule = c.args[0] == "whatif" ? result["plan"]["schedule"] : result["schedule"];
    const std::vector<std::string> csvLines = lines(csv.out);
    // The literal header catches a column missing from both forms, which comparing them with each
    // other would not show.
    EXPECT_EQ(csvLines.at(0), c.header);
    EXPECT_EQ(scheduleLines(schedule), csvLines);
  }
}

// A golden report line as "[face size BU] |text|", the format the way the
// golden files write it.
std::string goldenLine(const Json& line) {
  std::string format = "[" + line["face"].get<std::string>() + " " + std::to_string(line["size"].get<int>()) + " " +
                       (line["bold"].get<bool>() ? "B" : "-") + (line["underline"].get<bool>() ? "U" : "-") + "]";
  // Formats shorter than 21 characters are filled with blanks so that the texts line up as in the
  // golden files; the maximum keeps a longer format from being cut.
  format.resize(std::max<std::size_t>(format.size(), 21), ' ');
  return format + "|" + line["text"].get<std::string>() + "|";
}

TEST(JsonCli, TheReportLinesCarryTheirFormats) {
  struct Case {
    Args args;
    const char* golden;
  };
  const Case cases[] = {
      {{"loan", "--principal", "100000", "--rate", "6", "--years", "30", "--report", "printer", "--purpose", "home",
        "--date", "01/15/2024"},
       "amortization_30_years_599_55"},
      {{"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "1", "--report",
        "preview"},
       "savings_quarterly_worked_example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    std::ifstream file(std::string(ACCRUA_SOURCE_DIR) + "/tests/golden/" + c.golden + ".txt", std::ios::binary);
    std::vector<std::string> golden;
    for (std::string line; std::getline(file, line);) {
      // Empty lines and lines starting with # are not report lines. An empty report line is not
      // lost, since it is written with its format and two bars.
      if (!line.empty() && line[0] != '#') golden.push_back(line);
    }
    // A golden file that cannot be opened yields no lines, and the test stops here instead of
    // comparing with nothing.
    ASSERT_FALSE(golden.empty());
    const testing::CliRun run = runCli(with(c.args, {"--format", "json"}));
    EXPECT_EQ(run.status, 0);
    const Json result = jsonOf(run);
    std::vector<std::string> got;
    for (const Json& line : result["report"]) got.push_back(goldenLine(line));
    EXPECT_EQ(got, golden);
  }
}

TEST(JsonCli, AnotherFormatIsAUsageError) {
  const testing::CliRun run = runCli({"daily", "--principal", "1", "--rate", "1", "--days", "1", "--format", "xml"});
  // A bad format is refused like other usage errors, in plain text on standard error and with
  // status 2, not as a JSON object.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(lines(run.err).at(0), "accrua-cli daily: --format must be text or json, not \"xml\"");
}

}  // namespace
}  // namespace accrua
