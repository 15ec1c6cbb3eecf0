#include "cli/pdf_option.h"

#include <exception>

#include "core/outcome.h"

#ifdef ACCRUA_CLI_PDF
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <clocale>
#include <cstdio>

#include "print/page_model.h"
#endif

namespace accrua::cli {

std::optional<PdfRequest> pdfRequest(const Options& options) {
  const std::optional<std::string> file = options.value(kPdfOption.name);
  const std::optional<std::string> paper = options.value(kPaperOption.name);
  if (!file) {
    if (paper) throw UsageError("--paper goes with --pdf");
    return std::nullopt;
  }
  if (file->empty()) throw UsageError("--pdf needs a file name");
#ifndef ACCRUA_CLI_PDF
  throw UsageError("--pdf needs the full build of accrua-cli (this one was built without Qt)");
#endif
  PdfRequest request{*file, false};
  if (paper) {
    if (*paper == "letter") {
      request.letter = true;
    } else if (*paper != "a4") {
      throw UsageError("--paper must be a4 or letter, not \"" + *paper + "\"");
    }
  }
  return request;
}

#ifdef ACCRUA_CLI_PDF
namespace {

// Qt's own diagnostics (fonts, runtime directories) are not the tool's
// messages; standard error keeps to the program's own texts.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Fonts and the PDF engine need a GUI application object; without a display
// the offscreen platform serves. Made once, kept for the rest of the run.
void ensureGuiApplication() {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(quietQtMessages);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "accrua-cli";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down among the static destructors after main
  // returns would crash; the process ends right after anyway.
  new QGuiApplication(argc, argv);
  // Qt sets the user's locale; the tool had already taken it, keep it so.
  std::setlocale(LC_ALL, "");
}

}  // namespace
#endif

int writePdfReport(const PdfRequest& request, std::ostream& err, const std::function<void(ReportDocument&)>& build) {
  try {
    ReportDocument doc;
    build(doc);
#ifdef ACCRUA_CLI_PDF
    ensureGuiApplication();
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, QString::fromLocal8Bit(request.file.c_str()),
                    QPageSize(request.letter ? QPageSize::Letter : QPageSize::A4));
    printDocument(printer, doc);
#else
    (void)request;  // pdfRequest refuses --pdf in this build
#endif
  } catch (const std::exception& e) {
    err << kAppTitle << ": " << withFullStop(e.what()) << '\n';
    return kExitStopped;
  }
  return kExitEnabled;
}

}  // namespace accrua::cli
