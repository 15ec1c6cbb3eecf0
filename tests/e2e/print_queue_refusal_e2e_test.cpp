// The print service's answers, through the real spooler (scripts/print-queue.sh
// starts it): each test makes a queue of its own (never the shared default
// queue), sets it as the case needs with cupsreject / cupsdisable / lpadmin -x,
// prints on it and removes it again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStringList>
#include <memory>

#include "app/report_command.h"
#include "print/page_model.h"
#include "print/printer_device.h"
#include "savings/savings_calc.h"
#include "tests/report/calculated_loan.h"
#include "tests/support/report_command_test_support.h"
#include "tests/support/scripted_progress.h"

namespace accrua {
namespace {

// Runs a CUPS tool; its standard output, or a failed test.
QString cups(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                  << p.readAllStandardError().toStdString();
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

class OwnQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("ACCRUA_PRINT_QUEUE"))
      GTEST_SKIP() << "ACCRUA_PRINT_QUEUE is not set: no print spooler here "
                      "(scripts/test.sh starts one through scripts/print-queue.sh)";
    queue_ = QStringLiteral("AccruaOwnQueue_%1_%2")
                 .arg(getpid())
                 .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).left(20));
    cups("lpadmin", {"-p", queue_, "-E", "-v", "cups-pdf:/", "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"});
    made_ = true;
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue_));
  }
  void TearDown() override {
    if (made_ && !deleted_) cups("lpadmin", {"-x", queue_});
  }

  std::unique_ptr<PrinterDevice> device() {
    return std::make_unique<PrinterDevice>(
        std::make_unique<QPrinter>(QPrinterInfo::printerInfo(queue_), QPrinter::HighResolution));
  }
  // The queue's jobs the spooler knows of, done or not.
  int jobs() {
    const QString listed = cups("lpstat", {"-W", "all", "-o", queue_});
    return static_cast<int>(listed.split('\n', Qt::SkipEmptyParts).size());
  }
  void remove() {
    cups("lpadmin", {"-x", queue_});
    deleted_ = true;
  }

  QString queue_;
  bool made_ = false;
  bool deleted_ = false;
};

ReportDocument twoLines() {
  ReportDocument doc;
  doc.add("Title");
  doc.add("a line");
  return doc;
}

TEST_F(OwnQueue, TheSpoolersAnswerToEachJobIsHeard) {
  const struct {
    const char* name;
    const char* tool;     // how the queue is set before the job; empty: as made
    const char* refusal;  // the PrintError's text; empty: the job is taken
  } rows[] = {
      {"a working queue prints", "", ""},
      {"a disabled queue holds the job", "cupsdisable", ""},
      {"a queue that rejects jobs says so", "cupsreject", "Destination \"%1\" is not accepting jobs."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (*row.tool != '\0') cups(row.tool, {queue_});
    const int before = jobs();
    auto printer = device();
    if (*row.refusal == '\0') {
      EXPECT_TRUE(printer->printNow(twoLines()));
      EXPECT_EQ(jobs(), before + 1);
    } else {
      try {
        printer->printNow(twoLines());
        ADD_FAILURE() << "no PrintError";
      } catch (const PrintError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromLatin1(row.refusal).arg(queue_));
      }
      EXPECT_EQ(jobs(), before);
    }
    cups("cupsenable", {queue_});
    cups("cupsaccept", {queue_});
  }
}

TEST_F(OwnQueue, AQueueDeletedWhileTheProgramRunsIsAPrintError) {
  auto printer = device();
  printer->current();  // chosen while it was there
  remove();
  EXPECT_THROW(printer->printNow(twoLines()), PrintError);
}

TEST_F(OwnQueue, ACancelledJobIsNeverSent) {
  testing::ProgressScript script;
  script.cancelAtStep = 1;
  const auto progress = script.job("Printing...");
  auto printer = device();
  const int before = jobs();
  EXPECT_FALSE(printer->printNow(testing::scheduleReport(2), progress.get()));
  EXPECT_EQ(jobs(), before);
  // The print service is reachable again for the next job.
  EXPECT_TRUE(printer->printNow(twoLines()));
  EXPECT_EQ(jobs(), before + 1);
}

// File > Print with Use Default Printer on a queue that rejects: the
// spooler's text in the general error display.
TEST_F(OwnQueue, ARefusedPrintCommandEndsWithTheSpoolersErrorBox) {
  cups("cupsreject", {queue_});
  testing::CalculatedLoan loan = testing::calculateLoan(2);
  SavingsRows savings;
  testing::ScriptedPrompts prompts;
  auto printer = device();
  ReportRequest r;
  r.sender = ReportSender::Print1;
  r.activePage = Page::Loan;
  r.form = &loan.form;
  r.loanRows = &loan.rows;
  r.savingsRows = &savings;
  r.useDefaultPrinter = true;
  r.today = Date{2024, 3, 5};
  EXPECT_EQ(RunReportCommand(nullptr, prompts, *printer, r), ReportResult::Faulted);
  EXPECT_EQ(prompts.calls, (std::vector<QString>{
                               "loanInfo", QString("fault: Destination \"%1\" is not accepting jobs.").arg(queue_)}));
}

}  // namespace
}  // namespace accrua
