// accrua-cli --pdf, run as a program: the printer form of each report laid
// out into a PDF file, read back with poppler's tools.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli_runner.h"
#include "tests/print/page_model_test_support.h"

namespace accrua {
namespace {

using testing::runCli;

TEST(CliPdf, WritesThePrinterFormOfEachReportOnTheChosenPaper) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("report.pdf").toStdString();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* pageSize;  // as pdfinfo names it
    std::vector<const char*> texts;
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
    QFile::remove(QString::fromStdString(file));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--pdf", file});
    const auto run = runCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "Qt's diagnostics stay out of the tool's messages";
    EXPECT_EQ(run.out.find("\n\n"), std::string::npos) << "no text report without --report";
    const QString pdf = QString::fromStdString(file);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = testing::runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(c.pageSize)) << info.toStdString();
    EXPECT_EQ(testing::pdfPageCount(pdf) > 1, c.severalPages);
    const QString text = testing::runTool("pdftotext", {pdf, "-"}).simplified();
    for (const char* t : c.texts) EXPECT_TRUE(text.contains(t)) << t;
  }
}

TEST(CliPdf, WithReportBothTheTextAndTheFileAreWritten) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("daily.pdf").toStdString();
  const auto run =
      runCli({"daily", "--principal", "1000", "--rate", "5", "--days", "30", "--report", "preview", "--pdf", file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Daily Interest Results"), std::string::npos);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
}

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
       "Accrua: The print job could not be started."},
      {"an origination date that is no date",
       {"loan", "--principal", "100", "--rate", "6", "--years", "1", "--date", "02/30/2024", "--pdf", file}, 1,
       "Accrua: '02/30/2024' is not a valid date."},
      {"--paper without --pdf", {"daily", "--principal", "1", "--rate", "5", "--days", "3", "--paper", "a4"}, 2,
       "accrua-cli daily: --paper goes with --pdf"},
      {"an unknown paper", {"savings", "--deposit", "1", "--rate", "5", "--pdf", file, "--paper", "a5"}, 2,
       "accrua-cli savings: --paper must be a4 or letter, not \"a5\""},
      {"an empty file name", {"daily", "--principal", "1", "--rate", "5", "--days", "3", "--pdf", ""}, 2,
       "accrua-cli daily: --pdf needs a file name"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = runCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
  }
}

}  // namespace
}  // namespace accrua
