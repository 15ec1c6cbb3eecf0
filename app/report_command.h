// One report command after the working indicator is up: choose the report and
// the device from the sender, ask for the loan information when the
// amortization report needs it, build the document, then show it in the
// preview window or print it. Every fault ends the command and goes to the
// general error display; the caller hides the indicator on every way out.
#pragma once

#include <functional>

#include "app/prompts.h"
#include "core/fields.h"
#include "core/outcome.h"
#include "loan/loan_state.h"
#include "report/report_routing.h"
#include "savings/compounding.h"
#include "text/date.h"

class QWidget;

namespace accrua {

class PrinterDevice;
struct SavingsRows;

struct ReportRequest {
  ReportSender sender = ReportSender::Other;
  Page activePage = Page::Loan;
  const Form* form = nullptr;
  const LoanRows* loanRows = nullptr;
  const SavingsRows* savingsRows = nullptr;
  LoanMode loanMode = LoanMode::PaymentAmount;    // the payment-amount group shows in that mode only
  Compounding compounding = kDefaultCompounding;  // the savings compounding choice
  bool useDefaultPrinter = false;                 // UseDefaultPrinter1 checked
  bool useDefaultDate = false;                    // UseDefaultDate1 checked
  Date today;
};

// How the command ended.
enum class ReportResult {
  NoReport,          // the sender names no report
  Cancelled,         // the loan information dialog was left with Cancel
  Previewed,         // the preview window was shown and closed
  PreviewCancelled,  // the user cancelled the filling of the preview: it never opened
  Printed,           // one print job was made
  PrintCancelled,    // the printer setup dialog or the job was cancelled: nothing sent
  Faulted,           // a fault was shown by the general error display
};

// The labels of the progress dialog of a long job.
inline constexpr const char* kPrintingLabel = "Printing...";
inline constexpr const char* kPreparingPreviewLabel = "Preparing the preview...";

ReportResult RunReportCommand(QWidget* parent, Prompts& prompts, PrinterDevice& printer, const ReportRequest& request);

// The prompts of one report command over the calculator window. A box over
// the window itself is a fault that ends the command (an origination date
// that is no date, a printer fault), so hidePanel takes the "Working..."
// panel away before it shows; a box over the preview window, which stays
// open, leaves the panel up.
class ReportCommandPrompts : public Prompts {
 public:
  ReportCommandPrompts(Prompts& inner, QWidget* window, std::function<void()> hidePanel)
      : inner_(inner), window_(window), hidePanel_(std::move(hidePanel)) {}
  void message(QWidget* parent, BoxKind kind, const QString& text) override;
  void fault(QWidget* parent, const QString& text) override;
  bool printerSetup(QWidget* parent, QPrinter& printer) override { return inner_.printerSetup(parent, printer); }
  std::optional<LoanInfoAnswer> loanInfo(QWidget* mainWindow, Date today) override {
    return inner_.loanInfo(mainWindow, today);
  }
  bool preview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow,
               JobProgress& fill) override {
    return inner_.preview(parent, doc, printNow, fill);
  }
  std::unique_ptr<JobProgress> progress(QWidget* parent, const QString& label) override {
    return inner_.progress(parent, label);
  }

 private:
  Prompts& inner_;
  QWidget* window_;
  std::function<void()> hidePanel_;
};

}  // namespace accrua
