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

// How long a tool (xdotool, xprop, the accessibility probe) may take before
// it counts as hung, and how long a process asked to end may take before it
// is killed: bounds for what must happen, generous for a loaded machine.
constexpr int kCommandMs = 30000;
constexpr int kStopMs = 10000;
// A bound for what must happen (a window, a text, an exit, the window
// manager's start): it fails only when the thing never comes, so it is
// generous for a loaded machine too.
constexpr int kWaitMs = 60000;

using Args = std::vector<std::string>;
using Env = std::vector<std::string>;  // "NAME=value" entries over the test's own environment

struct CommandResult {
  int status = -1;  // exit status; -1 when it did not exit by itself in time
  std::string out;  // standard output
};

// Starts argv[0] (looked up on PATH) with env on top of this process's
// environment; its output goes nowhere, its error output to the end of
// errorLog if one is named. Returns the pid, or -1.
pid_t spawnProcess(const Args& argv, const Env& env, const std::string& errorLog = {});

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
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };

  // A screen of width x height pixels (a desktop's 1280 x 1024 unless told).
  explicit XServer(int width = 1280, int height = 1024);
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
  // Polls until exactly one window titled title is mapped, and it is not
  // replaced (a window that took that one's place: the calculator after the
  // splash); its id.
  std::optional<std::string> waitForOne(const std::string& title, int timeoutMs,
                                        const std::string& replaced = {}) const;

  // Gives window the keyboard focus and types key (an xdotool key name).
  bool pressKey(const std::string& window, const std::string& key) const;

  // Starts Debian's openbox on this server and waits until it manages the
  // screen; it then frames, focuses and stacks windows as on a desktop. It
  // ends with the server object. On failure, why says what was seen.
  bool startWindowManager(std::string* why = nullptr);
  // The window the window manager made active, or empty.
  std::string activeWindow() const;
  // Polls until window is the active one.
  bool waitUntilActive(const std::string& window, int timeoutMs) const;
  // Real key events (XTest) to whatever has the focus: a key name, or text.
  bool key(const std::string& name) const;
  bool typeText(const std::string& text) const;

  // A window's outer rectangle on the screen, the window manager's frame
  // included (the client area grown by _NET_FRAME_EXTENTS); nullopt while the
  // window is not framed yet.
  std::optional<Rect> frameOf(const std::string& window) const;
  Rect screenSize() const { return screen_; }
  // Real pointer events (XTest): the pointer to x,y of the screen; clicks of
  // the left button, the next one delayMs after the last.
  bool moveMouse(int x, int y) const;
  bool click(int count = 1, int delayMs = 100) const;
  // The numbers or atom names of a window's property as xprop prints them
  // after its " = " (empty when the window does not have it); the root
  // window's when window is empty.
  std::vector<std::string> property(const std::string& window, const std::string& name) const;
  // Puts text on the clipboard, as a program the user copied it from holds
  // it (xclip, which keeps it until the server ends).
  bool setClipboard(const std::string& text) const;
  // Saves the whole screen as a PNG.
  bool screenshot(const std::string& pngPath) const;

 private:
  Rect screen_;
  pid_t pid_ = -1;
  int display_ = -1;
  pid_t windowManager_ = -1;
  std::string windowManagerDir_;
};

// A private D-Bus session bus with the accessibility bus started on it, as a
// desktop session has: Qt programs started with env() (and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) publish their widgets there, and
// accessibleObjects() reads them back as a screen reader does.
class AccessibilityBus {
 public:
  explicit AccessibilityBus(const XServer& x);
  ~AccessibilityBus();
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;

  bool running() const { return !address_.empty() && a11yStarted_; }
  Env env() const { return {"DBUS_SESSION_BUS_ADDRESS=" + address_, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}; }

  struct Object {
    std::string role;  // AT-SPI role name, e.g. "text", "push button"
    std::string name;
    bool editable = false;  // takes typing: editable and not read-only
    std::string text;       // of the text interface, if any
    XServer::Rect extents;  // on the screen
  };
  // The showing objects of the application named app.
  std::vector<Object> accessibleObjects(const std::string& app) const;

 private:
  const XServer& x_;
  pid_t pid_ = -1;
  std::string runtimeDir_;
  std::string address_;
  bool a11yStarted_ = false;
};

void sleepMs(int ms);

// A file's whole text; empty when it cannot be read.
std::string readFile(const std::string& path);

// A fresh home for one run of the program: HOME/config and HOME/runtime
// (mode 700) made; empty on failure.
std::string makeTestHome();

// Starts the real accrua program on x's display as a user's desktop would:
// the xcb platform, HOME at home (as makeTestHome makes it) with its settings
// in HOME/config and its runtime folder HOME/runtime, then the entries of
// extra on top; its error output goes to programLog(home). Returns the pid,
// or -1.
pid_t spawnProgram(const XServer& x, const std::string& home, const Args& args = {}, const Env& extra = {});
// Where spawnProgram puts the program's error output, for a failed test to show.
std::string programLog(const std::string& home);
// The end of a test's run of the program: ends it (if it still runs), prints
// its error output when the test failed, so the failure shows what the
// program said, and removes its home.
void endProgram(pid_t pid, const std::string& home, bool testFailed);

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
