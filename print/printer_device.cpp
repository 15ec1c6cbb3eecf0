#include "print/printer_device.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "print/page_model.h"
#include "print/printer_setup.h"

namespace accrua {

namespace {

// A QPrinter that Qt made without any print queue is a PDF printer without a
// file: painting on it fails, so it is no printer at all.
bool isPlaceholder(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

void dropOwnMargins(QPrinter& printer) {
  // The page is exactly the printable area the printer reports: no margins,
  // or the printer's own minimum where it cannot print to the edge (Qt
  // refuses margins below that minimum instead of clamping them).
  printer.setFullPage(false);
  if (!printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter))
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

}  // namespace

PrinterDevice::PrinterDevice() = default;

PrinterDevice::PrinterDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)), injected_(true) {}

PrinterDevice::~PrinterDevice() = default;

bool PrinterDevice::hasPrinter() const {
  if (printer_ && (injected_ || !isPlaceholder(*printer_))) return true;
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QPrinter& PrinterDevice::current() {
  // A printer queue that appeared after an earlier attempt found none is
  // picked up; a real current printer is never replaced.
  if (!printer_ || (!injected_ && isPlaceholder(*printer_))) {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) throw PrintError(kNoDefaultPrinterMessage);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    printer_ = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                             : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    dropOwnMargins(*printer_);
    if (isPlaceholder(*printer_)) throw PrintError(kNoDefaultPrinterMessage);
  }
  return *printer_;
}

bool PrinterDevice::print(PrinterSetup& setup, const ReportDocument& doc, bool useDefaultPrinter) {
  QPrinter& printer = current();
  if (!useDefaultPrinter) {
    const QString before = printer.printerName();
    if (!setup.choosePrinter(printer)) return false;
    // Another printer chosen comes with its own default margins.
    if (printer.printerName() != before) dropOwnMargins(printer);
  }
  printNow(doc);
  return true;
}

void PrinterDevice::printNow(const ReportDocument& doc) {
  QPrinter& printer = current();
  printer.setDocName(QString());
  printDocument(printer, doc);
  // A job the spooler refused ends in the error state rather than in a
  // failed end of painting.
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
    throw PrintError("The print job could not be sent to the printer");
}

void setUpPdfPrinter(QPrinter& printer, const QString& fileName, const QPageSize& pageSize) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setPageSize(pageSize);
  printer.setFullPage(false);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  printer.setDocName(QString());
}

}  // namespace accrua
