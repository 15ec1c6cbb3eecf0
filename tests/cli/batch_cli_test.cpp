// accrua-cli batch, run as a program: each line's result is the single run's
// JSON with its line number, in input order whatever the number of jobs; bad
// lines give their own results; CSV in and out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using Json = nlohmann::ordered_json;
using testing::lines;
using testing::runCli;
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

class BatchCli : public ::testing::Test {
 protected:
  std::string input(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  testing::ScratchFolder scratch_;
  const std::filesystem::path dir_ = scratch_.path();
};

// accrua-cli with a pipe to its standard input and one from its standard
// output, for the tests that talk to it as a co-process or feed it more than
// a file should hold. The test must read what it writes when that is more
// than a pipe holds. Measured, it runs under /usr/bin/time, whose own child
// starts small: a child the test starts itself would count the test's own
// memory, which it shares until it runs the program, in its peak.
// Under AddressSanitizer freed memory is held back on purpose (to catch a
// use after it is freed), so a peak there says little of the program's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakIsTheProgramsOwn = false;
#else
constexpr bool kPeakIsTheProgramsOwn = true;
#endif

class PipedBatch {
 public:
  explicit PipedBatch(const Args& args, bool measured = false) : measured_(measured) {
    // A program that stops reading must fail a write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");
    testing::CliLaunch launch{.args = args, .descriptors = {{0, input[0]}, {1, output[1]}}};
    if (measured_) {
      launch.args.insert(launch.args.begin(), {"-f", std::string(kPeak) + "%M", testing::cliPath()});
      launch.program = "/usr/bin/time";
    }
    process_.emplace(launch);
    close(input[0]);
    close(output[1]);
    in_ = input[1];
    out_ = output[0];
  }
  ~PipedBatch() {
    closeInput();
    process_.reset();
    close(out_);
  }
  PipedBatch(const PipedBatch&) = delete;
  PipedBatch& operator=(const PipedBatch&) = delete;

  // False when the program no longer reads.
  bool write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(in_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  void closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  // The next output line, or nothing when none is complete in time.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (const std::size_t feed = pending_.find('\n'); feed != std::string::npos) {
        std::string line = pending_.substr(0, feed);
        pending_.erase(0, feed + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd fd{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // Feeds it on a thread of its own while its output is read, so that no
  // pipe can fill up, then waits for its end; out holds all it wrote.
  testing::CliRun run(const std::function<void(PipedBatch&)>& feed) {
    std::thread feeder([&] {
      feed(*this);
      closeInput();
    });
    testing::CliRun ended = rest();
    feeder.join();
    return ended;
  }
  // Closes its input and waits for its end; out holds what was not read.
  testing::CliRun finish() {
    closeInput();
    return rest();
  }

 private:
  static constexpr std::string_view kPeak = "peak resident KiB: ";

  // What is left of the output, the status and, measured, the peak.
  testing::CliRun rest() {
    const std::string out = pending_ + testing::readAll(out_);
    testing::CliRun run = process_->finish();
    run.out = out;
    if (const std::size_t at = run.err.rfind(kPeak); measured_ && at != std::string::npos) {
      run.peakResidentKib = std::stol(run.err.substr(at + kPeak.size()));
      run.err.erase(at);
    }
    return run;
  }

  bool measured_;
  std::optional<testing::CliProcess> process_;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

// The single run's JSON result (given --format json) as a batch line gives
// it: "line" after the version, and the inputs without the format.
std::string withLine(const std::string& single, std::size_t line) {
  Json result = Json::parse(single);
  result["inputs"].erase("format");
  Json batch = {{"version", result["version"]}, {"line", line}};
  for (const auto& [name, value] : result.items()) {
    if (name != "version") batch[name] = value;
  }
  return batch.dump();
}

TEST_F(BatchCli, EachLineGivesTheSingleRunsResultInOrder) {
  struct Case {
    std::string json;  // the input line
    Args args;         // the same command line
  };
  const std::vector<Case> cases = {
      {R"({"command":"loan","principal":"100000","rate":"6","years":"30"})",
       {"loan", "--principal", "100000", "--rate", "6", "--years", "30"}},
      {R"({"command":"savings","deposit":"1000","rate":"5","compounded":"quarterly","years":1,"schedule":true})",
       {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "1", "--schedule"}},
      {R"({"command":"loan","principal":"0","rate":"6","years":"1"})",
       {"loan", "--principal", "0", "--rate", "6", "--years", "1"}},
      {R"({"command":"loan","principal":"abc","rate":"6","years":"30"})",
       {"loan", "--principal", "abc", "--rate", "6", "--years", "30"}},
      {R"({"command":"loan","principal":"1000","rate":"6","years":"1","months":"-12"})",
       {"loan", "--principal", "1000", "--rate", "6", "--years", "1", "--months", "-12"}},
      {R"({"command":"daily","principal":"10000","rate":"8","start":"01/15/1998","receive":"03/15/1998",)"
       R"("report":"preview"})",
       {"daily", "--principal", "10000", "--rate", "8", "--start", "01/15/1998", "--receive", "03/15/1998", "--report",
        "preview"}},
      {R"({"command":"savings","deposit":"\u20ac\u0436","rate":"5","years":"1"})",
       {"savings", "--deposit", "\u20ac\u0436", "--rate", "5", "--years", "1"}},
  };
  std::string text;
  for (const Case& c : cases) text += c.json + "\n";
  const testing::CliRun run = runCli({"batch", input("in.jsonl", text)});
  EXPECT_EQ(run.status, 1);  // four of the lines stop
  EXPECT_EQ(run.err, "");
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].json);
    Args single = cases[k].args;
    single.insert(single.end(), {"--format", "json"});
    EXPECT_EQ(got[k], withLine(runCli(single).out, k + 1));
  }
  // The typed text reaches the message once as UTF-8 (in capitals, as the
  // field makes them), not encoded twice.
  const Json last = Json::parse(got.back());
  EXPECT_EQ(last["fields"]["Amount Deposited"], "\u20ac\u0416");
  EXPECT_EQ(last["messages"][0]["text"], "\"\u20ac\u0416\" is not a valid value!");
}

TEST_F(BatchCli, ABadLineGivesItsOwnErrorAndTheBatchGoesOn) {
  const std::string text =
      "{\"command\":\"loan\",\"principal\":\"1000\",\"rate\":\"6\",\"years\":\"1\"}\n"
      "\n"
      "not json\n"
      "{\"command\":\"loan\",\"rate\":\"6\"}\n"
      "{\"command\":\"mortgage\"}\n"
      "{\"principal\":\"1\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1\",\"rate\":\"6\",\"pdf\":\"x.pdf\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1\",\"rate\":\"6\",\"schedule\":\"yes\"}\n"
      "{\"command\":\"loan\",\"principal\":[1.5],\"rate\":\"6\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1000\",\"rate\":\"6\",\"years\":\"1\",\"rate\":\"7\"}\n"
      "{\"command\":\"loan\",\"command\":\"savings\",\"deposit\":\"1000\",\"rate\":\"5\",\"years\":\"1\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1\",\"rate\":\"6\",\"chart-size\":\"800x600\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1\",\"rate\":\"6\",\"version\":true}\n"
      "{\"command\":\"savings\",\"deposit\":\"1000\",\"rate\":\"5\",\"years\":\"1\"}\n";
  const testing::CliRun run = runCli({"batch", input("in.jsonl", text)});
  EXPECT_EQ(run.status, 1);
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), 14u);
  const struct {
    std::size_t line;
    Json command;
    const char* error;
  } errors[] = {
      {2, nullptr, "the line is blank"},
      {3, nullptr, "the line is not a JSON object"},
      {4, "loan", "--principal is required"},
      {5, "mortgage", "unknown command \"mortgage\""},
      {6, nullptr, "no command given"},
      // A batch writes no files of its own either, so the message does not
      // send the reader to a batch --pdf that is refused too.
      {7, "loan", "--pdf cannot be given in a batch line: a batch writes only its result lines"},
      {8, "loan", "--schedule must be true or false, not \"yes\""},
      {9, "loan", "the value of \"principal\" must be a text, a number, true, false or null, not an array"},
      // A name given twice is refused as on the command line (and in a CSV
      // header), never settled silently by taking one of the two values.
      {10, "loan", "option --rate given twice"},
      {11, nullptr, "\"command\" given twice"},
      // What shapes a file or the program's own output is no line's either.
      {12, "loan", "--chart-size cannot be given in a batch line: a batch writes only its result lines"},
      {13, "loan", "--version cannot be given in a batch line: a batch writes only its result lines"},
  };
  for (std::size_t k = 0; k < std::size(errors); ++k) {
    SCOPED_TRACE(errors[k].error);
    const Json result = Json::parse(got[errors[k].line - 1]);
    EXPECT_EQ(result["line"], errors[k].line);
    EXPECT_EQ(result["command"], errors[k].command);
    EXPECT_EQ(result["error"], errors[k].error);
    EXPECT_EQ(result["status"], 2);
  }
  EXPECT_EQ(Json::parse(got[0])["status"], 0);
  EXPECT_EQ(Json::parse(got[13])["line"], 14);
  EXPECT_EQ(Json::parse(got[13])["status"], 0);
}

// One line in, one result out, a blank line too, so that a co-process
// writing lines one at a time is answered for each and results can be
// joined to the input by position; only the CSV header and the further
// lines of a quoted cell's line breaks give none. Line numbers count every
// physical line.
TEST_F(BatchCli, EveryLineGivesOneResultABlankOneToo) {
  const std::string loan = R"({"command":"loan","principal":"1000","rate":"6","years":"1"})";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::size_t> blank;  // the lines that are blank
    std::vector<std::size_t> run;    // the lines that run
  } cases[] = {
      {"JSON Lines", "\n" + loan + "\n \t\r\n\n" + loan + "\r\n\n" + loan, {1, 3, 4, 6}, {2, 5, 7}},
      {"CSV",
       "\ncommand,principal,rate,years\nloan,1000,6,1\n\nloan,\"10\n00\",6,1\n  \nloan,1000,6,1\n\n",
       {1, 4, 7, 9},
       {3, 5, 8}},
      {"a byte order mark alone on the first line", "\xEF\xBB\xBF\n" + loan + "\n", {1}, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli({"batch", input("in", c.text)});
    EXPECT_EQ(run.status, 1);
    const Lines got = lines(run.out);
    ASSERT_EQ(got.size(), c.blank.size() + c.run.size());
    std::vector<std::size_t> blank, ran;
    for (const std::string& line : got) {
      const Json result = Json::parse(line);
      if (result.contains("error")) {
        EXPECT_EQ(result["error"], "the line is blank");
        EXPECT_EQ(result["status"], 2);
        EXPECT_EQ(result["command"], nullptr);
        blank.push_back(result["line"]);
      } else {
        EXPECT_EQ(result["command"], "loan");
        ran.push_back(result["line"]);
      }
    }
    EXPECT_EQ(blank, c.blank);
    EXPECT_EQ(ran, c.run);
  }
}

// A JSON number is the text it is written with, whatever its size or form,
// as a program that writes numbers means it: the line gives the result of
// the same line with that text as a string. A number that is no JSON number
// leaves the line unreadable.
TEST_F(BatchCli, AJsonNumberIsTheTextItIsWrittenWith) {
  const struct {
    const char* name;
    const char* option;
    std::string number;
  } numbers[] = {
      {"2^64", "principal", "18446744073709551616"},
      {"401 digits", "principal", "1" + std::string(400, '0')},
      {"4933 digits, beyond the extended range", "principal", "9" + std::string(4932, '0')},
      {"an exponent beyond every binary range", "principal", "1e400"},
      {"an exponent", "principal", "1e5"},
      {"a fraction of zeros", "principal", "100000.0"},
      {"a rate with a fraction", "rate", "6.5"},
      {"a fraction and an exponent", "rate", "0.5E-3"},
      {"a signed exponent", "principal", "1E+5"},
      {"minus zero", "years", "-0"},
      {"a negative count", "months", "-12"},
      {"more digits than an extended value keeps", "principal", "123456789012345678901234567890.125"},
  };
  const auto lineWith = [](const char* option, const std::string& value) {
    Json line = {{"command", "loan"}, {"principal", "100000"}, {"rate", "6"}, {"years", "30"}};
    line[option] = "@";
    std::string text = line.dump();
    return text.replace(text.find("\"@\""), 3, value);
  };
  std::string text;
  for (const auto& n : numbers) {
    text += lineWith(n.option, n.number) + "\n" + lineWith(n.option, "\"" + n.number + "\"") + "\n";
  }
  const Lines got = lines(runCli({"batch", input("in.jsonl", text)}).out);
  ASSERT_EQ(got.size(), 2 * std::size(numbers));
  for (std::size_t k = 0; k < std::size(numbers); ++k) {
    SCOPED_TRACE(numbers[k].name);
    Json asNumber = Json::parse(got[2 * k]);
    Json asText = Json::parse(got[2 * k + 1]);
    EXPECT_EQ(asNumber["inputs"][numbers[k].option], numbers[k].number);
    asNumber.erase("line");
    asText.erase("line");
    EXPECT_EQ(asNumber, asText);
  }

  const char* notNumbers[] = {"01", "1.", ".5", "+1", "1e", "-", "NaN", "Infinity", "0x10", "1.5.2", "--1", "1e+"};
  std::string bad;
  for (const char* n : notNumbers) bad += lineWith("rate", n) + "\n";
  const Lines refused = lines(runCli({"batch", input("bad.jsonl", bad)}).out);
  ASSERT_EQ(refused.size(), std::size(notNumbers));
  for (std::size_t k = 0; k < std::size(notNumbers); ++k) {
    SCOPED_TRACE(notNumbers[k]);
    EXPECT_EQ(Json::parse(refused[k])["error"], "the line is not a JSON object");
  }
}

// A line longer than the limit is passed over as it is read: it gives its
// own error result and the batch goes on, with memory bounded whatever the
// lines, however many jobs run. A line of the limit's length runs.
TEST_F(BatchCli, ALineLongerThanTheLimitGivesItsErrorInBoundedMemory) {
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  constexpr std::size_t kHuge = 100'000'000;
  constexpr long kBoundKib = 100'000'000 / 1024;
  const std::string good = R"({"command":"loan","principal":"1000","rate":"6","years":"1"})";
  // The good line padded with blanks inside the object to `length` bytes.
  const auto padded = [&](std::size_t length) {
    return good.substr(0, 1) + std::string(length - good.size(), ' ') + good.substr(1);
  };
  const std::string block(1 << 20, '7');
  const auto writeHuge = [&](PipedBatch& batch, std::string_view head, std::string_view tail) {
    bool written = batch.write(head);
    for (std::size_t n = 0; written && n < kHuge; n += block.size()) {
      written = batch.write(std::string_view(block).substr(0, std::min(block.size(), kHuge - n)));
    }
    EXPECT_TRUE(written && batch.write(tail));
  };
  const auto expectBounded = [&](const testing::CliRun& run) {
    if (kPeakIsTheProgramsOwn) {
      EXPECT_LT(run.peakResidentKib, kBoundKib);
    }
  };
  const auto tooLong = [](std::size_t length) {
    return "the line is " + std::to_string(length) + " bytes long, more than the 1048576 (1 MiB) a batch line may have";
  };

  // JSON Lines: a line of 100 MB for every job (the default: one per core).
  const unsigned jobs = std::max(4u, std::thread::hardware_concurrency());
  {
    const std::string head = R"({"command":"loan","principal":")";
    const std::string tail = "\",\"rate\":\"6\",\"years\":\"1\"}\n";
    const testing::CliRun ended = PipedBatch({"batch", "-"}, true).run([&](PipedBatch& batch) {
      for (unsigned k = 0; k < jobs; ++k) writeHuge(batch, head, tail);
      EXPECT_TRUE(batch.write(padded(kLimit) + "\n" + padded(kLimit) + "\r\n" + padded(kLimit + 1) + "\n" + good));
    });
    EXPECT_EQ(ended.status, 1);
    expectBounded(ended);
    const Lines got = lines(ended.out);
    ASSERT_EQ(got.size(), jobs + 4);
    for (unsigned k = 0; k < jobs; ++k) {
      const Json result = Json::parse(got[k]);
      EXPECT_EQ(result["line"], k + 1);
      EXPECT_EQ(result["error"], tooLong(head.size() + kHuge + tail.size() - 1));
      EXPECT_EQ(result["status"], 2);
    }
    Json expected = Json::parse(runCli({"batch", input("good.jsonl", good)}).out);
    expected.erase("line");
    for (const unsigned k : {jobs, jobs + 1, jobs + 3}) {
      Json result = Json::parse(got[k]);
      EXPECT_EQ(result["line"], k + 1);
      result.erase("line");
      EXPECT_EQ(result, expected);
    }
    EXPECT_EQ(Json::parse(got[jobs + 2])["error"], tooLong(kLimit + 1));
  }

  // Lines of the limit's length that run, each a field text of a million
  // digits, which a job works on in many copies, three for every job.
  {
    const std::string head = R"({"command":"loan","rate":"6","years":"1","principal":")";
    const std::string line = head + std::string(kLimit - head.size() - 2, '9') + "\"}\n";
    ASSERT_EQ(line.size(), kLimit + 1);
    const testing::CliRun ended = PipedBatch({"batch", "-"}, true).run([&](PipedBatch& batch) {
      for (unsigned k = 0; k < 3 * jobs; ++k) EXPECT_TRUE(batch.write(line));
    });
    EXPECT_EQ(ended.status, 1);
    expectBounded(ended);
    const Lines got = lines(ended.out);
    ASSERT_EQ(got.size(), 3 * jobs);
    EXPECT_EQ(Json::parse(got.back())["messages"].size(), 1u);
  }

  // CSV: a quoted cell of 100 MB holding line breaks, and one whose quote
  // never closes.
  {
    std::string withBreaks = block;
    withBreaks[block.size() / 2] = '\n';
    const testing::CliRun ended = PipedBatch({"batch", "-"}, true).run([&](PipedBatch& batch) {
      bool written = batch.write("command,principal,rate,years\nloan,\"1");
      for (std::size_t n = 0; written && n < kHuge; n += withBreaks.size()) written = batch.write(withBreaks);
      written = written && batch.write("\",6,1\nloan,1000,6,1\nloan,\"1");
      for (std::size_t n = 0; written && n < 3 * kLimit; n += block.size()) written = batch.write(block);
      EXPECT_TRUE(written);
    });
    EXPECT_EQ(ended.status, 1);
    expectBounded(ended);
    const Lines got = lines(ended.out);
    ASSERT_EQ(got.size(), 3u);
    const std::size_t breaks = (kHuge + withBreaks.size() - 1) / withBreaks.size();
    EXPECT_EQ(Json::parse(got[0])["line"], 2);
    EXPECT_EQ(Json::parse(got[0])["error"], tooLong(7 + breaks * withBreaks.size() + 5));
    EXPECT_EQ(Json::parse(got[1])["line"], 3 + breaks);
    EXPECT_EQ(Json::parse(got[1])["status"], 0);
    EXPECT_EQ(Json::parse(got[2])["line"], 4 + breaks);
    EXPECT_EQ(Json::parse(got[2])["error"], "a quoted field is not closed");
  }
}

TEST_F(BatchCli, StatusZeroOnlyWhenEveryLineEndsWithResults) {
  const std::string good = "{\"command\":\"daily\",\"principal\":\"100\",\"rate\":\"8\",\"days\":\"3\"}\n";
  EXPECT_EQ(runCli({"batch", "-"}, {}, input("good.jsonl", good + good)).status, 0);
  EXPECT_EQ(runCli({"batch", input("empty.jsonl", "")}).status, 0);
  const std::string stopped = "{\"command\":\"daily\",\"principal\":\"0\",\"rate\":\"8\",\"days\":\"3\"}\n";
  EXPECT_EQ(runCli({"batch", "-"}, {}, input("bad.jsonl", good + stopped + good)).status, 1);
}

TEST_F(BatchCli, ReadsCsvWithAHeaderOfOptionNames) {
  const std::string text =
      "command,principal,rate,years,payment,schedule\n"
      "loan,100000,6,30,,false\n"
      "loan,\"1,000\",6,1,,\n"
      "loan,\"100\n000\",6,30,,\n"
      "loan,1000,6\n"
      "savings,1000,5,1,,\n";
  const testing::CliRun run = runCli({"batch", "--command", "loan", input("in.csv", text)});
  EXPECT_EQ(run.status, 1);
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), 5u);
  const Json first = Json::parse(got[0]);
  EXPECT_EQ(first["line"], 2);
  EXPECT_EQ(first["fields"]["Total Interest Paid"], "115838.45");
  EXPECT_EQ(first["inputs"].dump(), R"({"principal":"100000","rate":"6","years":"30"})");
  const Json comma = Json::parse(got[1]);
  EXPECT_EQ(comma["messages"][0]["text"], "\"1,000\" is not a valid value!");
  // A quoted field over two lines: the record starts on line 4, the next on 6.
  const Json broken = Json::parse(got[2]);
  EXPECT_EQ(broken["line"], 4);
  EXPECT_EQ(broken["inputs"]["principal"], "100\n000");
  const Json short_ = Json::parse(got[3]);
  EXPECT_EQ(short_["line"], 6);
  EXPECT_EQ(short_["error"], "the line has 3 fields, the header 6");
  const Json savings = Json::parse(got[4]);
  EXPECT_EQ(savings["error"], "unknown option --principal");
}

// A CSV header as spreadsheets and programs write it: capitalised names,
// blanks around them, quoted names, the separator of European exports or a
// tab, a byte order mark and CRLF line ends. Each reads as the plain comma
// file does; a decimal comma stays the cell's text for the field to judge.
TEST_F(BatchCli, ReadsCsvAsSpreadsheetsWriteIt) {
  const std::string plain = "command,principal,rate,years\nloan,100000,6,30\nsavings,1000,5,1\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"capitalised names", "Command,Principal,RATE,Years\nloan,100000,6,30\nsavings,1000,5,1\n"},
      {"blanks around names", " command ,\tprincipal,rate , years\nloan,100000,6,30\nsavings,1000,5,1\n"},
      {"quoted names", "\"Command\",\"Principal\",rate,years\nloan,100000,6,30\nsavings,1000,5,1\n"},
      {"semicolons", "Command;Principal;Rate;Years\nloan;100000;6;30\nsavings;1000;5;1\n"},
      {"tabs", "command\tprincipal\trate\tyears\nloan\t100000\t6\t30\nsavings\t1000\t5\t1\n"},
      {"a byte order mark and CRLF",
       "\xEF\xBB\xBF"
       "Command;Principal;Rate;Years\r\nloan;100000;6;30\r\n"
       "savings;1000;5;1\r\n"},
  };
  // The savings line names an option of the loan: the same error each time.
  const std::string expected = runCli({"batch", input("plain.csv", plain)}).out;
  ASSERT_EQ(lines(expected).size(), 2u);
  EXPECT_EQ(Json::parse(lines(expected)[1])["error"], "unknown option --principal");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli({"batch", input("in.csv", c.text)});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
  }
  const Lines decimalComma = lines(runCli({"batch", input("comma.csv",
                                                          "command;deposit;rate;years\n"
                                                          "savings;1000;5,5;1\n")})
                                       .out);
  ASSERT_EQ(decimalComma.size(), 1u);
  EXPECT_EQ(Json::parse(decimalComma[0])["messages"][0]["text"], "\"5,5\" is not a valid value!");
}

// A header naming what no batch line takes is one usage error, before any
// line runs, naming the column as written.
TEST_F(BatchCli, AHeaderNamingNoOptionIsOneUsageError) {
  const struct {
    const char* header;
    const char* problem;
  } cases[] = {
      {"command,Principle,rate,years",
       "the CSV header names \"Principle\", which is no option of loan, whatif, savings or daily"},
      {",command,principal,rate,years", "column 1 of the CSV header has no name"},
      {"command,principal,rate,years,", "column 5 of the CSV header has no name"},
      {"command;principal;rate;PDF",
       "the CSV header names \"PDF\", which a batch line cannot take: a batch writes only its result lines"},
      {"command,\"principal,rate", "the CSV header has a quoted field that is not closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    std::string text = std::string(c.header) + "\n";
    for (int k = 0; k < 300; ++k) text += "loan,100000,6,30,\n";
    const testing::CliRun run = runCli({"batch", input("in.csv", text)});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lines(run.err).at(0), std::string("accrua-cli batch: ") + c.problem);
  }
}

// An id, any JSON value or a CSV cell, comes back unchanged in its line's
// result, right after the line number, whether the line ran or not.
TEST_F(BatchCli, AnIdIsCopiedUnchangedIntoItsResult) {
  const std::string rest = R"("command":"loan","principal":"1000","rate":"6","years":"1"})";
  const std::string ids[] = {R"("A-17")",
                             "17",
                             "1.50",
                             "-0",
                             "1e400",
                             "null",
                             "true",
                             R"("\u00e9\/")",
                             R"([1, {"a" : ["\n"]}])",
                             R"({})",
                             "18446744073709551616"};
  std::string text, withoutIds;
  for (const std::string& id : ids) {
    text += "{\"id\":" + id + "," + rest + "\n";
    withoutIds += "{" + rest + "\n";
  }
  text += R"({"id":"x","command":"mortgage"})"
          "\n";
  const Lines got = lines(runCli({"batch", input("in.jsonl", text)}).out);
  const Lines plain = lines(runCli({"batch", input("plain.jsonl", withoutIds)}).out);
  ASSERT_EQ(got.size(), std::size(ids) + 1);
  ASSERT_EQ(plain.size(), std::size(ids));
  for (std::size_t k = 0; k < std::size(ids); ++k) {
    SCOPED_TRACE(ids[k]);
    // The line's result without an id, with the id after the line number.
    const std::string line = "{\"version\":2,\"line\":" + std::to_string(k + 1) + ",";
    ASSERT_EQ(plain[k].substr(0, line.size()), line);
    EXPECT_EQ(got[k], line + "\"id\":" + ids[k] + "," + plain[k].substr(line.size()));
  }
  const std::string errorStart = R"({"version":2,"line":12,"id":"x",)";
  EXPECT_EQ(got.back().substr(0, errorStart.size()), errorStart);
  EXPECT_EQ(Json::parse(got.back())["error"], "unknown command \"mortgage\"");

  // A CSV id column, its cell text as it is, empty too; in a CSV result the
  // last column.
  const std::string csv = "ID,command,principal,rate,years\n\"a,\"\"b\"\"\",loan,1000,6,1\n,loan,1000,6,1\n";
  const Lines fromCsv = lines(runCli({"batch", input("in.csv", csv)}).out);
  ASSERT_EQ(fromCsv.size(), 2u);
  EXPECT_EQ(Json::parse(fromCsv[0])["id"], "a,\"b\"");
  EXPECT_EQ(Json::parse(fromCsv[1])["id"], "");
  const Lines rows = lines(runCli({"batch", "--format", "csv", input("in.csv", csv)}).out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].substr(rows[1].rfind(",\"a")), ",\"a,\"\"b\"\"\"");
  EXPECT_EQ(rows[2].back(), ',');
}

// A program that writes one line and waits for its answer before the next
// (a co-process) gets every answer while the batch waits for more input; a
// missing answer fails the test after its timeout instead of hanging it.
TEST_F(BatchCli, ACoProcessIsAnsweredLineByLine) {
  using namespace std::chrono_literals;
  const struct {
    const char* name;
    Args args;
    std::string first;              // written before the lines, answered by nothing
    std::string line;               // each line
    std::size_t answersBefore = 0;  // lines of output before the first answer
  } cases[] = {
      {"JSON Lines", {"batch", "-"}, "", R"({"command":"loan","principal":"1000","rate":"6","years":"1"})", 0},
      {"CSV", {"batch", "-"}, "command,principal,rate,years\n", "loan,1000,6,1", 0},
      {"CSV results",
       {"batch", "--format", "csv", "-"},
       "",
       R"({"command":"daily","principal":"1","rate":"8","days":"3"})",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PipedBatch batch(c.args);
    ASSERT_TRUE(batch.write(c.first));
    for (int k = 1; k <= 5; ++k) {
      ASSERT_TRUE(batch.write(c.line + "\n"));
      if (k == 1) {
        for (std::size_t h = 0; h < c.answersBefore; ++h) ASSERT_TRUE(batch.readLine(20s).has_value());
      }
      const std::optional<std::string> answer = batch.readLine(20s);
      ASSERT_TRUE(answer.has_value()) << "no answer to line " << k;
      EXPECT_NE(answer->find(std::to_string(k + (c.first.empty() ? 0 : 1))), std::string::npos);
    }
    // A blank line is answered too.
    ASSERT_TRUE(batch.write("\n"));
    const std::optional<std::string> blank = batch.readLine(20s);
    ASSERT_TRUE(blank.has_value());
    EXPECT_NE(blank->find("the line is blank"), std::string::npos);
    const testing::CliRun ended = batch.finish();
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.out, "");
  }
}

// The rows are made from each run itself; the id comes last, so that the
// columns before it keep their places (the notes went in before it).
TEST_F(BatchCli, WritesCsvRowsUnderOneHeader) {
  const std::string text =
      "{\"command\":\"loan\",\"principal\":\"100000\",\"rate\":\"6\",\"years\":\"30\",\"id\":\"A-1\"}\n"
      "{\"command\":\"savings\",\"deposit\":\"1,000\",\"rate\":\"5\",\"id\":2.50}\n"
      "{\"command\":\"daily\",\"principal\":\"1\",\"id\":{\"k\":[1, \"\\u00e9\"]}}\n"
      "{\"command\":\"daily\",\"principal\":\"\\u00e9\\u00ff\"}\n";
  const testing::CliRun run = runCli({"batch", "--format", "csv", input("in.jsonl", text)});
  EXPECT_EQ(run.status, 1);
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0],
            "line,command,status,enabled,fault,error,messages,Principal Balance,Interest Rate,Payment Amount,"
            "Number of Years,Number of Months,Payment Answer,Years Answer,Months Answer,Total Payments Paid,"
            "Total Principal Paid,Total Interest Paid,Total Number of Payments,Amount Deposited,Compounded,Years,"
            "Months,Interest Accrued,Ending Balance,Start Date,Receive Date,Number of Days,Daily Rate,"
            "Interest Per Period,Principal Payment,Remaining Balance,Plan Total Paid,Plan Total Extra,"
            "Plan Total Interest,Plan Number of Payments,Interest Saved,Payments Saved,Plan Last Balance,"
            "Plan Last Payment Date,notes,id");
  EXPECT_EQ(got[1],
            "1,loan,0,true,,,,100000.00,6,599.55,30,1,599.55,30,1,215838.45,100000.00,115838.45,361,,,,,,,,,,,,,,"
            ",,,,,,,,,A-1");
  EXPECT_EQ(got[2],
            "2,savings,1,false,,,\"Error: \"\"1,000\"\" is not a valid value!\",,5,,,,,,,,,,,\"1,000\",Bi-Yearly,0,0,"
            "0.00,0.00,,,,,,,,,,,,,,,,,2.50");
  EXPECT_EQ(got[3],
            "3,daily,2,,,--rate is required,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\"{\"\"k\"\":[1, \"\"\\u00e9\"\"]}\"");
  EXPECT_EQ(got[4], "4,daily,2,,,--rate is required,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,");
}

// A whatif line gives the single run's result; its lumps are a JSON array of
// texts, or the words of one CSV cell, each one --lump in its order.
TEST_F(BatchCli, WhatIfLinesTakeTheirLumpsAsAnArrayOrOneCellsWords) {
  const Args loan30 = {"whatif", "--principal", "100000", "--rate", "6", "--years", "30"};
  const auto single = [&](const Args& more) {
    Args args = loan30;
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--format", "json"});
    return runCli(args).out;
  };
  const std::string head = R"({"command":"whatif","principal":"100000","rate":"6","years":"30",)";
  std::string json;
  for (const char* rest : {R"("lump":["10000@60","5000@01/15/2034"],"date":"01/15/2024","schedule":true})",
                           R"("extra":100,"extra-from":"13","lump":"2000@13"})", R"("lump":[]})", R"("lump":"5@400"})",
                           R"("lump":["5@4",6]})", R"("lump":["5@4",{"a":1}]})"}) {
    json += head + rest + "\n";
  }
  const testing::CliRun run = runCli({"batch", input("in.jsonl", json)});
  EXPECT_EQ(run.status, 1);
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(
      got[0],
      withLine(single({"--lump", "10000@60", "--lump", "5000@01/15/2034", "--date", "01/15/2024", "--schedule"}), 1));
  EXPECT_EQ(got[1], withLine(single({"--extra", "100", "--extra-from", "13", "--lump", "2000@13"}), 2));
  EXPECT_EQ(got[2], withLine(single({}), 3));
  EXPECT_EQ(got[3], withLine(single({"--lump", "5@400"}), 4));  // refused: after the last month
  EXPECT_EQ(Json::parse(got[4])["error"], "--lump must be AMOUNT@MONTH or AMOUNT@mm/dd/yyyy, not \"6\"");
  EXPECT_EQ(Json::parse(got[5])["error"], "the value of \"lump\" must be a text or an array of texts");

  // The same lines as CSV: one cell's words, blanks around and between them.
  const std::string csv =
      "command,principal,rate,years,extra,extra-from,lump,date,schedule\n"
      "whatif,100000,6,30,,,10000@60 5000@01/15/2034,01/15/2024,true\n"
      "whatif,100000,6,30,100,13,\"  2000@13\t\",,\n"
      "whatif,100000,6,30,,,,,\n";
  const Lines fromCsv = lines(runCli({"batch", input("in.csv", csv)}).out);
  ASSERT_EQ(fromCsv.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Json a = Json::parse(fromCsv[k]);
    Json b = Json::parse(got[k]);
    a.erase("line");
    b.erase("line");
    EXPECT_EQ(a, b);
  }

  // --format csv: the plan's answers in their own columns, after the others'.
  const Lines rows = lines(runCli({"batch", "--format", "csv", input("in.csv", csv)}).out);
  ASSERT_EQ(rows.size(), 4u);
  // line, command, status, enabled, fault, error, messages; then the fields.
  const Json result = Json::parse(got[1]);
  std::string want = "3,whatif,0,true,,,";
  std::stringstream header(rows[0]);
  std::string name;
  for (std::size_t column = 0; std::getline(header, name, ','); ++column) {
    if (column < 7) continue;
    want += ",";
    if (result["fields"].contains(name)) want += result["fields"][name].get<std::string>();
    if (result["plan"]["fields"].contains(name)) want += result["plan"]["fields"][name].get<std::string>();
  }
  EXPECT_EQ(rows[2], want);
  EXPECT_NE(rows[0].find(",Plan Total Paid,"), std::string::npos);
}

TEST_F(BatchCli, TheOrderAndTheResultsDoNotDependOnTheJobs) {
  // Slow lines (a thousand years of monthly savings) among quick ones, so
  // that later lines finish first on many threads.
  std::string text;
  for (int i = 0; i < 400; ++i) {
    if (i % 50 == 7) {
      text += "{\"command\":\"savings\",\"deposit\":\"" + std::to_string(1000 + i) +
              "\",\"rate\":\"3\",\"compounded\":\"monthly\",\"years\":\"900\"}\n";
    } else {
      text += "{\"command\":\"loan\",\"principal\":\"" + std::to_string(5000 + 37 * i) +
              "\",\"rate\":\"7\",\"years\":\"" + std::to_string(1 + i % 30) + "\"}\n";
    }
  }
  const std::string file = input("in.jsonl", text);
  const testing::CliRun one = runCli({"batch", "--jobs", "1", file});
  const testing::CliRun many = runCli({"batch", "--jobs=8", file});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.out, one.out);
  const Lines got = lines(many.out);
  ASSERT_EQ(got.size(), 400u);
  for (std::size_t k = 0; k < got.size(); k += 57) EXPECT_EQ(Json::parse(got[k])["line"], k + 1);
}

TEST_F(BatchCli, WrongBatchCommandLinesAreUsageErrors) {
  const std::string file = input("in.jsonl", "");
  const struct {
    Args args;
    const char* problem;
  } cases[] = {
      {{"batch"}, "accrua-cli batch: the input file (or - for standard input) is required"},
      {{"batch", file, file}, nullptr},
      {{"batch", "--jobs", "0", file}, "accrua-cli batch: --jobs must be a whole number from 1 to 1024, not \"0\""},
      {{"batch", "--format", "text", file}, "accrua-cli batch: --format must be json or csv, not \"text\""},
      {{"batch", "--command", "mortgage", file},
       "accrua-cli batch: --command must be loan, whatif, savings or daily, not \"mortgage\""},
      {{"batch", "--schedule", file}, "accrua-cli batch: unknown option --schedule; loan, whatif and savings take it"},
      {{"batch", "--jobs", "2", "--jobs=3", file}, "accrua-cli batch: option --jobs given twice"},
      {{"batch", "--format"}, "accrua-cli batch: option --format needs a value"},
      {{"batch", (dir_ / "missing.jsonl").string()}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    if (c.problem) {
      EXPECT_EQ(lines(run.err).at(0), c.problem);
    }
  }
}

// A header naming a column twice is refused on each line as a JSON line
// naming it twice is, never settled by taking one of the two cells.
TEST_F(BatchCli, ACsvHeaderNamingAColumnTwiceIsRefused) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"command,principal,rate,rate,years\nloan,100000,6,7,30\n", "option --rate given twice"},
      {"command,command,deposit,rate,years\nloan,savings,1000,5,1\n", "\"command\" given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const testing::CliRun run = runCli({"batch", input("in.csv", c.text)});
    EXPECT_EQ(run.status, 1);
    const Lines got = lines(run.out);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Json::parse(got[0])["error"], c.error);
    EXPECT_EQ(Json::parse(got[0])["status"], 2);
  }
}

// An input that opens but cannot be read (a folder) is a usage error that
// says why, not an empty batch ending with status 0.
TEST_F(BatchCli, AnInputThatCannotBeReadIsAUsageError) {
  const std::string folder = dir_.string();
  const struct {
    const char* name;
    Args args;
    std::string input;  // standard input
    std::string problem;
  } cases[] = {
      {"a folder named", {"batch", folder}, "", "accrua-cli batch: cannot read \"" + folder + "\": Is a directory"},
      {"a folder as standard input",
       {"batch", "-"},
       folder,
       "accrua-cli batch: cannot read standard input: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args, {}, c.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.problem + "\n");
  }
}

}  // namespace
}  // namespace accrua
