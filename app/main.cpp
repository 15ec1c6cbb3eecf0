// Program entry: the application object with its error net, the real
// dialogs, the per-user options store and today's date from the local clock,
// then the splash window, the program's main window for the whole run. The
// program takes no command-line arguments; any that are given are ignored.
#include <QDate>
#include <clocale>

#include "app/Ratemill.h"
#include "app/Splash.h"
#include "app/application.h"
#include "app/options_store.h"
#include "app/qt_prompts.h"
#include "text/date.h"

namespace {

accrua::Date todayFromLocalClock() {
  const QDate d = QDate::currentDate();
  return accrua::Date{d.year(), d.month(), d.day()};
}

}  // namespace

int main(int argc, char** argv) {
  // Not even Qt's own options (-style, -reverse, -platform, ...) are read:
  // the application sees the program's name alone.
  static char fallbackName[] = "accrua";
  int appArgc = 1;
  char* appArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
  accrua::Application app(appArgc, appArgv);
  // Constructing the application adopts the user's locale for C functions;
  // amounts never go through them, and this keeps it that way for anything
  // that slips through.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Accrua"));
  QApplication::setOrganizationName(QStringLiteral("Vardel"));
  // The installed desktop entry's id: Wayland compositors and docks tie the
  // window to its entry (name, icon) by it.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.vardel.Accrua"));

  accrua::QtPrompts prompts;
  app.setPrompts(&prompts);

  accrua::TForm_Splash* splashWindow = nullptr;
  accrua::TForm_Splash splash(&prompts, [&]() -> QWidget* {
    accrua::RatemillDeps deps;
    deps.prompts = &prompts;
    deps.openOptions = accrua::settingsOptionsFactory();
    deps.today = todayFromLocalClock;
    deps.endProgram = [&] { splashWindow->close(); };
    return new accrua::TForm_Ratemill(std::move(deps));
  });
  splashWindow = &splash;
  accrua::endProgramWhenClosed(splash);
  splash.show();
  app.reportMissingFonts(&splash);

  const int status = QApplication::exec();
  return splash.startFailed() ? 1 : status;
}
