// The modal windows a report command asks through its prompts: the printer
// setup dialog, the loan information dialog and the print preview, as
// QtPrompts opens them.
#pragma once

#include <functional>
#include <optional>

#include "app/prompts.h"

class QPrinter;
class QWidget;

namespace accrua {

class ReportDocument;

// The platform's printer setup dialog on printer; true when confirmed.
bool runPrinterSetupDialog(QWidget* parent, QPrinter& printer);

// TForm_LoanInfo, modal, centred over mainWindow and proposing today; its
// refusal box goes through prompts. nullopt when cancelled.
std::optional<LoanInfoAnswer> askLoanInformation(QWidget* mainWindow, Prompts& prompts, Date today);

// TForm_Preview, modal, showing doc; its print button calls printNow. The
// filling reports to fill; false, and no window, when the user cancelled it.
bool showPrintPreview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow,
                      JobProgress& fill);

}  // namespace accrua
