// Notes where a result follows the rules but surprises, run as a program: a
// schedule that leaves a balance after its last row, a balance that grows,
// an amount typed with more digits than an amount keeps; each in the text
// form's "Note:" lines and the JSON's "notes", none on an ordinary result,
// and no figure or status changed for them. The balances are the reference
// model's (tests/reference/model.py).
#include "cli/result_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua::cli {
namespace {

using Json = nlohmann::ordered_json;
using testing::lines;
using testing::runCli;
using testing::with;
using Args = std::vector<std::string>;

// One expected note. Its text is checked in both output forms, on standard error after "Note: "
// and in the JSON; the kind is checked in the JSON alone, since the text form's line does not show
// it.
struct Note {
  const char* kind;
  std::string text;
};

// The shared end of the digits notes. It starts with a space because it is joined straight after
// "18", and it is a std::string so that a literal + kDigits compiles: two plain literals cannot be
// added.
const std::string kDigits = " an amount keeps: it is read as the nearest amount of 18 digits.";

// Runs each case twice, in the text form and as JSON, and expects status 0, the same notes in the
// same order and the same field text from both.
TEST(NotesCli, SayWhatSurprisesAndChangeNothing) {
  struct Case {
    const char* name;
    Args args;
    std::vector<Note> notes;
    std::string field;  // a field and its text, as the calculation gives them
    std::string text;
  };
  // The figures bear each other out: 999999998.45 paid and 1.55 left make the principal of
  // 1000000000. At 6% a year the first month's interest on 100000 is 500.00, so a payment of 400
  // lifts the balance to 100100.00, and 102543.21 at the end means -2543.21 of principal paid.
  // Kept to 18 digits, twenty nines round up to 1 and twenty zeros. The daily rate draws a digits
  // note too, yet its field shows the text as typed.
  const std::vector<Case> cases = {
      {"the rounded payment leaves 1.55",
       {"loan", "--principal", "1000000000", "--rate", "6", "--years", "30"},
       {{"balance-left", "the schedule leaves a balance of 1.55 after its last payment, month 360."}},
       "Total Principal Paid",
       "999999998.45"},
      {"a payment below the first month's interest",
       {"loan", "--principal", "100000", "--rate", "6", "--payment", "400", "--years", "2"},
       {{"balance-grows",
         "the payment of 400.00 does not cover the first month's interest of 500.00: the balance grows, to "
         "100100.00 after the first payment."},
        {"balance-left", "the schedule leaves a balance of 102543.21 after its last payment, month 24."}},
       "Total Principal Paid",
       "-2543.21"},
      {"a principal of 20 digits",
       {"loan", "--principal", "99999999999999999999", "--rate", "6", "--years", "30"},
       {{"digits", "Principal Balance \"99999999999999999999\" has 20 significant digits, more than the 18" + kDigits}},
       "Principal Balance",
       "100000000000000000000.00"},
      {"a deposit of 22 digits",
       {"savings", "--deposit", "12345678901234567890.12", "--rate", "5", "--years", "1"},
       {{"digits",
         "Amount Deposited \"12345678901234567890.12\" has 22 significant digits, more than the 18" + kDigits}},
       "Amount Deposited",
       "12345678901234567900.00"},
      {"a daily rate of 24 digits",
       {"daily", "--principal", "10000", "--rate", "8.00000000000000000000001", "--days", "30"},
       {{"digits",
         "Interest Rate \"8.00000000000000000000001\" has 24 significant digits, more than the 18" + kDigits}},
       "Interest Rate",
       "8.00000000000000000000001"},
      {"whatif notes its loan",
       {"whatif", "--principal", "1000000000", "--rate", "6", "--years", "30", "--extra", "100"},
       {{"balance-left", "the schedule leaves a balance of 1.55 after its last payment, month 360."}},
       "Total Principal Paid",
       "999999998.45"},
      {"an ordinary loan",
       {"loan", "--principal", "100000", "--rate", "6", "--years", "30"},
       {},
       "Total Principal Paid",
       "100000.00"},
      {"18 digits and trailing zeros are kept",
       {"loan", "--principal", "123456789012345678", "--rate", "6.000000000000000000000", "--years", "30"},
       {},
       "Principal Balance",
       "123456789012345678.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun text = runCli(c.args);
    EXPECT_EQ(text.status, 0);
    std::string err;
    // Stays empty for a case without notes, so the comparison below also proves that standard
    // error is silent there.
    for (const Note& note : c.notes) err += "Note: " + note.text + "\n";
    EXPECT_EQ(text.err, err);
    const std::vector<std::string> out = lines(text.out);
    // Looks for the whole line, so a longer figure that merely contains the expected one does not
    // pass.
    EXPECT_NE(std::find(out.begin(), out.end(), c.field + ": " + c.text), out.end()) << text.out;

    const testing::CliRun json = runCli(with(c.args, {"--format", "json"}));
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.err, "");
    const Json result = Json::parse(json.out);
    // Starts as an array so that a case without notes is compared with [] and not with null.
    Json notes = Json::array();
    for (const Note& note : c.notes) notes.push_back({{"kind", note.kind}, {"text", note.text}});
    EXPECT_EQ(result["notes"], notes);
    EXPECT_EQ(result["status"], 0);
    EXPECT_EQ(result["fields"][c.field], c.text);
  }
}

TEST(NotesCli, NoneWithoutResults) {
  // A refused command says why in its box; a typed text's digits are no
  // matter then.
  const Args args = {"loan", "--principal", "99999999999999999999", "--rate", "0", "--years", "30"};
  // The same principal draws a digits note in the first test; with a rate of 0 the command is
  // refused, and the error is the whole of standard error.
  const testing::CliRun text = runCli(args);
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err, "Error: You must enter the INTEREST RATE in order to continue!\n");
  // The notes must still be there as an empty array: a missing key would read as null and fail
  // here.
  EXPECT_EQ(Json::parse(runCli(with(args, {"--format", "json"})).out)["notes"], Json::array());
}

TEST(NotesCli, BatchResultsCarryThem) {
  testing::ScratchFolder scratch;
  const std::string input = (scratch.path() / "in.jsonl").string();
  std::ofstream(input) << R"({"command":"loan","principal":"1000000000","rate":"6","years":"30","id":1})"
                       << "\n"
                       << R"({"command":"loan","principal":"100000","rate":"6","years":"30","id":2})"
                       << "\n";
  const std::string left = "the schedule leaves a balance of 1.55 after its last payment, month 360.";
  const std::vector<std::string> json = lines(runCli({"batch", input}).out);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(Json::parse(json[0])["notes"], Json::parse(R"([{"kind":"balance-left","text":")" + left + "\"}]"));
  EXPECT_EQ(Json::parse(json[1])["notes"], Json::array());
  // CSV: the notes column before the id, one note a line.
  const std::vector<std::string> csv = lines(runCli({"batch", "--format", "csv", input}).out);
  ASSERT_EQ(csv.size(), 3u);
  // 9 is the length of ",notes,id", so these two must be the last columns.
  EXPECT_EQ(csv[0].substr(csv[0].size() - 9), ",notes,id");
  // The 5 extra characters are the comma and opening quote before the text, and the closing quote,
  // comma and id after it. The text is quoted because it holds a comma itself.
  EXPECT_EQ(csv[1].substr(csv[1].size() - left.size() - 5), ",\"" + left + "\",1");
  EXPECT_EQ(csv[2].substr(csv[2].size() - 3), ",,2");
}

// Zeros before the first nonzero digit and after the last do not count, those between do:
// "1000.0001" has 8, " 12.50 " has 3. Sign, point, outer spaces and exponent add nothing, so
// "1.5E24" has 2; zero has none.
TEST(SignificantDigits, CountFromTheFirstDigitNotZeroToTheLast) {
  const struct {
    const char* text;
    int digits;
  } cases[] = {
      {"99999999999999999999", 20},
      {"100000000000000000000", 1},
      {"0.000000000000000000001", 1},
      {"-1500.125", 7},
      {" 12.50 ", 3},
      {"1.5E24", 2},
      {"0", 0},
      {".75", 2},
      {"1000.0001", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(significantDigits(c.text), c.digits) << c.text;
}

}  // namespace
}  // namespace accrua::cli
