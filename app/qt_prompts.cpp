#include "app/qt_prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "app/progress_dialog.h"
#include "app/report_windows.h"

namespace accrua {

namespace {

// After a modal box closes no window is active, and a field's setFocus() on an
// inactive window only records the focus. Give the activation back at once so
// that the focus move that follows a box really happens.
void restoreActiveWindow(QWidget* parent) {
  if (parent && !QApplication::activeWindow()) QApplication::setActiveWindow(parent->window());
}

// A message breaks only at its own line feeds: QMessageBox word-wraps once the
// box would pass half the screen or 500 pixels, which split the compounding
// message's two lines into three. The text is as wide as its longest line
// needs; only a line wider than the screen leaves room for wraps.
void keepLinesWhole(QMessageBox& box, QWidget* parent) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return;
  const QFontMetrics metrics(label->font());
  int longest = 0;
  for (const QString& line : box.text().split(QLatin1Char('\n')))
    longest = std::max(longest, metrics.horizontalAdvance(line));
  // What the box needs beside its text: the layout's margins, the symbol and
  // the gap after it, and the window frame.
  int beside = 0;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const QMargins m = grid->contentsMargins();
    const int spacing = grid->horizontalSpacing();
    beside += m.left() + m.right() +
              (spacing >= 0 ? spacing : box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &box));
  }
  if (auto* symbol = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    beside += symbol->sizeHint().width();
  constexpr int kFrame = 24;  // with a pixel or two the layout may add
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const int room = screen ? screen->availableGeometry().width() - beside - kFrame : longest;
  // A pixel of slack against rounding in the label's own layout.
  label->setMinimumWidth(std::max(0, std::min(longest + 2, room)));
}

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QPointer<QWidget> owner(parent);
  {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a quoted field text is shown as typed
    keepLinesWhole(box, parent);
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

std::optional<LoanInfoAnswer> QtPrompts::loanInfo(QWidget* mainWindow, Date today) {
  QPointer<QWidget> owner(mainWindow);
  auto answer = askLoanInformation(mainWindow, *this, today);
  restoreActiveWindow(owner.data());
  return answer;
}

bool QtPrompts::preview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow,
                        JobProgress& fill) {
  QPointer<QWidget> owner(parent);
  const bool shown = showPrintPreview(parent, doc, printNow, fill);
  restoreActiveWindow(owner.data());
  return shown;
}

std::unique_ptr<JobProgress> QtPrompts::progress(QWidget* parent, const QString& label) {
  return std::make_unique<ProgressDialogJob>(parent, label);
}

}  // namespace accrua
