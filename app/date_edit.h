// The masked date entry field: two optional month digits, two optional day
// digits and four required year digits, "/" fixed in place. Qt's mask letters
// are the other way round from the classic ones ("0" optional, "9" required),
// and text() drops empty positions, so the program reads and writes the field
// only through fieldText() / setFieldText(), where an empty position is a
// blank ("  /  /    " when empty) and "_" is only what the user sees.
#pragma once

#include <QString>

#include "app/entry_fields.h"

namespace accrua {

class DateEdit : public EntryField {
  Q_OBJECT
 public:
  explicit DateEdit(QWidget* parent = nullptr);

  QString fieldText() const;
  void setFieldText(const QString& text);

  // A required year digit is missing.
  bool yearIncomplete() const { return !hasAcceptableInput(); }

  // The field may not be left: the user changed it and the year is not whole.
  bool refusesLeave() const { return isModified() && yearIncomplete(); }

  // Called before the focus is handed back after a refused leave, so that the
  // returning focus does not take the half-typed text as the one Esc restores.
  void keepRestorePoint() { keepRestorePoint_ = true; }

  // The text Esc gives back: the one the field held when it took the focus.
  QString restorePoint() const { return atFocusIn_; }

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString atFocusIn_;
  bool keepRestorePoint_ = false;
};

}  // namespace accrua
