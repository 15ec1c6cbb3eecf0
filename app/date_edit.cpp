#include "app/date_edit.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/prompts.h"

namespace accrua {

DateEdit::DateEdit(QWidget* parent) : EntryField(parent) {
  setInputMask(QStringLiteral("00/00/9999;_"));
  setMaxLength(10);
  beforeChange_ = fieldText();
  // A text set by the program is no change (setText clears the modified
  // state before it tells), so it is what Esc gives back from then on.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!isModified()) beforeChange_ = fieldText();
  });
}

QString DateEdit::fieldText() const { return QString(displayText()).replace(QLatin1Char('_'), QLatin1Char(' ')); }

// A blank is no mask character, so setText would skip it and shift the digits;
// "_" keeps every digit in its position.
void DateEdit::setFieldText(const QString& text) { setText(QString(text).replace(QLatin1Char(' '), QLatin1Char('_'))); }

bool DateEdit::refuseLeave(Prompts* prompts) {
  if (!refusesLeave()) return false;
  QApplication::beep();
  if (prompts)
    prompts->fault(window(), QString::fromLatin1(kIncompleteDateMessage.data(), kIncompleteDateMessage.size()));
  // After the box no window is active, and setFocus on an inactive window
  // only records the focus.
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(window());
  focusByProgram();
  return true;
}

bool DateEdit::event(QEvent* e) {
  // While the field holds a change, Esc belongs to the field (it abandons the
  // change), not to a window shortcut or a dialog's cancel button.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape && isModified()) {
      e->accept();
      return true;
    }
  }
  return EntryField::event(e);
}

void DateEdit::focusInEvent(QFocusEvent* e) {
  if (!isModified()) beforeChange_ = fieldText();
  EntryField::focusInEvent(e);
}

void DateEdit::focusOutEvent(QFocusEvent* e) {
  // A leave that went through with a whole year accepts the change: the
  // next visit's change starts from what the field holds then. The focus
  // lent to a menu, the menu bar or another window is no leave, a refused
  // leave has given the focus back already, and a field left incomplete
  // where the rule lets it go (to the loan dialog's Cancel) keeps its change.
  const Qt::FocusReason reason = e->reason();
  const bool lent =
      reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
  if (!lent && !hasFocus() && !yearIncomplete()) setModified(false);
  EntryField::focusOutEvent(e);
}

void DateEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && isModified()) {
    setFieldText(beforeChange_);
    setModified(false);
    // Selected whole, as when the focus arrives: with the caret after the
    // year, where setText leaves it, the mask would take no digit typed.
    selectWhole();
    e->accept();
    return;
  }
  EntryField::keyPressEvent(e);
}

}  // namespace accrua
