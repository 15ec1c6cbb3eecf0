/*
 * Runs one report command from request to result. The route fixes the report kind and device, the
 * document is built from the request's data, and it then goes to the preview window or the
 * printer. A std::exception on the way is shown to the user and becomes Faulted.
 * ReportCommandPrompts wraps another Prompts and hides a panel before a box opens over its window.
 */
#include "app/report_command.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <memory>
#include <string>

#include "app/prompts.h"
#include "print/printer_device.h"
#include "print/printer_setup.h"
#include "report/amortization_report.h"
#include "report/daily_report.h"
#include "report/report_document.h"
#include "report/savings_report.h"

namespace accrua {

namespace {

// Report texts are single-byte; a character outside Latin-1 becomes "?".
std::string reportText(const QString& text) { return text.toLatin1().toStdString(); }

// The printer setup dialog of a print command, asked through the prompts over
// the calculator window.
class PromptsPrinterSetup final : public PrinterSetup {
 public:
  PromptsPrinterSetup(QWidget* parent, Prompts& prompts) : parent_(parent), prompts_(prompts) {}
  bool choosePrinter(QPrinter& printer) override { return prompts_.printerSetup(parent_, printer); }

 private:
  QWidget* parent_;
  Prompts& prompts_;
};

// The loan's purpose and date: asked unless a preview under Use Default
// Date; nullopt ends the command (Cancel, or a shown fault).
std::optional<LoanInformation> loanInformation(QWidget* parent, Prompts& prompts, const ReportRequest& request,
                                               ReportDevice device, ReportResult& ended) {
  // ended stays untouched here; the caller reads it only when nullopt comes back.
  if (!AsksLoanInformation(device, request.useDefaultDate)) return DefaultLoanInformation(request.today);
  const std::optional<LoanInfoAnswer> answer = prompts.loanInfo(parent, request.today);
  if (!answer) {
    ended = ReportResult::Cancelled;
    return std::nullopt;
  }
  const std::string dateText = reportText(answer->dateText);
  auto info = LoanInformationFromAnswer(reportText(answer->purpose), dateText, request.today);
  if (!info) {
    // The bytes come from reportText, so they must be tagged Latin-1: a typed é is the single byte
    // 0xE9, which the UTF-8 overload could not decode.
    showFault(&prompts, parent, Latin1Text{InvalidOriginationDateMessage(dateText)});
    ended = ReportResult::Faulted;
  }
  return info;
}

}  // namespace

ReportResult RunReportCommand(QWidget* parent, Prompts& prompts, PrinterDevice& printer, const ReportRequest& request) {
  const std::optional<ReportRoute> route = RouteReport(request.sender, request.activePage);
  if (!route) return ReportResult::NoReport;
  try {
    ReportDocument doc;
    switch (route->kind) {
      case ReportKind::Amortization: {
        ReportResult ended = ReportResult::NoReport;
        const auto info = loanInformation(parent, prompts, request, route->device, ended);
        if (!info) return ended;
        BuildAmortizationReport(doc, *request.form, request.loanMode, *request.loanRows, *info);
        break;
      }
      case ReportKind::Savings:
        BuildSavingsReport(doc, *request.form, request.compounding, *request.savingsRows, route->device);
        break;
      case ReportKind::Daily: BuildDailyReport(doc, *request.form, route->device); break;
    }

    if (route->device == ReportDevice::Preview) {
      // The preview's own button prints at once on the current printer; a
      // failure there is shown and leaves the window open.
      const auto printNow = [&] {
        // Over the preview window, which stays open.
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal window open, the box and the progress dialog go over the calculator window
        // instead.
        QWidget* over = modal ? modal : parent;
        try {
          // Declared inside the try so that unwinding destroys the job, and with it any modal
          // progress dialog, before the handler opens the fault box.
          const std::unique_ptr<JobProgress> job = prompts.progress(over, QString::fromLatin1(kPrintingLabel));
          printer.printNow(doc, job.get());
        } catch (const std::exception& e) {
          // Caught here because an exception must not travel through Qt's event loop, which runs
          // the preview. The command's result therefore stays Previewed even when this printing
          // fails.
          showFault(&prompts, over, Latin1Text{e.what()});
        }
      };
      const std::unique_ptr<JobProgress> fill = prompts.progress(parent, QString::fromLatin1(kPreparingPreviewLabel));
      return prompts.preview(parent, doc, printNow, *fill) ? ReportResult::Previewed : ReportResult::PreviewCancelled;
    }
    PromptsPrinterSetup setup(parent, prompts);
    // Created before the setup dialog opens, yet the time spent there does not count:
    // ProgressDialogJob starts its clock at the first advance().
    const std::unique_ptr<JobProgress> job = prompts.progress(parent, QString::fromLatin1(kPrintingLabel));
    return printer.print(setup, doc, request.useDefaultPrinter, job.get()) ? ReportResult::Printed
                                                                           : ReportResult::PrintCancelled;
  } catch (const std::exception& e) {
    showFault(&prompts, parent, Latin1Text{e.what()});
    return ReportResult::Faulted;
  }
}

void ReportCommandPrompts::message(QWidget* parent, BoxKind kind, const QString& text) {
  // Hidden first, since the inner call returns only once the box is closed. A box over another
  // parent, such as the preview window, leaves the panel alone.
  if (parent == window_) hidePanel_();
  inner_.message(parent, kind, text);
}

void ReportCommandPrompts::fault(QWidget* parent, const QString& text) {
  if (parent == window_) hidePanel_();
  inner_.fault(parent, text);
}

}  // namespace accrua
