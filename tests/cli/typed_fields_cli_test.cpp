// The field options reach their fields as the window receives the same
// typing: capitals in the entry fields, and each typed field left in the
// tab's Tab order through its exit rule, the last one by Calculate itself.
// Run as a program, in the text form and as JSON.
#include <gtest/gtest.h>

#include <map>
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
using Texts = std::map<std::string, std::string>;

// The "Name: text" lines of standard output, by name.
Texts fieldLines(const std::string& out) {
  Texts fields;
  for (const std::string& line : lines(out)) {
    // The first ": " divides the line, so a text may hold further colons. Lines without one, such
    // as empty lines, are passed over, and a name that came twice would keep its last text.
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return fields;
}

// args starts with the subcommand, then an option and its value. The JSON test relies on that
// order: it takes args[1] without its dashes as the name of an input and args[2] as the text typed
// for it.
struct Case {
  const char* name;
  Args args;
  std::string err;  // the boxes, one "CAPTION: text" line each
  int status;
  // Only the fields listed here are compared, under names that the text form and the JSON result
  // share.
  Texts fields;  // some of the field lines
};

// One table serves both output forms, so a new row is checked in each of them. It is built on the
// first call and lives to the end of the program, which keeps the returned reference valid.
const std::vector<Case>& cases() {
  // Two rows whose numbers can be followed: 10000 at 8 % for 30 days earns 10000 * 0.08 * 30 / 365
  // = 65.75, which leaves 99934.25 of a payment of 100000. A number of months typed "$c" becomes
  // "$C", hexadecimal for 12, hence 12 payments.
  static const std::vector<Case> table = {
      {"letters become capitals before the rule quotes them",
       {"loan", "--principal", "abc", "--rate", "6", "--years", "30"},
       "Error: \"ABC\" is not a valid value!\n",
       1,
       {{"Principal Balance", "ABC"}, {"Interest Rate", "6"}, {"Number of Years", "30"}, {"Payment Answer", "0.00"}}},
      {"Latin-1 letters too, with the full case mapping",
       {"daily", "--principal", "stra\u00dfe \u00e9t\u00e9", "--rate", "8", "--days", "30"},
       "Error: \"STRASSE \u00c9T\u00c9\" is not a valid value!\n",
       1,
       {{"Principal Balance", "STRASSE \u00c9T\u00c9"}}},
      {"a character beyond Latin-1 reaches the calculations as typed, in UTF-8",
       {"savings", "--deposit", "\u20ac5", "--rate", "5", "--years", "1"},
       "Error: \"\u20ac5\" is not a valid value!\n",
       1,
       {{"Amount Deposited", "\u20ac5"}}},
      {"letters beyond Latin-1 in capitals, one of them longer than its letter",
       {"loan", "--principal", "\u0436\u00ff\u00b5n\u0390", "--rate", "6", "--years", "30"},
       "Error: \"\u0416\u0178\u039cN\u0399\u0308\u0301\" is not a valid value!\n",
       1,
       {{"Principal Balance", "\u0416\u0178\u039cN\u0399\u0308\u0301"}}},
      {"a byte that is no UTF-8 becomes the replacement character, each byte of a cut sequence one",
       {"daily", "--principal", "1\xff\xe2\x82x", "--rate", "8", "--days", "30"},
       "Error: \"1\ufffd\ufffd\ufffdX\" is not a valid value!\n",
       1,
       {{"Principal Balance", "1\ufffd\ufffd\ufffdX"}}},
      {"a rate's refusal quotes its capitals, special cases and all",
       {"savings", "--deposit", "100", "--rate", "\ufb01\u0149", "--years", "1"},
       "Error: \"FI\u02bcN\" is not a valid value!\n",
       1,
       {{"Interest Rate", "0"}}},
      {"1e3 reads 1E3, which the money rule pads and Calculate then refuses",
       {"loan", "--principal", "1e3", "--rate", "6", "--years", "30"},
       "Error: \"1E3.00\" is not a valid value!\n",
       1,
       {{"Principal Balance", "1E3.00"}, {"Payment Answer", "0.00"}}},
      {"the money rule's two decimals stay in a field Calculate does not rewrite",
       {"daily", "--principal", "10000", "--rate", "8", "--days", "30", "--payment", "100000"},
       "",
       0,
       {{"Payment Amount", "100000.00"}, {"Principal Payment", "99934.25"}}},
      {"one decimal gets its second, and the rate and count rules leave a readable text alone",
       {"loan", "--mode", "schedule", "--principal", "1000", "--rate", "6.250", "--payment", "100.5", "--years", "$0",
        "--months", "$c"},
       "",
       0,
       {{"Payment Amount", "100.50"},
        {"Interest Rate", "6.250"},
        {"Number of Months", "$C"},
        {"Total Number of Payments", "12"}}},
      {"a text equal to the initial one is entered and passes unchanged",
       {"savings", "--deposit", "1000", "--rate", "5", "--years", "0", "--months", "6"},
       "",
       0,
       {{"Years", "0"}, {"Months", "6"}, {"Ending Balance", "1025.00"}}},
      {"a refused field before the last holds the user there: no Calculate",
       {"loan", "--principal", "1000", "--rate", "6%", "--years", "1"},
       "Error: \"6%\" is not a valid value!\n",
       1,
       {{"Principal Balance", "1000.00"}, {"Interest Rate", "0"}, {"Payment Answer", "0.00"}}},
      {"the rule of a count field before the last resets it and ends the command",
       {"loan", "--principal", "1000", "--rate", "6", "--years", "2.5", "--months", "3"},
       "Error: \"2.5\" is not a valid value!\n",
       1,
       {{"Number of Years", "0"}, {"Number of Months", "3"}, {"Payment Answer", "0.00"}}},
      {"the last field is left by Calculate, which goes on after its box",
       {"loan", "--principal", "1000", "--rate", "6", "--years", "2.5"},
       "Error: \"2.5\" is not a valid value!\n"
       "Error: You must enter the NUMBER of YEARS and/or MONTHS in order to continue!\n",
       1,
       {{"Number of Years", "0"}}},
      {"the fields are left in the Tab order, not in the order of the options",
       {"daily", "--payment", "x", "--rate", "8", "--days", "3 ", "--principal", "100"},
       "Error: \"3 \" is not a valid value!\n",
       1,
       {{"Number of Days", "0"}, {"Payment Amount", "X"}}},
      {"the date fields come first and keep their own course",
       {"daily", "--principal", "1,000", "--rate", "8", "--start", "06/01/1998", "--receive", "05/01/1998"},
       "Error: The Start date must be prior to or equal to the End date for calculating daily interest.\n"
       "Error: \"1,000\" is not a valid value!\n",
       1,
       {{"Start Date", "05/01/1998"}, {"Number of Days", "0"}}},
  };
  return table;
}

TEST(TypedFieldsCli, TheFieldsReceiveTheTypingAsTheWindowDoes) {
  // A refusal's place decides how many boxes follow. Years of "2.5" with months typed after it
  // give one box, and the command ends. The same "2.5" as the last field is reset to 0 by
  // Calculate, which goes on and then complains of the missing term as well.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args);
    // The whole of standard error is compared, so an extra box, or two boxes in the wrong order,
    // fails the row.
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
    const Texts got = fieldLines(run.out);
    for (const auto& [name, text] : c.fields) {
      // at() below throws for a name that is not there, so a missing field is reported by its name
      // first.
      ASSERT_TRUE(got.contains(name)) << name;
      // The texts also show how far the typing got. With days of "3 " refused, the payment typed
      // "x" is the capital "X" but has no decimals, because its own exit rule never ran.
      EXPECT_EQ(got.at(name), text) << name;
    }
  }
}

TEST(TypedFieldsCli, JsonHoldsTheSameFieldsAndMessages) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(with(c.args, {"--format", "json"}));
    EXPECT_EQ(run.status, c.status);
    // In this form the boxes are part of the JSON result, so standard error stays empty even for a
    // run that ends with status 1.
    EXPECT_EQ(run.err, "");
    const Json result = Json::parse(run.out);
    // The messages are put back into the "CAPTION: text" lines of the text form, so that one
    // expected text serves both tests and the order of the boxes is compared too.
    std::string messages;
    for (const Json& m : result["messages"]) {
      messages += m["caption"].get<std::string>() + ": " + m["text"].get<std::string>() + "\n";
    }
    EXPECT_EQ(messages, c.err);
    for (const auto& [name, text] : c.fields) EXPECT_EQ(result["fields"][name], text) << name;
    // What was typed is kept as given (a byte that is no UTF-8 can only be
    // written as the replacement character there).
    EXPECT_EQ(result["inputs"][c.args[1].substr(2)].dump(),
              Json(c.args[2]).dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

TEST(TypedFieldsCli, ARefusalFocusesTheFieldItHoldsTheUserIn) {
  const testing::CliRun run =
      runCli({"loan", "--principal", "abc", "--rate", "6", "--years", "30", "--format", "json"});
  const Json result = Json::parse(run.out);
  // Exactly one message is required before it is indexed, since an element that does not exist
  // must not be read from a constant array.
  ASSERT_EQ(result["messages"].size(), 1u);
  EXPECT_EQ(result["messages"][0]["focus"], "MaskEdit_Principle");
  // The refused principal ends the command before Calculate, so the results are not enabled.
  EXPECT_EQ(result["enabled"], false);
}

}  // namespace
}  // namespace accrua
