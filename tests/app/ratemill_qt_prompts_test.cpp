// The real message boxes behind the prompts: caption, symbol, a single OK
// button, the text as given, and the window active again after the box.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/qt_prompts.h"
#include "tests/support/box_closer.h"
#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

TEST(QtPromptsTest, BoxesCarryTheirCaptionSymbolAndOneOkButton) {
  QWidget owner;
  owner.setWindowTitle("owner");
  owner.resize(200, 100);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  QApplication::setActiveWindow(&owner);

  struct Case {
    const char* name;
    std::function<void(QtPrompts&, QWidget*)> show;
    const char* caption;
    QMessageBox::Icon icon;
  };
  const QString text = "\"<b>1,500</b>\" is not a valid value!";
  const Case cases[] = {
      {"error", [&](QtPrompts& p, QWidget* w) { p.message(w, BoxKind::Error, text); }, "Error", QMessageBox::Critical},
      {"plain", [&](QtPrompts& p, QWidget* w) { p.message(w, BoxKind::Plain, text); }, "Accrua", QMessageBox::NoIcon},
      {"information", [&](QtPrompts& p, QWidget* w) { p.message(w, BoxKind::Information, text); }, "Information",
       QMessageBox::Information},
      {"fault", [&](QtPrompts& p, QWidget* w) { p.fault(w, text); }, "Accrua", QMessageBox::Critical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtPrompts prompts;
    BoxCloser closer;
    c.show(prompts, &owner);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].caption, c.caption);
    EXPECT_EQ(closer.seen[0].icon, c.icon);
    EXPECT_EQ(closer.seen[0].buttons, 1);
    EXPECT_EQ(closer.seen[0].text, text);  // plain text: the tags are shown as typed
    // The window is active again at once, so a focus move that follows works.
    EXPECT_EQ(QApplication::activeWindow(), &owner);
  }
}

// A message breaks only at its own line feeds; the box grows to its longest
// line, and only a line wider than the screen is wrapped to fit it.
TEST(QtPromptsTest, MessagesKeepTheirLinesUpToTheScreensWidth) {
  QWidget owner;
  owner.resize(200, 100);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  QApplication::setActiveWindow(&owner);
  const int screenWidth = owner.screen()->availableGeometry().width();
  struct Case {
    QString text;
    int lines;  // 0: more than the text's own, wrapped to the screen
  };
  const Case cases[] = {
      {"When calculating the interest earned on a loan compounded 1 times per year,\nthe number of months must be 0!",
       2},
      {"When calculating the interest earned on a loan compounded 12 times per year,\nthe number of months must be a "
       "number >= 0 and <= 11!",
       2},
      {"You must enter the NUMBER of YEARS and/or MONTHS in order to continue!", 1},
      {"The Start date must be prior to or equal to the End date for calculating daily interest.", 1},
      {QString("\"%1\" is not a valid value!").arg(QString(400, '9')), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(60).toStdString());
    QtPrompts prompts;
    BoxCloser closer;
    prompts.message(&owner, BoxKind::Information, c.text);
    ASSERT_EQ(closer.seen.size(), 1u);
    const SeenBox& seen = closer.seen[0];
    if (c.lines > 0) {
      EXPECT_EQ(seen.shownLines, c.lines);
      EXPECT_TRUE(seen.linesWhole);
    } else {
      EXPECT_GT(seen.shownLines, 1) << "wrapped";
      EXPECT_FALSE(seen.linesWhole);
    }
    EXPECT_LE(seen.width, screenWidth);
  }
}

}  // namespace
}  // namespace accrua::test
