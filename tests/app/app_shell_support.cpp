/*
 * Gives the start-up tests what they share: an application object that exists from googletest's
 * global set-up to its tear-down, a prompts object that logs messages and faults as text, an event
 * loop with a time limit, and file helpers.
 */
#include "app_shell_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdlib>

#include "app/application.h"

namespace accrua::testing {

void RecordingPrompts::message(QWidget*, BoxKind kind, const QString& text) {
  shown << QString::fromLatin1(boxCaption(kind)) + QStringLiteral(": ") + text;
}

void RecordingPrompts::fault(QWidget*, const QString& text) { shown << QStringLiteral("fault: ") + text; }

// The timer lives on the stack, so a loop that ends in time takes the pending exit with it.
int execWithWatchdog(int timeoutMs) {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(kHung); });
  watchdog.start(timeoutMs);
  return QCoreApplication::exec();
}

void writeFile(const QString& dir, const QString& name, const QByteArray& text) {
  ASSERT_TRUE(QDir().mkpath(dir));
  QFile f(QDir(dir).filePath(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(text), text.size());
}

// A file that cannot be opened reads the same as an empty one.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// The program's own application object, so the error net runs under every
// test as it does in the program.
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt keeps referring to argc and argv while the application exists, hence statics.
    static int argc = 1;
    static char name[] = "test_app_shell";
    static char* argv[] = {name, nullptr};
    app_ = new Application(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  Application* app_ = nullptr;
};

// Registered during static initialisation, before the tests run; googletest owns the environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
}  // namespace accrua::testing
