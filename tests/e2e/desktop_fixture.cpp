/*
 * Starts the program inside a private display and session, sends it keys, and reads back windows
 * and accessible objects. SetUp has to succeed before a program is spawned, because spawning needs
 * the bus environment and the test home. The open helpers build on one another, from splash to
 * calculator, while the loan information dialog needs a calculator that is already active. Most
 * waits poll until kWaitMs, and a helper that gives up returns an empty result for the caller to
 * check.
 */
#include "desktop_fixture.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace accrua::e2e {

// bus_ is initialized from x_, so x_ has to stay declared before it in the class.
DesktopTest::DesktopTest(int width, int height) : x_(width, height) {}

void DesktopTest::SetUp() {
  // A fatal failure here makes gtest skip the test body but still call TearDown, which then passes
  // on the initial program_ of -1.
  ASSERT_TRUE(x_.running()) << "Xvfb did not start (installed by scripts/install-deps.sh)";
  std::string why;
  ASSERT_TRUE(x_.startWindowManager(&why)) << "openbox (installed by scripts/install-deps.sh): " << why;
  ASSERT_TRUE(bus_.running()) << "no D-Bus session with the accessibility bus (dbus, at-spi2-core)";
  home_ = makeTestHome();
  ASSERT_FALSE(home_.empty());
  if (const char* dir = getenv("ACCRUA_E2E_SCREENSHOTS")) shots_ = dir;
}

// A test that has seen the program exit sets program_ back to -1, so that an ended process is not
// handed over here.
void DesktopTest::TearDown() { endProgram(program_, home_, HasFailure()); }

std::optional<std::string> DesktopTest::openSplash(const Env& extra) {
  Env env = bus_.env();
  env.insert(env.end(), extra.begin(), extra.end());
  program_ = spawnProgram(x_, home_, {}, env);
  if (program_ <= 0) return std::nullopt;
  const auto splash = x_.waitForOne("Accrua", kWaitMs);
  // The window manager gives the new window the focus; no test tool does.
  if (!splash || !x_.waitUntilActive(*splash, kWaitMs)) {
    ADD_FAILURE() << "the splash did not come up active";
    return std::nullopt;
  }
  return splash;
}

std::string DesktopTest::openCalculator() {
  const auto splash = openSplash();
  if (!splash) return {};
  x_.key("Return");
  // Splash and calculator share one title, so the splash's id goes along to tell them apart.
  const auto calculator = x_.waitForOne("Accrua", kWaitMs, *splash);
  if (!calculator || !x_.waitUntilActive(*calculator, kWaitMs)) {
    ADD_FAILURE() << "the calculator did not come up active";
    return {};
  }
  return *calculator;
}

void DesktopTest::expectField(const std::string& name, bool editable, const std::string& text) {
  std::vector<Object> seen;
  // Role, name, editability and text must match in the same object. seen is filled on a timeout,
  // with the objects read last.
  const bool found = waitForObject(
      [&](const Object& o) { return o.role == "text" && o.name == name && o.editable == editable && o.text == text; },
      &seen);
  std::string shown;
  // Editability is left out here, so a field of the wrong kind still appears in the failure text.
  for (const Object& o : seen)
    if (o.role == "text" && o.name == name) shown += " [" + o.text + "]";
  EXPECT_TRUE(found) << name << " should read " << text << "; it reads" << shown;
}

std::optional<std::string> DesktopTest::waitForNewWindow(const std::string& title, const std::string& besides) {
  const auto windows = x_.waitForWindows(
      title,
      [&](const auto& ids) {
        return std::count_if(ids.begin(), ids.end(), [&](auto& id) { return id != besides; }) == 1;
      },
      kWaitMs);
  if (!windows) return std::nullopt;
  // Exactly one id differs from besides, so the list holds at most two and the wanted one is at
  // the front or the back.
  return windows->front() != besides ? windows->front() : windows->back();
}

// An empty list satisfies all_of, so this also succeeds when besides itself no longer shows.
bool DesktopTest::waitUntilGone(const std::string& title, const std::string& besides) {
  return x_
      .waitForWindows(
          title,
          [&](const auto& ids) { return std::all_of(ids.begin(), ids.end(), [&](auto& id) { return id == besides; }); },
          kWaitMs)
      .has_value();
}

std::optional<DesktopTest::Object> DesktopTest::expectBox(const std::string& title, const std::string& text,
                                                          const std::string& shot, const std::string& besides) {
  const auto box = waitForNewWindow(title, besides);
  if (!box) {
    ADD_FAILURE() << "no box titled " << title;
    return std::nullopt;
  }
  // From here on failures do not stop the helper, so Return is still sent and a wrong box does not
  // stay open in front of the steps that follow.
  EXPECT_TRUE(x_.waitUntilActive(*box, kWaitMs));
  const auto label = findObject([&](const Object& o) { return o.role == "label" && o.name == text; });
  EXPECT_TRUE(label) << "its text: " << text;
  const auto frame = x_.frameOf(*box);
  EXPECT_TRUE(frame);
  if (frame) {
    EXPECT_TRUE(within(*frame, x_.screenSize()))
        << "the box at " << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height;
  }
  shoot(shot);
  x_.key("Return");
  EXPECT_TRUE(waitUntilGone(title, besides));
  return label;
}

void DesktopTest::shoot(const std::string& name) {
  if (shots_.empty()) return;
  sleepMs(300);  // a window just shown may not have painted yet
  x_.screenshot(shots_ + "/" + name);
}

void DesktopTest::typeThirtyYearLoan() {
  EXPECT_TRUE(x_.typeText("100000"));
  x_.key("Tab");
  x_.typeText("6");
  x_.key("Tab");
  x_.typeText("30");
  x_.key("Return");
  // 599.55 is the monthly payment over 360 months at 0.5 %. Waiting for it also holds back later
  // keys until the calculation has finished.
  expectField("Payment Amount", false, "599.55");
}

std::optional<std::string> DesktopTest::openLoanInformation() {
  typeThirtyYearLoan();
  x_.key("Tab");
  x_.key("Return");
  const auto dialog = x_.waitForOne("Enter Amortization Information", kWaitMs);
  if (!dialog || !x_.waitUntilActive(*dialog, kWaitMs)) {
    ADD_FAILURE() << "the loan information dialog did not come up active";
    return std::nullopt;
  }
  return dialog;
}

int centred(int mainPos, int mainSize, int ownSize) {
  // nearbyint follows the current rounding mode, so it is set first, and it stays set afterwards.
  // For a main size of 640, an own size of 301 gives 169.5 and so 170, while 303 gives 168.5 and
  // so 168. An own size above the main size gives a negative offset.
  std::fesetround(FE_TONEAREST);
  return mainPos + static_cast<int>(std::nearbyint((mainSize - ownSize) * 0.5));
}

bool within(const XServer::Rect& inner, const XServer::Rect& outer) {
  // Touching edges count as inside, so a window exactly as large as the screen passes.
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace accrua::e2e
