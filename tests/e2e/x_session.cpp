#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace accrua::e2e {
namespace {

// environ with the entries of env replacing those of the same name.
std::vector<std::string> mergedEnvironment(const Env& env) {
  std::vector<std::string> merged;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const auto& o : env) overridden = overridden || o.compare(0, name.size() + 1, name + "=") == 0;
    if (!overridden) merged.push_back(entry);
  }
  merged.insert(merged.end(), env.begin(), env.end());
  return merged;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Spawns with stdout on outFd (or /dev/null), stderr on /dev/null, and
// extraFd, if given, visible to the child as fd 3.
pid_t spawnWith(const Args& argv, const Env& env, int outFd, int extraFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
  std::vector<std::string> args(argv.begin(), argv.end());
  std::vector<std::string> environment = mergedEnvironment(env);
  auto argp = pointers(args);
  auto envp = pointers(environment);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

pid_t spawnProcess(const Args& argv, const Env& env) { return spawnWith(argv, env, -1, -1); }

std::optional<int> waitForExit(pid_t pid, int timeoutMs) {
  for (int waited = 0;; waited += 10) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    if (r < 0 || waited >= timeoutMs) return std::nullopt;
    sleepMs(10);
  }
}

void killProcess(pid_t pid) {
  if (pid <= 0) return;
  if (kill(pid, 0) == 0) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

CommandResult runCommand(const Args& argv, const Env& env, int timeoutMs) {
  CommandResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = spawnWith(argv, env, fds[1], -1);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  const auto status = waitForExit(pid, std::max<int>(0, static_cast<int>(left.count())));
  if (status) {
    result.status = *status;
  } else {
    killProcess(pid);
  }
  return result;
}

XServer::XServer() {
  // -displayfd lets the server pick a free display and say which once it
  // accepts clients, so there is neither a guessed number nor a race.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = spawnWith({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, -1, fds[1]);
  close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pid_ > 0 && number.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  close(fds[0]);
  if (number.find('\n') != std::string::npos) display_ = std::stoi(number);
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!waitForExit(pid_, 3000)) killProcess(pid_);
}

std::vector<std::string> XServer::visibleWindows(const std::string& title) const {
  const auto r = runCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, env(), 3000);
  std::vector<std::string> ids;
  std::istringstream lines(r.out);
  for (std::string id; std::getline(lines, id);) {
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

bool XServer::pressKey(const std::string& window, const std::string& key) const {
  // With no window manager nothing gives a new window the focus, so the
  // test does it as a user's click would.
  if (runCommand({"xdotool", "windowfocus", "--sync", window}, env(), 3000).status != 0) return false;
  return runCommand({"xdotool", "key", "--clearmodifiers", key}, env(), 3000).status == 0;
}

bool XServer::screenshot(const std::string& pngPath) const {
  return runCommand({"sh", "-c", "xwd -root -silent | convert xwd:- png:\"$0\"", pngPath}, env(), 10000).status == 0;
}

}  // namespace accrua::e2e
