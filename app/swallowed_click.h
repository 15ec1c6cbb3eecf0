// The rest of a mouse click whose press moved the focus out of a field whose
// rule then showed a box (or refused the leave): the box took the click, so
// the control pressed must not see the press still to come nor its release,
// and one click gives one message, not two. A window's event filter hands
// every mouse event to swallow() first.
#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;
class QObject;

namespace accrua {

class SwallowedClick {
 public:
  // The press on target (still to come) and its release are swallowed.
  void pressOn(QWidget* target) { press_ = target; }
  // Only the release on target is swallowed (its press was refused already).
  void releaseOn(QWidget* target) { release_ = target; }

  // True when the event is the rest of such a click and must be dropped. Any
  // other press ends a pending release.
  bool swallow(QObject* watched, QEvent* event);

 private:
  QPointer<QWidget> press_;
  QPointer<QWidget> release_;
};

}  // namespace accrua
