#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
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

// Spawns with stdout on outFd (or /dev/null), stderr appended to errorLog
// (or /dev/null), and extraFd, if given, visible to the child as fd 3.
pid_t spawnWith(const Args& argv, const Env& env, int outFd, int extraFd, const std::string& errorLog = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.empty() ? "/dev/null" : errorLog.c_str(),
                                   errorLog.empty() ? O_WRONLY : O_WRONLY | O_CREAT | O_APPEND, 0600);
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

// Runs argv with its fd 3 on a pipe and reads the first line it writes
// there (a display number, a bus address), waiting at most 60 s; the pid, or
// -1, and the line without its line feed (empty when none came).
pid_t spawnAndReadLine(const Args& argv, const Env& env, std::string& line) {
  line.clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = spawnWith(argv, env, -1, fds[1]);
  close(fds[1]);
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (pid > 0 && got.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    got += c;
  }
  close(fds[0]);
  if (got.find('\n') != std::string::npos) line = got.substr(0, got.find('\n'));
  return pid;
}

}  // namespace

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string makeTestHome() {
  char pattern[] = "/tmp/accrua-e2e-XXXXXX";
  if (!mkdtemp(pattern)) return {};
  const std::string home = pattern;
  if (mkdir((home + "/config").c_str(), 0700) != 0 || mkdir((home + "/runtime").c_str(), 0700) != 0) return {};
  return home;
}

std::optional<std::string> XServer::waitForOne(const std::string& title, int timeoutMs,
                                               const std::string& replaced) const {
  const auto windows = waitForWindows(
      title, [&](const auto& ids) { return ids.size() == 1 && ids.front() != replaced; }, timeoutMs);
  if (!windows) return std::nullopt;
  return windows->front();
}

pid_t spawnProgram(const XServer& x, const std::string& home, const Args& args, const Env& extra) {
  Args argv = {ACCRUA_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  Env env = {"DISPLAY=" + x.display(), "QT_QPA_PLATFORM=xcb", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
             "XDG_RUNTIME_DIR=" + home + "/runtime",
             // In a sanitizer build, leaks of system libraries would turn the exit status.
             "LSAN_OPTIONS=suppressions=" ACCRUA_SOURCE_DIR "/tests/e2e/lsan.supp"};
  env.insert(env.end(), extra.begin(), extra.end());
  return spawnProcess(argv, env, programLog(home));
}

std::string programLog(const std::string& home) { return home + "/program-errors.log"; }

void endProgram(pid_t pid, const std::string& home, bool testFailed) {
  killProcess(pid);
  if (home.empty()) return;
  if (testFailed) std::cout << "the program's error output:\n" << readFile(programLog(home)) << "\n";
  runCommand({"rm", "-rf", home}, {}, kCommandMs);
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

pid_t spawnProcess(const Args& argv, const Env& env, const std::string& errorLog) {
  return spawnWith(argv, env, -1, -1, errorLog);
}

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

XServer::XServer(int width, int height) : screen_{0, 0, width, height} {
  // -displayfd lets the server pick a free display and say which once it
  // accepts clients, so there is neither a guessed number nor a race.
  // -noreset: by default a server resets itself each time its last client
  // leaves, and every xdotool or xprop run is a client that comes and goes;
  // a client connecting during such a reset (the program, openbox) was
  // refused or dropped ("could not connect to display", openbox ending with
  // status 1 at once).
  std::string number;
  pid_ =
      spawnAndReadLine({"Xvfb", "-displayfd", "3", "-screen", "0",
                        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                       {}, number);
  if (!number.empty()) display_ = std::stoi(number);
}

XServer::~XServer() {
  if (windowManager_ > 0) {
    kill(windowManager_, SIGTERM);
    if (!waitForExit(windowManager_, kStopMs)) killProcess(windowManager_);
  }
  if (!windowManagerDir_.empty()) runCommand({"rm", "-rf", windowManagerDir_}, {}, kCommandMs);
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!waitForExit(pid_, kStopMs)) killProcess(pid_);
}

std::vector<std::string> XServer::visibleWindows(const std::string& title) const {
  const auto r = runCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, env(), kCommandMs);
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
  if (runCommand({"xdotool", "windowfocus", "--sync", window}, env(), kCommandMs).status != 0) return false;
  return runCommand({"xdotool", "key", "--clearmodifiers", key}, env(), kCommandMs).status == 0;
}

bool XServer::setClipboard(const std::string& text) const {
  char path[] = "/tmp/accrua-clipboard-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  // xclip forks the owner of the selection and its first process ends.
  const pid_t pid = written ? spawnProcess({"xclip", "-selection", "clipboard", path}, env()) : -1;
  const bool owned = pid > 0 && waitForExit(pid, kCommandMs) == 0;
  unlink(path);
  return owned;
}

bool XServer::screenshot(const std::string& pngPath) const {
  return runCommand({"sh", "-c", "xwd -root -silent | convert xwd:- png:\"$0\"", pngPath}, env(), kCommandMs).status ==
         0;
}

bool XServer::startWindowManager(std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (!running() || windowManager_ > 0) return fail("no server, or a window manager already");
  // Openbox keeps a log and its state under the user's cache and
  // configuration folders; each one gets folders of its own, so the window
  // managers of tests running side by side share nothing, and what one said
  // is there to show when it fails.
  char dir[] = "/tmp/accrua-openbox-XXXXXX";
  if (!mkdtemp(dir)) return fail("no folder for openbox");
  windowManagerDir_ = dir;
  Env wmEnv = env();
  wmEnv.push_back("XDG_CACHE_HOME=" + windowManagerDir_);
  wmEnv.push_back("XDG_CONFIG_HOME=" + windowManagerDir_);
  const std::string errors = windowManagerDir_ + "/errors.log";
  windowManager_ = spawnProcess({"openbox", "--sm-disable"}, wmEnv, errors);
  if (windowManager_ <= 0) return fail("openbox could not be started");
  // A managing window manager names itself on the root window.
  std::string last;
  for (int waited = 0; waited <= kWaitMs; waited += 50) {
    const auto r = runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, env(), kCommandMs);
    if (r.status == 0 && r.out.find("window id") != std::string::npos) return true;
    last = "xprop status " + std::to_string(r.status) + ": " + r.out;
    int status = 0;
    if (waitpid(windowManager_, &status, WNOHANG) == windowManager_) {
      windowManager_ = -1;
      return fail("openbox ended with status " + std::to_string(status) + "; " + last +
                  "; it said: " + readFile(errors) + readFile(windowManagerDir_ + "/openbox/openbox.log"));
    }
    sleepMs(50);
  }
  return fail("openbox did not take the screen in 60 s; " + last);
}

std::string XServer::activeWindow() const {
  std::string id = runCommand({"xdotool", "getactivewindow"}, env(), kCommandMs).out;
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

bool XServer::waitUntilActive(const std::string& window, int timeoutMs) const {
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    if (activeWindow() == window) return true;
    sleepMs(50);
  }
  return false;
}

bool XServer::key(const std::string& name) const {
  return runCommand({"xdotool", "key", "--clearmodifiers", name}, env(), kCommandMs).status == 0;
}

bool XServer::typeText(const std::string& text) const {
  return runCommand({"xdotool", "type", "--delay", "20", text}, env(), kCommandMs).status == 0;
}

bool XServer::moveMouse(int x, int y) const {
  return runCommand({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}, env(), kCommandMs)
             .status == 0;
}

bool XServer::click(int count, int delayMs) const {
  return runCommand({"xdotool", "click", "--repeat", std::to_string(count), "--delay", std::to_string(delayMs), "1"},
                    env(), kCommandMs)
             .status == 0;
}

std::optional<XServer::Rect> XServer::frameOf(const std::string& window) const {
  const auto info = runCommand({"xwininfo", "-id", window}, env(), kCommandMs);
  const auto extents = runCommand({"xprop", "-id", window, "_NET_FRAME_EXTENTS"}, env(), kCommandMs);
  if (info.status != 0 || extents.status != 0) return std::nullopt;
  auto number = [&](const std::string& label) -> std::optional<int> {
    const auto at = info.out.find(label);
    if (at == std::string::npos) return std::nullopt;
    return std::stoi(info.out.substr(at + label.size()));
  };
  const auto x = number("Absolute upper-left X:");
  const auto y = number("Absolute upper-left Y:");
  const auto w = number("Width:");
  const auto h = number("Height:");
  // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
  const auto eq = extents.out.find(" = ");
  if (!x || !y || !w || !h || eq == std::string::npos) return std::nullopt;
  int left = 0, right = 0, top = 0, bottom = 0;
  if (std::sscanf(extents.out.c_str() + eq + 3, "%d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
    return std::nullopt;
  return Rect{*x - left, *y - top, *w + left + right, *h + top + bottom};
}

std::vector<std::string> XServer::property(const std::string& window, const std::string& name) const {
  const Args where = window.empty() ? Args{"-root"} : Args{"-id", window};
  Args argv{"xprop"};
  argv.insert(argv.end(), where.begin(), where.end());
  argv.push_back(name);
  const auto r = runCommand(argv, env(), kCommandMs);
  std::vector<std::string> items;
  // "NAME(TYPE) = a, b, c", or for windows "NAME(WINDOW): window id # a, b"
  std::string::size_type at = r.out.find(" = ");
  if (at != std::string::npos) {
    at += 3;
  } else if ((at = r.out.find("window id # ")) != std::string::npos) {
    at += 12;
  }
  if (r.status != 0 || at == std::string::npos) return items;
  std::istringstream list(r.out.substr(at));
  for (std::string item; std::getline(list, item, ',');) {
    const auto first = item.find_first_not_of(" \n");
    const auto last = item.find_last_not_of(" \n");
    if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
  }
  return items;
}

AccessibilityBus::AccessibilityBus(const XServer& x) : x_(x) {
  // The accessibility bus puts its socket into the runtime directory: a
  // private one, gone with the bus.
  char pattern[] = "/tmp/accrua-a11y-XXXXXX";
  if (!mkdtemp(pattern)) return;
  runtimeDir_ = pattern;
  Env busEnv = x_.env();
  busEnv.push_back("XDG_RUNTIME_DIR=" + runtimeDir_);
  pid_ = spawnAndReadLine({"dbus-daemon", "--session", "--nofork", "--print-address=3"}, busEnv, address_);
  if (address_.empty()) return;
  // Qt waits for the accessibility bus to appear rather than starting it;
  // asking for its address starts it (and its registry) as a session would.
  Env env = busEnv;
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
  a11yStarted_ = runCommand({"gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                             "--method", "org.a11y.Bus.GetAddress"},
                            env, kCommandMs)
                     .status == 0;
}

AccessibilityBus::~AccessibilityBus() {
  // The accessibility bus and its registry end with the session bus.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!waitForExit(pid_, kStopMs)) killProcess(pid_);
  }
  if (!runtimeDir_.empty()) runCommand({"rm", "-rf", runtimeDir_}, {}, kCommandMs);
}

std::vector<AccessibilityBus::Object> AccessibilityBus::accessibleObjects(const std::string& app) const {
  Env env = x_.env();
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
  // Debian's python3-gi belongs to the system interpreter.
  const auto r =
      runCommand({"/usr/bin/python3", ACCRUA_SOURCE_DIR "/tests/e2e/accessible_objects.py", app}, env, kCommandMs);
  std::vector<Object> objects;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // role \t name \t editable \t text \t x,y,width,height (tabs and line
    // feeds in texts are escaped)
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      parts.push_back(line.substr(from, tab - from));
    parts.push_back(line.substr(from));
    if (parts.size() != 5) continue;
    auto unescaped = [](const std::string& t) {
      std::string out;
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\\' || i + 1 == t.size()) {
          out += t[i];
          continue;
        }
        const char c = t[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      }
      return out;
    };
    XServer::Rect extents;
    std::sscanf(parts[4].c_str(), "%d,%d,%d,%d", &extents.x, &extents.y, &extents.width, &extents.height);
    objects.push_back({parts[0], unescaped(parts[1]), parts[2] == "1", unescaped(parts[3]), extents});
  }
  return objects;
}

}  // namespace accrua::e2e
