// The masked date entry field: two optional month digits, two optional day
// digits and four required year digits, "/" fixed in place. Qt writes that
// mask "00/00/9999" (its "0" is an optional digit, its "9" a required one,
// where many mask notations have them the other way round), and text() drops
// empty positions, so the program reads and writes the field only through
// fieldText() / setFieldText(), where an empty position is a blank
// ("  /  /    " when empty) and "_" is only what the user sees.
#pragma once

#include <QString>

#include "app/entry_fields.h"

namespace accrua {

class Prompts;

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

  // The masked field's rule on a leave: when it refuses (see refusesLeave),
  // beeps, shows kIncompleteDateMessage through prompts over the field's
  // window and takes the focus back, keeping the change and the text Esc
  // restores. Returns whether the leave was refused.
  bool refuseLeave(Prompts* prompts);

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // What Esc gives back: the text the field held before the change, taken
  // whenever the field holds no change (when it is set, when the focus
  // arrives) and kept while it does, however often the focus goes to a menu,
  // a box or another window and comes back.
  QString beforeChange_;
};

}  // namespace accrua
