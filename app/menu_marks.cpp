#include "app/menu_marks.h"

#include <QMenu>
#include <QStyleOptionMenuItem>

namespace accrua {

void MenuMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
    // Drawn as a plain item; menuHasCheckableItems still keeps the mark's
    // column, so the captions stay lined up with the checked ones.
    QStyleOptionMenuItem plain(*item);
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

int MenuMarkStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
  if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void useClassicMenuStyle(QMenu* menu) {
  // Without a base the proxy follows the application's style; the menu owns it.
  auto* style = new MenuMarkStyle;
  style->setParent(menu);
  menu->setStyle(style);
}

}  // namespace accrua
