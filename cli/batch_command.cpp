#include "cli/batch_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/batch_csv.h"
#include "cli/batch_input.h"
#include "cli/batch_json_line.h"
#include "cli/batch_record.h"
#include "cli/batch_ring.h"
#include "cli/command_frame.h"
#include "cli/csv_option.h"
#include "cli/daily_command.h"
#include "cli/json_result.h"
#include "cli/loan_command.h"
#include "cli/savings_command.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kBatchUsage =
    "usage: accrua-cli batch [--format json|csv] [--jobs N] [--command NAME] FILE|-\n"
    "\n"
    "Runs one command per input line, read from FILE or standard input (-), and\n"
    "writes one result line per input line, in the input's order. The input is\n"
    "JSON Lines, one object a line with \"command\" and the options by name\n"
    "  {\"command\":\"loan\",\"principal\":\"100000\",\"rate\":\"6\",\"years\":\"30\"}\n"
    "or CSV whose header line names the options (an empty cell: not given)\n"
    "  command,principal,rate,years\n"
    "  loan,100000,6,30\n"
    "A flag such as schedule is true or false. Values are the field texts; a JSON\n"
    "number is the text it is written with (6.5 is \"6.5\"). A line takes no --pdf,\n"
    "--paper, --csv, --chart or --format: a batch writes only its result lines,\n"
    "in the batch's own --format. Every line gives a result, a blank one too (an\n"
    "error); only the CSV header gives none. A line longer than 1 MiB (1048576\n"
    "bytes) gives its own error result.\n"
    "\n"
    "  --format json   each result as the JSON object of --format json with its\n"
    "                  \"line\" (the default); a line that cannot run gives\n"
    "                  {\"line\":N,\"error\":...,\"status\":2}\n"
    "  --format csv    each result as a CSV row after one header line: line,\n"
    "                  command, status, enabled, fault, error, messages, then\n"
    "                  every field of the three commands\n"
    "  --jobs N        how many lines are computed at once (default: the cores)\n"
    "  --command NAME  the command of lines that name none\n"
    "\n"
    "Exit status 0 when every line ended with results, 1 otherwise, 2 for a\n"
    "wrong command line or an input that cannot be read.\n";

constexpr std::array<const CommandParts*, 3> kBatchParts{&kLoanParts, &kSavingsParts, &kDailyParts};

// Options that write files or change the output: a batch writes only its
// result lines, so a line cannot ask for them.
constexpr std::array<std::string_view, 6> kNotInALine{"pdf", "paper", "csv", "chart", "format", "help"};

const CommandParts* partsNamed(std::string_view name) {
  for (const CommandParts* parts : kBatchParts) {
    if (parts->name == name) return parts;
  }
  return nullptr;
}

// The names of the options some command takes in a batch line.
const std::vector<std::string_view>& lineOptions() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const CommandParts* parts : kBatchParts) {
      for (const OptionKind& kind : optionKinds(*parts)) {
        const bool refused = std::find(kNotInALine.begin(), kNotInALine.end(), kind.name) != kNotInALine.end();
        if (!refused && std::find(all.begin(), all.end(), kind.name) == all.end()) all.push_back(kind.name);
      }
    }
    return all;
  }();
  return names;
}

// The columns of --format csv: the result's own, then every field of the
// three commands once, in their order.
std::vector<std::string> csvColumns() {
  std::vector<std::string> columns{"line", "command", "status", "enabled", "fault", "error", "messages"};
  for (const CommandParts* parts : kBatchParts) {
    for (const ShownField& shown : parts->shown) {
      if (std::find(columns.begin(), columns.end(), shown.name) == columns.end()) columns.emplace_back(shown.name);
    }
  }
  return columns;
}

std::string csvRowOf(const std::string& jsonLine, const std::vector<std::string>& columns) {
  const Json result = Json::parse(jsonLine);
  std::string row;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const std::string& column = columns[k];
    std::string cell;
    if (column == "messages") {
      for (const Json& m : result.value("messages", Json::array())) {
        if (!cell.empty()) cell += '\n';
        cell += m["caption"].get<std::string>() + ": " + m["text"].get<std::string>();
      }
    } else if (k < 7) {
      const Json& value = result.contains(column) ? result[column] : Json(nullptr);
      cell = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
    } else if (result.contains("fields") && result["fields"].contains(column)) {
      cell = result["fields"][column].get<std::string>();
    }
    row += (k == 0 ? "" : ",") + csvField(cell);
  }
  return row;
}

// Runs one record; the result line (without its line feed) and its status.
std::pair<std::string, int> runRecord(const BatchRecord& record, const BatchSettings& settings) {
  const std::string& command = record.command.empty() ? settings.defaultCommand : record.command;
  if (!record.problem.empty()) return {jsonLineError(record.line, command, record.problem), kExitUsage};
  const CommandParts* parts = partsNamed(command);
  if (parts == nullptr) {
    return {jsonLineError(record.line, command,
                          command.empty() ? "no command given" : "unknown command \"" + command + "\""),
            kExitUsage};
  }
  const std::vector<OptionKind> kinds = optionKinds(*parts);
  std::vector<std::string> args;
  for (const auto& [name, text] : record.options) {
    if (std::find(kNotInALine.begin(), kNotInALine.end(), name) != kNotInALine.end()) {
      return {jsonLineError(record.line, command,
                            "--" + name + " cannot be given in a batch line: a batch writes only its result lines"),
              kExitUsage};
    }
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const OptionKind& k) { return k.name == name; });
    if (kind != kinds.end() && !kind->takesValue) {
      if (text == "true") {
        args.push_back("--" + name);
      } else if (text != "false") {
        return {jsonLineError(record.line, command, "--" + name + " must be true or false, not \"" + text + "\""),
                kExitUsage};
      }
      continue;
    }
    args.push_back("--" + name + "=" + text);
  }
  try {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runFramedCommand(*parts, args, out, err, record.line);
    std::string line = out.str();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return {std::move(line), status};
  } catch (const UsageError& e) {
    return {jsonLineError(record.line, command, e.what()), kExitUsage};
  } catch (const std::exception& e) {
    return {jsonLineError(record.line, command, e.what()), kExitStopped};
  }
}

// What each job keeps from line to line.
struct Job {
  BatchRecord record;
  JsonLineReader json;
  CsvCells cells;
};

std::string lineProblem(const InputRecord& input) {
  switch (input.kind) {
    case InputRecord::Kind::Blank: return "the line is blank";
    case InputRecord::Kind::TooLong:
      return "the line is " + std::to_string(input.size) + " bytes long, more than the " +
             std::to_string(kMaxRecordBytes) + " (1 MiB) a batch line may have";
    case InputRecord::Kind::Unclosed: return "a quoted field is not closed";
    default: return {};
  }
}

}  // namespace

int runBatch(int in, std::ostream& out, const BatchSettings& settings, int& readError) {
  const std::vector<std::string> columns = csvColumns();
  std::string csvHeader;
  if (settings.csvOutput) {
    for (std::size_t k = 0; k < columns.size(); ++k) csvHeader += (k == 0 ? "" : ",") + csvField(columns[k]);
    csvHeader += '\n';
  }
  const unsigned jobs = std::max(1u, settings.jobs);
  std::vector<Job> perJob(jobs);
  InputReader reader(in);
  std::optional<CsvHeader> header;
  bool allEnabled = true;
  RingSteps steps;
  steps.read = [&](InputChunk& input) {
    if (!reader.fill(input)) return false;
    for (const InputRecord& record : input.records) {
      if (record.kind == InputRecord::Kind::Header) header.emplace(input.textOf(record), lineOptions(), kNotInALine);
    }
    return true;
  };
  steps.compute = [&](BatchChunk& chunk, unsigned j) {
    Job& job = perJob[j];
    for (const InputRecord& input : chunk.input.records) {
      if (input.kind == InputRecord::Kind::Header) continue;
      BatchRecord& record = job.record;
      record.reset(input.line);
      if (input.kind != InputRecord::Kind::Text) {
        record.problem = lineProblem(input);
      } else if (header) {
        header->read(chunk.input.textOf(input), record, job.cells);
      } else {
        job.json.read(chunk.input.textOf(input), record);
      }
      auto [result, status] = runRecord(record, settings);
      if (settings.csvOutput) result = csvRowOf(result, columns);
      chunk.output += result;
      chunk.output += '\n';
      if (status != kExitEnabled) chunk.allEnabled = false;
    }
  };
  steps.write = [&](const BatchChunk& chunk) {
    out << csvHeader << chunk.output;
    csvHeader.clear();
    if (!chunk.allEnabled) allEnabled = false;
  };
  steps.flush = [&] { out.flush(); };
  runOrderedRing(jobs, steps);
  out << csvHeader;
  out.flush();
  readError = reader.error();
  return allEnabled && out ? kExitEnabled : kExitStopped;
}

int runBatchCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  constexpr std::array<OptionKind, 3> kinds{{{"format"}, {"jobs"}, {"command"}}};
  const Options options(args, kinds, true);
  if (options.help()) {
    out << kBatchUsage;
    return kExitEnabled;
  }
  BatchSettings settings;
  settings.jobs = std::max(1u, std::thread::hardware_concurrency());
  if (const std::optional<std::string> format = options.value("format")) {
    if (format != "json" && format != "csv") throw UsageError("--format must be json or csv, not \"" + *format + "\"");
    settings.csvOutput = format == "csv";
  }
  if (const std::optional<std::string> jobs = options.value("jobs")) {
    const std::optional<std::int32_t> n = ParseWholeNumber(*jobs);
    if (!n || *n < 1 || *n > 1024 || jobs->find_first_not_of("0123456789") != std::string::npos) {
      throw UsageError("--jobs must be a whole number from 1 to 1024, not \"" + *jobs + "\"");
    }
    settings.jobs = static_cast<unsigned>(*n);
  }
  if (const std::optional<std::string> command = options.value("command")) {
    if (!partsNamed(*command)) {
      throw UsageError("--command must be loan, savings or daily, not \"" + *command + "\"");
    }
    settings.defaultCommand = *command;
  }
  const std::vector<std::string>& inputs = options.operands();
  if (inputs.empty()) throw UsageError("the input file (or - for standard input) is required");
  if (inputs.size() > 1) throw UsageError("one input only, not also \"" + inputs[1] + "\"");
  const std::string& file = inputs.front();
  const bool standardInput = file == "-";
  const std::string what = standardInput ? "standard input" : "\"" + file + "\"";
  const auto cannotRead = [&](int error) {
    err << "accrua-cli batch: cannot read " << what;
    if (error != 0) err << ": " << strerrordesc_np(error);
    err << '\n';
    return kExitUsage;
  };
  // A folder opens like a file and then fails its first read, which would
  // pass for an empty input.
  const int in = standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return cannotRead(errno);
  struct stat status {};
  if (::fstat(in, &status) == 0 && S_ISDIR(status.st_mode)) {
    if (!standardInput) ::close(in);
    return cannotRead(EISDIR);
  }
  int readError = 0;
  const int ran = runBatch(in, out, settings, readError);
  if (!standardInput) ::close(in);
  if (readError != 0) return cannotRead(readError);
  return ran;
}

const Command kBatchCommand{"batch", "many commands from JSON Lines or CSV, one result line each", kBatchUsage,
                            runBatchCommand};

}  // namespace accrua::cli
