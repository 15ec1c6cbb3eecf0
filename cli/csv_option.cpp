/*
 * Turns a result's schedule into CSV text and delivers it to standard output or to a named file.
 * csvRequest settles the destination from the options before the calculation, and writeCsvRequest
 * later sends what writeCsv produces there. Header names and cells both go through appendCsvField,
 * so one quoting rule covers them. A wrong option throws UsageError, while a file that fails comes
 * back as a ResultFault.
 */
#include "cli/csv_option.h"

#include "cli/checked_output.h"
#include "cli/output_file.h"
#include "core/outcome.h"

namespace accrua::cli {

std::optional<std::string> csvRequest(const Options& options, bool standardOutputTaken) {
  std::optional<std::string> file = options.value(kCsvOption);
  if (!file) return std::nullopt;
  if (file->empty()) throw UsageError("--csv needs a file name, or - for standard output");
  if (*file == "-" && standardOutputTaken) {
    throw UsageError(
        "--csv - writes the schedule alone to standard output: not with --schedule, --report or --format json");
  }
  return file;
}

void appendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out += '"';
  for (const char c : text) {
    // The extra quote goes in ahead of the one copied below: 5" pipe comes out as "5"" pipe".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string csvField(std::string_view text) {
  std::string field;
  appendCsvField(field, text);
  return field;
}

void writeCsv(std::ostream& out, const ResultSchedule& schedule) {
  std::string line;
  for (const ScheduleColumn& column : schedule.columns) {
    if (!schedule.shows(column)) continue;
    if (!line.empty()) line += ',';
    appendCsvField(line, column.name);
  }
  line += '\n';
  out << line;
  std::string cell;
  for (std::size_t k = 0; k < schedule.rows; ++k) {
    line.clear();
    // A flag, not line.empty(): after an empty first cell the line is still empty, and the cells
    // "" and "5" must give ,5 rather than 5.
    bool first = true;
    for (std::size_t c = 0; c < schedule.columns.size(); ++c) {
      if (!schedule.shows(schedule.columns[c])) continue;
      if (!first) line += ',';
      first = false;
      schedule.cell(k, c, true, cell);
      appendCsvField(line, cell);
    }
    line += '\n';
    out << line;
  }
}

std::optional<ResultFault> writeCsvRequest(const std::string& file, std::ostream& out, const ResultSchedule& schedule) {
  if (file == "-") {
    writeCsv(out, schedule);
    return std::nullopt;
  }
  // Whole or not at all, as every file the tool writes (cli/output_file.h).
  // What is on standard output goes first, as before a drawn file: the CSV
  // may be written through it (/dev/stdout).
  out.flush();
  try {
    OutputFile csvFile(file);
    CheckedOutput buffer(csvFile.fd());
    std::ostream csv(&buffer);
    writeCsv(csv, schedule);
    // An error has to be thrown ahead of commit(), so that the commit is skipped and the catch
    // below turns the error into the fault.
    if (const int error = buffer.finish(); error != 0) throw OutputFileError(cannotWriteMessage(file, error));
    csvFile.commit();
  } catch (const OutputFileError& e) {
    return ResultFault{withFullStop(e.what())};
  }
  return std::nullopt;
}

}  // namespace accrua::cli
