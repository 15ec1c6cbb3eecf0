// How the calculator's menus draw their items and take their keys.
// - Only a checked item shows a mark. Qt's Fusion style draws an empty box
//   beside every unchecked check item, which reads as a control to tick. The
//   items stay checkable, so their state is still exposed to screen readers;
//   only the drawing changes.
// - A greyed item can be the highlighted one. A menu opened by its key then
//   starts on its first item even when that item is greyed, and Enter there
//   does nothing; Qt would skip to the first enabled item instead, which in
//   the File menu with nothing to print is Exit, so Alt+F Enter ended the
//   program.
// - Where no installed font has glyphs, the items are drawn without the
//   warnings Qt's own style would print for each of them.
#pragma once

#include <QProxyStyle>

class QMenu;
class QMenuBar;

namespace accrua {

class MenuMarkStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

// Gives menu its own MenuMarkStyle over the application's style.
void useMenuMarkStyle(QMenu* menu);

// The same for every menu of bar, also the one it makes for the items it has
// no room to show, which comes only when it is first needed.
void useMenuMarkStyle(QMenuBar* bar);

}  // namespace accrua
