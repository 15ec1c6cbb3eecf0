// Printing through a real print spooler: the calculator window prints the
// 30-year schedule with Use Default Printer checked on the system's default
// queue (a cups-pdf queue that scripts/print-queue.sh sets up), and the job
// comes out of the spooler as a PDF with the pages the page model laid out.
#include <QDir>
#include <QFile>
#include <QPrinterInfo>

#include "print_queue_support.h"
#include "report/amortization_report.h"
#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

class PrintQueue : public RatemillTest {
 protected:
  void SetUp() override {
    queue_ = qEnvironmentVariable("ACCRUA_PRINT_QUEUE");
    outputDir_ = qEnvironmentVariable("ACCRUA_PRINT_OUTPUT_DIR");
    if (queue_.isEmpty() || outputDir_.isEmpty())
      GTEST_SKIP() << "ACCRUA_PRINT_QUEUE is not set: no print spooler here "
                      "(scripts/test.sh starts one through scripts/print-queue.sh)";
    RatemillTest::SetUp();
  }

  QString queue_, outputDir_;
};

TEST_F(PrintQueue, TheScheduleIsPrintedAsOneJobOnTheDefaultQueue) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue_))
      << QPrinterInfo::availablePrinterNames().join(", ").toStdString();
  ASSERT_EQ(QPrinterInfo::defaultPrinterName(), queue_);

  typeInto(Field::MaskEdit_Principle, "100000");
  typeInto(Field::MaskEdit_Interest, "6");
  typeInto(Field::MaskEdit_Years, "30");
  click(button("BitBtn_Calculate"));
  ASSERT_EQ(w().loanRows().PaymentRows.size(), 361u);
  if (!action("UseDefaultPrinter1")->isChecked()) choose("UseDefaultPrinter1");
  prompts.calls.clear();
  prompts.loanInfoAnswer = LoanInfoAnswer{"HOME", "03/15/2024"};

  const QSet<QString> before = testing::pdfsIn(outputDir_);
  click(button("BitBtn_CalculatePrint"));
  ASSERT_EQ(prompts.calls.size(), 1u) << "only the loan information dialog, no printer setup, no fault";
  EXPECT_EQ(prompts.calls[0].kind, PromptCall::Kind::LoanInfo);

  ReportDocument doc;
  const auto info = LoanInformationFromAnswer("HOME", "03/15/2024", today);
  ASSERT_TRUE(info);
  BuildAmortizationReport(doc, w().currentForm(), LoanMode::PaymentAmount, w().loanRows(), *info);
  const int pages = testing::pagesOnDefaultPrinter(doc);
  ASSERT_GT(pages, 1);

  // The spooler hands the job to cups-pdf, which writes it a few seconds later.
  QString seen;
  const QString job = testing::waitForJob(outputDir_, before, pages, 120000, &seen);
  ASSERT_FALSE(job.isEmpty()) << "no job of " << pages << " pages arrived in " << outputDir_.toStdString()
                              << " within 120 s; new files: " << seen.toStdString();
  QFile::remove(QDir(outputDir_).filePath(job));
}

}  // namespace
}  // namespace accrua::test
