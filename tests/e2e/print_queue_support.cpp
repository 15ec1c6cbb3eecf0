/*
 * Finds the PDF a print job produced by its page count: a pdfsIn snapshot taken before printing
 * lets waitForJob skip older files, and pagesOnDefaultPrinter supplies the count to match by
 * printing the same document to a temporary PDF.
 */
#include "print_queue_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "print/page_model.h"
#include "print/printer_device.h"
#include "tests/print/page_model_test_support.h"

namespace accrua::testing {

QSet<QString> pdfsIn(const QString& dir) {
  const QStringList names = QDir(dir).entryList({"*.pdf"}, QDir::Files);
  return QSet<QString>(names.begin(), names.end());
}

int pagesOnDefaultPrinter(const ReportDocument& doc) {
  QPrinter native(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  native.setFullPage(false);
  // Zero margins are refused when the printer cannot reach the paper's edge; its minimum margins
  // then apply, in the layout's own units.
  if (!native.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter))
    native.setPageMargins(native.pageLayout().minimumMargins(), native.pageLayout().units());
  QTemporaryDir tmp;
  QPrinter pdf(QPrinter::HighResolution);
  setUpPdfPrinter(pdf, tmp.filePath("expected.pdf"), native.pageLayout().pageSize());
  pdf.setPageMargins(native.pageLayout().margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
  printDocument(pdf, doc);
  return pdfPageCount(tmp.filePath("expected.pdf"));
}

QString waitForJob(const QString& dir, const QSet<QString>& before, int pages, int timeoutMs, QString* seen) {
  QElapsedTimer clock;
  clock.start();
  QStringList found;
  // The clock is checked after the look, so a timeoutMs of 0 still looks once.
  do {
    // Emptied each round, so seen describes the last look only; files with another count are read
    // again.
    found.clear();
    for (const QString& name : pdfsIn(dir) - before) {
      const int count = pdfPageCountQuiet(QDir(dir).filePath(name));
      if (count == pages) return name;
      found << QString("%1 (%2 pages)").arg(name).arg(count);
    }
    QThread::msleep(250);
  } while (clock.elapsed() < timeoutMs);
  if (seen) *seen = found.join(", ");
  return {};
}

}  // namespace accrua::testing
