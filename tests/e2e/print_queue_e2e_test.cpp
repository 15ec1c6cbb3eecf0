// Printing through a real print spooler: the calculator window prints the
// 30-year schedule with Use Default Printer checked on the system's default
// queue (a cups-pdf queue that scripts/print-queue.sh sets up), and the job
// comes out of the spooler as a PDF with the pages the page model laid out.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include "report/amortization_report.h"
#include "report/page_model.h"
#include "tests/app/ratemill_fixture.h"
#include "tests/report/page_model_test_support.h"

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

  QSet<QString> pdfsNow() const {
    QSet<QString> names;
    for (const QFileInfo& f : QDir(outputDir_).entryInfoList({"*.pdf"}, QDir::Files)) names.insert(f.fileName());
    return names;
  }

  // The pages the same document takes on the default printer's page, laid
  // out by the page model into a PDF file directly.
  int expectedPages(const ReportDocument& doc) {
    QPrinter native(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    native.setFullPage(false);
    native.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPrinter pdf(QPrinter::HighResolution);
    setUpPdfPrinter(pdf, tmp_.filePath("expected.pdf"), native.pageLayout().pageSize());
    pdf.setPageMargins(native.pageLayout().margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
    printDocument(pdf, doc);
    return testing::pdfPageCount(tmp_.filePath("expected.pdf"));
  }

  QString queue_, outputDir_;
  QTemporaryDir tmp_;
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

  const QSet<QString> before = pdfsNow();
  click(button("BitBtn_CalculatePrint"));
  ASSERT_EQ(prompts.calls.size(), 1u) << "only the loan information dialog, no printer setup, no fault";
  EXPECT_EQ(prompts.calls[0].kind, PromptCall::Kind::LoanInfo);

  ReportDocument doc;
  const auto info = LoanInformationFromAnswer("HOME", "03/15/2024", today);
  ASSERT_TRUE(info);
  BuildAmortizationReport(doc, w().currentForm(), true, w().loanRows(), *info);
  const int pages = expectedPages(doc);
  ASSERT_GT(pages, 1);

  // The spooler hands the job to cups-pdf, which writes it a few seconds
  // later. Another test may print at the same time, so the job is the new
  // file with the schedule's page count; a file still being written reads
  // as no pages yet.
  QElapsedTimer clock;
  clock.start();
  QString job;
  QStringList seen;
  while (job.isEmpty() && clock.elapsed() < 60000) {
    seen.clear();
    for (const QString& name : pdfsNow() - before) {
      const int count = testing::pdfPageCountQuiet(QDir(outputDir_).filePath(name));
      seen << QString("%1 (%2 pages)").arg(name).arg(count);
      if (count == pages) job = name;
    }
    if (job.isEmpty()) QThread::msleep(250);
  }
  ASSERT_FALSE(job.isEmpty()) << "no job of " << pages << " pages arrived in " << outputDir_.toStdString()
                              << " within 60 s; new files: " << seen.join(", ").toStdString();
  QFile::remove(QDir(outputDir_).filePath(job));
}

}  // namespace
}  // namespace accrua::test
