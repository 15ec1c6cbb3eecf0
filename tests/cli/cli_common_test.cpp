#include "cli/cli_common.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace accrua::cli {
namespace {

constexpr OptionKind kKinds[] = {{"principal", true}, {"rate", true}, {"schedule", false}};

TEST(Options, ReadsValuesWhateverTheyStartWith) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Options o(c.args, kKinds);
    EXPECT_EQ(o.value("principal"), c.principal);
    EXPECT_EQ(o.has("principal"), c.principal.has_value());
    EXPECT_EQ(o.has("schedule"), c.schedule);
    EXPECT_EQ(o.help(), c.help);
  }
}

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
      {"a bare double dash", {"--"}, "unexpected argument \"--\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Options o(c.args, kKinds);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.problem);
    }
  }
}

TEST(PlayMessages, WritesBoxesAndTheFaultInOrder) {
  Form form;
  Outcome out(form);
  out.setText(Field::MaskEdit_Principle, "5.00");
  out.message(BoxKind::Error, "first");
  out.focus(Field::MaskEdit_Principle);
  out.message(BoxKind::Plain, "second\nline");
  out.message(BoxKind::Information, "third");
  out.fault("Floating point overflow");
  std::ostringstream err;
  playMessages(out, err);
  EXPECT_EQ(err.str(), "Error: first\nAccrua: second\nline\nInformation: third\nAccrua: Floating point overflow.\n");
  EXPECT_EQ(exitStatus(out), kExitStopped);
}

TEST(ExitStatus, IsZeroOnlyWhenTheReportCommandsEndEnabled) {
  Form form;
  Outcome enabled(form);
  enabled.enableResults(Page::Loan);
  EXPECT_EQ(exitStatus(enabled), kExitEnabled);
  Outcome disabled(form);
  disabled.enableResults(Page::Loan);
  disabled.disableResults();
  EXPECT_EQ(exitStatus(disabled), kExitStopped);
}

class TodayTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("ACCRUA_TODAY"); }
};

TEST_F(TodayTest, TakesAnExactDateFromTheEnvironment) {
  setenv("ACCRUA_TODAY", "02/29/2024", 1);
  EXPECT_EQ(today(), (Date{2024, 2, 29}));
  for (const char* bad : {"2/29/2024", "02/30/2024", "02/29/2023", "13/01/2024", "03/05/24", "03-05-2024", ""}) {
    SCOPED_TRACE(bad);
    setenv("ACCRUA_TODAY", bad, 1);
    EXPECT_THROW(today(), UsageError);
  }
}

TEST_F(TodayTest, FallsBackToTheLocalClock) {
  unsetenv("ACCRUA_TODAY");
  const Date d = today();
  EXPECT_TRUE(isValidDate(d.year, d.month, d.day));
  EXPECT_GE(d.year, 2024);
}

}  // namespace
}  // namespace accrua::cli
