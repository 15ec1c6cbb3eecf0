/*
 * Runs each modal window as a local object that is gone once the call returns, so the outcome
 * travels back only in the return value.
 */
#include "app/report_windows.h"

#include <QPrintDialog>
#include <QPrinter>

#include "app/LoanInfo.h"
#include "app/Preview.h"
#include "report/report_document.h"

namespace accrua {

bool runPrinterSetupDialog(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  // Choosing the printer and its settings only: the report is printed whole.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<LoanInfoAnswer> askLoanInformation(QWidget* mainWindow, Prompts& prompts, Date today) {
  TForm_LoanInfo dialog(mainWindow, prompts, today);
  dialog.exec();
  // cancelled() decides, not the result of exec(); the answers are read while the dialog still
  // exists.
  if (dialog.cancelled()) return std::nullopt;
  return LoanInfoAnswer{dialog.purpose(), dialog.dateText()};
}

bool showPrintPreview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow,
                      JobProgress& fill) {
  TForm_Preview window(parent);
  // Filling comes before exec(), so a cancelled filling returns early, and the print action must
  // be set before exec() blocks until closing.
  if (!window.showReport(doc, &fill)) return false;
  window.setPrintAction(printNow);
  window.exec();
  return true;
}

}  // namespace accrua
