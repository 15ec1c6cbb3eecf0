#include "print/printer_device.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <string>

#include "print/job_progress.h"
#include "print/page_model.h"
#include "print/printer_setup.h"

namespace accrua {

namespace {

// The print service's client library, loaded at the first job that goes to
// the spooler: a run that never prints never maps it, nor the TLS, Kerberos
// and other libraries it needs, which every start would otherwise pay for in
// time and memory. Qt's own print support loads the same library for the
// print queues, so both share one state (the thread's server address too).
struct CupsClient {
  const char* (*server)();
  void (*setServer)(const char*);
  cups_dest_t* (*getNamedDest)(http_t*, const char*, const char*);
  void (*freeDests)(int, cups_dest_t*);
  ipp_status_t (*lastError)();
  const char* (*lastErrorString)();
};

template <typename F>
void resolve(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  if (function == nullptr) throw PrintError("The print service's client library could not be loaded");
}

// Throws PrintError when the library cannot be loaded (and tries again at the
// next job).
const CupsClient& cups() {
  static const CupsClient client = [] {
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) throw PrintError("The print service's client library could not be loaded");
    CupsClient c{};
    resolve(library, "cupsServer", c.server);
    resolve(library, "cupsSetServer", c.setServer);
    resolve(library, "cupsGetNamedDest", c.getNamedDest);
    resolve(library, "cupsFreeDests", c.freeDests);
    resolve(library, "cupsLastError", c.lastError);
    resolve(library, "cupsLastErrorString", c.lastErrorString);
    return c;
  }();
  return client;
}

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

// A job that goes to the print service (rather than into a PDF file).
bool isSpoolerJob(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
         !printer.printerName().isEmpty();
}

// The queue's name as the spooler knows it, without an instance after "/".
std::string queueName(const QPrinter& printer) { return printer.printerName().section('/', 0, 0).toStdString(); }

// Qt hands a finished job to the print service as the painting ends, and it
// offers no way to take a started job back. A job the user cancelled must
// not reach the spooler: until the job has ended, the print service client
// of this thread is pointed at a socket that does not exist, so the hand-over
// fails and no job is made. The server is put back afterwards.
class SpoolerJobProgress final : public JobProgress {
 public:
  SpoolerJobProgress(JobProgress* user, bool spooled) : user_(user), spooled_(spooled) {}
  ~SpoolerJobProgress() override { restore(); }
  bool advance(std::size_t done, std::size_t total) override {
    if (user_ == nullptr || user_->advance(done, total)) return true;
    cancelled_ = true;
    if (spooled_ && server_.empty()) {
      server_ = cups().server();
      cups().setServer("/nonexistent/accrua-cancelled-job.sock");
    }
    return false;
  }
  void restore() {
    if (server_.empty()) return;
    cups().setServer(server_.c_str());
    server_.clear();
  }
  bool cancelled() const { return cancelled_; }

 private:
  JobProgress* user_;
  bool spooled_;
  bool cancelled_ = false;
  std::string server_;  // the print service's address while it is redirected
};

}  // namespace

PrinterDevice::PrinterDevice() = default;

PrinterDevice::PrinterDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)), injected_(true) {}

PrinterDevice::~PrinterDevice() = default;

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

bool PrinterDevice::print(PrinterSetup& setup, const ReportDocument& doc, bool useDefaultPrinter,
                          JobProgress* progress) {
  QPrinter& printer = current();
  if (!useDefaultPrinter) {
    const QString before = printer.printerName();
    if (!setup.choosePrinter(printer)) return false;
    // Another printer chosen comes with its own default margins.
    if (printer.printerName() != before) dropOwnMargins(printer);
  }
  return printNow(doc, progress);
}

bool PrinterDevice::printNow(const ReportDocument& doc, JobProgress* progress) {
  QPrinter& printer = current();
  printer.setDocName(QString());
  const bool spooled = isSpoolerJob(printer);
  if (spooled) {
    // The queue must still be there (it may have been deleted since it was
    // chosen). Asking also sets this thread's last print service status, so
    // the status read after the job is the job's own.
    cups_dest_t* dest = cups().getNamedDest(CUPS_HTTP_DEFAULT, queueName(printer).c_str(), nullptr);
    if (dest == nullptr) throw PrintError(cups().lastErrorString());
    cups().freeDests(1, dest);
  }
  SpoolerJobProgress job(progress, spooled);
  const PrintEnd end = printDocument(printer, doc, &job);
  job.restore();
  if (end == PrintEnd::Cancelled) {
    // A file printer's cancelled job leaves no file either.
    if (!spooled && !printer.outputFileName().isEmpty()) QFile::remove(printer.outputFileName());
    return false;
  }
  // The print service's answer to the hand-over: a queue that rejects jobs,
  // or that went away, says so here; its own text is what the user sees.
  if (spooled && cups().lastError() > IPP_STATUS_OK_EVENTS_COMPLETE) throw PrintError(cups().lastErrorString());
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
    throw PrintError("The print job could not be sent to the printer");
  return true;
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
