// The text form of a result: the fields as "Name: text" lines on standard
// output, then (with --schedule) an empty line and the schedule as CSV, and
// (with --report) an empty line and the report's lines; on standard error
// every message box as "CAPTION: text", a fault as the program's general
// error handling shows it ("Accrua: text.") and each note as "Note: text".
#pragma once

#include <ostream>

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

}  // namespace accrua::cli
