// The calculator window's fields by Field: each entry and answer field's
// widget and label, and their texts as a command reads and writes them.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <optional>

#include "core/fields.h"

class QLabel;
class QLineEdit;
class QObject;

namespace accrua {

class FieldWidgets {
 public:
  // Takes edit as the widget of f (its objectName, initial text and
  // accessible name set from the fields' table) and label, when given, as
  // its label (the label's buddy is edit).
  void add(Field f, QLineEdit* edit, QLabel* label);

  QLineEdit* widget(Field f) const { return widgets_[static_cast<std::size_t>(f)]; }
  QLabel* label(Field f) const { return labels_[static_cast<std::size_t>(f)]; }
  // The entry field w is (one whose leave runs an exit rule), if it is one.
  std::optional<Field> entryOf(const QObject* w) const;

  // A field's text as the window shows it (a date field with blanks in its
  // empty positions), and the same for every field.
  QString text(Field f) const;
  Form form() const;
  // Writes text as the program does: shown from its first character.
  void setText(Field f, const QString& text);

 private:
  std::array<QLineEdit*, kFieldCount> widgets_{};
  std::array<QLabel*, kFieldCount> labels_{};
  QHash<const QObject*, Field> entries_;
};

}  // namespace accrua
