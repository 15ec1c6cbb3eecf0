// The real accrua binary as a newcomer meets it on a desktop (see
// desktop_fixture.h). Nothing is cleared before typing: where the program puts
// the focus, typing replaces the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "desktop_fixture.h"

namespace accrua::e2e {
namespace {

using NewcomerTest = DesktopTest;
using Object = AccessibilityBus::Object;

// What a window asks of the window manager (its Motif hints) and what the
// window manager then offers (its allowed actions), as the X server holds
// them.
struct TitleBar {
  unsigned long functions = 0, decorations = 0;
  bool functionsGiven = false, decorationsGiven = false;
  std::vector<std::string> actions;

  bool offers(const std::string& action) const {
    return std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_" + action) != actions.end();
  }
};

// Motif's bits: flags, then functions and decorations.
constexpr unsigned long kGivesFunctions = 1, kGivesDecorations = 2;
constexpr unsigned long kFunctionAll = 1, kFunctionResize = 2, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
constexpr unsigned long kDecorationAll = 1, kDecorationMenu = 16, kDecorationMinimize = 32, kDecorationMaximize = 64;

TitleBar titleBarOf(const XServer& x, const std::string& window) {
  TitleBar bar;
  const auto motif = x.property(window, "_MOTIF_WM_HINTS");
  if (motif.size() >= 3) {
    const unsigned long flags = std::stoul(motif[0], nullptr, 0);
    bar.functionsGiven = flags & kGivesFunctions;
    bar.decorationsGiven = flags & kGivesDecorations;
    bar.functions = std::stoul(motif[1], nullptr, 0);
    bar.decorations = std::stoul(motif[2], nullptr, 0);
  }
  bar.actions = x.property(window, "_NET_WM_ALLOWED_ACTIONS");
  return bar;
}

// Whether the window asks for a function: a window that names none, or all,
// asks for every one.
bool asksFor(const TitleBar& bar, unsigned long function) {
  if (!bar.functionsGiven || (bar.functions & kFunctionAll)) return true;
  return bar.functions & function;
}
bool decorates(const TitleBar& bar, unsigned long decoration) {
  if (!bar.decorationsGiven || (bar.decorations & kDecorationAll)) return true;
  return bar.decorations & decoration;
}

// Whether window lies above under in the window manager's stacking order.
bool stackedAbove(const XServer& x, const std::string& window, const std::string& under) {
  const auto order = x.property("", "_NET_CLIENT_LIST_STACKING");  // bottom first
  auto at = [&](const std::string& id) {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (std::stoul(order[i], nullptr, 0) == std::stoul(id, nullptr, 0)) return static_cast<long>(i);
    return -1L;
  };
  return at(under) >= 0 && at(window) > at(under);
}

TEST_F(NewcomerTest, AThirtyYearLoanTypedStraightInThenTheScheduleCentredOverIt) {
  const std::string calculator = openCalculator();
  ASSERT_FALSE(calculator.empty());
  typeThirtyYearLoan();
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
  expectPlaced(*preview, centredOn(x_.screenSize()), "the preview");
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

// The first two windows of a run, the splash and the calculator, sit centred
// on the screen by their outer size, the window manager's frame included, as
// the dialogs do: the splash although no window of the run has been framed
// when it shows.
TEST_F(NewcomerTest, TheSplashAndTheCalculatorAreCentredOnTheScreenFrameIncluded) {
  const auto splash = openSplash();
  ASSERT_TRUE(splash);
  expectPlaced(*splash, centredOn(x_.screenSize()), "the splash");
  shoot("splash.png");
  x_.key("Return");
  const auto calculator = x_.waitForOne("Accrua", kWaitMs, *splash);
  ASSERT_TRUE(calculator);
  EXPECT_TRUE(x_.waitUntilActive(*calculator, kWaitMs));
  expectPlaced(*calculator, centredOn(x_.screenSize()), "the calculator");
  shoot("calculator.png");
}

// Each window asks the window manager for the title-bar buttons it is meant
// to have, and a window of fixed size is offered neither resizing nor
// maximizing. The calculator stays above other programs' windows, and what it
// opens comes up above it. (Openbox draws the minimize and maximize buttons
// and the window menu on any titled window whatever it is asked; an offer it
// does not make is a button that does nothing.)
TEST_F(NewcomerTest, EachTitleBarOffersWhatItsWindowIsFor) {
  const auto splash = openSplash();
  ASSERT_TRUE(splash);
  const TitleBar splashBar = titleBarOf(x_, *splash);
  EXPECT_FALSE(asksFor(splashBar, kFunctionMinimize)) << "the splash: no buttons";
  EXPECT_FALSE(asksFor(splashBar, kFunctionMaximize));
  EXPECT_FALSE(asksFor(splashBar, kFunctionClose));
  EXPECT_FALSE(splashBar.offers("RESIZE"));
  EXPECT_FALSE(splashBar.offers("MAXIMIZE_VERT"));

  x_.key("Return");
  const auto calculator = x_.waitForOne("Accrua", kWaitMs, *splash);
  ASSERT_TRUE(calculator);
  ASSERT_TRUE(x_.waitUntilActive(*calculator, kWaitMs));
  const TitleBar main = titleBarOf(x_, *calculator);
  EXPECT_TRUE(decorates(main, kDecorationMenu)) << "the calculator: system menu, minimize and close";
  EXPECT_TRUE(asksFor(main, kFunctionMinimize) && decorates(main, kDecorationMinimize));
  EXPECT_TRUE(asksFor(main, kFunctionClose));
  EXPECT_FALSE(asksFor(main, kFunctionMaximize) || decorates(main, kDecorationMaximize)) << "its size is fixed";
  EXPECT_FALSE(main.offers("RESIZE"));
  EXPECT_FALSE(main.offers("MAXIMIZE_VERT") || main.offers("MAXIMIZE_HORZ"));
  EXPECT_TRUE(main.offers("CLOSE"));
  const auto state = x_.property(*calculator, "_NET_WM_STATE");
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE"), state.end()) << "it stays on top";

  // A message box: the window menu and close, of fixed size, above the
  // calculator.
  x_.key("Return");
  const auto box = x_.waitForOne("Error", kWaitMs);
  ASSERT_TRUE(box);
  EXPECT_TRUE(x_.waitUntilActive(*box, kWaitMs));
  const TitleBar boxBar = titleBarOf(x_, *box);
  EXPECT_FALSE(asksFor(boxBar, kFunctionMinimize) || asksFor(boxBar, kFunctionMaximize));
  EXPECT_TRUE(asksFor(boxBar, kFunctionClose));
  EXPECT_FALSE(boxBar.offers("RESIZE") || boxBar.offers("MAXIMIZE_VERT"));
  EXPECT_TRUE(stackedAbove(x_, *box, *calculator)) << "the message box above the calculator";
  x_.key("Return");
  ASSERT_TRUE(x_.waitForWindows(
      "Error", [](const auto& ids) { return ids.empty(); }, kWaitMs));

  // The loan information dialog: no buttons at all, of fixed size.
  ASSERT_TRUE(x_.waitUntilActive(*calculator, kWaitMs));
  const auto dialog = openLoanInformation();
  ASSERT_TRUE(dialog);
  const TitleBar dialogBar = titleBarOf(x_, *dialog);
  EXPECT_FALSE(asksFor(dialogBar, kFunctionMinimize) || asksFor(dialogBar, kFunctionMaximize) ||
               asksFor(dialogBar, kFunctionClose));
  EXPECT_FALSE(dialogBar.offers("RESIZE") || dialogBar.offers("MAXIMIZE_VERT"));
  EXPECT_TRUE(stackedAbove(x_, *dialog, *calculator)) << "the dialog above the calculator";
  x_.key("Return");

  // The preview: the window menu, maximize and close, no minimize; it can be
  // resized and maximized.
  const auto preview = x_.waitForOne("Print Preview", kWaitMs);
  ASSERT_TRUE(preview);
  EXPECT_TRUE(x_.waitUntilActive(*preview, kWaitMs));
  const TitleBar previewBar = titleBarOf(x_, *preview);
  EXPECT_TRUE(decorates(previewBar, kDecorationMenu));
  EXPECT_TRUE(asksFor(previewBar, kFunctionMaximize) && decorates(previewBar, kDecorationMaximize));
  EXPECT_FALSE(asksFor(previewBar, kFunctionMinimize) || decorates(previewBar, kDecorationMinimize));
  EXPECT_TRUE(asksFor(previewBar, kFunctionClose) && asksFor(previewBar, kFunctionResize));
  EXPECT_TRUE(previewBar.offers("RESIZE"));
  EXPECT_TRUE(previewBar.offers("MAXIMIZE_VERT") && previewBar.offers("MAXIMIZE_HORZ"));
  EXPECT_TRUE(stackedAbove(x_, *preview, *calculator)) << "the preview above the calculator";
  shoot("preview-title-bar.png");
  x_.key("Return");
  EXPECT_TRUE(x_.waitForWindows(
      "Print Preview", [](const auto& ids) { return ids.empty(); }, kWaitMs));
}

}  // namespace
}  // namespace accrua::e2e
