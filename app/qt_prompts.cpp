#include "app/qt_prompts.h"

#include <QApplication>
#include <QClipboard>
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

// The widest a message box makes itself, whatever its text asks (Qt 6.4,
// measured): the screen's width up to 1024 pixels; on wider screens the width
// less 480, at most 1000 (an 800-pixel box on a 1280-pixel screen).
int boxWidthLimit(int screenWidth) { return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000); }

// A zero-width space after every character of each run of characters (between
// blanks and line feeds) wider than width, so a line can break inside it.
QString breakableRuns(const QString& text, int width, const QFontMetrics& metrics) {
  QString out;
  out.reserve(text.size());
  qsizetype runStart = 0;
  const auto flush = [&](qsizetype end) {
    const QString run = text.mid(runStart, end - runStart);
    if (metrics.horizontalAdvance(run) <= width) {
      out += run;
      return;
    }
    for (qsizetype i = 0; i < run.size(); ++i) {
      out += run[i];
      if (!run[i].isHighSurrogate() && i + 1 < run.size()) out += QChar(0x200B);
    }
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char(' ') && text[i] != QLatin1Char('\n')) continue;
    flush(i);
    out += text[i];
    runStart = i + 1;
  }
  flush(text.size());
  return out;
}

// What the box needs beside its text: the layout's margins, and the symbol
// and the gaps in the text's row, each with the spacing after it.
int widthBesideText(QMessageBox& box, QLabel* label) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  const int at = grid ? grid->indexOf(label) : -1;
  if (at < 0) return 0;
  int labelRow = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(at, &labelRow, &column, &rowSpan, &columnSpan);
  const int spacing = grid->horizontalSpacing() >= 0
                          ? grid->horizontalSpacing()
                          : box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &box);
  const QMargins margins = grid->contentsMargins();
  int beside = margins.left() + margins.right();
  for (int i = 0; i < grid->count(); ++i) {
    int row = 0;
    grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    if (i == at || row > labelRow || row + rowSpan <= labelRow) continue;
    beside += grid->itemAt(i)->sizeHint().width() + spacing;
  }
  return beside;
}

// A message breaks only at its own line feeds where it can: QMessageBox
// word-wraps once the box would pass half the screen or 500 pixels, which
// split the compounding message's two lines into three. The text is as wide
// as its longest line needs, up to what the box can hold on the screen (its
// frame included); a longer line wraps within that width, at its blanks, and
// inside a run of characters that is too wide by itself (a pasted text
// without blanks), which the box would otherwise cut at its right edge.
void fitTextToScreen(QMessageBox& box, QWidget* parent) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return;
  const QFontMetrics metrics(label->font());
  int longest = 0;
  for (const QString& line : box.text().split(QLatin1Char('\n')))
    longest = std::max(longest, metrics.horizontalAdvance(line));
  const int beside = widthBesideText(box, label);
  constexpr int kFrame = 24;  // the window frame
  // The box opens on its window's screen, and sizes itself for the screen it
  // is on: before it is shown that is any screen, unless told.
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  box.setScreen(screen);
  const int available = screen->availableGeometry().width();
  const int room = std::max(1, std::min(available - kFrame, boxWidthLimit(available)) - beside);
  // A pixel of slack against rounding in the label's own layout.
  if (longest + 2 <= room) {
    label->setMinimumWidth(longest + 2);
    return;
  }
  label->setMinimumWidth(room);
  const QString text = box.text();
  const QString shown = breakableRuns(text, room, metrics);
  if (shown == text) return;
  // The breaks are seen nowhere: a screen reader reads the text as it is,
  // and what is copied from the box has them taken out again.
  box.setText(shown);
  label->setAccessibleName(text);
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto clean = [clipboard](QClipboard::Mode mode) {
    const QString copied = clipboard->text(mode);
    if (copied.contains(QChar(0x200B))) clipboard->setText(QString(copied).remove(QChar(0x200B)), mode);
  };
  QObject::connect(clipboard, &QClipboard::dataChanged, &box, [clean] { clean(QClipboard::Clipboard); });
  QObject::connect(clipboard, &QClipboard::selectionChanged, &box, [clean] { clean(QClipboard::Selection); });
}

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QPointer<QWidget> owner(parent);
  {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a quoted field text is shown as typed
    fitTextToScreen(box, parent);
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
