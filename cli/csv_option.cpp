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

void writeCsv(std::ostream& out, const CommandParts& parts, const Scenario& s) {
  const auto line = [&](const auto& cells) {
    bool first = true;
    for (const auto& cell : cells) {
      out << (first ? "" : ",") << csvField(cell);
      first = false;
    }
    out << '\n';
  };
  line(parts.csvHeader(s));
  const std::vector<const RowStore*> stores = parts.scheduleColumns(s);
  const std::size_t n = stores.empty() ? 0 : stores.front()->size();
  std::vector<std::string> cells;
  for (std::size_t k = 0; k < n; ++k) {
    cells.clear();
    parts.csvRow(s, k, cells);
    line(cells);
  }
}

int writeCsvRequest(const std::string& file, std::ostream& out, std::ostream& err, const CommandParts& parts,
                    const Scenario& s) {
  if (file == "-") {
    writeCsv(out, parts, s);
    return kExitEnabled;
  }
  // Whole or not at all, as every file the tool writes (cli/output_file.h).
  // What is on standard output goes first, as before a drawn file: the CSV
  // may be written through it (/dev/stdout).
  out.flush();
  try {
    OutputFile csvFile(file);
    CheckedOutput buffer(csvFile.fd());
    std::ostream csv(&buffer);
    writeCsv(csv, parts, s);
    if (const int error = buffer.finish(); error != 0) throw OutputFileError(cannotWriteMessage(file, error));
    csvFile.commit();
  } catch (const OutputFileError& e) {
    err << kAppTitle << ": " << withFullStop(e.what()) << '\n';
    return kExitStopped;
  }
  return kExitEnabled;
}

}  // namespace accrua::cli
