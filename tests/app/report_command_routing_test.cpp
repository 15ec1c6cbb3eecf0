// The report command end to end below the window: which report is built for
// which sender and page, which dialogs it asks, and where the report goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "app/report_command.h"
#include "print/page_model.h"
#include "print/printer_device.h"
#include "savings/savings_calc.h"
#include "tests/print/page_model_test_support.h"
#include "tests/support/report_command_test_support.h"

namespace accrua {
namespace {

using testing::ScriptedPrompts;

// A fixed date in place of the clock, so expected texts can be written out: with Use Default Date
// the loan is dated 03/05/2024 and its first payment falls on 04/05/2024.
constexpr Date kToday{2024, 3, 5};

// Runs the command against scripted dialogs and a printer that writes to a file in a temporary
// directory. A test then judges a run by three things: the result, the ordered list of dialog
// calls, and whether the job's file exists.
class ReportCommand : public ::testing::Test {
 protected:
  // The printer must be pointed at pdf_ before it is moved into the device, which owns it from
  // then on. Tests that need another printer replace device_ as a whole.
  ReportCommand() : loan_(testing::calculateLoan(2)) {
    loan_.form.set(Field::MaskEdit_DailyRate, "0.000164384");
    pdf_ = dir_.filePath("job.pdf");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setUpPdfPrinter(*printer, pdf_, QPageSize(QPageSize::A4));
    device_ = std::make_unique<PrinterDevice>(std::move(printer));
  }

  // Builds a new request for each call, so nothing but the fixture's members carries over between
  // two runs in one test. The request holds plain pointers into the fixture, which outlives the
  // call. Loan mode and compounding are the same for every test; sender, page and the two default
  // switches are what vary.
  ReportResult run(ReportSender sender, Page page, bool useDefaultPrinter, bool useDefaultDate) {
    ReportRequest r;
    r.sender = sender;
    r.activePage = page;
    r.form = &loan_.form;
    r.loanRows = &loan_.rows;
    r.savingsRows = &savings_;
    r.loanMode = LoanMode::PaymentAmount;
    r.compounding = Compounding::Quarterly;
    r.useDefaultPrinter = useDefaultPrinter;
    r.useDefaultDate = useDefaultDate;
    r.today = kToday;
    return RunReportCommand(nullptr, prompts_, *device_, r);
  }

  // The printed job's text, empty when nothing was printed.
  QString printedText() {
    // Checked first because pdftotext has nothing to read when no job was written. The "-" sends
    // its text to standard output, and simplified() folds line breaks and column padding into
    // single blanks, so a title can be found by a plain search.
    if (!QFile::exists(pdf_)) return {};
    return testing::runTool("pdftotext", {pdf_, "-"}).simplified();
  }

  // Declared first and therefore destroyed last: the printer in device_ is gone before the
  // directory holding its output is removed.
  QTemporaryDir dir_;
  QString pdf_;
  testing::CalculatedLoan loan_;
  // Stays empty throughout, so the savings reports here are built without any rows and are
  // recognised by their title alone.
  SavingsRows savings_;
  ScriptedPrompts prompts_;
  std::unique_ptr<PrinterDevice> device_;
};

// Folds blanks in the same way as printedText(), so one expected title serves for both a preview
// and a printed job. With no previewed lines the result is empty.
QString previewedText(const ScriptedPrompts& p) {
  QStringList lines;
  for (const ReportLine& l : p.previewed) lines << QString::fromLatin1(l.text);
  return lines.join(' ').simplified();
}

// The table shows the rules side by side. A page's own button decides the report whatever page is
// active, while the two menu senders go by the page. The loan dialog comes up for every loan
// print, but for a loan preview only when Use Default Date is off. The setup dialog comes up only
// for printing with Use Default Printer off, and after the loan dialog.
TEST_F(ReportCommand, RoutesBySenderAndPageAsksWhatItMustAndOutputsToTheRightDevice) {
  struct Case {
    const char* name;
    ReportSender sender;
    Page page;
    bool useDefaultPrinter, useDefaultDate;
    // Compared whole, so a missing, additional or reordered dialog fails the case.
    std::vector<QString> calls;
    ReportResult result;
    const char* title;    // in the previewed or printed text
    const char* purpose;  // the amortization heading's purpose line, or ""
    // clang-format off
  } cases[] = {
      {"menu preview, loan page, dated by the dialog", ReportSender::PrintPreview1, Page::Loan, false, false,
       {"loanInfo", "preview"}, ReportResult::Previewed, "Amortization Schedule", "HOME LOAN"},
      {"menu preview, loan page, Use Default Date", ReportSender::PrintPreview1, Page::Loan, false, true,
       {"preview"}, ReportResult::Previewed, "Amortization Schedule", "GENERAL LOAN"},
      {"menu preview, savings page", ReportSender::PrintPreview1, Page::Savings, true, true, {"preview"},
       ReportResult::Previewed, "Interest Earned on Deposit", ""},
      {"menu preview, daily page", ReportSender::PrintPreview1, Page::Daily, false, false, {"preview"},
       ReportResult::Previewed, "Daily Interest Results", ""},
      {"menu print, loan page, printing always asks for the loan", ReportSender::Print1, Page::Loan, true, true,
       {"loanInfo"}, ReportResult::Printed, "Amortization Schedule", "HOME LOAN"},
      {"menu print, savings page, Use Default Printer", ReportSender::Print1, Page::Savings, true, false, {},
       ReportResult::Printed, "Interest Earned on Deposit", ""},
      {"menu print, daily page, setup dialog confirmed", ReportSender::Print1, Page::Daily, false, false,
       {"printerSetup"}, ReportResult::Printed, "Daily Interest Results", ""},
      {"loan preview button on the daily page", ReportSender::BitBtn_CalculatePrintPreview, Page::Daily, false,
       true, {"preview"}, ReportResult::Previewed, "Amortization Schedule", "GENERAL LOAN"},
      {"loan print button, setup dialog first", ReportSender::BitBtn_CalculatePrint, Page::Loan, false, true,
       {"loanInfo", "printerSetup"}, ReportResult::Printed, "Amortization Schedule", "HOME LOAN"},
      {"savings preview button on the loan page", ReportSender::BitBtn_SavePrintPreview, Page::Loan, false, false,
       {"preview"}, ReportResult::Previewed, "Interest Earned on Deposit", ""},
      {"savings print button", ReportSender::BitBtn_SavePrint, Page::Savings, true, false, {},
       ReportResult::Printed, "Interest Earned on Deposit", ""},
      {"daily preview button", ReportSender::BitBtn_DayPrintPreview, Page::Daily, false, false, {"preview"},
       ReportResult::Previewed, "Daily Interest Results", ""},
      {"daily print button", ReportSender::BitBtn_DayPrint, Page::Loan, true, false, {}, ReportResult::Printed,
       "Daily Interest Results", ""},
      {"a sender that names no report", ReportSender::Other, Page::Loan, true, true, {}, ReportResult::NoReport,
       "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file left by the previous case would make a preview look as if it had printed.
    QFile::remove(pdf_);
    // Clears the recorded calls and previewed lines. The loan answer returns to its scripted
    // default, which is where HOME LOAN comes from in the cases that ask.
    prompts_ = ScriptedPrompts{};
    EXPECT_EQ(run(c.sender, c.page, c.useDefaultPrinter, c.useDefaultDate), c.result);
    EXPECT_EQ(prompts_.calls, c.calls);
    const bool printed = c.result == ReportResult::Printed;
    // A case without a report also takes the preview branch, where the text must turn out empty.
    const QString text = printed ? printedText() : previewedText(prompts_);
    // Checks both directions: a print must leave a file, and a preview or an unknown sender must
    // not.
    EXPECT_EQ(QFile::exists(pdf_), printed);
    if (*c.title) {
      EXPECT_TRUE(text.contains(c.title)) << text.left(80).toStdString();
    } else {
      EXPECT_TRUE(text.isEmpty());
    }
    if (*c.purpose) {
      EXPECT_TRUE(text.contains(c.purpose)) << text.left(200).toStdString();
    }
  }
}

TEST_F(ReportCommand, AmortizationPreviewOpensAtTheTopAndCarriesTheLoanInformation) {
  struct Case {
    const char* name;
    bool useDefaultDate;
    // In the first case this is never used. Had the dialog been asked, nullopt would have counted
    // as Cancel and the result would not be Previewed.
    std::optional<LoanInfoAnswer> answer;
    // Compared exactly, blanks included. An empty purpose still leaves the blank before LOAN, so
    // five leading blanks become six.
    const char* purposeLine;
    // The dialog's date is printed as typed: " 1/31/2023" keeps its leading blank, giving three
    // blanks after the colon instead of two.
    const char* dateOfLoan;
    // One month after the loan date, held to the end of a shorter month: 1/31/2023 gives
    // 02/28/2023.
    const char* firstPaymentDate;
  } cases[] = {
      {"Use Default Date: GENERAL, today", true, std::nullopt, "     GENERAL LOAN", "DATE OF LOAN:  03/05/2024",
       "04/05/2024"},
      {"the dialog's texts, unchanged", false, LoanInfoAnswer{"", " 1/31/2023"}, "      LOAN",
       "DATE OF LOAN:   1/31/2023", "02/28/2023"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_ = ScriptedPrompts{};
    prompts_.loanInfoAnswer = c.answer;
    EXPECT_EQ(run(ReportSender::BitBtn_CalculatePrintPreview, Page::Loan, false, c.useDefaultDate),
              ReportResult::Previewed);
    ASSERT_GT(prompts_.previewed.size(), 9u);
    EXPECT_EQ(prompts_.previewed[2].text, c.purposeLine);
    EXPECT_NE(prompts_.previewed[5].text.find(c.dateOfLoan), std::string::npos) << prompts_.previewed[5].text;
    EXPECT_NE(prompts_.previewed[8].text.find(c.firstPaymentDate), std::string::npos) << prompts_.previewed[8].text;
  }
}

TEST_F(ReportCommand, CancelOrAnInvalidOriginationDateEndsTheCommandWithoutOutput) {
  struct Case {
    const char* name;
    ReportSender sender;
    // nullopt plays the user pressing Cancel; a value is what the user confirmed, valid or not.
    std::optional<LoanInfoAnswer> answer;
    std::vector<QString> calls;
    ReportResult result;
    // clang-format off
  } cases[] = {
      {"preview, Cancel", ReportSender::PrintPreview1, std::nullopt, {"loanInfo"}, ReportResult::Cancelled},
      {"print, Cancel", ReportSender::BitBtn_CalculatePrint, std::nullopt, {"loanInfo"}, ReportResult::Cancelled},
      {"print, no date", ReportSender::BitBtn_CalculatePrint, LoanInfoAnswer{"CAR", "02/30/2024"},
       {"loanInfo", "fault: '02/30/2024' is not a valid date."}, ReportResult::Faulted},
      {"preview, blank date", ReportSender::PrintPreview1, LoanInfoAnswer{"CAR", "  /  /    "},
       {"loanInfo", "fault: '  /  /    ' is not a valid date."}, ReportResult::Faulted},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pdf_);
    prompts_ = ScriptedPrompts{};
    prompts_.loanInfoAnswer = c.answer;
    // Use Default Date is off so that the preview asks for the loan too, and Use Default Printer
    // is on so that no setup dialog mixes into the expected calls.
    EXPECT_EQ(run(c.sender, Page::Loan, true, false), c.result);
    EXPECT_EQ(prompts_.calls, c.calls);
    EXPECT_FALSE(QFile::exists(pdf_));
  }
}

TEST_F(ReportCommand, CancellingThePrinterSetupPrintsNothing) {
  prompts_.printerSetupAnswer = false;
  // Refusing the setup dialog has its own result, PrintCancelled, distinct from the Cancelled that
  // the loan dialog gives.
  EXPECT_EQ(run(ReportSender::BitBtn_SavePrint, Page::Savings, false, false), ReportResult::PrintCancelled);
  EXPECT_EQ(prompts_.calls, std::vector<QString>{"printerSetup"});
  EXPECT_FALSE(QFile::exists(pdf_));
}

// The printer chosen in the setup dialog stays the current printer: later
// jobs, the preview's print button among them, go to it without asking.
TEST_F(ReportCommand, ThePrinterChosenInTheSetupDialogServesTheLaterJobs) {
  const QString chosen = dir_.filePath("chosen.pdf");
  prompts_.printerSetupFile = chosen;
  EXPECT_EQ(run(ReportSender::BitBtn_DayPrint, Page::Daily, false, false), ReportResult::Printed);
  ASSERT_TRUE(QFile::exists(chosen));
  // Removed so that the file found at the end can only come from the second job.
  QFile::remove(chosen);
  // The new prompts no longer name the chosen file, so only device_ can have remembered it.
  prompts_ = ScriptedPrompts{};
  prompts_.printNowClicks = 1;
  EXPECT_EQ(run(ReportSender::BitBtn_DayPrintPreview, Page::Daily, false, false), ReportResult::Previewed);
  EXPECT_EQ(prompts_.calls, std::vector<QString>{"preview"});
  EXPECT_TRUE(QFile::exists(chosen));
  EXPECT_FALSE(QFile::exists(pdf_));
}

// The preview's print button prints at once every time, without the setup
// dialog and whatever Use Default Printer says.
TEST_F(ReportCommand, ThePreviewsPrintButtonPrintsEachTimeWithoutTheSetupDialog) {
  int jobs = 0;
  prompts_.printNowClicks = 2;
  // Deleting the file after each click makes the second click prove itself with a new one;
  // otherwise the first job's file would be counted twice.
  prompts_.afterEachPrintNow = [&] {
    if (QFile::exists(pdf_)) ++jobs;
    QFile::remove(pdf_);
  };
  EXPECT_EQ(run(ReportSender::BitBtn_CalculatePrintPreview, Page::Loan, false, true), ReportResult::Previewed);
  EXPECT_EQ(jobs, 2);
  EXPECT_EQ(prompts_.calls, std::vector<QString>{"preview"});
}

TEST_F(ReportCommand, EveryJobHasAnEmptyTitle) {
  // Put on the very printer the job will use, so the command has to overwrite it rather than
  // merely leave a title unset.
  device_->current().setDocName("an earlier title");
  EXPECT_EQ(run(ReportSender::BitBtn_DayPrint, Page::Daily, true, false), ReportResult::Printed);
  const QString info = testing::runTool("pdfinfo", {pdf_});
  EXPECT_FALSE(info.contains("an earlier title")) << info.toStdString();
  EXPECT_EQ(device_->current().docName(), "");
}

TEST_F(ReportCommand, PrinterFaultsGoToTheGeneralErrorDisplay) {
  auto broken = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The directories in this path are not created, so the printer cannot open its output and the
  // job fails at its start.
  setUpPdfPrinter(*broken, dir_.filePath("missing/dir/job.pdf"), QPageSize(QPageSize::A4));
  device_ = std::make_unique<PrinterDevice>(std::move(broken));
  EXPECT_EQ(run(ReportSender::BitBtn_DayPrint, Page::Daily, true, false), ReportResult::Faulted);
  EXPECT_EQ(prompts_.calls, std::vector<QString>{"fault: The print job could not be started."});

  // From the preview's button the fault is shown and the preview goes on.
  prompts_ = ScriptedPrompts{};
  prompts_.printNowClicks = 1;
  // The result is still Previewed: a fault raised from within the preview is reported there and
  // does not become the command's own result.
  EXPECT_EQ(run(ReportSender::BitBtn_DayPrintPreview, Page::Daily, true, false), ReportResult::Previewed);
  EXPECT_EQ(prompts_.calls, (std::vector<QString>{"preview", "fault: The print job could not be started."}));
}

TEST_F(ReportCommand, WithNoPrinterAtAllPrintingEndsWithTheNoDefaultPrinterMessage) {
  // Depends on the machine: with a print queue installed, a device made without a printer may find
  // one.
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "a print queue is installed here; the no-printer case cannot be shown";
  device_ = std::make_unique<PrinterDevice>();
  EXPECT_THROW(device_->current(), PrintError);
  struct Case {
    const char* name;
    bool useDefaultPrinter;
  } cases[] = {{"Use Default Printer", true}, {"with the setup dialog", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_ = ScriptedPrompts{};
    EXPECT_EQ(run(ReportSender::BitBtn_SavePrint, Page::Savings, c.useDefaultPrinter, false), ReportResult::Faulted);
    // The same single call is expected in both cases, so with Use Default Printer off the lack of
    // a printer is noticed before the setup dialog would be asked.
    EXPECT_EQ(prompts_.calls, std::vector<QString>{"fault: There is no default printer currently selected."});
  }
}

// A long job shows its progress and can be cancelled: a cancelled print job
// is never sent (no file from the file printer), a cancelled preview never
// opens; a job let run tells every line.
TEST_F(ReportCommand, ALongJobTellsItsProgressAndCanBeCancelled) {
  struct Case {
    const char* name;
    ReportSender sender;
    std::optional<std::size_t> cancelAt;
    // Counts from 0 the jobs that show progress. In the last case, job 0 fills the preview and
    // runs through, and job 1 is the print started from it, which is cancelled at step 3.
    std::size_t cancelInJob;
    int printNowClicks;
    ReportResult result;
    std::vector<QString> calls;
    // One label for each job that showed progress, in order.
    std::vector<QString> labels;
    bool printed;
  } cases[] = {
      {"printing, let run",
       ReportSender::BitBtn_CalculatePrint,
       std::nullopt,
       0,
       0,
       ReportResult::Printed,
       {"loanInfo"},
       {"Printing..."},
       true},
      {"printing, cancelled",
       ReportSender::BitBtn_CalculatePrint,
       3,
       0,
       0,
       ReportResult::PrintCancelled,
       {"loanInfo"},
       {"Printing..."},
       false},
      {"the preview, cancelled while it fills",
       ReportSender::BitBtn_CalculatePrintPreview,
       3,
       0,
       0,
       ReportResult::PreviewCancelled,
       {"loanInfo"},
       {"Preparing the preview..."},
       false},
      {"the preview's print button, its job cancelled",
       ReportSender::BitBtn_CalculatePrintPreview,
       3,
       1,
       1,
       ReportResult::Previewed,
       {"loanInfo", "preview"},
       {"Preparing the preview...", "Printing..."},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pdf_);
    prompts_ = ScriptedPrompts();
    prompts_.progressScript.cancelAtStep = c.cancelAt;
    prompts_.progressScript.cancelInJob = c.cancelInJob;
    prompts_.printNowClicks = c.printNowClicks;
    EXPECT_EQ(run(c.sender, Page::Loan, true, false), c.result);
    EXPECT_EQ(prompts_.calls, c.calls);
    EXPECT_EQ(prompts_.progressScript.labels, c.labels);
    // In the last case this differs from what the result suggests: the command ends as Previewed,
    // yet no file exists because the print inside it was cancelled.
    EXPECT_EQ(QFile::exists(pdf_), c.printed);
    // Only an uncancelled run reaches its last line, so only there must the final count equal the
    // total. The lower bound keeps the job long enough for the cancelled cases to stop it midway.
    if (!c.cancelAt) {
      EXPECT_GT(prompts_.progressScript.lastTotal, 40u);
      EXPECT_EQ(prompts_.progressScript.lastDone, prompts_.progressScript.lastTotal) << "every line told";
    }
  }
}

}  // namespace
}  // namespace accrua
