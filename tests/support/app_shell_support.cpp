/*
 * Lets start-up tests run without dialogs or hangs: prompts append to a list, a timer ends a stuck
 * event loop, and helpers move whole files to and from disk.
 */
#include "tests/support/app_shell_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdlib>

namespace accrua::testing {

void RecordingPrompts::message(QWidget*, BoxKind kind, const QString& text) {
  shown << QString::fromLatin1(boxCaption(kind)) + QStringLiteral(": ") + text;
}

void RecordingPrompts::fault(QWidget*, const QString& text) { shown << QStringLiteral("fault: ") + text; }

int execWithWatchdog(int timeoutMs) {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  // The timer is local, so a loop that ends in time destroys it and no late exit reaches a later
  // loop.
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

QByteArray readFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads the same as an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace accrua::testing
