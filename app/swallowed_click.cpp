/*
 * Drops the awaited press, then its release, by moving the target from press_ to release_.
 */
#include "app/swallowed_click.h"

#include <QEvent>

namespace accrua {

bool SwallowedClick::swallow(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // A QPointer becomes null when its widget is deleted, so nothing matches then.
      if (press_ && watched == press_.data()) {
        release_ = press_;
        press_ = nullptr;
        return true;
      }
      release_ = nullptr;
      return false;
    case QEvent::MouseButtonRelease:
      if (release_ && watched == release_.data()) {
        release_ = nullptr;
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace accrua
