// The calculator window made over a settings file a user (or a broken disk)
// could leave behind: whatever the file holds, the window opens, and each
// option is on exactly when its stored text is a non-zero whole number.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "app/options_store.h"
#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

// Only the test suite's QApplication of the fixture; every case makes its
// own window over its own directory.
class HostileOptions : public RatemillTest {
 protected:
  void SetUp() override {}
};

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray both(const QByteArray& date, const QByteArray& printer = "1") {
  return "[OPTIONS]\nUSEDEFAULTDATE=" + date + "\nUSEDEFAULTPRINTER=" + printer + "\n";
}

// Bytes that follow no pattern INI parsing could lean on.
QByteArray noise(int size) {
  QByteArray b(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return b;
}

struct HostileCase {
  const char* name;
  std::function<void(const QString& dir, const QString& ini)> leave;  // makes what the directory holds
  bool date;
  bool printer;
  std::optional<QString> fault;  // the box shown while the window is made
};

std::function<void(const QString&, const QString&)> file(QByteArray bytes) {
  return [bytes](const QString&, const QString& ini) { write(ini, bytes); };
}

TEST_F(HostileOptions, AnySettingsFileOpensTheWindowWithTheOptionsItHolds) {
  const QByteArray million(1000000, '7');
  // clang-format off
  const HostileCase cases[] = {
      {"missing", [](const QString&, const QString&) {}, false, false, {}},
      {"empty file", file(""), false, false, {}},
      {"unreadable: a link to itself",
       [](const QString& dir, const QString& ini) {
         ASSERT_TRUE(QFile::link(QStringLiteral("Vardel.ini"), ini)) << dir.toStdString();
       },
       false, false, {}},
      {"a directory in place of the file",
       [](const QString&, const QString& ini) { ASSERT_TRUE(QDir().mkpath(ini)); }, false, false, {}},
      {"binary garbage", file(noise(4096)), false, false, {}},
      {"eight megabytes of garbage", file(noise(8 << 20)), false, false, {}},
      {"garbage after good values", file(both("1") + noise(4096)), true, true, {}},
      {"a list value", file(both("1,2")), false, false, QStringLiteral("Invalid data type for 'USEDEFAULTDATE'.")},
      {"a million digits", file(both(million)), false, true, {}},
      {"a million zeros before a one", file(both(QByteArray(1000000, '0') + "1")), true, true, {}},
      {"beyond 32 bits", file(both("4294967297")), false, true, {}},
      {"blanks around an unquoted value", file(both("   1   ", "  0  ")), true, false, {}},
      {"a quoted value with a trailing blank", file(both("\"1 \"")), false, true, {}},
      {"a quoted value with a tab in front", file(both("\"\t1\"")), false, true, {}},
      {"minus one", file(both("-1")), true, true, {}},
      {"plus zero", file(both("+0")), false, true, {}},
      {"two signs", file(both("--1")), false, true, {}},
      {"a sign alone", file(both("-")), false, true, {}},
      {"dollar hex of every bit", file(both("$FFFFFFFF")), true, true, {}},
      {"0X hex upper case", file(both("0X1f")), true, true, {}},
      {"0x hex zero", file(both("0x0")), false, true, {}},
      {"hex beyond 32 bits", file(both("$100000000")), false, true, {}},
      {"0x after a blank", file(both("\" 0x1\"")), false, true, {}},
  };
  // clang-format on
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("Vardel.ini"));
    c.leave(dir.path(), ini);

    FakePrompts boxes;
    RatemillDeps deps;
    deps.prompts = &boxes;
    deps.openOptions = settingsOptionsFactory(dir.path());
    deps.today = [] { return Date{2024, 3, 5}; };
    deps.endProgram = [] {};
    TForm_Ratemill window(std::move(deps));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.useDefaultDate(), c.date);
    EXPECT_EQ(window.useDefaultPrinter(), c.printer);
    if (c.fault) {
      EXPECT_EQ(boxes.boxes(), std::vector<PromptCall>{faultCall(*c.fault)});
    } else {
      EXPECT_TRUE(boxes.calls.empty());
    }
  }
}

}  // namespace
}  // namespace accrua::test
