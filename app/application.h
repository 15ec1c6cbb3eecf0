// The program's application object. Its one job beyond QApplication is the
// general error handling: an exception that escapes any event handler stops
// here, is shown in the fault box under the program's title (with a full stop
// appended) and the event loop goes on, so no exception ever crosses it.
#pragma once

#include <QApplication>

namespace accrua {

class Prompts;

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);

  // Where faults are shown; until it is set they go to standard error.
  void setPrompts(Prompts* prompts) { prompts_ = prompts; }

  bool notify(QObject* receiver, QEvent* event) override;

  // At start: when the report faces resolve to no usable font, says once,
  // over window and on standard error, which package is missing; the
  // program goes on.
  void reportMissingFonts(QWidget* window);

 private:
  // An exception that escaped a handler, shown over the window the user is
  // in (a modal one first). Nothing may leave notify: when the box itself
  // fails, the text goes to standard error.
  void showEscapedFault(const char* text) noexcept;

  Prompts* prompts_ = nullptr;
};

}  // namespace accrua
