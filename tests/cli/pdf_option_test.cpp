// accrua-cli --pdf, run as a program: the printer form of each report laid
// out into a PDF file, read back with poppler's tools.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "cli_runner.h"
#include "small_disk.h"
#include "tests/print/page_model_test_support.h"

namespace accrua {
namespace {

using testing::fileText;
using testing::runCli;

// Runs the tool once per row, then checks the file through pdfinfo for its paper and page count
// and through pdftotext for its words. The first and last rows give no --paper and expect A4, the
// default.
TEST(CliPdf, WritesThePrinterFormOfEachReportOnTheChosenPaper) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("report.pdf").toStdString();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* pageSize;  // as pdfinfo names it
    std::vector<const char*> texts;
    // Whether more than one page is expected; the exact count is left open here.
    bool severalPages;
    // clang-format off
  } cases[] = {
      {"30-year loan on A4", {"loan", "--principal", "100000", "--rate", "6", "--years", "30"}, "595 x 842 pts (A4)",
       {"Amortization Schedule", "GENERAL LOAN", "DATE OF LOAN: 03/05/2024", "04/05/2054"}, true},
      {"the loan dated and named on Letter",
       {"loan", "--principal", "5000", "--rate", "9", "--years", "1", "--purpose", "boat", "--date", "11/30/2023",
        "--paper", "letter"},
       "612 x 792 pts (letter)", {"BOAT LOAN", "12/30/2023", "11/30/2024"}, false},
      {"savings", {"savings", "--deposit", "1000", "--rate", "5", "--years", "2", "--paper", "a4"},
       "595 x 842 pts (A4)", {"Interest Earned on Deposit"}, false},
      {"daily", {"daily", "--principal", "1000", "--rate", "5", "--days", "30"}, "595 x 842 pts (A4)",
       {"Daily Interest Results"}, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one file name, so an earlier row's file must go first, or it could stand in
    // for one that was not written.
    QFile::remove(QString::fromStdString(file));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--pdf", file});
    const auto run = runCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "Qt's diagnostics stay out of the tool's messages";
    // A blank line is taken as the mark of a text report: the fields are printed without one.
    EXPECT_EQ(run.out.find("\n\n"), std::string::npos) << "no text report without --report";
    const QString pdf = QString::fromStdString(file);
    // An ASSERT, because the tools below have nothing to read without the file.
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = testing::runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(c.pageSize)) << info.toStdString();
    EXPECT_EQ(testing::pdfPageCount(pdf) > 1, c.severalPages);
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is found
    // even where pdftotext broke it over two lines.
    const QString text = testing::runTool("pdftotext", {pdf, "-"}).simplified();
    for (const char* t : c.texts) EXPECT_TRUE(text.contains(t)) << t;
  }
}

// One run must serve both options: the report's title is looked for on standard output, the file
// on the disk.
TEST(CliPdf, WithReportBothTheTextAndTheFileAreWritten) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("daily.pdf").toStdString();
  const auto run =
      runCli({"daily", "--principal", "1000", "--rate", "5", "--days", "30", "--report", "preview", "--pdf", file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Daily Interest Results"), std::string::npos);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
}

// Status 1 is expected where the input or the file stops the run, status 2 where the options do
// not go together or hold a value that --pdf or --paper does not take.
TEST(CliPdf, NothingIsWrittenWithoutResultsOrWhenTheFileCannotBeMade) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("x.pdf").toStdString();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err;  // the start of standard error
    // clang-format off
  } cases[] = {
      {"the calculation stops at a check", {"loan", "--principal", "0", "--rate", "6", "--years", "30", "--pdf", file},
       1, "Error: You must enter the PRINCIPAL BALANCE"},
      {"a file in a missing folder",
       {"daily", "--principal", "1000", "--rate", "5", "--days", "30", "--pdf", file + "/no/such.pdf"}, 1,
       "Accrua: Cannot write \""},
      {"an origination date that is no date",
       {"loan", "--principal", "100", "--rate", "6", "--years", "1", "--date", "02/30/2024", "--pdf", file}, 1,
       "Accrua: '02/30/2024' is not a valid date."},
      {"--paper without --pdf", {"daily", "--principal", "1", "--rate", "5", "--days", "3", "--paper", "a4"}, 2,
       "accrua-cli daily: --paper goes with --pdf"},
      {"an unknown paper", {"savings", "--deposit", "1", "--rate", "5", "--pdf", file, "--paper", "a5"}, 2,
       "accrua-cli savings: --paper must be a4 or letter, not \"a5\""},
      {"an empty file name", {"daily", "--principal", "1", "--rate", "5", "--days", "3", "--pdf", ""}, 2,
       "accrua-cli daily: --pdf needs a file name"},
      // "-" is standard output for --csv and batch; for --pdf it would quietly
      // make a file named "-" beside the fields on standard output.
      {"- for standard output", {"loan", "--principal", "1", "--rate", "5", "--years", "1", "--pdf", "-"}, 2,
       "accrua-cli loan: --pdf needs a file name, not \"-\": standard output holds the fields"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = runCli(c.args);
    EXPECT_EQ(run.status, c.status);
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the message is left open.
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    // Checked for the rows that do not name x.pdf as well. Since no row may make it, nothing has
    // to be removed between rows.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
  }
}

// The small and the large report for the tests below: this one fills a single page, the loan's
// schedule 8.
const std::vector<std::string> kDaily{"daily", "--principal", "1000", "--rate", "5", "--days", "30"};
const std::vector<std::string> kLoan{"loan", "--principal", "100000", "--rate", "6", "--years", "30"};
// kDaily names no start date, so this line rests on the date the program takes by default in these
// runs. The tests use it as the sign that the fields were printed.
constexpr const char* kDailyFirstLine = "Start Date: 03/05/2024\n";

// Takes the arguments by value, so kDaily and kLoan stay as they are for the other tests.
std::vector<std::string> withPdf(std::vector<std::string> args, const std::string& file) {
  args.insert(args.end(), {"--pdf", file});
  return args;
}

// The rows set variables that would send Qt to a display, platform or plugin folder that is not
// there. The run must still succeed with a silent standard error, the usual fields and a readable
// page.
TEST(CliPdfEnvironment, TheFileIsDrawnOffscreenWhateverPlatformTheEnvironmentNames) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("x.pdf").toStdString();
  const struct {
    const char* name;
    std::vector<std::string> environment;
  } rows[] = {
      {"xcb without a display", {"QT_QPA_PLATFORM=xcb", "DISPLAY="}},
      {"wayland without a compositor", {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY="}},
      {"a platform that does not exist", {"QT_QPA_PLATFORM=bogus"}},
      {"a display that does not answer", {"QT_QPA_PLATFORM=xcb", "DISPLAY=:97"}},
      {"a platform theme and a plugin folder of nothing",
       {"QT_QPA_PLATFORMTHEME=gtk3", "QT_QPA_PLATFORM_PLUGIN_PATH=/nonexistent"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, the file of the row before would satisfy the page count.
    QFile::remove(QString::fromStdString(file));
    const testing::CliRun r = runCli(withPdf(kDaily, file), row.environment);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind(kDailyFirstLine, 0), 0u) << r.out;
    EXPECT_EQ(testing::pdfPageCount(QString::fromStdString(file)), 1);
  }
}

// The loader's trace goes to standard error, which therefore cannot be expected empty here as it
// is in the test above.
TEST(CliPdfEnvironment, OnlyQtGuiIsLoadedAndNoPrintServiceIsAsked) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("x.pdf").toStdString();
  // The dynamic loader names every library it maps when LD_DEBUG=files; a
  // print service would need libcups, the print dialogs PrintSupport.
  const testing::CliRun r = runCli(withPdf(kLoan, file), {"LD_DEBUG=files"});
  EXPECT_EQ(r.status, 0);
  // Proof that the trace was written at all: on an empty text the absences checked below would
  // hold too.
  EXPECT_NE(r.err.find("libQt6Gui"), std::string::npos) << r.err;
  for (const char* library : {"libcups", "libQt6PrintSupport", "libQt6Widgets", "libqxcb"}) {
    EXPECT_EQ(r.err.find(library), std::string::npos) << library;
  }
}

TEST(CliPdfEnvironment, AFileThatCannotBeWrittenIsNamedWithTheReasonAndTheResultsStay) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("fifo").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string folder = dir.path().toStdString();
  // The reasons are the system's own error texts. /dev/full can be opened and fails when written.
  // A FIFO without a reader refuses an open for writing that does not wait, where a waiting open
  // would hang the test.
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } rows[] = {
      {"a device that is full", "/dev/full", "No space left on device"},
      {"a folder", folder, "Is a directory"},
      {"a missing folder", folder + "/no/such.pdf", "No such file or directory"},
      {"under a file", fifo + "/x.pdf", "Not a directory"},
      {"a FIFO nobody reads, never waited on", fifo, "No such device or address"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::CliRun r = runCli(withPdf(kDaily, row.file));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Accrua: Cannot write \"" + row.file + "\": " + row.reason + ".\n");
    EXPECT_EQ(r.out.rfind(kDailyFirstLine, 0), 0u) << "what was computed is kept";
  }
  // QDir::System is needed for a FIFO to be listed. The result shows that it is still there and
  // that the failed runs left no file behind, hidden or not.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"fifo"});
}

// Writes a report that fits, then a larger one under the same name that does not, and expects the
// first to survive the failure.
TEST(CliPdfEnvironment, OnAFullDiskTheOldFileStaysWholeAndNoTemporaryFileRemains) {
  testing::SmallDisk disk(48);
  // Without the small disk there is nothing to fill, so the test is skipped with the reason.
  if (disk.path().empty()) GTEST_SKIP() << disk.why();
  const std::string file = disk.path() + "/report.pdf";
  // The one-page daily report fits; the 8-page schedule beside it does not.
  ASSERT_EQ(runCli(withPdf(kDaily, file)).status, 0);
  const std::string good = fileText(file);
  // Guards the comparison further down: two empty texts would be equal and prove nothing.
  ASSERT_GT(good.size(), 1000u);
  const testing::CliRun r = runCli(withPdf(kLoan, file));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Accrua: Cannot write \"" + file + "\": No space left on device.\n");
  // Byte for byte the earlier report, so the failed run neither cut nor overwrote it. The listing
  // then rules out a half-written file left beside it.
  EXPECT_EQ(fileText(file), good);
  EXPECT_EQ(disk.listing(), "report.pdf\n");
  EXPECT_EQ(testing::pdfPageCount(QString::fromStdString(file)), 1);
}

// The PDF is asked for by the link's name and must land in the file the link points to.
TEST(CliPdfEnvironment, AnExistingFileIsReplacedWholeKeepingItsModeAndItsLink) {
  QTemporaryDir dir;
  const std::string real = dir.filePath("real.pdf").toStdString();
  const std::string link = dir.filePath("link.pdf").toStdString();
  { std::ofstream(real) << "an old file"; }
  // 0640 differs from 0644, the mode a new file usually gets, so a replacement that lost the old
  // mode would show.
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  const testing::CliRun r = runCli(withPdf(kLoan, link));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::pdfPageCount(QString::fromStdString(real)), 8);
  struct stat st {};
  // lstat looks at the link itself, while stat below follows it to the file. Had the PDF taken the
  // link's place, S_ISLNK would be false.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  // 07777 keeps the permission bits and drops the file type that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"link.pdf", "real.pdf"}));
}

TEST(CliPdfText, TypedTextsAreUtf8AndFileNamesGoToTheDiskByteForByte) {
  QTemporaryDir dir;
  // Latin-1 "r\xe9.pdf" is no UTF-8: the file must get exactly these bytes.
  const std::string file = dir.path().toStdString() + "/r\xe9.pdf";
  // The purpose is put in capitals and held to Latin-1, with a ? for what does not fit: İ becomes
  // ?, while ß becomes SS and ı becomes I. The bytes ff and fe, which are no UTF-8, give one ?
  // apiece.
  const struct {
    const char* name;
    const char* purpose;
    const char* line;  // the report's purpose line, as pdftotext reads it
  } rows[] = {
      {"letters with capitals in Latin-1", "\xc3\xa7\xc3\x87 i\xc4\xb0 \xc3\xa9", "ÇÇ I? É LOAN"},
      {"a sharp s and a dotless i",
       "stra\xc3\x9f"
       "e \xc4\xb1",
       "STRASSE I LOAN"},
      {"bytes that are no UTF-8", "a\xff\xfe", "A?? LOAN"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = withPdf(kLoan, file);
    // --report printer puts the purpose line on standard output too, so one run shows it in both
    // places.
    args.insert(args.end(), {"--purpose", row.purpose, "--report", "printer"});
    const testing::CliRun r = runCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(row.line), std::string::npos) << "the text report in UTF-8";
    // Moved to a plain name for the reading tools, whose own decoding of names
    // is not under test.
    const std::string plain = dir.filePath("plain.pdf").toStdString();
    // The rename finds the file only under the exact bytes given. It also takes the file away, so
    // the next row cannot pass on this row's output.
    ASSERT_EQ(rename(file.c_str(), plain.c_str()), 0) << "no file of exactly the name given";
    const QString text = testing::runTool("pdftotext", {QString::fromStdString(plain), "-"});
    // The text is not simplified here, so the purpose line must come out unbroken; left(300)
    // merely shortens the failure message.
    EXPECT_TRUE(text.contains(QString::fromUtf8(row.line))) << text.left(300).toStdString();
  }
}

}  // namespace
}  // namespace accrua
