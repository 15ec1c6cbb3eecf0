#include "cli/batch_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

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
    "number is taken only when it is a whole number. A line takes no --pdf,\n"
    "--paper, --csv, --chart or --format: a batch writes only its result lines,\n"
    "in the batch's own --format.\n"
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

// One input record: its first line's number, and the option names and texts
// it gives (a flag's text "true" or "false").
struct Record {
  std::size_t line = 0;
  std::string command;
  std::vector<std::pair<std::string, std::string>> options;
  std::string problem;  // set when the record itself is unreadable
};

// Splits one CSV record into its fields (RFC 4180); a quoted field may hold
// line breaks, so the record may need further lines, which `more` gives.
bool readCsvRecord(std::istream& in, std::string first, std::vector<std::string>& fields, std::size_t& lines) {
  fields.assign(1, std::string());
  std::string text = std::move(first);
  std::size_t i = 0;
  bool quoted = false;
  for (;;) {
    if (i == text.size()) {
      if (!quoted) break;
      std::string next;
      if (!std::getline(in, next)) return false;  // a quote left open
      ++lines;
      fields.back() += '\n';
      text = std::move(next);
      i = 0;
      continue;
    }
    const char c = text[i++];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i < text.size() && text[i] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r' || i != text.size()) {
      fields.back() += c;
    }
  }
  return true;
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The records of the input, JSON Lines or CSV by the first line that is not
// blank.
class RecordReader {
 public:
  explicit RecordReader(std::istream& in) : in_(in) {}

  // False at the end of the input.
  bool next(Record& record) {
    std::string line;
    do {
      if (!std::getline(in_, line)) return false;
      ++lineNumber_;
    } while (isBlank(line));
    if (!format_) {
      const std::size_t start = line.find_first_not_of(" \t\xEF\xBB\xBF");
      format_ = line[start] == '{' ? Format::JsonLines : Format::Csv;
      if (*format_ == Format::Csv) {
        std::size_t lines = 0;
        if (!readCsvRecord(in_, line, header_, lines)) header_.clear();
        lineNumber_ += lines;
        if (!header_.empty() && header_.front().rfind("\xEF\xBB\xBF", 0) == 0) header_.front().erase(0, 3);
        return next(record);
      }
    }
    record = Record{lineNumber_, {}, {}, {}};
    if (*format_ == Format::JsonLines) {
      readJson(line, record);
    } else {
      readCsv(line, record);
    }
    return true;
  }

 private:
  enum class Format { JsonLines, Csv };

  static void readJson(const std::string& line, Record& record) {
    // The parser keeps only the last of two equal names, so a name given
    // twice is caught while parsing and refused as the command line refuses
    // an option given twice.
    std::vector<std::string> names;
    std::optional<std::string> twice;
    const Json::parser_callback_t noteNames = [&](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
      if (depth == 1 && event == nlohmann::json::parse_event_t::key && parsed.is_string()) {
        const std::string& name = parsed.get_ref<const std::string&>();
        if (!twice && std::find(names.begin(), names.end(), name) != names.end()) twice = name;
        names.push_back(name);
      }
      return true;
    };
    const Json object = Json::parse(line, noteNames, false);
    if (object.is_discarded() || !object.is_object()) {
      record.problem = "the line is not a JSON object";
      return;
    }
    if (twice) {
      record.problem = *twice == "command" ? "\"command\" given twice" : "option --" + *twice + " given twice";
      if (*twice != "command" && object.contains("command") && object["command"].is_string()) {
        record.command = object["command"].get<std::string>();
      }
      return;
    }
    for (const auto& [name, value] : object.items()) {
      std::string text;
      if (value.is_string()) {
        text = value.get<std::string>();
      } else if (value.is_boolean()) {
        text = value.get<bool>() ? "true" : "false";
      } else if (value.is_number_integer()) {
        text = value.dump();
      } else if (value.is_null()) {
        continue;
      } else {
        record.problem = "the value of \"" + name + "\" must be a text, true or false";
        return;
      }
      if (name == "command") {
        record.command = std::move(text);
      } else {
        record.options.emplace_back(name, std::move(text));
      }
    }
  }

  void readCsv(const std::string& line, Record& record) {
    std::vector<std::string> cells;
    std::size_t lines = 0;
    const bool closed = readCsvRecord(in_, line, cells, lines);
    lineNumber_ += lines;
    if (!closed) {
      record.problem = "a quoted field is not closed";
      return;
    }
    if (cells.size() != header_.size()) {
      record.problem =
          "the line has " + std::to_string(cells.size()) + " fields, the header " + std::to_string(header_.size());
      return;
    }
    if (std::count(header_.begin(), header_.end(), "command") > 1) {
      record.problem = "\"command\" given twice";
      return;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (header_[k] == "command") {
        record.command = std::move(cells[k]);
      } else if (!cells[k].empty()) {
        record.options.emplace_back(header_[k], std::move(cells[k]));
      }
    }
  }

  std::istream& in_;
  std::size_t lineNumber_ = 0;
  std::optional<Format> format_;
  std::vector<std::string> header_;
};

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
std::pair<std::string, int> runRecord(const Record& record, const BatchSettings& settings) {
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

}  // namespace

int runBatch(std::istream& in, std::ostream& out, const BatchSettings& settings) {
  const std::vector<std::string> columns = csvColumns();
  if (settings.csvOutput) {
    for (std::size_t k = 0; k < columns.size(); ++k) out << (k == 0 ? "" : ",") << csvField(columns[k]);
    out << '\n';
  }

  // A ring of slots: the reader fills slot n % window with record n, any
  // worker computes it, the writer empties them in order. The reader waits
  // while `window` records are read but not yet written.
  struct Slot {
    Record record;
    std::string result;
    int status = kExitEnabled;
    bool done = false;
  };
  const unsigned jobs = std::max(1u, settings.jobs);
  const std::size_t window = 64 * static_cast<std::size_t>(jobs);
  std::vector<Slot> ring(window);
  std::mutex mutex;
  std::condition_variable readable, computed, writable;
  std::size_t read = 0, taken = 0, written = 0;
  bool ended = false;
  bool allEnabled = true;

  const auto work = [&] {
    for (;;) {
      std::size_t n;
      {
        std::unique_lock lock(mutex);
        readable.wait(lock, [&] { return taken < read || ended; });
        if (taken == read) return;
        n = taken++;
      }
      Slot& slot = ring[n % window];
      auto [result, status] = runRecord(slot.record, settings);
      if (settings.csvOutput) result = csvRowOf(result, columns);
      {
        std::lock_guard lock(mutex);
        slot.result = std::move(result);
        slot.status = status;
        slot.done = true;
      }
      computed.notify_all();
    }
  };
  const auto writeInOrder = [&] {
    for (;;) {
      std::string result;
      {
        std::unique_lock lock(mutex);
        computed.wait(lock, [&] { return ring[written % window].done || (ended && written == read); });
        if (!ring[written % window].done) return;
        Slot& slot = ring[written % window];
        result = std::move(slot.result);
        if (slot.status != kExitEnabled) allEnabled = false;
        slot.done = false;
        slot.result = std::string();
        ++written;
      }
      writable.notify_one();
      out << result << '\n';
    }
  };

  std::vector<std::thread> workers;
  for (unsigned k = 0; k < jobs; ++k) workers.emplace_back(work);
  std::thread writer(writeInOrder);
  RecordReader reader(in);
  for (;;) {
    {
      std::unique_lock lock(mutex);
      writable.wait(lock, [&] { return read - written < window; });
    }
    // Only the reader touches the slot between here and the count below.
    Record record;
    if (!reader.next(record)) break;
    ring[read % window].record = std::move(record);
    {
      std::lock_guard lock(mutex);
      ++read;
    }
    readable.notify_one();
  }
  {
    std::lock_guard lock(mutex);
    ended = true;
  }
  readable.notify_all();
  computed.notify_all();
  for (std::thread& t : workers) t.join();
  writer.join();
  out.flush();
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
  // A folder opens like a file and then fails its first read, which the
  // stream would take for an empty input.
  struct stat status {};
  if ((standardInput ? ::fstat(STDIN_FILENO, &status) : ::stat(file.c_str(), &status)) == 0 &&
      S_ISDIR(status.st_mode)) {
    return cannotRead(EISDIR);
  }
  if (standardInput) {
    errno = 0;
    const int ran = runBatch(std::cin, out, settings);
    if (std::cin.bad() || std::ferror(stdin)) return cannotRead(errno);
    return ran;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return cannotRead(errno);
  errno = 0;
  const int ran = runBatch(in, out, settings);
  if (in.bad()) return cannotRead(errno);
  return ran;
}

const Command kBatchCommand{"batch", "many commands from JSON Lines or CSV, one result line each", kBatchUsage,
                            runBatchCommand};

}  // namespace accrua::cli
