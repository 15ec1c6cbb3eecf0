#include "app/application.h"

#include <QWidget>
#include <cstdio>
#include <exception>
#include <string>

#include "app/prompts.h"
#include "core/outcome.h"
#include "print/report_fonts.h"

namespace accrua {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    showEscapedFault(e.what());
  } catch (...) {
    showEscapedFault(kUnknownFault);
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
  if (prompts_) showFault(prompts_, window, text);
}

void Application::showEscapedFault(const char* text) noexcept {
  QWidget* parent = activeModalWidget();
  if (!parent) parent = activeWindow();
  try {
    showFault(prompts_, parent, text);
  } catch (...) {
    showFault(nullptr, parent, text);
  }
}

}  // namespace accrua
