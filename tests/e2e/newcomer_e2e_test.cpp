// The real accrua binary as a newcomer meets it on a desktop: a private Xvfb
// with Debian's openbox managing it (frames, focus, stacking), real key
// events through XTest, and the answers read back over the accessibility bus
// as a screen reader reads them. Nothing is cleared before typing: where the
// program puts the focus, typing replaces the text.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "x_session.h"

namespace accrua::e2e {
namespace {

// A bound for what must happen (a window, a text, an exit): it fails only
// when the thing never comes, so it is generous for a loaded machine.
constexpr int kWaitMs = 60000;
using Object = AccessibilityBus::Object;

class NewcomerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.running()) << "Xvfb did not start (installed by scripts/install-deps.sh)";
    std::string why;
    ASSERT_TRUE(x_.startWindowManager(&why)) << "openbox (installed by scripts/install-deps.sh): " << why;
    ASSERT_TRUE(bus_.running()) << "no D-Bus session with the accessibility bus (dbus, at-spi2-core)";
    home_ = makeTestHome();
    ASSERT_FALSE(home_.empty());
    if (const char* dir = getenv("ACCRUA_E2E_SCREENSHOTS")) shots_ = dir;
  }

  void TearDown() override { endProgram(program_, home_, HasFailure()); }

  // Starts the program, presses Enter on its splash and waits until the
  // calculator window is the active one; its window id.
  std::string openCalculator() {
    program_ = spawnProgram(x_, home_, {}, bus_.env());
    if (program_ <= 0) return {};
    const auto splash = x_.waitForOne("Accrua", kWaitMs);
    // The window manager gives the new window the focus; no test tool does.
    if (!splash || !x_.waitUntilActive(*splash, kWaitMs)) {
      ADD_FAILURE() << "the splash did not come up active";
      return {};
    }
    x_.key("Return");
    const auto calculator = x_.waitForOne("Accrua", kWaitMs, *splash);
    if (!calculator || !x_.waitUntilActive(*calculator, kWaitMs)) {
      ADD_FAILURE() << "the calculator did not come up active";
      return {};
    }
    return *calculator;
  }

  // Waits until a showing object passes pred; the objects seen last when
  // none did.
  template <class Pred>
  bool waitForObject(Pred pred, std::vector<Object>* seen = nullptr) {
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
  // A text field by its accessible name (the caption of its label), entry
  // field or answer, holding text.
  void expectField(const std::string& name, bool editable, const std::string& text) {
    std::vector<Object> seen;
    const bool found = waitForObject(
        [&](const Object& o) { return o.role == "text" && o.name == name && o.editable == editable && o.text == text; },
        &seen);
    std::string shown;
    for (const Object& o : seen)
      if (o.role == "text" && o.name == name) shown += " [" + o.text + "]";
    EXPECT_TRUE(found) << name << " should read " << text << "; it reads" << shown;
  }

  // The message box titled title comes up with text, in front; closed with
  // Enter after its screenshot.
  void expectBox(const std::string& title, const std::string& text, const std::string& shot) {
    const auto box = x_.waitForOne(title, kWaitMs);
    ASSERT_TRUE(box) << "no box titled " << title;
    EXPECT_TRUE(x_.waitUntilActive(*box, kWaitMs));
    EXPECT_TRUE(waitForObject([&](const Object& o) { return o.role == "label" && o.name == text; }))
        << "its text: " << text;
    const auto frame = x_.frameOf(*box);
    ASSERT_TRUE(frame);
    EXPECT_LE(frame->width, x_.screenSize().width);
    shoot(shot);
    x_.key("Return");
    EXPECT_TRUE(x_.waitForWindows(
        title, [](const auto& ids) { return ids.empty(); }, kWaitMs));
  }

  // Polls until the window's frame rectangle is expected (the program may
  // place it once more when the window manager has framed it).
  template <class Expected>
  void expectPlaced(const std::string& window, Expected expected, const char* what) {
    std::optional<XServer::Rect> frame;
    for (int waited = 0; waited <= kWaitMs; waited += 50) {
      frame = x_.frameOf(window);
      if (frame && *frame == expected(*frame)) return;
      sleepMs(50);
    }
    ASSERT_TRUE(frame) << what << " was never framed";
    const XServer::Rect want = expected(*frame);
    ADD_FAILURE() << what << " frame at " << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height
                  << ", expected at " << want.x << "," << want.y;
  }

  void shoot(const std::string& name) {
    if (shots_.empty()) return;
    sleepMs(300);  // a window just shown may not have painted yet
    x_.screenshot(shots_ + "/" + name);
  }

  XServer x_;
  AccessibilityBus bus_{x_};
  std::string home_;
  std::string shots_;
  pid_t program_ = -1;
};

// pos + (main - own) * 0.5, an exact half to the even neighbour.
int centred(int mainPos, int mainSize, int ownSize) {
  std::fesetround(FE_TONEAREST);
  return mainPos + static_cast<int>(std::nearbyint((mainSize - ownSize) * 0.5));
}

TEST_F(NewcomerTest, AThirtyYearLoanTypedStraightInThenTheScheduleCentredOverIt) {
  const std::string calculator = openCalculator();
  ASSERT_FALSE(calculator.empty());
  ASSERT_TRUE(x_.typeText("100000"));
  x_.key("Tab");
  x_.typeText("6");
  x_.key("Tab");
  x_.typeText("30");
  x_.key("Return");
  expectField("Payment Amount", false, "599.55");
  expectField("Principal Balance", true, "100000.00");
  expectField("Total Number of Payments", false, "361");
  shoot("newcomer-calculated.png");

  // The preview button follows Calculate, which has the focus; the loan
  // information dialog comes first, centred over the calculator, frames
  // included, the top first.
  x_.key("Tab");
  x_.key("Return");
  const auto dialog = x_.waitForOne("Enter Amortization Information", kWaitMs);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(x_.waitUntilActive(*dialog, kWaitMs));
  const auto main = x_.frameOf(calculator);
  ASSERT_TRUE(main);
  expectPlaced(
      *dialog,
      [&](const XServer::Rect& own) {
        return XServer::Rect{centred(main->x, main->width, own.width), centred(main->y, main->height, own.height),
                             own.width, own.height};
      },
      "the loan information dialog");
  expectField("Purpose of the loan", true, "GENERAL");
  shoot("newcomer-loan-information.png");
  x_.typeText("home");
  expectField("Purpose of the loan", true, "HOME");
  x_.key("Return");

  // The preview, centred on the screen with its frame.
  const auto preview = x_.waitForOne("Print Preview", kWaitMs);
  ASSERT_TRUE(preview);
  EXPECT_TRUE(x_.waitUntilActive(*preview, kWaitMs));
  const XServer::Rect screen = x_.screenSize();
  expectPlaced(
      *preview,
      [&](const XServer::Rect& own) {
        // Centred to the pixel: the halves of an odd remainder may go either way.
        const int x = (screen.width - own.width) / 2;
        const int y = (screen.height - own.height) / 2;
        const int cx = own.x - x, cy = own.y - y;
        return XServer::Rect{cx >= 0 && cx <= 1 ? own.x : x, cy >= 0 && cy <= 1 ? own.y : y, own.width, own.height};
      },
      "the preview");
  EXPECT_TRUE(waitForObject([](const Object& o) {
    return o.text.find("HOME LOAN") != std::string::npos && o.text.find("599.55") != std::string::npos;
  })) << "the schedule in the preview";
  shoot("preview.png");
  x_.key("Escape");  // does nothing
  sleepMs(300);
  EXPECT_EQ(x_.visibleWindows("Print Preview").size(), 1u);
  x_.key("Return");  // Close, which has the focus
  EXPECT_TRUE(x_.waitForWindows(
      "Print Preview", [](const auto& ids) { return ids.empty(); }, kWaitMs));
  EXPECT_TRUE(x_.waitUntilActive(calculator, kWaitMs));

  // File > Exit ends the program.
  x_.key("alt+f");
  x_.key("x");
  EXPECT_EQ(waitForExit(program_, kWaitMs), 0);
  program_ = -1;
}

// The three messages whose lines the boxes used to break, each typed into as
// a user would; after each box the focus is back in the field concerned and
// typing replaces its text.
TEST_F(NewcomerTest, TheMessagesKeepTheirLinesAndTypingAfterThemReplaces) {
  const std::string calculator = openCalculator();
  ASSERT_FALSE(calculator.empty());

  // Loan page: a principal and a rate, but no term.
  x_.typeText("100000");
  x_.key("Tab");
  x_.typeText("6");
  x_.key("Return");
  ASSERT_NO_FATAL_FAILURE(
      expectBox("Error", "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!", "box-term.png"));
  x_.typeText("30");  // into the years, which have the focus
  x_.key("Return");
  expectField("Payment Amount", false, "599.55");

  // Savings page through the menu: one month with twice-yearly compounding.
  x_.key("alt+c");
  x_.key("s");
  x_.typeText("1000");
  x_.key("Tab");
  x_.typeText("5");
  x_.key("Tab");  // the compounding choice, Bi-Yearly
  x_.key("Tab");
  x_.typeText("1");
  x_.key("Tab");
  x_.typeText("1");
  x_.key("Return");
  ASSERT_NO_FATAL_FAILURE(expectBox("Information",
                                    "When calculating the interest earned on a loan compounded 2 times per year,\n"
                                    "the number of months must be 0 or 6!",
                                    "box-compounding.png"));
  x_.typeText("6");  // over the months' "0"
  x_.key("Return");
  expectField("Months", true, "6");
  expectField("Ending Balance", false, "1076.89");

  // Daily page: a start date after the receive date (today).
  x_.key("alt+c");
  x_.key("d");
  x_.typeText("12312099");
  x_.key("Tab");
  ASSERT_NO_FATAL_FAILURE(
      expectBox("Error", "The Start date must be prior to or equal to the End date for calculating daily interest.",
                "box-start-date.png"));
  expectField("Receive Date", true, "12/31/2099");
}

}  // namespace
}  // namespace accrua::e2e
