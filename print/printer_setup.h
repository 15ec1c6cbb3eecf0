// What the printer device needs from the window: the printer setup dialog.
// The window layer implements it over its prompts, so this folder stays free
// of widgets and the tests answer it from a script.
#pragma once

class QPrinter;

namespace accrua {

class PrinterSetup {
 public:
  virtual ~PrinterSetup() = default;
  // Lets the user choose and set up printer; true when the user confirmed.
  virtual bool choosePrinter(QPrinter& printer) = 0;
};

}  // namespace accrua
