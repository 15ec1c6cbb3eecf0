/*
 * Keeps non-owning pointers to the edits in an array indexed by Field, plus a hash from widget
 * back to Field. Reads and writes dereference those pointers unchecked, so add must run for a
 * field first. Date edits are recognised by qobject_cast and use their own text calls.
 */
#include "app/field_widgets.h"

#include <QLabel>
#include <QLineEdit>

#include "app/date_edit.h"
#include "app/entry_fields.h"

namespace accrua {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void FieldWidgets::add(Field f, QLineEdit* edit, QLabel* label) {
  edit->setObjectName(qs(fieldName(f)));
  if (auto* d = qobject_cast<DateEdit*>(edit))
    d->setFieldText(qs(initialText(f)));
  else
    edit->setText(qs(initialText(f)));
  widgets_[static_cast<std::size_t>(f)] = edit;
  // Fields of class None stay out of the hash, so entryOf gives nullopt for them.
  if (entryClass(f) != EntryClass::None) entries_.insert(edit, f);
  edit->setAccessibleName(qs(fieldCaption(f)));
  if (label) {
    label->setBuddy(edit);
    labels_[static_cast<std::size_t>(f)] = label;
  }
}

// Compares addresses without dereferencing w, so null simply finds nothing.
std::optional<Field> FieldWidgets::entryOf(const QObject* w) const {
  const auto it = entries_.constFind(w);
  if (it == entries_.constEnd()) return std::nullopt;
  return it.value();
}

QString FieldWidgets::text(Field f) const {
  QLineEdit* w = widget(f);
  if (auto* d = qobject_cast<DateEdit*>(w)) return d->fieldText();
  return w->text();
}

// Needs all kFieldCount fields added, because text dereferences each widget.
Form FieldWidgets::form() const {
  Form form;
  for (std::size_t i = 0; i < kFieldCount; ++i)
    form.set(static_cast<Field>(i), text(static_cast<Field>(i)).toStdString());
  return form;
}

void FieldWidgets::setText(Field f, const QString& text) {
  QLineEdit* w = widget(f);
  if (auto* d = qobject_cast<DateEdit*>(w))
    d->setFieldText(text);
  else
    w->setText(text);
  showFromStart(w);
}

}  // namespace accrua
