// Runs the built accrua-cli binary and captures what it wrote and its exit
// status, for the tests of every subcommand.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace accrua::testing {

struct CliRun {
  int status = -1;           // the exit status, -1 when the program did not exit normally
  int signal = 0;            // the signal that ended it, 0 when it exited
  long peakResidentKib = 0;  // CliProcess: the largest resident set it had (wait4)
  std::string out;
  std::string err;
};

// Runs accrua-cli with the arguments in a clean environment holding
// ACCRUA_TODAY=03/05/2024 and LC_ALL=C; an entry "NAME=value" of
// `environment` adds or replaces a variable, "NAME=" removes it. Standard
// input is the file `input` when one is named.
CliRun runCli(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
              const std::string& input = {});

// The same with standard output sent to the file standardOutput (such as
// /dev/full), or closed when it is empty; out stays empty.
CliRun runCliWithOutput(const std::vector<std::string>& args, const std::optional<std::string>& standardOutput,
                        const std::vector<std::string>& environment = {}, const std::string& input = {});

// The built accrua-cli.
std::string cliPath();

// How to start accrua-cli when runCli is not enough: descriptors of the
// test's own, another copy of the program, a run the test acts on meanwhile.
struct CliLaunch {
  std::vector<std::string> args;
  std::vector<std::string> environment = {};  // as runCli takes it
  std::string input = {};                     // standard input, as runCli takes it
  // Standard output: captured when nothing, closed when empty, else the file
  // of that name (created or emptied).
  std::optional<std::string> standardOutput = std::nullopt;
  // {child, test}: the child's descriptor `child` is a copy of the test's
  // descriptor `test`, or closed for -1; given here, standard output is not
  // captured.
  std::vector<std::pair<int, int>> descriptors = {};
  // The program to run instead of the built accrua-cli (a copy of it, a
  // shell), args after it.
  std::string program = {};
};

// A started child. It begins with every signal's default action and none
// blocked, whatever the test's own are.
class CliProcess {
 public:
  explicit CliProcess(const CliLaunch& launch);
  // A child still running is killed and waited for.
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the end: its status or signal and what it wrote.
  CliRun finish();

 private:
  pid_t pid_ = -1;
  bool captured_ = false;
  std::string outPath_;
  std::string errPath_;
};

// The lines of a text, without their line feeds.
std::vector<std::string> lines(const std::string& text);

// A command line with more words at its end.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more);

// A schedule's line of amounts ("3,15.25,15.1,0.15,0") with the amounts
// after the first `keep` cells as the CSV and the JSON write them, with two
// decimals ("3,15.25,15.10,0.15,0.00"): ".00" after a whole amount, a "0"
// after one decimal.
std::string withTwoDecimals(const std::string& line, std::size_t keep = 1);

// The cells of a line of CSV that quotes none of them.
std::vector<std::string> cells(const std::string& line);

// The bytes of a file; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);

// The names in a folder and below, hidden ones too, sorted, one a line, each
// with what it is: "name -> target" for a link, "name/" for a folder.
std::string folderListing(const std::filesystem::path& folder);

// Everything read from a descriptor until its end.
std::string readAll(int fd);

// A fresh folder for the files one test writes, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace accrua::testing
