// Shared pieces of the print spooler tests: the PDF files in the queue's
// output directory, the pages a document takes on the default printer's
// page, and a bounded wait for the job.
#pragma once

#include <QSet>
#include <QString>

#include "report/report_document.h"

namespace accrua::testing {

// The names of the PDF files in dir.
QSet<QString> pdfsIn(const QString& dir);

// The pages doc takes on the default printer's page with the printer
// device's margins, laid out by the page model into a PDF file directly.
int pagesOnDefaultPrinter(const ReportDocument& doc);

// Waits up to timeoutMs for a PDF in dir that was not in before and has
// pages pages (another test may print at the same time; a file still being
// written reads as no pages yet). Its name, or empty with what was seen in
// *seen.
QString waitForJob(const QString& dir, const QSet<QString>& before, int pages, int timeoutMs, QString* seen);

}  // namespace accrua::testing
