// The real message boxes behind the prompts: caption, symbol, a single OK
// button, the text as given, and the window active again after the box.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/qt_prompts.h"
#include "tests/app/ratemill_fixture.h"

namespace accrua::test {
namespace {

struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Answers whatever modal box opens, as a user pressing OK, and records it.
// Gives up after a few seconds so that a box nobody expects fails the test
// instead of hanging it.
class BoxCloser : public QObject {
 public:
  std::vector<SeenBox> seen;
  BoxCloser() { timer_ = startTimer(5); }

 protected:
  void timerEvent(QTimerEvent*) override {
    if (++ticks_ > 1000) {
      ADD_FAILURE() << "a modal box stayed open";
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.push_back({box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())});
    box->button(QMessageBox::Ok)->click();
  }

 private:
  int timer_ = 0;
  int ticks_ = 0;
};

TEST(QtPromptsTest, BoxesCarryTheirCaptionSymbolAndOneOkButton) {
  RatemillTest::SetUpTestSuite();  // the application object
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

}  // namespace
}  // namespace accrua::test
