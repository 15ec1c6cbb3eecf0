// The real calculator window, shown offscreen and active, with fake prompts,
// an in-memory options store, a fixed today and a recorder for the end of the
// program. Tests drive it with QTest key and mouse events.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/Ratemill.h"
#include "tests/support/fake_prompts.h"

namespace accrua::test {

class RatemillTest : public ::testing::Test {
 public:
  void SetUp() override { open(); }
  void TearDown() override { delete window_.data(); }

  // Makes, shows and activates a new window (options read from `options`).
  void open();
  TForm_Ratemill& w() { return *window_; }
  // Closed: hidden, or already freed (the window deletes itself on close).
  bool closed() const { return !window_ || !window_->isVisible(); }
  bool freed() const { return window_.isNull(); }

  // The field's widget, by its component name.
  QLineEdit* field(Field f) { return child<QLineEdit>(std::string(fieldName(f)).c_str()); }
  QString text(Field f) { return QString::fromStdString(w().currentForm().text(f)); }
  template <class T = QWidget>
  T* child(const char* name) {
    T* c = w().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  QAction* action(const char* name) { return child<QAction>(name); }
  QPushButton* button(const char* name) { return child<QPushButton>(name); }
  QString focusName();

  // A mouse click into the field (the focus moves there, as by the user),
  // everything selected, then the text typed over it.
  void typeInto(Field f, const QString& typed);
  // Keys to whatever has the focus.
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void type(const QString& typed);
  void click(QWidget* w);
  // Chooses an item of a menu as the user does.
  void choose(const char* actionName) { action(actionName)->trigger(); }
  void clickTab(int index);

  // The names of the report commands that are enabled, in a fixed order.
  std::vector<std::string> enabledReportCommands();

  FakePrompts prompts;
  FakeOptionsBacking options;
  int programEnds = 0;
  Date today{2024, 3, 5};

 private:
  QPointer<TForm_Ratemill> window_;
};

inline const std::vector<std::string> kLoanReportsOn = {"PrintPreview1", "Print1", "BitBtn_CalculatePrint",
                                                        "BitBtn_CalculatePrintPreview"};
inline const std::vector<std::string> kSavingsReportsOn = {"PrintPreview1", "Print1", "BitBtn_SavePrint",
                                                           "BitBtn_SavePrintPreview"};
inline const std::vector<std::string> kDailyReportsOn = {"PrintPreview1", "Print1", "BitBtn_DayPrint",
                                                         "BitBtn_DayPrintPreview"};
inline const std::vector<std::string> kNoReportsOn = {};

}  // namespace accrua::test
