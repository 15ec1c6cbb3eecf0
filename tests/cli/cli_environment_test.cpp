// accrua-cli where it meets the system: standard output that cannot be
// written, commands that end without results, the libraries a command maps.
// The built program is run as a child process.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "small_disk.h"

namespace accrua {
namespace {

using testing::runCli;
using testing::runCliWithOutput;

const std::vector<std::string> kThirtyYearSchedule{"loan", "--principal", "100000", "--rate",
                                                   "6",    "--years",     "30",     "--schedule"};

TEST(CliStandardOutput, AFailedWriteEndsWithStatusOneAndSaysWhy) {
  const struct {
    const char* name;
    std::string target;  // empty: standard output closed
    const char* err;
  } rows[] = {
      {"a full device", "/dev/full", "accrua-cli: cannot write standard output: No space left on device\n"},
      {"standard output closed", "", "accrua-cli: cannot write standard output: Bad file descriptor\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const auto& args : {kThirtyYearSchedule, std::vector<std::string>{"--help"}}) {
      const testing::CliRun r = runCliWithOutput(args, row.target);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, row.err);
    }
  }
}

TEST(CliStandardOutput, AScheduleCutByAFullDiskIsNoSuccess) {
  testing::SmallDisk disk(8);  // the schedule's CSV is about 17 KiB
  if (disk.path().empty()) GTEST_SKIP() << disk.why();
  const std::string file = disk.path() + "/schedule.txt";
  const testing::CliRun r = runCliWithOutput(kThirtyYearSchedule, file);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "accrua-cli: cannot write standard output: No space left on device\n");
  // A normal disk takes the whole schedule with status 0.
  const testing::CliRun whole = runCliWithOutput(kThirtyYearSchedule, "/dev/null");
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(whole.err, "");
}

TEST(CliNoResults, ACommandThatEndsWithoutResultsAndWithoutABoxSaysSo) {
  const testing::CliRun r = runCli({"loan", "--principal", "100000", "--rate", "6", "--payment", "600", "--years",
                                    "-1000", "--months", "0", "--mode", "schedule"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "accrua-cli: the calculation gave no results (the schedule has no payments).\n");
  // A box already told the user: no second line.
  const testing::CliRun checked = runCli({"loan", "--principal", "0", "--rate", "6", "--years", "30"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.err.find("accrua-cli:"), std::string::npos) << checked.err;
}

// The dynamic loader names every library it maps when LD_DEBUG=files.
std::string mappedLibraries(const std::vector<std::string>& args) {
  const testing::CliRun r = runCli(args, {"LD_DEBUG=files"});
  EXPECT_EQ(r.status, 0);
  return r.err;
}

TEST(CliStartUp, ACommandWithoutADrawnOutputMapsNoQt) {
  const std::vector<std::vector<std::string>> commands{
      kThirtyYearSchedule,
      {"savings", "--deposit", "1000", "--rate", "5", "--years", "2", "--report", "printer"},
      {"daily", "--principal", "1000", "--rate", "5", "--days", "30", "--report", "preview"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const std::string mapped = mappedLibraries(args);
    EXPECT_NE(mapped.find("libstdc++"), std::string::npos) << "LD_DEBUG is not honoured:\n" << mapped;
    EXPECT_EQ(mapped.find("libQt"), std::string::npos) << mapped;
  }
}

}  // namespace
}  // namespace accrua
