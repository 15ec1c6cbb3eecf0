// The text form of a result: the fields as "Name: text" lines on standard
// output, then (with --schedule) an empty line and the schedule as CSV, and
// (with --report) an empty line and the report's lines; on standard error
// every message box as "CAPTION: text", a fault as the program's general
// error handling shows it ("Accrua: text.") and each note as "Note: text".
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "cli/result.h"
#include "report/report_document.h"

namespace accrua::cli {

// The boxes in order, then the calculation's fault, then the notes. A
// command that ended without results and without any box (the window then
// shows nothing) is not left silent: one line says so, with the reason when
// the command knows it ("the schedule has no payments").
void writeTextMessages(std::ostream& err, const Result& r);

// "Accrua: text." for a fault of the program, "accrua-cli: text" for one of
// the tool's own.
void writeTextFault(std::ostream& err, const ResultFault& fault);

// The fields, one "Name: text" line each, then the plan's answers.
void writeTextFields(std::ostream& out, const Result& r);

// The schedule's header and rows as CSV: the number and the row stores'
// own texts ("500", "37.5"), without the columns --csv adds.
void writeTextSchedule(std::ostream& out, const ResultSchedule& schedule);

// An empty line, then every line of the report's text.
void writeTextReport(std::ostream& out, const ReportDocument& doc);

// The same of a report that is written out as it is made: an empty line,
// then each block of lines the document hands on (ReportDocument::
// handLinesTo), as UTF-8, a '\n' after each line.
class TextReportWriter final : public ReportLineSink {
 public:
  explicit TextReportWriter(std::ostream& out);
  void take(const ReportDocument& lines) override;

 private:
  std::ostream& out_;
  std::unique_ptr<char[]> block_;  // made for the first report beyond ASCII
  std::string converted_;
};

// The report `build` makes, written as TextReportWriter writes it, a block
// of about `blockBytes` at a time: for a report whose building cannot fault
// (nothing of it is out before a fault could stop it otherwise).
void streamTextReport(std::ostream& out, const std::function<void(ReportDocument&)>& build,
                      std::size_t blockBytes = std::size_t(1) << 16);

}  // namespace accrua::cli
