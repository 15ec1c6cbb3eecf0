#include "app/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "app/report_windows.h"

namespace accrua {

namespace {

// After a modal box closes no window is active, and a field's setFocus() on an
// inactive window only records the focus. Give the activation back at once so
// that the focus move that follows a box really happens.
void restoreActiveWindow(QWidget* parent) {
  if (parent && !QApplication::activeWindow()) QApplication::setActiveWindow(parent->window());
}

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QPointer<QWidget> owner(parent);
  {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a quoted field text is shown as typed
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
  }
  restoreActiveWindow(owner.data());
}

}  // namespace

void QtPrompts::message(QWidget* parent, BoxKind kind, const QString& text) {
  switch (kind) {
    case BoxKind::Error: showBox(parent, QMessageBox::Critical, QString::fromLatin1(boxCaption(kind)), text); return;
    case BoxKind::Plain: showBox(parent, QMessageBox::NoIcon, QString::fromLatin1(boxCaption(kind)), text); return;
    case BoxKind::Information:
      showBox(parent, QMessageBox::Information, QString::fromLatin1(boxCaption(kind)), text);
      return;
  }
}

void QtPrompts::fault(QWidget* parent, const QString& text) {
  showBox(parent, QMessageBox::Critical, QString::fromLatin1(kAppTitle), text);
}

bool QtPrompts::printerSetup(QWidget* parent, QPrinter& printer) {
  QPointer<QWidget> owner(parent);
  const bool ok = runPrinterSetupDialog(parent, printer);
  restoreActiveWindow(owner.data());
  return ok;
}

std::optional<LoanInfoAnswer> QtPrompts::loanInfo(QWidget* mainWindow) {
  QPointer<QWidget> owner(mainWindow);
  auto answer = askLoanInformation(mainWindow);
  restoreActiveWindow(owner.data());
  return answer;
}

void QtPrompts::preview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow) {
  QPointer<QWidget> owner(parent);
  showPrintPreview(parent, doc, printNow);
  restoreActiveWindow(owner.data());
}

}  // namespace accrua
