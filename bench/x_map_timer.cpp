// Times a program's windows on an X server from the outside: from just before
// the program is started to the moment the server maps its first top-level
// window, and, with --ok, from a Return key typed into that window to the
// mapping of the next one (the splash's OK opening the calculator).
//
//   x_map_timer [--ok MS] [--timeout MS] -- PROGRAM [ARGS...]
//
// Prints "map_ms=<ms>" and, with --ok, "ok_ms=<ms>"; the key is typed MS
// milliseconds after the first map, so the program has settled. The program
// is then ended (SIGTERM, then SIGKILL). Exit status 0 when every window came
// in time. Runs on the display in DISPLAY; the key goes through XTEST, as a
// real keyboard's would.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

// The next event, waiting at most until `deadline`; null when none came.
Reply<xcb_generic_event_t> nextEvent(xcb_connection_t* c, Clock::time_point deadline) {
  for (;;) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return Reply<xcb_generic_event_t>(e);
    if (xcb_connection_has_error(c)) return nullptr;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return nullptr;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

// Waits for a top-level window other than `except` to be mapped (override-
// redirect windows such as menus and tooltips are not windows of their own).
std::optional<xcb_window_t> waitForMap(xcb_connection_t* c, xcb_window_t except, Clock::time_point deadline,
                                       Clock::time_point& when) {
  while (auto e = nextEvent(c, deadline)) {
    if ((e->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
    const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e.get());
    if (m->override_redirect || m->window == except) continue;
    when = Clock::now();
    return m->window;
  }
  return std::nullopt;
}

// The keycode that types keysym `sym` without modifiers, or 0.
xcb_keycode_t keycodeOf(xcb_connection_t* c, xcb_keysym_t sym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> map(
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  for (int k = 0; k < count; ++k) {
    if (syms[k * map->keysyms_per_keycode] == sym) return static_cast<xcb_keycode_t>(setup->min_keycode + k);
  }
  return 0;
}

void endProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int okAfterMs = -1;
  int timeoutMs = 10000;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--ok") == 0 && i + 1 < argc) {
      okAfterMs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeoutMs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: x_map_timer [--ok MS] [--timeout MS] -- PROGRAM [ARGS...]\n");
      return 2;
    }
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "x_map_timer: no program given\n");
    return 2;
  }
  char** program = argv + i + 1;

  // A server that has only just started may not take connections yet.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  for (int attempt = 0; xcb_connection_has_error(c) && attempt < 40; ++attempt) {
    xcb_disconnect(c);
    usleep(50000);
    c = xcb_connect(nullptr, nullptr);
  }
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x_map_timer: cannot open the display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_keycode_t returnKey = keycodeOf(c, 0xff0d);  // XK_Return
  // A round trip, so the server watches the root before the program starts.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(program[0], program);
    std::perror("x_map_timer: exec");
    _exit(127);
  }
  if (pid < 0) {
    std::perror("x_map_timer: fork");
    return 1;
  }

  int status = 0;
  Clock::time_point mapped;
  const std::optional<xcb_window_t> first =
      waitForMap(c, XCB_NONE, start + std::chrono::milliseconds(timeoutMs), mapped);
  if (!first) {
    std::fprintf(stderr, "x_map_timer: no window within %d ms\n", timeoutMs);
    status = 1;
  } else {
    std::printf("map_ms=%.3f\n", msBetween(start, mapped));
    if (okAfterMs >= 0) {
      // Let the program settle (first paint, idle), then type Return into
      // its window and wait for the next window.
      const Clock::time_point settle = mapped + std::chrono::milliseconds(okAfterMs);
      Clock::time_point ignored;
      waitForMap(c, *first, settle, ignored);
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, *first, XCB_CURRENT_TIME);
      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
      const Clock::time_point pressed = Clock::now();
      xcb_test_fake_input(c, XCB_KEY_PRESS, returnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(c, XCB_KEY_RELEASE, returnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_flush(c);
      Clock::time_point opened;
      if (waitForMap(c, *first, pressed + std::chrono::milliseconds(timeoutMs), opened)) {
        std::printf("ok_ms=%.3f\n", msBetween(pressed, opened));
      } else {
        std::fprintf(stderr, "x_map_timer: no second window within %d ms\n", timeoutMs);
        status = 1;
      }
    }
  }
  std::fflush(stdout);
  endProgram(pid);
  xcb_disconnect(c);
  return status;
}
