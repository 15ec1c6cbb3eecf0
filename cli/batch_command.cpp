#include "cli/batch_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cli/batch_csv.h"
#include "cli/batch_input.h"
#include "cli/batch_json_line.h"
#include "cli/batch_record.h"
#include "cli/batch_result.h"
#include "cli/batch_ring.h"
#include "cli/command_frame.h"
#include "cli/csv_option.h"
#include "cli/daily_command.h"
#include "cli/loan_command.h"
#include "cli/output_options.h"
#include "cli/savings_command.h"
#include "cli/whatif_command.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kBatchDescription =
    "usage: accrua-cli batch [--format json|csv] [--jobs N]\n"
    "                        [--command loan|whatif|savings|daily] [--] FILE|-\n"
    "       accrua-cli batch --help|--version\n"
    "\n"
    "Runs one command per input line, read from FILE or standard input (-), and\n"
    "writes one result line per input line, in the input's order. The input is\n"
    "JSON Lines, one object a line with \"command\" and the options by name\n"
    "  {\"command\":\"loan\",\"principal\":\"100000\",\"rate\":\"6\",\"years\":\"30\"}\n"
    "or CSV whose header line names the options (an empty cell: not given)\n"
    "  command,principal,rate,years\n"
    "  loan,100000,6,30\n"
    "A flag such as schedule is true or false. Values are the field texts; a JSON\n"
    "number is the text it is written with (6.5 is \"6.5\"). A CSV header's names\n"
    "are matched whatever their case, and its first comma, semicolon or tab is the\n"
    "separator of every line; a name no command takes is an error before any line\n"
    "runs. An \"id\" member or column (any JSON value, any cell) is copied unchanged\n"
    "into its line's result. A line takes no --pdf, --paper, --csv, --chart,\n"
    "--chart-size, --version or --format: a batch writes only its result lines, in\n"
    "the batch's own --format.\n"
    "A whatif line's lumps are a JSON array of texts or one CSV cell's words:\n"
    "  {\"command\":\"whatif\",\"principal\":\"100000\",\"rate\":\"6\",\"years\":\"30\",\n"
    "   \"lump\":[\"10000@60\",\"5000@120\"]}\n"
    "  command,principal,rate,years,lump\n"
    "  whatif,100000,6,30,10000@60 5000@120\n"
    "Every line gives a result, a blank one too (an error); only the CSV header\n"
    "gives none. A line longer than 1 MiB (1048576 bytes) gives its own error\n"
    "result. A result is written as soon as the lines before it are answered, so\n"
    "a program can write a line and wait for its answer. After \"--\", FILE may\n"
    "begin with \"-\".\n";

constexpr std::string_view kBatchStatus =
    "\n"
    "Exit status 0 when every line ended with results, 1 otherwise, 2 for a\n"
    "wrong command line or an input that cannot be read.\n"
    "\n"
    "Examples:\n"
    "  accrua-cli batch loans.jsonl\n"
    "  accrua-cli batch --format csv -- -march.jsonl\n";

constexpr std::array<std::string_view, 2> kBatchFormatWords{"json", "csv"};
// The commands a line may name, as --command takes them: those of kBatchParts.
constexpr std::array<std::string_view, 4> kBatchCommandWords{"loan", "whatif", "savings", "daily"};

constexpr OptionKind kBatchFormatOption{
    .name = "format",
    .words = kBatchFormatWords,
    .help =
        "json: each result as the JSON object of --format json with its \"line\" and \"id\" (the default); a "
        "line that cannot run gives {\"line\":N,\"error\":...,\"status\":2}. csv: each result as a CSV row "
        "after one header line: line, command, status, enabled, fault, error, messages, then every field of the "
        "commands (whatif's plan answers after the others), the notes, and last the id"};
constexpr OptionKind kJobsOption{
    .name = "jobs", .value = "N", .help = "how many lines are computed at once (default: the cores)"};
constexpr OptionKind kCommandOption{
    .name = "command", .words = kBatchCommandWords, .help = "the command of lines that name none"};

constexpr std::array<OptionKind, 3> kBatchOptions{kBatchFormatOption, kJobsOption, kCommandOption};

std::string batchHelp() {
  return std::string(kBatchDescription) + "\nOptions:\n" + optionsHelp(kBatchOptions) + helpAndVersionHelp() +
         std::string(kBatchStatus);
}

// whatif last, so that the result columns of the others keep their places.
constexpr std::array<const CommandParts*, 4> kBatchParts{&kLoanParts, &kSavingsParts, &kDailyParts, &kWhatIfParts};

// Options that write files or change the output: a batch writes only its
// result lines, so a line cannot ask for them.
constexpr std::array<std::string_view, 8> kNotInALine{kPdfOption.name,   kPaperOption.name,     kCsvOption.name,
                                                      kChartOption.name, kChartSizeOption.name, kFormatOption.name,
                                                      kHelpOption.name,  kVersionOption.name};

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

// The options some command takes many times (whatif's lump): a JSON array
// of texts, or a CSV cell's words separated by blanks.
const std::vector<std::string_view>& listOptions() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> lists;
    for (const CommandParts* parts : kBatchParts) {
      for (const OptionKind& kind : optionKinds(*parts)) {
        if (kind.repeats && std::find(lists.begin(), lists.end(), kind.name) == lists.end()) lists.push_back(kind.name);
      }
    }
    return lists;
  }();
  return names;
}

// The option kinds of each command, in kBatchParts' order.
const std::array<std::vector<OptionKind>, kBatchParts.size()>& commandKinds() {
  static const auto kinds = [] {
    std::array<std::vector<OptionKind>, kBatchParts.size()> all;
    for (std::size_t k = 0; k < kBatchParts.size(); ++k) all[k] = optionKinds(*kBatchParts[k]);
    return all;
  }();
  return kinds;
}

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

// What a job keeps from line to line, so that a line in the steady state
// takes no room of its own: its record, its readers' buffers, the words and
// options of its command line, its scenario, its result and its cells.
struct alignas(128) Job {
  BatchRecord record;
  JsonLineReader json;
  CsvCells cells;
  std::vector<std::string> words;
  Options options;
  Scenario scenario;
  Result result;
  BatchResults::Room room;
};

// Runs the job's record and appends its result line; its status.
int runRecord(Job& job, const BatchSettings& settings, const BatchResults& results, std::string& out) {
  const BatchRecord& record = job.record;
  const std::string& command = record.command.empty() ? settings.defaultCommand : record.command;
  const auto refuse = [&](std::string_view problem) {
    results.appendError(out, record, command, problem, job.room);
    return kExitUsage;
  };
  if (!record.problem.empty()) return refuse(record.problem);
  const auto known = std::find_if(kBatchParts.begin(), kBatchParts.end(),
                                  [&](const CommandParts* parts) { return parts->name == command; });
  if (known == kBatchParts.end()) {
    return refuse(command.empty() ? "no command given" : "unknown command \"" + command + "\"");
  }
  const CommandParts& parts = **known;
  const std::vector<OptionKind>& kinds = commandKinds()[static_cast<std::size_t>(known - kBatchParts.begin())];
  // The record's options as the words "--name=text" (a flag "--name"), in
  // strings that keep their room from line to line.
  std::size_t count = 0;
  const auto word = [&]() -> std::string& {
    if (count == job.words.size()) job.words.emplace_back();
    return job.words[count++].assign("--");
  };
  for (const auto& [name, text] : record.options) {
    if (std::find(kNotInALine.begin(), kNotInALine.end(), name) != kNotInALine.end()) {
      return refuse("--" + name + " cannot be given in a batch line: a batch writes only its result lines");
    }
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const OptionKind& k) { return k.name == name; });
    if (kind != kinds.end() && !kind->takesValue) {
      if (text == "true") {
        word().append(name);
      } else if (text != "false") {
        return refuse("--" + name + " must be true or false, not \"" + text + "\"");
      }
      continue;
    }
    word().append(name).append("=").append(text);
  }
  try {
    job.options.read(std::span(job.words.data(), count), kinds);
    job.scenario.reset();
    runFramedLine(parts, job.options, job.scenario, job.result);
    results.appendRun(out, record, parts, job.result, job.room);
    return job.result.status;
  } catch (const UsageError& e) {
    return refuse(e.what());
  } catch (const std::exception& e) {
    results.appendError(out, record, command, e.what(), job.room);
    return kExitStopped;
  }
}

}  // namespace

int runBatch(int in, std::ostream& out, const BatchSettings& settings, int& readError) {
  // The room of a long line (a record near the limit, a long schedule) is
  // mapped for it and given back to the system once freed. By default the
  // allocator raises that threshold to the sizes it has freed and then keeps
  // such room in each job's own heap, so the memory of a batch of long lines
  // would grow with the jobs rather than with the lines at work.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(4 * InputReader::kChunkBytes));
  const BatchResults results(settings.csvOutput, kBatchParts);
  std::string header = results.header();
  const unsigned jobs = std::max(1u, settings.jobs);
  std::vector<std::unique_ptr<Job>> perJob(jobs);
  for (std::unique_ptr<Job>& job : perJob) job = std::make_unique<Job>();
  InputReader reader(in);
  std::optional<CsvHeader> csv;
  bool allEnabled = true;
  RingSteps steps;
  // The CSV header is read as soon as it is, before any line runs, so that a
  // column no line can take stops the batch at once.
  steps.read = [&](InputChunk& input) {
    if (!reader.fill(input)) return false;
    for (const InputRecord& record : input.records) {
      if (record.kind == InputRecord::Kind::Header)
        csv.emplace(input.textOf(record), lineOptions(), kNotInALine, listOptions());
    }
    return true;
  };
  steps.compute = [&](BatchChunk& chunk, unsigned j) {
    for (const InputRecord& input : chunk.input.records) {
      Job& job = *perJob[j];
      if (input.kind == InputRecord::Kind::Header) continue;
      job.record.reset(input.line);
      if (input.kind != InputRecord::Kind::Text) {
        job.record.problem = lineProblem(input);
      } else if (csv) {
        csv->read(chunk.input.textOf(input), job.record, job.cells);
      } else {
        job.json.read(chunk.input.textOf(input), job.record, listOptions());
      }
      if (runRecord(job, settings, results, chunk.output) != kExitEnabled) chunk.allEnabled = false;
      // A long record leaves its room in every buffer of the job: a fresh job
      // takes none.
      if (input.size > InputReader::kChunkBytes) perJob[j] = std::make_unique<Job>();
    }
  };
  steps.write = [&](const BatchChunk& chunk) {
    out << header << chunk.output;
    header.clear();
    if (!chunk.allEnabled) allEnabled = false;
  };
  steps.flush = [&] { out.flush(); };
  runOrderedRing(jobs, steps);
  out << header;
  out.flush();
  readError = reader.error();
  return allEnabled && out ? kExitEnabled : kExitStopped;
}

int runBatchCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Options options(args, kBatchOptions, true);
  if (options.help()) {
    out << batchHelp();
    return kExitEnabled;
  }
  if (options.version()) {
    out << versionLine();
    return kExitEnabled;
  }
  BatchSettings settings;
  settings.jobs = std::max(1u, std::thread::hardware_concurrency());
  settings.csvOutput = chosenWord(options, kBatchFormatOption) == 1;
  if (const std::optional<std::string> jobs = options.value(kJobsOption)) {
    const std::optional<std::int32_t> n = ParseWholeNumber(*jobs);
    if (!n || *n < 1 || *n > 1024 || jobs->find_first_not_of("0123456789") != std::string::npos) {
      throw UsageError("--jobs must be a whole number from 1 to 1024, not \"" + *jobs + "\"");
    }
    settings.jobs = static_cast<unsigned>(*n);
  }
  if (const std::optional<std::size_t> command = chosenWord(options, kCommandOption)) {
    settings.defaultCommand = kBatchCommandWords[*command];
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

const Command kBatchCommand{"batch", "many commands from JSON Lines or CSV, one result line each", runBatchCommand,
                            [] { return std::vector<OptionKind>(kBatchOptions.begin(), kBatchOptions.end()); }, true};

}  // namespace accrua::cli
