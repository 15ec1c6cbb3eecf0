/*
 * Opens the calculator window on fakes and turns test calls into mouse and key events. Typing into
 * a field clicks it first, because keys go to the focus widget, or to the window when nothing has
 * the focus.
 */
#include "tests/support/ratemill_fixture.h"

#include <QTabBar>
#include <QTabWidget>

namespace accrua::test {

void RatemillTest::open() {
  // A second call replaces the window but keeps the fixture's options, so the new window reads
  // what the old one stored.
  delete window_.data();
  RatemillDeps deps;
  deps.prompts = &prompts;
  deps.openOptions = fakeOptions(options);
  deps.today = [this] { return today; };
  deps.endProgram = [this] { ++programEnds; };
  window_ = new TForm_Ratemill(std::move(deps));
  window_->show();
  // A failed assertion leaves only this function; the window stays set, and TearDown deletes it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
  window_->activateWindow();
  QApplication::setActiveWindow(window_.data());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.data()));
}

QString RatemillTest::focusName() {
  QWidget* f = QApplication::focusWidget();
  return f ? f->objectName() : QStringLiteral("<none>");
}

void RatemillTest::click(QWidget* target) {
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(&w());
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
}

void RatemillTest::typeInto(Field f, const QString& typed) {
  click(field(f));
  // Clearing before typing means that an empty text still empties the field.
  press(Qt::Key_A, Qt::ControlModifier);
  press(Qt::Key_Backspace);
  type(typed);
}

void RatemillTest::press(Qt::Key key, Qt::KeyboardModifiers mods) {
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(&w());
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target ? target : &w(), key, mods);
}

void RatemillTest::type(const QString& typed) {
  // The target is picked once, so the whole text goes to it even if a key moves the focus.
  QWidget* target = QApplication::focusWidget();
  if (!target) target = &w();
  for (const QChar c : typed) {
    // For example, 'a' (0x61) goes as a key click, while 'é' (0xE9) takes the other branch.
    if (c.unicode() < 0x80) {
      QTest::keyClick(target, c.toLatin1());
    } else {
      // A key of a keyboard layout beyond ASCII: no key code of its own, only
      // its text, as an input method delivers it.
      QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void RatemillTest::clickTab(int index) {
  auto* tabs = child<QTabWidget>("PageControl1");
  QTabBar* bar = tabs->tabBar();
  // tabRect is in the bar's coordinates, so the click goes to the bar, not the tab widget.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Actions come before buttons, the order the expected lists use; vectors compare by position, so
// reordering these names breaks equality.
std::vector<std::string> RatemillTest::enabledReportCommands() {
  std::vector<std::string> on;
  for (const char* a : {"PrintPreview1", "Print1"})
    if (action(a)->isEnabled()) on.emplace_back(a);
  for (const char* b : {"BitBtn_CalculatePrint", "BitBtn_CalculatePrintPreview", "BitBtn_SavePrint",
                        "BitBtn_SavePrintPreview", "BitBtn_DayPrint", "BitBtn_DayPrintPreview"})
    if (button(b)->isEnabled()) on.emplace_back(b);
  return on;
}

}  // namespace accrua::test
