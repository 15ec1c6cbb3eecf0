#include "app/menu_marks.h"

#include <QChildEvent>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace accrua {

void MenuMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuItem && item && QFontInfo(item->font).pointSizeF() <= 0) {
    // No installed font has glyphs (the program said so at start): Fusion
    // would set the item's point size from that font, which has none, and
    // complain on standard error for every item. Qt's "Windows" style draws
    // the item without asking.
    static QStyle* const windowsStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (windowsStyle) {
      windowsStyle->drawControl(element, option, painter, widget);
      return;
    }
  }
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

namespace {

// Styles a bar's menus as they come.
class MenuStyler : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildPolished) {
      auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child());
      if (menu && !qobject_cast<MenuMarkStyle*>(menu->style())) useMenuMarkStyle(menu);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void useMenuMarkStyle(QMenuBar* bar) {
  for (QMenu* menu : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) useMenuMarkStyle(menu);
  bar->installEventFilter(new MenuStyler(bar));
}

void useMenuMarkStyle(QMenu* menu) {
  // Without a base the proxy follows the application's style; the menu owns it.
  auto* style = new MenuMarkStyle;
  style->setParent(menu);
  menu->setStyle(style);
}

}  // namespace accrua
