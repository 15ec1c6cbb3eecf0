/*
 * Pins down how command-line words become options, how mistyped names earn a suggestion, and where
 * the current date comes from. The option tests build an Options from a word list and a table of
 * OptionKind entries, then query it through those same entries; bad input surfaces as a UsageError
 * thrown during construction. Messages are compared as whole strings, so any rewording in the
 * parser must be matched here. The date tests share the process environment through ACCRUA_TODAY,
 * which their fixture clears after each one.
 */
#include "cli/cli_common.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace accrua::cli {
namespace {

// The tests pick entries by position, 0 for principal and 2 for schedule, so reordering this table
// changes what they check.
constexpr OptionKind kKinds[] = {{"principal", true}, {"rate", true}, {"schedule", false}};

// An option that takes a value consumes the next word whatever it is: in "--principal --help" the
// second word is the value, so help() stays false.
TEST(Options, ReadsValuesWhateverTheyStartWith) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Keeps an absent option (nullopt) apart from one given an empty value (""), which still
    // counts as present.
    std::optional<std::string> principal;
    bool schedule;
    bool help;
  };
  const std::vector<Case> cases = {
      {"value after the name", {"--principal", "100"}, "100", false, false},
      {"a negative value", {"--principal", "-5000"}, "-5000", false, false},
      {"a value that looks like an option", {"--principal", "--schedule"}, "--schedule", false, false},
      {"a value that looks like help", {"--principal", "--help"}, "--help", false, false},
      {"name=value", {"--principal=-1,500"}, "-1,500", false, false},
      {"an empty value", {"--principal", ""}, "", false, false},
      {"an empty value after =", {"--principal="}, "", false, false},
      {"a flag", {"--schedule", "--rate", "6"}, std::nullopt, true, false},
      {"help among others", {"--rate", "6", "-h"}, std::nullopt, false, true},
      {"the end of the options alone", {"--principal", "1", "--"}, "1", false, false},
      {"the end of the options as a value", {"--principal", "--"}, "--", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Options o(c.args, kKinds);
    EXPECT_EQ(o.value(kKinds[0]), c.principal);
    EXPECT_EQ(o.has(kKinds[0]), c.principal.has_value());
    EXPECT_EQ(o.has(kKinds[2]), c.schedule);
    EXPECT_EQ(o.help(), c.help);
  }
}

// A suggestion appears only when a known name is close: "-rate" gets one, "-5000" does not.
TEST(Options, RejectsWhatIsNoOption) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"unknown", {"--payment", "5"}, "unknown option --payment"},
      {"missing value", {"--rate"}, "option --rate needs a value"},
      {"given twice", {"--rate", "5", "--rate", "6"}, "option --rate given twice"},
      {"value for a flag", {"--schedule=yes"}, "option --schedule takes no value"},
      {"a plain word", {"6"}, "unexpected argument \"6\""},
      {"a single dash", {"-5000"}, "unexpected argument \"-5000\""},
      {"an option after the end of the options", {"--", "--rate", "6"}, "unexpected argument \"--rate\""},
      {"a near name", {"--rtae", "6"}, "unknown option --rtae; did you mean --rate?"},
      {"an option with one dash", {"-rate", "6"}, "unexpected argument \"-rate\"; did you mean --rate?"},
      {"help mistyped", {"--hlep"}, "unknown option --hlep; did you mean --help?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Options o(c.args, kKinds);
      // Without this, a constructor that wrongly accepted the words would let the case pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.problem);
    }
  }
}

// Only the first free-standing "--" is dropped as the end marker. Everything after it is kept in
// order, including a second "--" and "--help", which therefore doesn't set help().
TEST(Options, AfterTheEndOfTheOptionsEveryWordIsAnOperand) {
  // Neither entry says whether it takes a value; "csv" being read as the value of format relies on
  // the default being that it does.
  constexpr OptionKind kBatchKinds[] = {{.name = "format"}, {.name = "jobs"}};
  const std::vector<std::string> args{"-", "--format", "csv", "--", "-march.jsonl", "--jobs", "--help", "--"};
  // The third argument admits operands; without it a plain word is an error, as the rejection
  // cases show.
  const Options o(args, kBatchKinds, true);
  EXPECT_EQ(o.operands(), (std::vector<std::string>{"-", "-march.jsonl", "--jobs", "--help", "--"}));
  EXPECT_EQ(o.value(kBatchKinds[0]), "csv");
  EXPECT_FALSE(o.has(kBatchKinds[1]));
  EXPECT_FALSE(o.help());
}

// Neither help nor version is listed in kKinds, yet both are recognised.
TEST(Options, KnowsHelpAndVersionEverywhere) {
  const std::vector<std::string> args{"--rate", "6", "--version"};
  const Options o(args, kKinds);
  EXPECT_TRUE(o.version());
  EXPECT_FALSE(o.help());
  const std::vector<std::string> asValue{"--principal", "--version"};
  EXPECT_FALSE(Options(asValue, kKinds).version());
}

// Results come back in the order of the name list, so "mo" yields months before mode. A beginning
// shared by too many names yields nothing: "p" starts five here, and the empty string starts them
// all.
TEST(NearNames, ABeginningOrAFewEdits) {
  constexpr std::string_view kLoan[] = {"principal", "rate",   "payment", "years",      "months", "mode",
                                        "schedule",  "format", "report",  "purpose",    "date",   "pdf",
                                        "paper",     "csv",    "chart",   "chart-size", "help",   "version"};
  constexpr std::string_view kDaily[] = {"days", "principal", "rate", "payment", "start", "receive", "format"};
  struct Case {
    const char* given;
    std::span<const std::string_view> names;
    std::vector<std::string_view> near;
  };
  const Case cases[] = {
      {"yeras", kLoan, {"years"}},          // two letters swapped
      {"yars", kLoan, {"years"}},           // one dropped
      {"Years", kLoan, {"years"}},          // a capital
      {"principle", kLoan, {"principal"}},  // two changed in a long name
      {"prin", kLoan, {"principal"}},       // the beginning of one name
      {"mo", kLoan, {"months", "mode"}},    // the beginning of two
      {"p", kLoan, {}},                     // the beginning of too many
      {"chart-siz", kLoan, {"chart-size"}},
      {"date", kDaily, {"rate"}},  // one changed in a short name
      {"chart", kDaily, {}},       // two changed in a short name: "start" is not meant
      {"term", kLoan, {}},         // nothing near
      {"schdule", kLoan, {"schedule"}},
      {"verison", kLoan, {"version"}},
      {"pfd", kLoan, {"pdf"}},
      {"cvs", kLoan, {"csv"}},
      {"xy", kLoan, {}},
      {"", kLoan, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(nearNames(c.given, c.names), c.near);
  }
  // The text opens with "; " so it can be appended to an error message, and is empty when no name
  // is near.
  EXPECT_EQ(didYouMean("mo", kLoan, "--"), "; did you mean --months or --mode?");
  EXPECT_EQ(didYouMean("term", kLoan, "--"), "");
}

TEST(ChosenWord, NamesTheWordsAndTheNearOne) {
  // Static storage lets the constexpr kMode refer to this array, since the address of an automatic
  // array is not a constant expression.
  static constexpr std::string_view kWords[] = {"payment", "count", "schedule"};
  constexpr OptionKind kMode{.name = "mode", .words = kWords};
  const OptionKind kinds[] = {kMode};
  const auto chosen = [&](const std::vector<std::string>& args) { return chosenWord(Options(args, kinds), kMode); };
  // The result is the word's index in kWords, so an absent option must give nullopt: 0 would mean
  // payment.
  EXPECT_EQ(chosen({"--mode", "count"}), 1u);
  EXPECT_EQ(chosen({}), std::nullopt);
  try {
    chosen({"--mode", "paymnet"});
    ADD_FAILURE() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), "--mode must be payment, count or schedule, not \"paymnet\"; did you mean payment?");
  }
}

class TodayTest : public ::testing::Test {
 protected:
  // Runs even when an assertion fails, so a date set by one test can't leak into the next.
  void TearDown() override { unsetenv("ACCRUA_TODAY"); }
};

TEST_F(TodayTest, TakesAnExactDateFromTheEnvironment) {
  setenv("ACCRUA_TODAY", "02/29/2024", 1);
  EXPECT_EQ(today(), (Date{2024, 2, 29}));
  // In turn: no leading zero, no such day, not a leap year, no such month, a two-digit year, wrong
  // separators, and set but empty, which is an error rather than a fall back to the clock.
  for (const char* bad : {"2/29/2024", "02/30/2024", "02/29/2023", "13/01/2024", "03/05/24", "03-05-2024", ""}) {
    SCOPED_TRACE(bad);
    setenv("ACCRUA_TODAY", bad, 1);
    EXPECT_THROW(today(), UsageError);
  }
}

TEST_F(TodayTest, FallsBackToTheLocalClock) {
  // The variable may be inherited from the shell that runs the tests.
  unsetenv("ACCRUA_TODAY");
  const Date d = today();
  EXPECT_TRUE(isValidDate(d.year, d.month, d.day));
  // Catches a year left as an offset from 1900, as in tm_year, which a mere validity check might
  // let through.
  EXPECT_GE(d.year, 2024);
}

}  // namespace
}  // namespace accrua::cli
