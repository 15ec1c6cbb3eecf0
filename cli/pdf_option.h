// --pdf FILE [--paper a4|letter] on the subcommands: the printer form of the
// report laid out by the page model into a PDF file, for users without a
// printer. Like --report, it is written only when the command ends with the
// report commands enabled. Only --pdf loads Qt (the drawing module of
// cli/qt_module.h), and it always draws on the offscreen platform straight
// into the file: no display and no print service is ever asked.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_common.h"
#include "cli/output_options.h"
#include "cli/result.h"
#include "report/report_document.h"

namespace accrua::cli {

struct PdfRequest {
  std::string file;
  bool letter = false;  // else A4
};

// The request --pdf and --paper make, or nothing without --pdf. UsageError
// for --paper without --pdf, a paper other than a4 or letter, or an empty
// file name.
std::optional<PdfRequest> pdfRequest(const Options& options);

// Builds the report on a fresh document, flushes out (so what was computed is
// kept whatever happens next) and writes the PDF file completely or not at
// all (cli/output_file.h). A fault while building or drawing, or a file that
// cannot be written ("Cannot write "NAME": REASON."), is the fault it gives.
std::optional<ResultFault> writePdfReport(const PdfRequest& request, std::ostream& out,
                                          const std::function<void(ReportDocument&)>& build);

}  // namespace accrua::cli
