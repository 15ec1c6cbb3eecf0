#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace accrua::testing {

namespace {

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
  return runCliWithOutput(args, std::nullopt, environment, input);
}

CliRun runCliWithOutput(const std::vector<std::string>& args, const std::optional<std::string>& standardOutput,
                        const std::vector<std::string>& environment, const std::string& input) {
  // Output goes to files rather than pipes, so a long schedule cannot block.
  const std::string outPath = temporaryFile();
  const std::string errPath = temporaryFile();

  std::vector<std::string> argStore{ACCRUA_CLI_PATH};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<std::string> envStore{"ACCRUA_TODAY=03/05/2024", "LC_ALL=C"};
  for (const std::string& e : environment) {
    const std::string name = e.substr(0, e.find('='));
    std::erase_if(envStore, [&](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; });
    if (e.find('=') != std::string::npos && e.back() != '=') envStore.push_back(e);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  if (!standardOutput) {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
  } else if (standardOutput->empty()) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, standardOutput->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);

  CliRun run;
  if (spawned == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  }
  run.out = fileText(outPath);
  run.err = fileText(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + ACCRUA_CLI_PATH);
  return run;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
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

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ScratchFolder::ScratchFolder() {
  char name[] = "/tmp/accrua-cli-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace accrua::testing
