// The one entry point of every window, printing and end-to-end test: the
// program's own application object on the offscreen platform (so the error
// net runs under every test as it does in the program), and the modal
// watchdog, so a stray box fails its test instead of hanging the run.
#include <gtest/gtest.h>

#include <chrono>

#include "app/application.h"
#include "tests/support/modal_watchdog.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  accrua::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const accrua::test::ModalWatchdog watchdog(std::chrono::seconds(5));
  return RUN_ALL_TESTS();
}
