// Check items of a menu as on the classic desktop: only a checked item shows
// a mark. Qt's Fusion style draws an empty box beside every unchecked check
// item, which reads as a control to tick. The items stay checkable, so their
// state is still exposed to screen readers; only the drawing changes.
#pragma once

#include <QProxyStyle>

class QMenu;

namespace accrua {

class MenuMarkStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

// Gives menu its own MenuMarkStyle over the application's style.
void showOnlyCheckedMarks(QMenu* menu);

}  // namespace accrua
