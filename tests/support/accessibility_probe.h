// What a screen reader and a keyboard user meet in a window: the widgets'
// accessibility interfaces and the walk of the focus by Tab.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace accrua::test {

inline QAccessibleInterface* accessible(QObject* o) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
  EXPECT_NE(a, nullptr) << o->objectName().toStdString();
  return a;
}

inline QString accessibleName(QObject* o) {
  QAccessibleInterface* a = accessible(o);
  return a ? a->text(QAccessible::Name) : QString();
}

inline QString focusObjectName() {
  QWidget* f = QApplication::focusWidget();
  return f ? f->objectName() : QStringLiteral("<none>");
}

// The focus widget's name, then its name after each of `presses` keys.
inline std::vector<QString> focusWalk(std::size_t presses, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  std::vector<QString> seen{focusObjectName()};
  for (std::size_t i = 0; i < presses; ++i) {
    QWidget* f = QApplication::focusWidget();
    if (!f) break;
    QTest::keyClick(f, key, mods);
    seen.push_back(focusObjectName());
  }
  return seen;
}

// The stops once around from the first and back: what Tab, then Shift+Tab,
// visit from the first stop.
inline void expectTabCycle(const std::vector<QString>& stops) {
  std::vector<QString> expected = stops;
  expected.push_back(stops.front());
  EXPECT_EQ(focusWalk(stops.size(), Qt::Key_Tab), expected) << "Tab";
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(focusWalk(stops.size(), Qt::Key_Backtab, Qt::ShiftModifier), expected) << "Shift+Tab";
}

}  // namespace accrua::test
