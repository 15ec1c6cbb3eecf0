#include "app/entry_fields.h"

#include <QPalette>

namespace accrua {

QValidator::State UpperCaseValidator::validate(QString& text, int& pos) const {
  // toUpper can lengthen a text (ß -> SS); keep the cursor inside it.
  text = text.toUpper();
  if (pos > text.size()) pos = static_cast<int>(text.size());
  return Acceptable;
}

QLineEdit* makeEntryField(QWidget* parent) {
  auto* e = new QLineEdit(parent);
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
