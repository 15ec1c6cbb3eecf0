// The QSettings store behind the options: what a stored value reads as, the
// file a write leaves, and the three failures with their messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

#include "app/options.h"
#include "app/options_store.h"
#include "tests/support/app_shell_support.h"

namespace accrua {
namespace {

using testing::readFile;
using testing::writeFile;

class OptionsStoreTest : public ::testing::Test {
 protected:
  // Each test has its own directory: QSettings keeps parsed files in a
  // process-wide cache, so files must never be reused between cases.
  QTemporaryDir dir_;
  QString iniPath() const { return dir_.filePath(QStringLiteral("Vardel.ini")); }
};

struct ReadCase {
  const char* name;
  std::optional<QByteArray> file;  // the whole Vardel.ini; nullopt: no file
  bool def;
  bool expected;
};

// The action throws OptionsError with exactly this message.
void expectOptionsError(const std::function<void()>& action, const char* message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const OptionsError& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

// Control bytes, a NUL, broken brackets and bytes that are not UTF-8.
constexpr char kGarbage[] = "\x01\x02\xff\xfe\x00[[[\x7f=\n\x80\x81";

QByteArray stored(const QByteArray& value) { return "[OPTIONS]\nUSEDEFAULTDATE=" + value + "\n"; }

TEST_F(OptionsStoreTest, ReadsTheStoredTextAsAWholeNumber) {
  const ReadCase cases[] = {
      {"one", stored("1"), false, true},
      {"zero", stored("0"), false, false},
      {"zero over a true default", stored("0"), true, false},
      {"two", stored("2"), false, true},
      {"minus one", stored("-1"), false, true},
      {"dollar hex", stored("$1"), false, true},
      {"0x hex", stored("0x1"), false, true},
      {"quoted leading blank", stored("\" 1\""), false, true},
      {"plus sign", stored("+1"), false, true},
      {"String wrapper", stored("@String(1)"), false, true},
      {"empty", stored(""), false, false},
      {"word", stored("yes"), false, false},
      {"word keeps a true default", stored("yes"), true, true},
      {"0x without digits", stored("0x"), false, false},
      {"dollar alone", stored("$"), false, false},
      {"quoted list text", stored("\"1,2\""), false, false},
      {"missing value", QByteArray("[OPTIONS]\nUSEDEFAULTPRINTER=1\n"), false, false},
      {"missing value keeps a true default", QByteArray("[OPTIONS]\n"), true, true},
      {"value in another group", QByteArray("[options]\nUSEDEFAULTDATE=1\n"), false, false},
      {"missing file", std::nullopt, false, false},
      {"binary garbage", QByteArray(kGarbage, sizeof kGarbage - 1), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    if (c.file) writeFile(dir.path(), QStringLiteral("Vardel.ini"), *c.file);
    SettingsOptionsStore store(dir.path());
    EXPECT_EQ(store.readFlag(kOptionsSection, kUseDefaultDate, c.def), c.expected);
  }
}

TEST_F(OptionsStoreTest, AValueThatIsNotPlainTextIsAnInvalidType) {
  const struct {
    const char* name;
    QByteArray value;
  } cases[] = {
      {"unquoted list", "1,2"},
      {"byte array", "@ByteArray(1)"},
      {"typed integer", "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)"},
      {"invalid variant", "@Invalid()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    writeFile(dir.path(), QStringLiteral("Vardel.ini"), "[OPTIONS]\nUSEDEFAULTPRINTER=" + c.value + "\n");
    SettingsOptionsStore store(dir.path());
    expectOptionsError([&] { store.readFlag(kOptionsSection, kUseDefaultPrinter, false); },
                       "Invalid data type for 'USEDEFAULTPRINTER'");
  }
}

TEST_F(OptionsStoreTest, ADirectoryInPlaceOfTheFileReadsAsNothingStored) {
  ASSERT_TRUE(QDir().mkpath(iniPath()));
  SettingsOptionsStore store(dir_.path());
  EXPECT_FALSE(store.readFlag(kOptionsSection, kUseDefaultDate, false));
  EXPECT_TRUE(store.readFlag(kOptionsSection, kUseDefaultDate, true));
}

TEST_F(OptionsStoreTest, WritesOneAndZeroAsStringsInTheOptionsGroup) {
  // The directory does not exist yet: the first click creates it.
  const QString configDir = dir_.filePath(QStringLiteral("config/deeper"));
  SettingsOptionsStore(configDir).writeFlag(kOptionsSection, kUseDefaultDate, true);
  const QString file = QDir(configDir).filePath(QStringLiteral("Vardel.ini"));
  EXPECT_EQ(readFile(file), QByteArray("[OPTIONS]\nUSEDEFAULTDATE=1\n"));
  EXPECT_TRUE(SettingsOptionsStore(configDir).readFlag(kOptionsSection, kUseDefaultDate, false));

  SettingsOptionsStore(configDir).writeFlag(kOptionsSection, kUseDefaultDate, false);
  EXPECT_EQ(readFile(file), QByteArray("[OPTIONS]\nUSEDEFAULTDATE=0\n"));
  EXPECT_FALSE(SettingsOptionsStore(configDir).readFlag(kOptionsSection, kUseDefaultDate, true));
}

TEST_F(OptionsStoreTest, WritingOneValueKeepsTheOther) {
  writeFile(dir_.path(), QStringLiteral("Vardel.ini"), "[OPTIONS]\nUSEDEFAULTPRINTER=1\n");
  SettingsOptionsStore(dir_.path()).writeFlag(kOptionsSection, kUseDefaultDate, true);
  SettingsOptionsStore store(dir_.path());
  EXPECT_TRUE(store.readFlag(kOptionsSection, kUseDefaultPrinter, false));
  EXPECT_TRUE(store.readFlag(kOptionsSection, kUseDefaultDate, false));
}

TEST_F(OptionsStoreTest, AWriteReplacesAFileThatIsNotIni) {
  writeFile(dir_.path(), QStringLiteral("Vardel.ini"), QByteArray("\x01\x02\xff\xfe\n=\n[[[\n"));
  EXPECT_NO_THROW(SettingsOptionsStore(dir_.path()).writeFlag(kOptionsSection, kUseDefaultPrinter, true));
  EXPECT_TRUE(readFile(iniPath()).contains("[OPTIONS]\nUSEDEFAULTPRINTER=1\n"));
}

TEST_F(OptionsStoreTest, ADirectoryThatCannotBeMadeFailsToCreateTheKey) {
  // chmod does not stop root, a regular file in the path stops everyone.
  writeFile(dir_.path(), QStringLiteral("plain"), "x");
  SettingsOptionsStore store(dir_.filePath(QStringLiteral("plain/config")));
  expectOptionsError([&] { store.writeFlag(kOptionsSection, kUseDefaultDate, true); },
                     "Failed to create key \\SOFTWARE\\Vardel\\OPTIONS");
}

TEST_F(OptionsStoreTest, AFileThatCannotBeWrittenFailsToSetData) {
  ASSERT_TRUE(QDir().mkpath(iniPath()));
  SettingsOptionsStore store(dir_.path());
  expectOptionsError([&] { store.writeFlag(kOptionsSection, kUseDefaultPrinter, true); },
                     "Failed to set data for 'USEDEFAULTPRINTER'");
  EXPECT_TRUE(QFileInfo(iniPath()).isDir());
}

// A FIFO in place of the file would block the first read until some writer
// came, and a write would replace it (or a device node) by a file: only a
// regular file is read or replaced, anything else reads as nothing stored and
// a click reports the failed write.
TEST_F(OptionsStoreTest, OnlyARegularFileIsReadOrReplaced) {
  const std::string ini = iniPath().toStdString();
  const std::string fifo = dir_.filePath(QStringLiteral("fifo")).toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::function<void()> make;
    mode_t kind;  // what the path must still be afterwards (lstat)
  } rows[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0); }, S_IFIFO},
      {"a link to a FIFO", [&] { ASSERT_EQ(symlink(fifo.c_str(), ini.c_str()), 0); }, S_IFLNK},
      {"a link to a device", [&] { ASSERT_EQ(symlink("/dev/null", ini.c_str()), 0); }, S_IFLNK},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    unlink(ini.c_str());
    row.make();
    // Run away from the test's thread: a blocked open must fail the test,
    // not hang it.
    auto read = std::async(std::launch::async, [&] {
      SettingsOptionsStore store(dir_.path());
      return std::pair{store.readFlag(kOptionsSection, kUseDefaultPrinter, false),
                       store.readFlag(kOptionsSection, kUseDefaultDate, true)};
    });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "reading the options blocked";
      std::quick_exit(1);
    }
    EXPECT_EQ(read.get(), (std::pair{false, true})) << "nothing stored";
    SettingsOptionsStore store(dir_.path());
    expectOptionsError([&] { store.writeFlag(kOptionsSection, kUseDefaultPrinter, true); },
                       "Failed to set data for 'USEDEFAULTPRINTER'");
    struct stat st {};
    ASSERT_EQ(lstat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, row.kind) << "left as it was";
  }
}

TEST_F(OptionsStoreTest, ALinkToARegularFileIsReadAndTheFileItNamesReplaced) {
  writeFile(dir_.path(), QStringLiteral("real.ini"), "[OPTIONS]\nUSEDEFAULTDATE=1\n");
  ASSERT_EQ(symlink("real.ini", iniPath().toStdString().c_str()), 0);
  EXPECT_TRUE(SettingsOptionsStore(dir_.path()).readFlag(kOptionsSection, kUseDefaultDate, false));
  SettingsOptionsStore(dir_.path()).writeFlag(kOptionsSection, kUseDefaultPrinter, true);
  EXPECT_TRUE(QFileInfo(iniPath()).isSymLink()) << "the link stays";
  EXPECT_EQ(readFile(dir_.filePath(QStringLiteral("real.ini"))),
            QByteArray("[OPTIONS]\nUSEDEFAULTDATE=1\nUSEDEFAULTPRINTER=1\n"));
}

TEST(OptionsSection, MapsTheSectionPathToAGroupUnderTheMakersRoot) {
  const struct {
    const char* section;
    const char* group;
  } cases[] = {
      {"\\SOFTWARE\\Vardel\\OPTIONS", "OPTIONS"},
      {"SOFTWARE\\Vardel\\OPTIONS", "OPTIONS"},
      {"\\software\\VARDEL\\OPTIONS", "OPTIONS"},
      {"\\SOFTWARE\\Vardel\\OPTIONS\\", "OPTIONS"},
      {"\\SOFTWARE\\Vardel\\OPTIONS\\Printing", "OPTIONS/Printing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(settingsGroupOf(c.section), QString::fromLatin1(c.group));
  }
}

TEST(OptionsLocation, TheDefaultStoreIsVardelIniInTheUsersConfigDirectory) {
  QTemporaryDir dir;
  // The per-user INI location is what XDG_CONFIG_HOME gives at start-up;
  // setPath stands in for it here.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  SettingsOptionsStore store;
  EXPECT_EQ(QFileInfo(store.fileName()).absoluteFilePath(), QDir(dir.path()).filePath(QStringLiteral("Vardel.ini")));
  store.writeFlag(kOptionsSection, kUseDefaultPrinter, true);
  EXPECT_EQ(readFile(QDir(dir.path()).filePath(QStringLiteral("Vardel.ini"))),
            QByteArray("[OPTIONS]\nUSEDEFAULTPRINTER=1\n"));
}

}  // namespace
}  // namespace accrua
