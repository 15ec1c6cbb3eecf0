// The report commands as the calculator window runs them: the working panel,
// the options read at the moment of the command, and the printer kept by the
// window for the whole run.
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "print/page_model.h"
#include "print/printer_device.h"
#include "tests/print/page_model_test_support.h"
#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

class WindowReports : public RatemillTest {
 protected:
  void SetUp() override {
    RatemillTest::SetUp();
    pdf_ = dir_.filePath("job.pdf");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setUpPdfPrinter(*printer, pdf_, QPageSize(QPageSize::A4));
    w().usePrinterDevice(std::make_unique<PrinterDevice>(std::move(printer)));
    typeInto(Field::MaskEdit_Principle, "100000");
    typeInto(Field::MaskEdit_Interest, "6");
    typeInto(Field::MaskEdit_Years, "30");
    click(button("BitBtn_Calculate"));
    ASSERT_EQ(w().loanRows().PaymentRows.size(), 361u);
    prompts.calls.clear();
    prompts.whileOpen = [this](const PromptCall&) { panelAtCall_.push_back(child("Panel_Working")->isVisible()); };
  }
  std::vector<PromptCall::Kind> kinds() const {
    std::vector<PromptCall::Kind> out;
    for (const PromptCall& c : prompts.calls) out.push_back(c.kind);
    return out;
  }

  QTemporaryDir dir_;
  QString pdf_;
  std::vector<bool> panelAtCall_;
};

using K = PromptCall::Kind;

TEST_F(WindowReports, TheOptionsDecideTheDialogsAndThePanelShowsThroughout) {
  struct Case {
    const char* name;
    const char* sender;
    bool useDefaultPrinter, useDefaultDate;
    std::vector<K> calls;
    bool printed;
    // clang-format off
  } cases[] = {
      {"preview, Use Default Date off", "BitBtn_CalculatePrintPreview", false, false, {K::LoanInfo, K::Preview},
       false},
      {"preview, Use Default Date on", "BitBtn_CalculatePrintPreview", false, true, {K::Preview}, false},
      {"print, both options on", "BitBtn_CalculatePrint", true, true, {K::LoanInfo}, true},
      {"print, Use Default Printer off", "BitBtn_CalculatePrint", false, true, {K::LoanInfo, K::PrinterSetup},
       true},
      {"File > Print on the loan page", "Print1", true, false, {K::LoanInfo}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pdf_);
    prompts.calls.clear();
    panelAtCall_.clear();
    prompts.loanInfoAnswer = LoanInfoAnswer{"HOME", "03/15/2024"};
    prompts.printerSetupAnswer = true;
    if (action("UseDefaultPrinter1")->isChecked() != c.useDefaultPrinter) choose("UseDefaultPrinter1");
    if (action("UseDefaultDate1")->isChecked() != c.useDefaultDate) choose("UseDefaultDate1");
    if (QString(c.sender).startsWith("BitBtn")) {
      click(button(c.sender));
    } else {
      choose(c.sender);
    }
    EXPECT_EQ(kinds(), c.calls);
    EXPECT_EQ(panelAtCall_, std::vector<bool>(c.calls.size(), true));
    EXPECT_FALSE(child("Panel_Working")->isVisible());
    EXPECT_EQ(QFile::exists(pdf_), c.printed);
  }
}

// The dialog proposes the window's today (the fixture's, not the clock's).
TEST_F(WindowReports, TheLoanDialogIsGivenTheWindowsToday) {
  today = {1999, 7, 4};
  if (action("UseDefaultDate1")->isChecked()) choose("UseDefaultDate1");
  prompts.loanInfoAnswer.reset();
  click(button("BitBtn_CalculatePrintPreview"));
  ASSERT_TRUE(prompts.loanInfoToday.has_value());
  EXPECT_EQ(*prompts.loanInfoToday, (Date{1999, 7, 4}));
}

TEST_F(WindowReports, AnOriginationDateThatIsNoDateIsShownAndEndsTheCommand) {
  prompts.loanInfoAnswer = LoanInfoAnswer{"HOME", "13/01/2024"};
  click(button("BitBtn_CalculatePrint"));
  ASSERT_EQ(prompts.calls.size(), 2u);
  EXPECT_EQ(prompts.boxes()[1], faultCall("'13/01/2024' is not a valid date."));
  EXPECT_FALSE(child("Panel_Working")->isVisible());
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_EQ(enabledReportCommands(), kLoanReportsOn) << "the window keeps its state";
}

// The panel belongs to the running command: a box that ends the command
// comes after the panel is gone, not over it.
TEST_F(WindowReports, ThePanelIsGoneBeforeTheBoxOfAFaultThatEndsTheCommand) {
  struct Case {
    const char* name;
    const char* dateText;
    QString printerPdf;  // empty: the test's working printer
    const char* fault;
  };
  const Case cases[] = {
      {"an origination date that is no date", "13/45/2024", {}, "'13/45/2024' is not a valid date."},
      {"a printer that cannot start the job", "03/15/2024", dir_.filePath("no-such-folder/job.pdf"),
       "The print job could not be started."},
  };
  if (!action("UseDefaultPrinter1")->isChecked()) choose("UseDefaultPrinter1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.printerPdf.isEmpty()) {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      setUpPdfPrinter(*printer, c.printerPdf, QPageSize(QPageSize::A4));
      w().usePrinterDevice(std::make_unique<PrinterDevice>(std::move(printer)));
    }
    prompts.calls.clear();
    panelAtCall_.clear();
    prompts.loanInfoAnswer = LoanInfoAnswer{"HOME", c.dateText};
    click(button("BitBtn_CalculatePrint"));
    ASSERT_EQ(kinds(), (std::vector<K>{K::LoanInfo, K::Fault}));
    EXPECT_EQ(prompts.calls[1].text, c.fault);
    // Up while the dialog asks, gone when the fault shows.
    EXPECT_EQ(panelAtCall_, (std::vector<bool>{true, false}));
    EXPECT_FALSE(child("Panel_Working")->isVisible());
  }
}

// The whole schedule goes out as one job with the lines the report holds.
TEST_F(WindowReports, ThePrintedScheduleHoldsEveryPayment) {
  if (!action("UseDefaultPrinter1")->isChecked()) choose("UseDefaultPrinter1");
  prompts.loanInfoAnswer = LoanInfoAnswer{"HOME", "03/15/2024"};
  click(button("BitBtn_CalculatePrint"));
  ASSERT_TRUE(QFile::exists(pdf_));
  const QString text = testing::runTool("pdftotext", {pdf_, "-"});
  EXPECT_TRUE(text.contains("HOME LOAN"));
  EXPECT_TRUE(text.contains("04/15/2024"));  // the first payment
  EXPECT_TRUE(text.contains("04/15/2054"));  // the 361st
  EXPECT_GT(testing::pdfPageCount(pdf_), 1);
}

// The progress of a long job reaches the window's prompts; cancelled, the
// job leaves nothing (no print, no preview) and the panel goes away as on
// every way out of the command, with no box.
TEST_F(WindowReports, ACancelledLongJobLeavesNothingAndNoBox) {
  struct Case {
    const char* name;
    const char* sender;
    std::vector<K> calls;
    QString label;
  } cases[] = {
      {"print", "BitBtn_CalculatePrint", {K::LoanInfo}, "Printing..."},
      {"preview", "BitBtn_CalculatePrintPreview", {K::LoanInfo}, "Preparing the preview..."},
  };
  if (!action("UseDefaultPrinter1")->isChecked()) choose("UseDefaultPrinter1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pdf_);
    prompts.calls.clear();
    prompts.loanInfoAnswer = LoanInfoAnswer{"HOME", "03/15/2024"};
    prompts.progressScript = testing::ProgressScript();
    prompts.progressScript.cancelAtStep = 10;
    click(button(c.sender));
    EXPECT_EQ(kinds(), c.calls);
    EXPECT_EQ(prompts.progressScript.labels, std::vector<QString>{c.label});
    EXPECT_LT(prompts.progressScript.lastDone, prompts.progressScript.lastTotal) << "stopped early";
    EXPECT_FALSE(QFile::exists(pdf_));
    EXPECT_FALSE(child("Panel_Working")->isVisible());
  }
}

}  // namespace
}  // namespace accrua::test
