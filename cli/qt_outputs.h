// The outputs of accrua-cli that Qt draws (the PDF report, and later other
// drawn files). They live in a module of their own, accrua-cli-qt.so, that
// the tool loads with dlopen only when such an output is asked for, so every
// other command runs as a plain C++ program that maps no Qt library at all.
//
// This header is the whole contract between the two sides and holds no Qt
// type: the tool passes core values (a ReportDocument) and an open file
// descriptor; the module draws into it and answers with a plain result. The
// module and the tool are built together from one tree, so C++ types cross
// the boundary as they are; kQtOutputsVersion guards against a stale module
// left beside a newer tool. A new drawn output adds a virtual function at the
// end of QtOutputs and raises the version.
#pragma once

#include <string>

#include "cli/chart_model.h"
#include "report/report_document.h"

namespace accrua::cli {

inline constexpr int kQtOutputsVersion = 4;  // 4: dashed curves and marks in ChartData

// The name of the module file and of its one exported C function, which
// returns the module's QtOutputs for kQtOutputsVersion, or null when the
// module was built for another version.
inline constexpr const char* kQtOutputsModule = "accrua-cli-qt.so";
inline constexpr const char* kQtOutputsEntry = "accrua_cli_qt_outputs";

// How a drawn output ended. A write error of the file descriptor is its errno
// (the caller names the file); any other failure is a message of its own.
struct QtOutputResult {
  int writeErrno = 0;
  std::string error;
  bool ok() const { return writeErrno == 0 && error.empty(); }
};

enum class PdfPaper { A4, Letter };

enum class ChartFormat { Svg, Png };

struct QtOutputs {
  virtual ~QtOutputs() = default;
  // The report as the printer prints it, laid out by the page model into a
  // PDF written to fd (which stays open: the caller flushes and closes it).
  virtual QtOutputResult writePdf(const ReportDocument& doc, PdfPaper paper, int fd) = 0;
  // The chart drawn into an SVG or PNG image of the chart's size written to
  // fd, the SVG described by the chart's description.
  virtual QtOutputResult writeChart(const ChartData& chart, ChartFormat format, int fd) = 0;
};

using QtOutputsEntry = QtOutputs* (*)(int version);

}  // namespace accrua::cli
