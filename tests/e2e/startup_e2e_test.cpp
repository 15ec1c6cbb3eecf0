// The real accrua binary on a real X server: the splash comes up, Enter on
// it opens the calculator window, Esc on the loan page ends the program with
// status 0, and the options a user sets are there in the next run.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "x_session.h"

namespace accrua::e2e {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.running()) << "Xvfb did not start (installed by scripts/install-deps.sh)";
    home_ = makeTestHome();
    ASSERT_FALSE(home_.empty());
    if (const char* dir = getenv("ACCRUA_E2E_SCREENSHOTS")) shots_ = dir;
  }

  void TearDown() override { endProgram(program_, home_, HasFailure()); }

  // Starts the program as a user's desktop would, with its settings in the
  // test's own XDG configuration directory. The program takes no arguments
  // and ignores what it is given, Qt's own options too: were "-platform
  // offscreen" read, no window would reach the X server.
  void startProgram() {
    program_ = spawnProgram(x_, home_, {"stray-argument", "-platform", "offscreen"});
    ASSERT_GT(program_, 0);
  }

  // The splash shows alone; Enter on it brings up the calculator in its
  // place. The calculator's window id, empty on failure.
  std::string openCalculator(const std::string& shotPrefix) {
    const auto splash = x_.waitForOne("Accrua", kWaitMs);
    if (!splash) {
      ADD_FAILURE() << "no splash window";
      return {};
    }
    shoot(shotPrefix + "-splash.png");
    EXPECT_TRUE(x_.pressKey(*splash, "Return"));
    const auto calculator = x_.waitForOne("Accrua", kWaitMs, *splash);
    if (!calculator) {
      ADD_FAILURE() << "the calculator did not replace the splash";
      return {};
    }
    shoot(shotPrefix + "-calculator.png");
    return *calculator;
  }

  // Esc on the loan page is the program's own Exit; the status it ended with.
  std::optional<int> exitWithEscape(const std::string& calculator) {
    EXPECT_TRUE(x_.pressKey(calculator, "Escape"));
    auto status = waitForExit(program_, kWaitMs);
    if (status) program_ = -1;
    return status;
  }

  void shoot(const std::string& name) {
    if (!shots_.empty()) x_.screenshot(shots_ + "/" + name);
  }

  XServer x_;
  std::string home_;
  std::string shots_;
  pid_t program_ = -1;
};

TEST_F(StartupTest, EnterOnTheSplashOpensTheCalculatorAndEscOnItEndsTheProgram) {
  startProgram();
  const std::string calculator = openCalculator("start");
  ASSERT_FALSE(calculator.empty());
  EXPECT_EQ(exitWithEscape(calculator), 0);
  // Nothing is stored until an option is clicked.
  EXPECT_FALSE(exists(home_ + "/config/Vardel.ini"));
}

// Starting, and opening the calculator, map none of the print service's
// libraries (with their TLS and Kerberos ones): they would cost every start
// time and memory, and only printing needs them.
TEST_F(StartupTest, TheWindowsOpenWithoutThePrintServiceLibraries) {
  startProgram();
  const std::string calculator = openCalculator("modules");
  ASSERT_FALSE(calculator.empty());
  const std::string maps = readFile("/proc/" + std::to_string(program_) + "/maps");
  ASSERT_NE(maps.find("libQt6Widgets"), std::string::npos) << "the program's own maps were read";
  for (const char* library : {"libcups.so", "libgnutls", "libkrb5"}) {
    SCOPED_TRACE(library);
    EXPECT_EQ(maps.find(library), std::string::npos);
  }
  EXPECT_EQ(exitWithEscape(calculator), 0);
}

TEST_F(StartupTest, AnOptionSetInOneRunIsOnInTheNext) {
  const std::string ini = home_ + "/config/Vardel.ini";
  for (const char* expected : {"USEDEFAULTPRINTER=1", "USEDEFAULTPRINTER=0"}) {
    SCOPED_TRACE(expected);
    startProgram();
    const std::string calculator = openCalculator("options");
    ASSERT_FALSE(calculator.empty());
    // Options > Use Default Printer flips the check mark read at start
    // and stores it at once: on after the first run, off after the second.
    EXPECT_TRUE(x_.pressKey(calculator, "alt+o"));
    EXPECT_TRUE(x_.pressKey(calculator, "p"));
    bool stored = false;
    for (int waited = 0; waited < kWaitMs && !stored; waited += 50) {
      stored = readFile(ini).find(expected) != std::string::npos;
      if (!stored) sleepMs(50);
    }
    EXPECT_TRUE(stored) << readFile(ini);
    EXPECT_EQ(exitWithEscape(calculator), 0);
  }
  EXPECT_EQ(readFile(ini), "[OPTIONS]\nUSEDEFAULTPRINTER=0\n");
}

// A FIFO as the settings file used to hang the program on its first read:
// the calculator opens, the options read as nothing stored, a click on one
// reports the failed write in a box, and the FIFO is left as it was.
TEST_F(StartupTest, AFifoAsTheSettingsFileNeitherBlocksNorIsReplaced) {
  const std::string ini = home_ + "/config/Vardel.ini";
  ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
  startProgram();
  const std::string calculator = openCalculator("fifo");
  ASSERT_FALSE(calculator.empty());
  EXPECT_TRUE(x_.pressKey(calculator, "alt+o"));
  EXPECT_TRUE(x_.pressKey(calculator, "p"));
  const auto withBox = x_.waitForWindows(
      "Accrua", [](const auto& w) { return w.size() == 2; }, kWaitMs);
  ASSERT_TRUE(withBox) << "no box for the failed write";
  shoot("fifo-box.png");
  const std::string box = withBox->front() == calculator ? withBox->back() : withBox->front();
  EXPECT_TRUE(x_.pressKey(box, "Return"));
  ASSERT_TRUE(x_.waitForOne("Accrua", kWaitMs));
  EXPECT_EQ(exitWithEscape(calculator), 0);
  struct stat st {};
  ASSERT_EQ(lstat(ini.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace accrua::e2e
