// The program where fontconfig finds no font (tests/app/no_fonts.conf): it
// says once, at start, which package is missing, and goes on; nothing it
// draws complains on standard error.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/Ratemill.h"
#include "app/Splash.h"
#include "app/application.h"
#include "app/options_store.h"
#include "print/report_fonts.h"
#include "tests/support/app_shell_support.h"

namespace accrua {
namespace {

// Qt's warnings about fonts while it lives (the offscreen platform's own
// about what it cannot do are not the program's).
class WarningRecorder {
 public:
  WarningRecorder() {
    seen_ = &warnings;
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg && text.contains(QLatin1String("QFont"))) *seen_ << text;
    });
  }
  ~WarningRecorder() { qInstallMessageHandler(previous_); }
  QStringList warnings;

 private:
  static inline QStringList* seen_ = nullptr;
  QtMessageHandler previous_;
};

TEST(NoFonts, OneBoxAtStartNamesTheMissingPackageThenTheProgramGoesOn) {
  ASSERT_FALSE(reportFontsUsable()) << "this test needs a fontconfig that finds no font";
  auto* app = qobject_cast<Application*>(qApp);
  ASSERT_NE(app, nullptr);
  testing::RecordingPrompts prompts;
  app->setPrompts(&prompts);
  QTemporaryDir options;
  TForm_Splash splash(&prompts, [&]() -> QWidget* {
    RatemillDeps deps;
    deps.prompts = &prompts;
    deps.openOptions = settingsOptionsFactory(options.path());
    deps.today = [] { return Date{2026, 12, 22}; };
    deps.endProgram = [] {};
    return new TForm_Ratemill(std::move(deps));
  });
  splash.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
  app->reportMissingFonts(&splash);
  EXPECT_EQ(prompts.shown,
            QStringList{"fault: No usable font for the reports was found: install the package fonts-liberation2."});
  EXPECT_TRUE(splash.isVisible());
  prompts.shown.clear();
  QTest::keyClick(&splash, Qt::Key_Return);
  ASSERT_TRUE(splash.calculator());
  EXPECT_TRUE(splash.calculator()->isVisible());
  EXPECT_TRUE(prompts.shown.isEmpty());
  delete splash.calculator();
  app->setPrompts(nullptr);
}

// Qt's menu style asks each item's font for its point size, which a font
// without glyphs does not have ("QFont::setPointSizeF: Point size <= 0" on
// standard error, once for every item drawn); the bar's menu of the items it
// has no room for (the box glyphs are wide) comes later than the others.
TEST(NoFonts, TheMenusAreDrawnWithoutAWarning) {
  testing::RecordingPrompts prompts;
  RatemillDeps deps;
  deps.prompts = &prompts;
  deps.today = [] { return Date{2026, 12, 22}; };
  TForm_Ratemill calculator(std::move(deps));
  calculator.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
  WarningRecorder recorder;
  for (QMenu* menu : calculator.menuBar()->findChildren<QMenu*>()) {
    SCOPED_TRACE(menu->objectName().toStdString());
    menu->popup(calculator.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->grab();
    menu->hide();
  }
  EXPECT_TRUE(recorder.warnings.isEmpty()) << recorder.warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace accrua
