/*
 * Checks --pdf and --paper into a request, then gives writeDrawnFile a callback that builds the
 * report and returns the step drawing it into a descriptor.
 */
#include "cli/pdf_option.h"

#include "cli/qt_module.h"

namespace accrua::cli {

std::optional<PdfRequest> pdfRequest(const Options& options) {
  const std::optional<std::string> file = options.value(kPdfOption);
  const std::optional<std::string> paper = options.value(kPaperOption);
  if (!file) {
    if (paper) throw UsageError("--paper goes with --pdf");
    return std::nullopt;
  }
  if (file->empty()) throw UsageError("--pdf needs a file name");
  if (*file == "-") throw UsageError("--pdf needs a file name, not \"-\": standard output holds the fields");
#ifndef ACCRUA_CLI_PDF
  throw UsageError("--pdf needs the full build of accrua-cli (this one was built without Qt)");
#endif
  // chosenWord gives the index in kPaperWords: letter is 1, while a4 (0) and no --paper (an empty
  // optional, unequal to 1) both mean A4.
  return PdfRequest{*file, chosenWord(options, kPaperOption) == 1};
}

std::optional<ResultFault> writePdfReport(const PdfRequest& request, std::ostream& out,
                                          const std::function<void(ReportDocument&)>& build) {
  return writeDrawnFile(request.file, out, [&]() -> DrawInto {
    ReportDocument doc;
    build(doc);
    const PdfPaper paper = request.letter ? PdfPaper::Letter : PdfPaper::A4;
    // The closure must own the document: the local one is gone once this lambda returns, before
    // the drawing runs.
    return [doc = std::move(doc), paper](QtOutputs& outputs, int fd) { return outputs.writePdf(doc, paper, fd); };
  });
}

}  // namespace accrua::cli
