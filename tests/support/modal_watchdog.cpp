/*
 * Polls for the active modal window from a timer, and fails the test and closes the window once
 * the same one has stayed past the limit.
 */
#include "tests/support/modal_watchdog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <string>

namespace accrua::test {

// A limit of 5 s gives a look every 1.25 s; the 10 ms floor keeps tiny limits from polling without
// pause.
ModalWatchdog::ModalWatchdog(std::chrono::milliseconds limit) : limit_(limit) {
  // The ticks come from whichever event loop runs, the modal one included.
  ticks_.setInterval(std::max<std::chrono::milliseconds>(limit_ / 4, std::chrono::milliseconds(10)));
  connect(&ticks_, &QTimer::timeout, this, &ModalWatchdog::look);
  ticks_.start();
}

void ModalWatchdog::look() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != seen_.data()) {
    seen_ = modal;
    since_ = std::chrono::steady_clock::now();
    return;
  }
  if (!modal || std::chrono::steady_clock::now() - since_ < limit_) return;

  std::string shown = "\"" + modal->windowTitle().toStdString() + "\"";
  if (auto* box = qobject_cast<QMessageBox*>(modal)) shown += ": " + box->text().toStdString();
  ADD_FAILURE() << "an unexpected modal window stayed open: " << shown;
  // Forgetting the window restarts its clock, so one that refuses to close is reported again.
  seen_ = nullptr;
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

}  // namespace accrua::test
