// The fixture of the tests that use the real accrua binary as a user does on
// a desktop: a private Xvfb with Debian's openbox managing it (frames, focus,
// stacking), real key and pointer events through XTest, and the answers read
// back over the accessibility bus as a screen reader reads them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "x_session.h"

namespace accrua::e2e {

class DesktopTest : public ::testing::Test {
 protected:
  using Object = AccessibilityBus::Object;

  // A screen of width x height pixels.
  explicit DesktopTest(int width = 1280, int height = 1024);

  void SetUp() override;
  void TearDown() override;

  // Starts the program (extra on top of its environment) and waits until
  // its splash is up and active.
  std::optional<std::string> openSplash(const Env& extra = {});
  // Starts the program, presses Enter on its splash and waits until the
  // calculator window is the active one; its window id.
  std::string openCalculator();

  // Waits until a showing object passes pred; the objects seen last when
  // none did.
  template <class Pred>
  bool waitForObject(Pred pred, std::vector<Object>* seen = nullptr);
  // The showing object that passes pred, waited for.
  template <class Pred>
  std::optional<Object> findObject(Pred pred);
  // A text field by its accessible name (the caption of its label), entry
  // field or answer, holding text.
  void expectField(const std::string& name, bool editable, const std::string& text);
  // The message box titled title comes up with text, in front, within the
  // screen; closed with Enter after its screenshot. besides is a window of the
  // same title that is no box (the calculator, under the program's title).
  // The box's label, as read after it came up.
  std::optional<Object> expectBox(const std::string& title, const std::string& text, const std::string& shot,
                                  const std::string& besides = {});
  // The one window titled title other than besides, waited for.
  std::optional<std::string> waitForNewWindow(const std::string& title, const std::string& besides);
  // Waits until no window titled title but besides shows.
  bool waitUntilGone(const std::string& title, const std::string& besides);
  // Polls until the window's frame rectangle is expected (the program may
  // place it once more when the window manager has framed it).
  template <class Expected>
  void expectPlaced(const std::string& window, Expected expected, const char* what);

  // Saves the screen as name under ACCRUA_E2E_SCREENSHOTS, when that is set.
  void shoot(const std::string& name);

  // 100000 at 6 % over 30 years typed into the loan page from its first
  // field, and calculated.
  void typeThirtyYearLoan();
  // That loan, then its preview button (after Calculate, which has the
  // focus): the loan information dialog's window id, once it is active.
  std::optional<std::string> openLoanInformation();

  XServer x_;
  AccessibilityBus bus_{x_};
  std::string home_;
  std::string shots_;
  pid_t program_ = -1;
};

// pos + (main - own) * 0.5, an exact half to the even neighbour.
int centred(int mainPos, int mainSize, int ownSize);

// A function giving, for a window's frame, that frame centred on area to the
// pixel by the same rule.
inline auto centredOn(const XServer::Rect& area) {
  return [area](const XServer::Rect& own) {
    return XServer::Rect{centred(area.x, area.width, own.width), centred(area.y, area.height, own.height), own.width,
                         own.height};
  };
}

// Whether inner lies wholly within outer.
bool within(const XServer::Rect& inner, const XServer::Rect& outer);

template <class Pred>
bool DesktopTest::waitForObject(Pred pred, std::vector<Object>* seen) {
  std::vector<Object> objects;
  for (int waited = 0; waited <= kWaitMs; waited += 100) {
    objects = bus_.accessibleObjects("Accrua");
    for (const Object& o : objects)
      if (pred(o)) return true;
    sleepMs(100);
  }
  if (seen) *seen = objects;
  return false;
}

template <class Pred>
std::optional<DesktopTest::Object> DesktopTest::findObject(Pred pred) {
  std::optional<Object> found;
  waitForObject([&](const Object& o) {
    if (pred(o)) found = o;
    return found.has_value();
  });
  return found;
}

template <class Expected>
void DesktopTest::expectPlaced(const std::string& window, Expected expected, const char* what) {
  std::optional<XServer::Rect> frame;
  for (int waited = 0; waited <= kWaitMs; waited += 50) {
    frame = x_.frameOf(window);
    if (frame && *frame == expected(*frame)) return;
    sleepMs(50);
  }
  ASSERT_TRUE(frame) << what << " was never framed";
  const XServer::Rect want = expected(*frame);
  ADD_FAILURE() << what << " frame at " << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height
                << ", expected " << want.x << "," << want.y << " " << want.width << "x" << want.height;
}

}  // namespace accrua::e2e
