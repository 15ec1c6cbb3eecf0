#include "app/opening_click.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

namespace accrua {

void OpeningClickGuard::guard(QWidget* opened, const QElapsedTimer& firstPress) {
  if (!opened || !firstPress.isValid()) return;
  auto* guard = new OpeningClickGuard(opened, firstPress);
  if (guard->intervalOver()) {
    delete guard;
    return;
  }
  qApp->installEventFilter(guard);
}

OpeningClickGuard::OpeningClickGuard(QWidget* opened, const QElapsedTimer& firstPress)
    : QObject(opened), opened_(opened), firstPress_(firstPress) {}

bool OpeningClickGuard::intervalOver() const {
  return firstPress_.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

bool OpeningClickGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // The press reaches the window first, then its widget; the widget's is
      // the one that would act.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!intervalOver()) {
        if (widget && opened_ && widget->window() == opened_) {
          release_ = watched;
          return true;
        }
        return false;
      }
      // A press after the interval is the user's own: it keeps its release.
      release_ = nullptr;
      break;
    }
    case QEvent::MouseButtonRelease:
      if (release_ && watched == release_) {
        release_ = nullptr;
        return true;
      }
      break;
    default: break;
  }
  if (!release_ && intervalOver()) {
    qApp->removeEventFilter(this);
    deleteLater();
  }
  return false;
}

}  // namespace accrua
