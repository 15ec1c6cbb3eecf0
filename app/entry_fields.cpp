#include "app/entry_fields.h"

#include <QFocusEvent>
#include <QPalette>

namespace accrua {

QValidator::State UpperCaseValidator::validate(QString& text, int& pos) const {
  // toUpper can lengthen a text (ß -> SS); keep the cursor inside it.
  text = text.toUpper();
  if (pos > text.size()) pos = static_cast<int>(text.size());
  return Acceptable;
}

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {}

void EntryField::selectWhole() {
  const int length = static_cast<int>(text().size());
  setSelection(length, -length);
}

void EntryField::focusByProgram() {
  setFocus(Qt::OtherFocusReason);
  selectWhole();
}

void EntryField::focusInEvent(QFocusEvent* e) {
  // QLineEdit selects only on Tab (a masked field not even then: it puts the
  // caret on the first blank); every other arrival left the caret at the
  // end, so typing was appended to the text the field held.
  const Qt::FocusReason reason = e->reason();
  const bool comingBack =
      leftForAnotherWindow_ && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
  leftForAnotherWindow_ = false;
  QLineEdit::focusInEvent(e);
  if (reason != Qt::MouseFocusReason && !comingBack) selectWhole();
}

void EntryField::focusOutEvent(QFocusEvent* e) {
  // An exit rule that refused the leave has already given the focus back
  // (and selected the text) while this event was on its way: for the user
  // the field never lost the focus, so nothing is deselected or stopped. (A
  // menu that opens keeps the field as the focus widget; that one counts.)
  const Qt::FocusReason reason = e->reason();
  const bool lent = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  if (hasFocus() && !lent) return;
  leftForAnotherWindow_ = lent;
  QLineEdit::focusOutEvent(e);
}

void focusByProgram(QWidget* w) {
  if (auto* e = qobject_cast<EntryField*>(w))
    e->focusByProgram();
  else
    w->setFocus(Qt::OtherFocusReason);
}

void showFromStart(QLineEdit* field) { field->setCursorPosition(0); }

EntryField* makeEntryField(QWidget* parent) {
  auto* e = new EntryField(parent);
  e->setValidator(new UpperCaseValidator(e));
  return e;
}

namespace {

QLineEdit* makeAnswer(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  // No Tab stop, but a click still lets the user select and copy the answer.
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

}  // namespace

QLineEdit* makeHighlightedAnswer(QWidget* parent) {
  auto* e = makeAnswer(parent);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, Qt::black);
  p.setColor(QPalette::Text, Qt::white);
  e->setPalette(p);
  QFont f = e->font();
  f.setBold(true);
  e->setFont(f);
  return e;
}

QLineEdit* makePlainAnswer(QWidget* parent) {
  auto* e = makeAnswer(parent);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  e->setPalette(p);
  return e;
}

}  // namespace accrua
