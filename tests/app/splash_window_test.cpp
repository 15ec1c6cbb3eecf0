// The splash window: its components, OK (mouse or Enter) opening exactly one
// calculator window, and the end of the program when the calculator closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cfenv>
#include <cmath>
#include <functional>
#include <new>
#include <stdexcept>

#include "app/Ratemill.h"
#include "app/Splash.h"
#include "app/frame_centring.h"
#include "app/options_store.h"
#include "tests/support/app_shell_support.h"

namespace accrua {
namespace {

// Behaves as the calculator does at the end: its close handler ends the
// program, and it frees itself once closed.
class StandInCalculator : public QWidget {
 public:
  explicit StandInCalculator(std::function<void()> endProgram) : endProgram_(std::move(endProgram)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Accrua"));
    resize(500, 340);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    endProgram_();
    event->accept();
  }

 private:
  std::function<void()> endProgram_;
};

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    splash_ = std::make_unique<TForm_Splash>(&prompts_, [this]() -> QWidget* {
      ++made_;
      if (duringCreation_) duringCreation_();
      return new StandInCalculator([this] { splash_->close(); });
    });
    QObject::connect(splash_.get(), &TForm_Splash::closed, [this] { ++closedSignals_; });
  }

  void showSplash() {
    splash_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash_.get()));
  }

  QPushButton* ok() const { return splash_->findChild<QPushButton*>(QStringLiteral("BitBtn_Ok")); }

  testing::RecordingPrompts prompts_;
  std::unique_ptr<TForm_Splash> splash_;
  int made_ = 0;
  int closedSignals_ = 0;
  std::function<void()> duringCreation_;
};

TEST_F(SplashTest, EveryComponentHasItsNameParentAndPlace) {
  const struct {
    const char* name;
    const char* parent;
    QRect place;
    // clang-format off
  } cases[] = {
      {"Panel1", "Form_Splash", {0, 0, 492, 313}},   {"Panel4", "Panel1", {19, 8, 453, 95}},
      {"Panel3", "Panel4", {4, 4, 446, 88}},         {"Panel2", "Panel3", {2, 2, 442, 84}},
      {"Label1", "Panel2", {4, 3, 108, 19}},         {"Label4", "Panel2", {1, 62, 440, 17}},
      {"Panel6", "Panel1", {97, 144, 297, 120}},     {"Panel5", "Panel1", {104, 152, 281, 105}},
      {"Label7", "Panel5", {80, 15, 122, 22}},       {"Label8", "Panel5", {52, 42, 176, 22}},
      {"Label9", "Panel5", {55, 68, 168, 22}},       {"Label3", "Panel1", {8, 293, 81, 16}},
      {"BitBtn_Ok", "Panel1", {208, 279, 75, 25}},   {"Image1", "Panel1", {454, 278, 35, 33}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* w = splash_->findChild<QWidget*>(QLatin1String(c.name));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(c.parent));
    EXPECT_EQ(w->geometry(), c.place);
  }
  // Panel5 lies in front of Panel6, whose frame shows around it.
  auto* panel1 = splash_->findChild<QWidget*>(QStringLiteral("Panel1"));
  const auto kids = panel1->children();
  EXPECT_GT(kids.indexOf(splash_->findChild<QWidget*>(QStringLiteral("Panel5"))),
            kids.indexOf(splash_->findChild<QWidget*>(QStringLiteral("Panel6"))));
}

TEST_F(SplashTest, TextsAreShownWholeInTheirFixedBoxes) {
  const struct {
    const char* name;
    QString text;
    // clang-format off
  } cases[] = {
      {"Panel2", QStringLiteral("Accrua")},
      {"Label1", QStringLiteral("Vardel Software")},
      {"Label4", QString::fromUtf8(kSplashNotice)},
      {"Label7", QStringLiteral("Vardel Software")},
      {"Label8", QString::fromUtf8(kSplashStreet)},
      {"Label9", QString::fromUtf8(kSplashCity)},
      {"Label3", QStringLiteral("Version  3.3")},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* l = splash_->findChild<QLabel*>(QLatin1String(c.name));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), c.text);
    const QFontMetrics fm(l->font());
    EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width());
    EXPECT_LE(fm.tightBoundingRect(l->text()).height(), l->contentsRect().height());
    // Each text asks for one family, one that is installed and used as
    // asked: a missing first choice would cost a full fontconfig fallback
    // sort at start-up.
    ASSERT_EQ(l->font().families().size(), 1);
    const QString used = QFontInfo(l->font()).family();  // "Name [foundry]" when several make it
    EXPECT_EQ(used.left(used.indexOf(QStringLiteral(" ["))).toLower(), l->font().family().toLower());
  }
  EXPECT_EQ(ok()->text(), QStringLiteral("OK"));
  EXPECT_FALSE(ok()->icon().isNull());
  auto* image = splash_->findChild<QLabel*>(QStringLiteral("Image1"));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->pixmap().isNull());
  EXPECT_FALSE(splash_->windowIcon().isNull());
  EXPECT_LE(QFontMetrics(ok()->font()).horizontalAdvance(ok()->text()) + ok()->iconSize().width(), ok()->width());
}

TEST_F(SplashTest, TheTitleBlockIsFramedBlackThenWhiteAroundTheButtonFace) {
  showSplash();
  const QImage shot = splash_->grab().toImage();
  const QColor face = QApplication::palette().color(QPalette::Window);
  const struct {
    const char* name;
    QPoint at;  // in the window
    QColor colour;
  } cases[] = {
      {"Panel4, the black outer frame", {19 + 2, 8 + 2}, Qt::black},
      {"Panel3, the white inner frame", {19 + 4 + 1, 8 + 4 + 1}, Qt::white},
      {"Panel2, the title panel", {19 + 4 + 2 + 400, 8 + 4 + 2 + 30}, face},
      {"Panel1 between the blocks", {10, 120}, face},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shot.pixelColor(c.at * shot.devicePixelRatio()).rgb(), c.colour.rgb());
  }
}

TEST_F(SplashTest, IsAFixedCentredWindowWithoutTitleBarButtons) {
  showSplash();
  EXPECT_EQ(splash_->windowTitle(), QStringLiteral("Accrua"));
  EXPECT_EQ(splash_->size(), QSize(492, 313));
  EXPECT_EQ(splash_->minimumSize(), splash_->maximumSize());
  const Qt::WindowFlags flags = splash_->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
    EXPECT_FALSE(flags.testFlag(hint)) << hint;
  }
  // Centred to the pixel by its outer size (here, with no window manager,
  // its own size); an exact half goes to the even neighbour.
  const QRect area = splash_->screen()->availableGeometry();
  const auto centred = [](int pos, int size, int own) {
    std::fesetround(FE_TONEAREST);
    return pos + static_cast<int>(std::nearbyint((size - own) * 0.5));
  };
  const QRect outer = outerGeometryOf(splash_.get());
  EXPECT_EQ(outer.topLeft(), QPoint(centred(area.left(), area.width(), outer.width()),
                                    centred(area.top(), area.height(), outer.height())))
      << "on " << area.width() << "x" << area.height();
  EXPECT_TRUE(ok()->isDefault());
  EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(SplashTest, EnterOpensTheCalculatorAndHidesTheSplash) {
  showSplash();
  QTest::keyClick(splash_.get(), Qt::Key_Return);
  EXPECT_EQ(made_, 1);
  ASSERT_NE(splash_->calculator(), nullptr);
  EXPECT_TRUE(splash_->calculator()->isVisible());
  EXPECT_FALSE(splash_->isVisible());
  EXPECT_FALSE(ok()->isEnabled());
  EXPECT_EQ(closedSignals_, 0);  // hidden, not closed: the program goes on
}

TEST_F(SplashTest, OnlyTheFirstPressOfOkMakesACalculator) {
  showSplash();
  // A press that arrives while the calculator is being made finds OK disabled.
  duringCreation_ = [this] {
    EXPECT_FALSE(ok()->isEnabled());
    ok()->click();
    splash_->BitBtn_OkClick();
  };
  QTest::mouseClick(ok(), Qt::LeftButton);
  QWidget* first = splash_->calculator();
  ok()->click();
  splash_->BitBtn_OkClick();
  splash_->show();
  QTest::keyClick(splash_.get(), Qt::Key_Return);
  EXPECT_EQ(made_, 1);
  EXPECT_EQ(splash_->calculator(), first);
}

TEST_F(SplashTest, EscapeAndTheWindowManagersCloseLeaveTheSplashShowing) {
  showSplash();
  QTest::keyClick(splash_.get(), Qt::Key_Escape);
  EXPECT_TRUE(splash_->isVisible());
  splash_->windowHandle()->close();  // what a close request of the window manager does
  QCoreApplication::processEvents();
  EXPECT_TRUE(splash_->isVisible());
  EXPECT_EQ(closedSignals_, 0);
  EXPECT_EQ(made_, 0);
}

TEST_F(SplashTest, TheProgramEndsWhenTheCalculatorClosesAndNotBefore) {
  endProgramWhenClosed(*splash_);
  showSplash();
  bool runningWhileHidden = false;
  QPointer<QWidget> calculator;
  QTimer::singleShot(0, [&] { QTest::keyClick(splash_.get(), Qt::Key_Return); });
  // Hiding the splash is not the end: the loop still runs afterwards.
  QTimer::singleShot(50, [&] {
    calculator = splash_->calculator();
    runningWhileHidden = calculator && calculator->isVisible() && !splash_->isVisible();
    if (calculator) calculator->close();
  });
  EXPECT_EQ(testing::execWithWatchdog(), 0);
  EXPECT_TRUE(runningWhileHidden);
  EXPECT_EQ(closedSignals_, 1);
  EXPECT_FALSE(splash_->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(calculator.isNull());  // the calculator freed itself
  QApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(SplashTest, ACalculatorThatCannotBeMadeIsReportedAndEndsTheProgram) {
  const struct {
    const char* name;
    std::function<void()> raise;
    const char* shown;
  } cases[] = {
      {"std::exception", [] { throw std::runtime_error("Failed to open the window"); },
       "fault: Failed to open the window."},
      {"out of memory", [] { throw std::bad_alloc(); }, "fault: std::bad_alloc."},
      {"empty text", [] { throw std::runtime_error(""); }, "fault: An unexpected error occurred."},
      {"anything else", [] { throw 1; }, "fault: An unexpected error occurred."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_.shown.clear();
    closedSignals_ = 0;
    SetUp();
    duringCreation_ = c.raise;
    showSplash();
    QTest::keyClick(splash_.get(), Qt::Key_Return);
    EXPECT_EQ(prompts_.shown, QStringList{QString::fromLatin1(c.shown)});
    EXPECT_TRUE(splash_->startFailed());
    EXPECT_EQ(closedSignals_, 1);
    EXPECT_FALSE(splash_->isVisible());
  }
}

// The real calculator window behind the real splash, wired as the program
// wires them: every way of closing the calculator ends the event loop.
TEST(SplashAndCalculator, EveryWayOfClosingTheCalculatorEndsTheProgram) {
  const struct {
    const char* name;
    std::function<void(QWidget*)> close;
  } routes[] = {
      {"Esc on the loan page", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
      {"BitBtn_Exit", [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BitBtn_Exit"))->click(); }},
      {"File > Exit", [](QWidget* w) { w->findChild<QAction*>(QStringLiteral("Exit1"))->trigger(); }},
      {"the window's own close", [](QWidget* w) { w->close(); }},
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.name);
    testing::RecordingPrompts prompts;
    QTemporaryDir options;
    TForm_Splash* splashWindow = nullptr;
    int made = 0;
    TForm_Splash splash(&prompts, [&]() -> QWidget* {
      ++made;
      RatemillDeps deps;
      deps.prompts = &prompts;
      deps.openOptions = settingsOptionsFactory(options.path());
      deps.today = [] { return Date{2026, 12, 22}; };
      deps.endProgram = [&] { splashWindow->close(); };
      return new TForm_Ratemill(std::move(deps));
    });
    splashWindow = &splash;
    endProgramWhenClosed(splash);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));

    bool opened = false;
    QTimer::singleShot(0, [&] {
      QTest::keyClick(&splash, Qt::Key_Return);
      QTest::keyClick(&splash, Qt::Key_Return);  // the second Enter finds OK gone
      QWidget* calculator = splash.calculator();
      if (!calculator) return;
      calculator->activateWindow();
      opened = QTest::qWaitForWindowActive(calculator) && !splash.isVisible() &&
               calculator->objectName() == QStringLiteral("Form_Ratemill");
      route.close(calculator);
    });
    EXPECT_EQ(testing::execWithWatchdog(), 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(prompts.shown, QStringList{});
  }
  QApplication::setQuitOnLastWindowClosed(true);
}

// A double click on OK: the first click opens the calculator, and the second
// lands on whatever lies under the pointer there (Exit sits where OK was). The
// second press, a double-click event the platform may make of it, and their
// release are dropped while the platform's double-click interval since the
// first press lasts; a click after it works as ever, and a calculator opened
// by Enter takes a click at once.
TEST(SplashAndCalculator, TheSecondHalfOfADoubleClickOnOkPressesNothing) {
  struct Case {
    const char* name;
    bool byMouse;
    std::function<void(QWidget*)> second;  // on the calculator's Exit, just after it opened
    bool exitPressed;
  };
  const Case cases[] = {
      {"a second click", true, [](QWidget* exit) { QTest::mouseClick(exit, Qt::LeftButton); }, false},
      {"a double click's press and double-click event", true,
       [](QWidget* exit) { QTest::mouseDClick(exit, Qt::LeftButton); }, false},
      {"a click after Enter opened it", false, [](QWidget* exit) { QTest::mouseClick(exit, Qt::LeftButton); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RecordingPrompts prompts;
    QTemporaryDir options;
    int ends = 0;
    TForm_Splash splash(&prompts, [&]() -> QWidget* {
      RatemillDeps deps;
      deps.prompts = &prompts;
      deps.openOptions = settingsOptionsFactory(options.path());
      deps.today = [] { return Date{2026, 12, 22}; };
      deps.endProgram = [&] { ++ends; };
      return new TForm_Ratemill(std::move(deps));
    });
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    QElapsedTimer sinceFirstPress;
    sinceFirstPress.start();
    if (c.byMouse) {
      QTest::mouseClick(splash.findChild<QPushButton*>(QStringLiteral("BitBtn_Ok")), Qt::LeftButton);
    } else {
      QTest::keyClick(&splash, Qt::Key_Return);
    }
    QPointer<QWidget> calculator = splash.calculator();
    ASSERT_TRUE(calculator);
    QPointer<QPushButton> exit = calculator->findChild<QPushButton*>(QStringLiteral("BitBtn_Exit"));
    c.second(exit);
    ASSERT_LT(sinceFirstPress.elapsed(), QGuiApplication::styleHints()->mouseDoubleClickInterval())
        << "the machine was too slow for this test";
    EXPECT_EQ(ends, c.exitPressed ? 1 : 0);
    if (c.exitPressed) continue;
    ASSERT_TRUE(calculator && calculator->isVisible());
    // Once the interval is over, Exit takes a click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    ASSERT_TRUE(exit);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(ends, 1);
  }
}

}  // namespace
}  // namespace accrua
