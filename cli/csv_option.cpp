#include "cli/csv_option.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/outcome.h"

namespace accrua::cli {

std::optional<std::string> csvRequest(const Options& options) {
  std::optional<std::string> file = options.value(kCsvOption.name);
  if (!file) return std::nullopt;
  if (file->empty()) throw UsageError("--csv needs a file name, or - for standard output");
  if (*file == "-" && (options.has("schedule") || options.has("report") || options.value("format") == "json")) {
    throw UsageError(
        "--csv - writes the schedule alone to standard output: not with --schedule, --report or --format json");
  }
  return file;
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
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
  const std::string temporary = file + ".tmp" + std::to_string(getpid());
  std::string problem;
  errno = 0;
  {
    std::ofstream csv(temporary, std::ios::binary | std::ios::trunc);
    if (csv) {
      writeCsv(csv, parts, s);
      csv.close();
    }
    if (!csv) problem = std::strerror(errno != 0 ? errno : EIO);
  }
  if (problem.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) problem = std::strerror(errno);
  if (problem.empty()) return kExitEnabled;
  std::remove(temporary.c_str());
  err << kAppTitle << ": " << withFullStop("The file '" + file + "' could not be written: " + problem) << '\n';
  return kExitStopped;
}

}  // namespace accrua::cli
