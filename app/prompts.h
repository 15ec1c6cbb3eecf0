// Everything modal that the calculator window asks of the user goes through
// this interface: the message boxes, the printer setup dialog, the loan
// information dialog and the print preview window. The program uses real Qt
// dialogs (QtPrompts); widget tests use a fake that records what was asked
// and answers from a script, so no test waits on a nested event loop.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/outcome.h"
#include "print/job_progress.h"
#include "text/date.h"

class QPrinter;
class QWidget;

namespace accrua {

class ReportDocument;

// What the loan information dialog hands back when it is left with OK.
struct LoanInfoAnswer {
  QString purpose;   // as Edit_Purpose holds it (upper case, may be empty)
  QString dateText;  // as MaskEdit_Date holds it, blanks for empty positions
};

class Prompts {
 public:
  virtual ~Prompts() = default;

  // The error box ("Error", error symbol), the plain box (the application's
  // title, no symbol) or the information box ("Information"); one OK button.
  virtual void message(QWidget* parent, BoxKind kind, const QString& text) = 0;

  // The general error display: a box under the application's title with the
  // error symbol, for faults that end a command (text already ends in ".").
  virtual void fault(QWidget* parent, const QString& text) = 0;

  // The printer setup dialog on printer; true when the user confirmed it.
  virtual bool printerSetup(QWidget* parent, QPrinter& printer) = 0;

  // The loan information dialog, centred over mainWindow and proposing the
  // window's today; nullopt when the user left it with Cancel.
  virtual std::optional<LoanInfoAnswer> loanInfo(QWidget* mainWindow, Date today) = 0;

  // The modal print preview window showing doc; its print button calls
  // printNow, which prints the document at once on the current printer.
  // Filling the window tells fill how far it got; when the user cancels that,
  // the window does not open and the result is false.
  virtual bool preview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow,
                       JobProgress& fill) = 0;

  // The progress of a long print or preview job over parent: a dialog with
  // the label and a Cancel button, shown once the job has taken about half a
  // second, while the windows keep repainting.
  virtual std::unique_ptr<JobProgress> progress(QWidget* parent, const QString& label) = 0;
};

// A text whose bytes are Latin-1, one byte a character, as every text of a
// report is: the document, the purpose and date typed for it, the faults of
// the report command. The core's other texts are UTF-8.
struct Latin1Text {
  std::string_view bytes;
};

// The text shown for a fault that brings none of its own (an exception that
// is no std::exception, or one with an empty text).
inline constexpr const char* kUnknownFault = "An unexpected error occurred";

// The one general error display, for a fault that ends a command: the text
// (kUnknownFault when it is empty) with a full stop appended when it does not
// end in one, in the fault box over parent through prompts; on standard
// error when there are no prompts. The text is UTF-8, or a report's Latin-1.
void showFault(Prompts* prompts, QWidget* parent, std::string_view text);
void showFault(Prompts* prompts, QWidget* parent, Latin1Text text);

}  // namespace accrua
