// The real accrua binary on a real X server, printing through the real print
// spooler: with both options stored on, the loan schedule is previewed (the
// real preview window, which Esc does not close and Enter does) and then
// printed from File > Print through the real loan information dialog, and
// the job comes out of the cups-pdf queue with the schedule's pages. Skips
// without the queue of scripts/print-queue.sh.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <fstream>

#include "print_queue_support.h"
#include "report/amortization_report.h"
#include "tests/support/report_command_test_support.h"
#include "x_session.h"

namespace accrua::e2e {
namespace {

class ProgramPrints : public ::testing::Test {
 protected:
  void SetUp() override {
    outputDir_ = qEnvironmentVariable("ACCRUA_PRINT_OUTPUT_DIR");
    if (qEnvironmentVariableIsEmpty("ACCRUA_PRINT_QUEUE") || outputDir_.isEmpty())
      GTEST_SKIP() << "ACCRUA_PRINT_QUEUE is not set: no print spooler here "
                      "(scripts/test.sh starts one through scripts/print-queue.sh)";
    ASSERT_TRUE(x_.running()) << "Xvfb did not start (installed by scripts/install-deps.sh)";
    home_ = makeTestHome();
    ASSERT_FALSE(home_.empty());
    std::ofstream(home_ + "/config/Vardel.ini") << "[OPTIONS]\nUSEDEFAULTDATE=1\nUSEDEFAULTPRINTER=1\n";
  }
  void TearDown() override { endProgram(program_, home_, HasFailure()); }

  void startProgram() {
    program_ = spawnProgram(x_, home_);
    ASSERT_GT(program_, 0);
  }

  // Types text into whatever has the focus in window.
  bool type(const std::string& window, const std::string& text) {
    if (runCommand({"xdotool", "windowfocus", "--sync", window}, x_.env(), kCommandMs).status != 0) return false;
    return runCommand({"xdotool", "type", "--delay", "20", text}, x_.env(), kCommandMs).status == 0;
  }

  bool waitGone(const std::string& title) {
    return x_
        .waitForWindows(
            title, [](const auto& ids) { return ids.empty(); }, kWaitMs)
        .has_value();
  }

  XServer x_;
  std::string home_;
  QString outputDir_;
  pid_t program_ = -1;
};

TEST_F(ProgramPrints, PreviewThenPrintTheScheduleThroughTheSpooler) {
  startProgram();
  const auto splash = x_.waitForOne("Accrua", kWaitMs);
  ASSERT_TRUE(splash) << "no splash window";
  ASSERT_TRUE(x_.pressKey(*splash, "Return"));
  const auto calculator = x_.waitForOne("Accrua", kWaitMs, *splash);
  ASSERT_TRUE(calculator) << "the calculator did not replace the splash";
  const std::string main = *calculator;

  // 100000 at 6 % over 30 years: the 361-payment schedule.
  ASSERT_TRUE(x_.pressKey(main, "ctrl+a"));
  ASSERT_TRUE(type(main, "100000"));
  ASSERT_TRUE(x_.pressKey(main, "Tab"));
  ASSERT_TRUE(x_.pressKey(main, "ctrl+a"));
  ASSERT_TRUE(type(main, "6"));
  ASSERT_TRUE(x_.pressKey(main, "Tab"));
  ASSERT_TRUE(x_.pressKey(main, "ctrl+a"));
  ASSERT_TRUE(type(main, "30"));
  ASSERT_TRUE(x_.pressKey(main, "Return"));

  // File > Print Preview (the first item): Use Default Date asks nothing.
  ASSERT_TRUE(x_.pressKey(main, "alt+f"));
  ASSERT_TRUE(x_.pressKey(main, "Return"));
  const auto preview = x_.waitForOne("Print Preview", kWaitMs);
  ASSERT_TRUE(preview) << "no preview window";
  ASSERT_TRUE(x_.pressKey(*preview, "Escape"));
  sleepMs(500);
  EXPECT_EQ(x_.visibleWindows("Print Preview").size(), 1u) << "Esc closed the preview";
  ASSERT_TRUE(x_.pressKey(*preview, "Return"));
  ASSERT_TRUE(waitGone("Print Preview")) << "Enter did not close the preview";

  // File > Print: printing always asks for the loan; OK prints at once.
  const QSet<QString> before = testing::pdfsIn(outputDir_);
  ASSERT_TRUE(x_.pressKey(main, "alt+f"));
  ASSERT_TRUE(x_.pressKey(main, "Down"));
  ASSERT_TRUE(x_.pressKey(main, "Return"));
  const auto dialog = x_.waitForOne("Enter Amortization Information", kWaitMs);
  ASSERT_TRUE(dialog) << "no loan information dialog";
  ASSERT_TRUE(x_.pressKey(*dialog, "Return"));
  ASSERT_TRUE(waitGone("Enter Amortization Information"));

  // The pages the same schedule takes on the queue's page.
  const QDate now = QDate::currentDate();
  const testing::CalculatedLoan loan = testing::calculateLoan(30);
  ReportDocument doc;
  BuildAmortizationReport(doc, loan.form, LoanMode::PaymentAmount, loan.rows,
                          DefaultLoanInformation(Date{now.year(), now.month(), now.day()}));
  const int pages = testing::pagesOnDefaultPrinter(doc);
  ASSERT_GT(pages, 1);
  QString seen;
  const QString job = testing::waitForJob(outputDir_, before, pages, 120000, &seen);
  ASSERT_FALSE(job.isEmpty()) << "no job of " << pages << " pages within 120 s; new files: " << seen.toStdString();
  QFile::remove(QDir(outputDir_).filePath(job));

  ASSERT_TRUE(x_.pressKey(main, "Escape"));
  const auto status = waitForExit(program_, kWaitMs);
  if (status) program_ = -1;
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace accrua::e2e
