// The general error handling: an exception that escapes an event handler is
// shown in the fault box with a full stop appended, and the event loop goes
// on as if the handler had returned.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/application.h"
#include "tests/support/app_shell_support.h"

namespace accrua {
namespace {

class ErrorNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = qobject_cast<Application*>(qApp);
    ASSERT_NE(app_, nullptr);
    app_->setPrompts(&prompts_);
  }
  void TearDown() override { app_->setPrompts(nullptr); }

  Application* app_ = nullptr;
  testing::RecordingPrompts prompts_;
};

struct Thrower {
  const char* name;
  std::function<void()> raise;
  const char* shown;
};

TEST_F(ErrorNetTest, AnExceptionFromAHandlerIsShownWithAFullStopAndTheButtonStillWorks) {
  const Thrower cases[] = {
      {"text without a full stop", [] { throw std::runtime_error("Division by zero"); }, "fault: Division by zero."},
      {"text with a full stop", [] { throw std::runtime_error("Printing failed."); }, "fault: Printing failed."},
      {"empty text", [] { throw std::runtime_error(""); }, "fault: An unexpected error occurred."},
      {"not a std::exception", [] { throw 42; }, "fault: An unexpected error occurred."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_.shown.clear();
    QPushButton button(QStringLiteral("Calculate"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
      if (++clicks == 1) c.raise();
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(prompts_.shown, QStringList{QString::fromLatin1(c.shown)});
    // The widget's state survived the unwinding: the next click works.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button.isDown());
  }
}

TEST_F(ErrorNetTest, AnExceptionFromATimerDoesNotEndTheEventLoop) {
  QTimer::singleShot(0, [] { throw std::runtime_error("Invalid floating point operation"); });
  bool laterRan = false;
  QTimer::singleShot(20, [&] {
    laterRan = true;
    QCoreApplication::exit(7);
  });
  EXPECT_EQ(testing::execWithWatchdog(), 7);
  EXPECT_TRUE(laterRan);
  EXPECT_EQ(prompts_.shown, QStringList{QStringLiteral("fault: Invalid floating point operation.")});
}

}  // namespace
}  // namespace accrua
