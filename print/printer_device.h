// The printer of the report commands: the current printer, kept for the whole
// run so that a printer chosen in the setup dialog serves the later jobs too,
// and one print job per report on it.
#pragma once

#include <QString>
#include <memory>

class QPageSize;
class QPrinter;

namespace accrua {

class JobProgress;
class PrinterSetup;
class ReportDocument;

inline constexpr const char* kNoDefaultPrinterMessage = "There is no default printer currently selected";

class PrinterDevice {
 public:
  // The system's default printer, opened at the first job.
  PrinterDevice();
  // A printer the caller set up (tests: a PDF file printer); it counts as
  // chosen, so the no-printer check never fires for it.
  explicit PrinterDevice(std::unique_ptr<QPrinter> printer);
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // A print command: unless useDefaultPrinter, the printer setup dialog
  // (setup) first. Returns false when the user cancelled it or the job
  // (through progress): nothing printed. Throws PrintError, also with
  // kNoDefaultPrinterMessage when there is no printer at all.
  bool print(PrinterSetup& setup, const ReportDocument& doc, bool useDefaultPrinter, JobProgress* progress = nullptr);

  // One job at once on the current printer, without any dialog. A job for
  // the print service is checked with it: a queue that is gone or refuses
  // the job is a PrintError with the spooler's own text. Returns false when
  // the user cancelled the job through progress; it is then never sent.
  bool printNow(const ReportDocument& doc, JobProgress* progress = nullptr);

  // The current printer; throws PrintError when there is none.
  QPrinter& current();

 private:
  std::unique_ptr<QPrinter> printer_;
  bool injected_ = false;
};

// Points printer at a PDF file with the full sheet as the page: no margins.
void setUpPdfPrinter(QPrinter& printer, const QString& fileName, const QPageSize& pageSize);

}  // namespace accrua
