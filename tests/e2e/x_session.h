// Running the real program on a real X server for end-to-end tests: a
// private Xvfb on a free display, child processes with their own
// environment, and xdotool commands, every wait bounded so a test fails
// rather than hangs.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace accrua::e2e {

using Args = std::vector<std::string>;
using Env = std::vector<std::string>;  // "NAME=value" entries over the test's own environment

struct CommandResult {
  int status = -1;  // exit status; -1 when it did not exit by itself in time
  std::string out;  // standard output
};

// Starts argv[0] (looked up on PATH) with env on top of this process's
// environment; its output goes nowhere. Returns the pid, or -1.
pid_t spawnProcess(const Args& argv, const Env& env);

// Waits until pid exits; its exit status, or nullopt when it was still
// running after timeoutMs or ended by a signal.
std::optional<int> waitForExit(pid_t pid, int timeoutMs);

// Ends pid with SIGKILL, if it still runs, and reaps it.
void killProcess(pid_t pid);

// Runs a command to its end, killing it after timeoutMs.
CommandResult runCommand(const Args& argv, const Env& env, int timeoutMs);

// A private Xvfb for one test; the server ends with the object.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool running() const { return display_ >= 0; }
  std::string display() const { return ":" + std::to_string(display_); }
  Env env() const { return {"DISPLAY=" + display()}; }

  // The ids of the mapped windows whose title is exactly title.
  std::vector<std::string> visibleWindows(const std::string& title) const;
  // Polls until pred holds for the visible windows titled title, or
  // timeoutMs passes; the windows seen last.
  template <typename Pred>
  std::optional<std::vector<std::string>> waitForWindows(const std::string& title, Pred pred, int timeoutMs) const;

  // Gives window the keyboard focus and types key (an xdotool key name).
  bool pressKey(const std::string& window, const std::string& key) const;
  // Saves the whole screen as a PNG.
  bool screenshot(const std::string& pngPath) const;

 private:
  pid_t pid_ = -1;
  int display_ = -1;
};

void sleepMs(int ms);

template <typename Pred>
std::optional<std::vector<std::string>> XServer::waitForWindows(const std::string& title, Pred pred,
                                                                int timeoutMs) const {
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    auto windows = visibleWindows(title);
    if (pred(windows)) return windows;
    sleepMs(50);
  }
  return std::nullopt;
}

}  // namespace accrua::e2e
