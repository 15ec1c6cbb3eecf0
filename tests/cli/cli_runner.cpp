/*
 * Starts a program as a child process with files behind its standard output and error, and turns
 * its end into a status, a signal, a peak memory figure and the texts it wrote. The one-call
 * runners start a CliProcess and finish it in the same expression; a test that acts on the running
 * child holds the CliProcess itself. The constructor creates the files and finish reads and
 * removes them, so the texts can be had only once. The other functions split, pad and read texts
 * and folders for comparison.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace accrua::testing {

namespace {

// mkstemp puts a unique name in place of the X's and creates the file, so tests running at once do
// not share one. Only the name is kept, for the child to open; the caller removes the file.
std::string temporaryFile() {
  char name[] = "/tmp/accrua-cli-test-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("cannot create a temporary file");
  close(fd);
  return name;
}

}  // namespace

CliRun runCli(const std::vector<std::string>& args, const std::vector<std::string>& environment,
              const std::string& input) {
  return CliProcess({args, environment, input}).finish();
}

CliRun runCliWithOutput(const std::vector<std::string>& args, const std::optional<std::string>& standardOutput,
                        const std::vector<std::string>& environment, const std::string& input) {
  return CliProcess({args, environment, input, standardOutput}).finish();
}

std::string cliPath() { return ACCRUA_CLI_PATH; }

CliProcess::CliProcess(const CliLaunch& launch) {
  std::vector<std::string> argStore{launch.program.empty() ? cliPath() : launch.program};
  argStore.insert(argStore.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> envStore{"ACCRUA_TODAY=03/05/2024", "LC_ALL=C"};
  for (const std::string& e : launch.environment) {
    // The name is compared together with its "=", so "LC=x" leaves "LC_ALL=C" alone while
    // "LC_ALL=x" replaces it.
    const std::string name = e.substr(0, e.find('='));
    std::erase_if(envStore, [&](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; });
    if (e.find('=') != std::string::npos && e.back() != '=') envStore.push_back(e);
  }
  std::vector<char*> argv, envp;
  // argv and envp point into the strings of the two stores, so both must be complete by here and
  // outlive the spawn; a later push_back could move the strings.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Output goes to files rather than pipes, so a long schedule cannot block.
  errPath_ = temporaryFile();
  const bool outputGiven =
      std::any_of(launch.descriptors.begin(), launch.descriptors.end(), [](const auto& d) { return d.first == 1; });
  captured_ = !outputGiven && !launch.standardOutput;
  if (captured_) outPath_ = temporaryFile();

  // The child carries these actions out in the order they are added. The test's own descriptors
  // come last, so an entry for 2 takes the place of the error file, and err is then empty.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!launch.input.empty()) posix_spawn_file_actions_addopen(&actions, 0, launch.input.c_str(), O_RDONLY, 0);
  if (captured_) {
    posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_TRUNC, 0);
  } else if (launch.standardOutput && launch.standardOutput->empty()) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else if (launch.standardOutput) {
    posix_spawn_file_actions_addopen(&actions, 1, launch.standardOutput->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_TRUNC, 0);
  for (const auto& [child, test] : launch.descriptors) {
    if (test < 0) {
      posix_spawn_file_actions_addclose(&actions, child);
    } else {
      posix_spawn_file_actions_adddup2(&actions, test, child);
    }
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  // Ignored signals and the signal mask pass through exec, so a test program that ignores SIGPIPE
  // would otherwise change how the child ends.
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number. No destructor runs for an object whose constructor
  // throws, so the files are removed here.
  if (spawned != 0) {
    pid_ = -1;
    std::remove(errPath_.c_str());
    if (captured_) std::remove(outPath_.c_str());
    throw std::runtime_error("cannot start " + argStore.front());
  }
}

CliProcess::~CliProcess() {
  // kill with -1 would signal every process it may reach. finish sets pid_ to -1 once the child is
  // reaped.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    finish();
  }
}

CliRun CliProcess::finish() {
  CliRun run;
  if (pid_ > 0) {
    int wstatus = 0;
    rusage usage{};
    while (wait4(pid_, &wstatus, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakResidentKib = usage.ru_maxrss;
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
    pid_ = -1;
  }
  run.err = fileText(errPath_);
  std::remove(errPath_.c_str());
  if (captured_) {
    run.out = fileText(outPath_);
    std::remove(outPath_.c_str());
  }
  return run;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  // A line feed at the end starts no further line: "a", an empty line and "b" give three entries,
  // an empty text none.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> result;
  std::size_t start = 0;
  // Unlike lines, this counts the empty rest after a last comma: "a," gives two cells, an empty
  // line one.
  for (;;) {
    const std::size_t comma = line.find(',', start);
    result.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return result;
    start = comma + 1;
  }
}

std::string withTwoDecimals(const std::string& line, std::size_t keep) {
  std::string padded;
  const std::vector<std::string> all = cells(line);
  for (std::size_t k = 0; k < all.size(); ++k) {
    std::string cell = all[k];
    if (k >= keep) {
      const std::size_t point = cell.find('.');
      if (point == std::string::npos) {
        cell += ".00";
      } else if (cell.size() - point == 2) {
        // The point counts in the length: "15.1" has 4 - 2 = 2 characters from it on and becomes
        // "15.10"; "15.25" has 3 and stays.
        cell += "0";
      }
    }
    padded += (k == 0 ? "" : ",") + cell;
  }
  return padded;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string folderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string name = entry.path().lexically_relative(folder).string();
    // Links are asked for first because is_directory follows them; the iterator does not go down
    // into linked folders.
    if (entry.is_symlink()) {
      name += " -> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      name += "/";
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

ScratchFolder::ScratchFolder() {
  char name[] = "/tmp/accrua-cli-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, remove_all reports a failure instead of throwing, which in a destructor
  // would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace accrua::testing
