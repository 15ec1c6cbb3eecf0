// Fails the running test, instead of letting it hang until ctest's timeout,
// when a modal window stays open that nobody answers: a test that expects a
// box answers it at once (the fakes never open one), so a modal window still
// up after the limit is a stray. The failure names the window's title and a
// message box's text; the window is then closed so the test can go on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace accrua::test {

class ModalWatchdog : public QObject {
 public:
  explicit ModalWatchdog(std::chrono::milliseconds limit);

 private:
  void look();

  std::chrono::milliseconds limit_;
  QTimer ticks_;
  QPointer<QWidget> seen_;  // the modal window open at the last look
  std::chrono::steady_clock::time_point since_;
};

}  // namespace accrua::test
