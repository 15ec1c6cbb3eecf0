// The modal watchdog of the Qt tests: a box nobody answers fails the test
// with its title and text and is closed, so the run goes on.
#include "tests/support/modal_watchdog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace accrua::test {
namespace {

using namespace std::chrono_literals;

// The fixed date-free cases differ in what the watchdog can report: a message box has a title and
// a text, a plain dialog only a title. Nothing answers either one, so exec() returns only because
// the window gets closed.
TEST(ModalWatchdog, AStrayModalWindowFailsTheTestWithItsTitleAndTextAndIsClosed) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* failure;
  } cases[] = {
      {"message box",
       [] {
         return std::make_unique<QMessageBox>(QMessageBox::Critical, "Accrua", "Nobody answers this.", QMessageBox::Ok);
       },
       "\"Accrua\": Nobody answers this."},
      {"dialog",
       [] {
         auto d = std::make_unique<QDialog>();
         d->setWindowTitle("Enter Amortization Information");
         return d;
       },
       "\"Enter Amortization Information\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the window and destroyed after it, so the watchdog covers the window's whole
    // life; each case gets a new one.
    const ModalWatchdog watchdog(200ms);
    const std::unique_ptr<QDialog> window = c.make();
    // Passes only if exec() raises exactly one non-fatal failure whose message contains the
    // expected text.
    EXPECT_NONFATAL_FAILURE(window->exec(), c.failure);
    EXPECT_FALSE(window->isVisible());
  }
}

TEST(ModalWatchdog, ABoxTheTestAnswersIsNoFailure) {
  const ModalWatchdog watchdog(200ms);
  QMessageBox box(QMessageBox::Information, "Information", "Answered at once.", QMessageBox::Ok);
  // Queued beforehand because exec() blocks: the zero timer fires once the box's own event loop
  // runs, well within the 200 ms.
  QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
  EXPECT_EQ(box.exec(), QMessageBox::Ok);
}

}  // namespace
}  // namespace accrua::test
