// One report command after the working indicator is up: choose the report and
// the device from the sender, ask for the loan information when the
// amortization report needs it, build the document, then show it in the
// preview window or print it. Every fault ends the command and goes to the
// general error display; the caller hides the indicator on every way out.
#pragma once

#include "core/fields.h"
#include "core/outcome.h"
#include "report/report_routing.h"
#include "text/date.h"

class QWidget;

namespace accrua {

class Prompts;
class PrinterDevice;
struct LoanRows;
struct SavingsRows;

struct ReportRequest {
  ReportSender sender = ReportSender::Other;
  Page activePage = Page::Loan;
  const Form* form = nullptr;
  const LoanRows* loanRows = nullptr;
  const SavingsRows* savingsRows = nullptr;
  bool paymentAmountShown = true;  // GroupBox_PaymentAmount is shown
  int compoundingIndex = 0;        // the savings compounding choice
  bool useDefaultPrinter = false;  // UseDefaultPrinter1 checked
  bool useDefaultDate = false;     // UseDefaultDate1 checked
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

}  // namespace accrua
