// The real accrua binary at the edges of a desktop (see desktop_fixture.h): a
// screen smaller than the preview, no usable fonts, a double click where one
// click was meant, a long pasted text, a date field left half-typed from a
// menu, and typing straight after a page change.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include "desktop_fixture.h"

namespace accrua::e2e {
namespace {

using Object = AccessibilityBus::Object;
using EdgesTest = DesktopTest;

std::string rectText(const XServer::Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// Today's date as the program writes it, mm/dd/yyyy.
std::string todayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[11];
  std::strftime(text, sizeof text, "%m/%d/%Y", &local);
  return text;
}

// Days from January 1, 2020 to today, the receive date.
long daysSince2020() {
  using namespace std::chrono;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const sys_days today{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  return (today - sys_days{year{2020} / 1 / 1}).count();
}

// The showing object of role named name.
auto named(const std::string& role, const std::string& name) {
  return [role, name](const Object& o) { return o.role == role && o.name == name; };
}

class SmallScreenTest : public DesktopTest {
 protected:
  SmallScreenTest() : DesktopTest(640, 480) {}
};

// On a screen smaller than its 800 x 600, the preview takes the screen's
// available area, frame included, so its caption, Print and Close are on the
// screen; the calculator, the loan information dialog and a box fit as they
// are.
TEST_F(SmallScreenTest, ThePreviewFitsTheScreen) {
  const std::string calculator = openCalculator();
  ASSERT_FALSE(calculator.empty());
  const XServer::Rect screen = x_.screenSize();
  expectPlaced(calculator, centredOn(screen), "the calculator");
  x_.key("Return");
  expectBox("Error", "You must enter the PRINCIPAL BALANCE in order to continue!", "small-box.png");
  ASSERT_TRUE(x_.waitUntilActive(calculator, kWaitMs));
  ASSERT_TRUE(openLoanInformation());
  x_.key("Return");

  const auto preview = x_.waitForOne("Print Preview", kWaitMs);
  ASSERT_TRUE(preview);
  ASSERT_TRUE(x_.waitUntilActive(*preview, kWaitMs));
  expectPlaced(
      *preview, [&](const XServer::Rect&) { return screen; }, "the preview");
  for (const char* button : {"Close", "Print amortization"}) {
    SCOPED_TRACE(button);
    const auto shown = findObject(named("push button", button));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(within(shown->extents, screen)) << rectText(shown->extents);
  }
  shoot("small-preview.png");
  x_.key("Return");
  EXPECT_TRUE(x_.waitForWindows(
      "Print Preview", [](const auto& ids) { return ids.empty(); }, kWaitMs));
}

// Without a font that has glyphs (fontconfig finds none), the program says
// once which package is missing, then goes on: the splash opens the
// calculator as always, and nothing more is said.
TEST_F(EdgesTest, WithoutUsableFontsOneBoxNamesTheMissingPackage) {
  const std::string config = home_ + "/no-fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig/>\n";
  program_ = spawnProgram(x_, home_, {}, [&] {
    Env env = bus_.env();
    env.push_back("FONTCONFIG_FILE=" + config);
    return env;
  }());
  ASSERT_GT(program_, 0);
  // The splash and, over it and active, the box: both under the program's
  // title.
  const auto both = x_.waitForWindows(
      "Accrua", [](const auto& ids) { return ids.size() == 2; }, kWaitMs);
  ASSERT_TRUE(both) << "the splash and one box";
  std::string splash;
  for (int waited = 0; splash.empty() && waited <= kWaitMs; waited += 50) {
    const std::string active = x_.activeWindow();
    if (active == both->front()) splash = both->back();
    if (active == both->back()) splash = both->front();
    if (splash.empty()) sleepMs(50);
  }
  ASSERT_FALSE(splash.empty()) << "no box came up active";
  expectBox("Accrua", "No usable font for the reports was found: install the package fonts-liberation2.",
            "no-fonts-box.png", splash);
  ASSERT_TRUE(x_.waitUntilActive(splash, kWaitMs));
  x_.key("Return");
  const auto calculator = x_.waitForOne("Accrua", kWaitMs, splash);
  ASSERT_TRUE(calculator);
  EXPECT_TRUE(x_.waitUntilActive(*calculator, kWaitMs));
  sleepMs(500);
  EXPECT_EQ(x_.visibleWindows("Accrua").size(), 1u) << "a second box";
  shoot("no-fonts-calculator.png");
  x_.key("alt+f");
  x_.key("x");
  EXPECT_EQ(waitForExit(program_, kWaitMs), 0);
  program_ = -1;
  // The words on standard error too, where a terminal can show them; and no
  // complaint of Qt's about fonts.
  const std::string log = readFile(programLog(home_));
  EXPECT_EQ(log, "Accrua: No usable font for the reports was found: install the package fonts-liberation2.\n");
}

// The second click of a double click on the splash's OK lands on the
// calculator that the first one opened: it must not press what lies under
// the pointer there (Exit, which would end the program).
TEST_F(EdgesTest, ADoubleClickOnTheSplashsOkLeavesTheCalculatorOpen) {
  const auto splash = openSplash();
  ASSERT_TRUE(splash);
  const auto ok = findObject(named("push button", "OK"));
  ASSERT_TRUE(ok);
  ASSERT_TRUE(x_.moveMouse(ok->extents.x + ok->extents.width / 2, ok->extents.y + ok->extents.height / 2));
  ASSERT_TRUE(x_.click(2, 150));
  const auto calculator = x_.waitForOne("Accrua", kWaitMs, *splash);
  ASSERT_TRUE(calculator);
  EXPECT_TRUE(x_.waitUntilActive(*calculator, kWaitMs));
  EXPECT_FALSE(waitForExit(program_, 2000)) << "the program ended";
  EXPECT_EQ(x_.visibleWindows("Accrua").size(), 1u);
  shoot("double-click.png");
  // A click after the double click's time works as ever: Exit ends the program.
  const auto exitButton = findObject(named("push button", "Exit"));
  ASSERT_TRUE(exitButton);
  ASSERT_TRUE(x_.moveMouse(exitButton->extents.x + exitButton->extents.width / 2,
                           exitButton->extents.y + exitButton->extents.height / 2));
  ASSERT_TRUE(x_.click());
  EXPECT_EQ(waitForExit(program_, kWaitMs), 0);
  program_ = -1;
}

// A pasted text of 440 characters in Principal Balance, a long amount with
// its separators: the box quotes all of it, wrapped within the box, and the
// box lies within the screen.
TEST_F(EdgesTest, ALongPastedTextIsQuotedWhole) {
  const std::string calculator = openCalculator();
  ASSERT_FALSE(calculator.empty());
  std::string pasted;
  while (pasted.size() < 440) pasted += "1234567890,";
  ASSERT_TRUE(x_.setClipboard(pasted));
  x_.key("ctrl+v");
  expectField("Principal Balance", true, pasted);
  x_.key("Tab");
  const std::string message = "\"" + pasted + "\" is not a valid value!";
  const auto box = waitForNewWindow("Error", calculator);
  ASSERT_TRUE(box);
  ASSERT_TRUE(x_.waitUntilActive(*box, kWaitMs));
  const auto label = findObject(named("label", message));
  ASSERT_TRUE(label);
  const auto frame = x_.frameOf(*box);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(within(*frame, x_.screenSize())) << rectText(*frame);
  EXPECT_TRUE(within(label->extents, *frame))
      << "the text at " << rectText(label->extents) << " in the box at " << rectText(*frame);
  EXPECT_GT(label->extents.height, 3 * 12) << "wrapped over several lines";
  shoot("long-paste-box.png");
  x_.key("Return");
  EXPECT_TRUE(waitUntilGone("Error", calculator));
}

// Daily page: a start date typed with its last year digit missing, then a
// Calculate menu item. The field refuses the leave, and goes on refusing it
// (Tab) until Esc gives back the text it had before the change.
TEST_F(EdgesTest, ADateRefusedFromAMenuKeepsItsChangeUntilEsc) {
  const std::string calculator = openCalculator();
  ASSERT_FALSE(calculator.empty());
  const std::string refusal = "Invalid input value.  Use escape key to abandon changes.";
  x_.key("alt+c");
  x_.key("d");
  expectField("Start Date", true, todayText());
  x_.typeText("01012025");
  x_.key("End");
  x_.key("BackSpace");
  expectField("Start Date", true, "01/01/202");
  x_.key("alt+c");
  x_.key("n");
  expectBox("Accrua", refusal, "date-refused-menu.png", calculator);
  ASSERT_TRUE(x_.waitUntilActive(calculator, kWaitMs));
  expectField("Start Date", true, "01/01/202");
  // Still the daily page, the field still refuses.
  x_.key("Tab");
  expectBox("Accrua", refusal, "date-refused-tab.png", calculator);
  ASSERT_TRUE(x_.waitUntilActive(calculator, kWaitMs));
  expectField("Number of Days", true, "0");
  x_.key("Escape");
  expectField("Start Date", true, todayText());
  // Typing then replaces the date given back, and the field lets go.
  x_.typeText("01012020");
  expectField("Start Date", true, "01/01/2020");
  x_.key("Tab");
  sleepMs(500);
  EXPECT_EQ(x_.visibleWindows("Accrua").size(), 1u) << "a box after Esc";
  expectField("Number of Days", true, std::to_string(daysSince2020()));
}

// After a page change the typing goes to the page's first entry field when
// the focus was last on a button there (or nowhere): by a click on a tab, and
// by a Calculate menu item.
TEST_F(EdgesTest, TypingAfterAPageChangeReachesTheFirstField) {
  const std::string calculator = openCalculator();
  ASSERT_FALSE(calculator.empty());
  typeThirtyYearLoan();  // Calculate now has the focus

  const auto savingsTab = findObject(named("page tab", "Savings Interest"));
  ASSERT_TRUE(savingsTab);
  ASSERT_TRUE(x_.moveMouse(savingsTab->extents.x + savingsTab->extents.width / 2,
                           savingsTab->extents.y + savingsTab->extents.height / 2));
  ASSERT_TRUE(x_.click());
  x_.typeText("2500");
  expectField("Amount Deposited", true, "2500");
  x_.key("Tab");
  x_.typeText("4");
  x_.key("Return");  // no term: a box, then the focus in the years
  expectBox("Error", "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!", "page-savings.png");
  ASSERT_TRUE(x_.waitUntilActive(calculator, kWaitMs));

  // Back on the loan page, whose focus was on Calculate, through the menu.
  x_.key("alt+c");
  x_.key("p");
  x_.typeText("5000");
  expectField("Principal Balance", true, "5000");
  shoot("page-change-typing.png");
}

}  // namespace
}  // namespace accrua::e2e
