#include "cli/pdf_option.h"

#include <exception>

#include "cli/output_file.h"
#include "cli/qt_module.h"
#include "core/outcome.h"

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

int writePdfReport(const PdfRequest& request, std::ostream& out, std::ostream& err,
                   const std::function<void(ReportDocument&)>& build) {
  try {
    ReportDocument doc;
    build(doc);
    out.flush();
    // The file first: a path that cannot be written fails before Qt loads.
    OutputFile file(request.file);
    const QtOutputResult result =
        qtOutputs().writePdf(doc, request.letter ? PdfPaper::Letter : PdfPaper::A4, file.fd());
    if (result.writeErrno != 0) throw OutputFileError(cannotWriteMessage(request.file, result.writeErrno));
    if (!result.error.empty()) throw std::runtime_error(result.error);
    file.commit();
  } catch (const QtModuleError& e) {
    err << "accrua-cli: " << e.what() << '\n';
    return kExitStopped;
  } catch (const std::exception& e) {
    err << kAppTitle << ": " << withFullStop(e.what()) << '\n';
    return kExitStopped;
  }
  return kExitEnabled;
}

}  // namespace accrua::cli
