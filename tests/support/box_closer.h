// The real message boxes as a user sees them: a closer that answers whatever
// modal box opens, as a user pressing OK, and records what the box showed.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <vector>

namespace accrua::test {

struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  int shownLines = 0;       // lines the box's text takes on the screen
  int width = 0;            // of the whole box, its frame included
  QRect frame;              // the box on the screen, its frame included
  bool linesWhole = false;  // every line of the text fits the label's width
  // The text as the label lays it out at its width (wrapped at its break
  // opportunities) fits the label, and the label lies within the box: none of
  // it is cut.
  bool textShownWhole = false;
  QString readAs;  // what a screen reader reads for the text
};

inline SeenBox seeBox(QMessageBox* box) {
  SeenBox seen;
  seen.caption = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  seen.buttons = static_cast<int>(box->buttons().size());
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const QFontMetrics fm(label->font());
    seen.shownLines = qRound(static_cast<double>(label->height()) / fm.lineSpacing());
    seen.linesWhole = true;
    for (const QString& line : box->text().split('\n'))
      seen.linesWhole = seen.linesWhole && fm.horizontalAdvance(line) <= label->width();
    const QRect laidOut =
        fm.boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, label->text());
    const QRect inBox(label->mapTo(box, QPoint(0, 0)), label->size());
    seen.textShownWhole =
        laidOut.width() <= label->width() && laidOut.height() <= label->height() && box->rect().contains(inBox);

    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label))
      seen.readAs = a->text(QAccessible::Name);
  }
  const QMargins margins = box->windowHandle() ? box->windowHandle()->frameMargins() : QMargins();
  seen.frame = box->geometry().marginsAdded(margins);
  seen.width = seen.frame.width();
  return seen;
}

// Gives up after a few seconds so that a box nobody expects fails the test
// instead of hanging it. whileOpen runs on each box before it is closed.
// settleTicks: how many 5 ms ticks a box is left open before it is seen (a
// box that opens on another screen than the one it first measured itself for
// sizes itself again once it is there).
class BoxCloser : public QObject {
 public:
  std::vector<SeenBox> seen;
  std::function<void(QMessageBox*)> whileOpen;
  int settleTicks = 0;
  BoxCloser() { timer_ = startTimer(5); }

 protected:
  void timerEvent(QTimerEvent*) override {
    if (++ticks_ > 1000) {
      ADD_FAILURE() << "a modal box stayed open";
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (box != settling_) {
      settling_ = box;
      openTicks_ = 0;
    }
    if (openTicks_++ < settleTicks) return;
    seen.push_back(seeBox(box));
    if (whileOpen) whileOpen(box);
    box->button(QMessageBox::Ok)->click();
  }

 private:
  int timer_ = 0;
  int ticks_ = 0;
  QMessageBox* settling_ = nullptr;
  int openTicks_ = 0;
};

}  // namespace accrua::test
