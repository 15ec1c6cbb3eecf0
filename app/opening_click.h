// The second half of a double click on a button that opens a window. The
// first click opens the window; the second press, within the platform's
// double-click interval, lands on whatever the new window has under the
// pointer (the calculator's Exit lies where the splash's OK was). Such a
// press, the double-click event the platform may make of it, and their
// release are dropped; the guard goes once the interval is over.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace accrua {

class OpeningClickGuard : public QObject {
  Q_OBJECT
 public:
  // Guards opened for what is left of the interval since firstPress began,
  // as an application-wide event filter; removes itself afterwards. Does
  // nothing when the interval is over already.
  static void guard(QWidget* opened, const QElapsedTimer& firstPress);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OpeningClickGuard(QWidget* opened, const QElapsedTimer& firstPress);
  bool intervalOver() const;

  QPointer<QWidget> opened_;
  QElapsedTimer firstPress_;
  QPointer<QObject> release_;  // where the release of a dropped press goes
};

}  // namespace accrua
