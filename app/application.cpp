#include "app/application.h"

#include <QWidget>
#include <cstdio>
#include <exception>

#include "app/prompts.h"
#include "core/outcome.h"
#include "print/report_fonts.h"

namespace accrua {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    showFault(e.what());
  } catch (...) {
    showFault(kUnknownFault);
  }
  return false;
}

void Application::reportMissingFonts(QWidget* window) {
  // Every text of the windows and the reports would be drawn as boxes, and
  // printing would put nothing readable on paper. The box itself is drawn
  // without glyphs too (a screen reader reads it), so the words also go to
  // standard error, where a terminal shows them.
  if (reportFontsUsable()) return;
  const std::string text = withFullStop(kNoUsableReportFont);
  std::fprintf(stderr, "Accrua: %s\n", text.c_str());
  if (prompts_) accrua::showFault(*prompts_, window, text);
}

void Application::showFault(const std::string& text) {
  const std::string shown = withFullStop(text.empty() ? kUnknownFault : text);
  try {
    if (prompts_) {
      QWidget* parent = activeModalWidget();
      if (!parent) parent = activeWindow();
      accrua::showFault(*prompts_, parent, shown);
      return;
    }
  } catch (...) {
    // The box itself failed; the text must still reach someone.
  }
  std::fputs(shown.c_str(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace accrua
