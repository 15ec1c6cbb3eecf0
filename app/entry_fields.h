// The looks of the calculator's one-line fields: entry fields that turn typed
// letters into capitals, and the two kinds of read-only answer field.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace accrua {

// Turns every text into upper case, typed, pasted or set by code alike, and
// keeps the cursor where it was. Accepts any text: the exit rules judge it.
class UpperCaseValidator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& text, int& pos) const override;
};

// A one-line entry field that selects its whole text whenever the focus
// arrives other than by a mouse click (Tab, the program after a box, a mode
// switch or a page change, the window's first show), the whole text is
// selected, so typing replaces it; a click places the caret where the user
// clicked. The selection runs from the end back to the start, so the text is
// shown from its first character. Focus that only went to another window or
// a menu and comes back finds the field as it was left.
class EntryField : public QLineEdit {
  Q_OBJECT
 public:
  explicit EntryField(QWidget* parent = nullptr);

  // The program moves the focus here: the whole text is selected, also when
  // the field already has the focus or its window is not active yet.
  void focusByProgram();
  void selectWhole();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool leftForAnotherWindow_ = false;
};

// Gives w the focus as the program does: an entry field selects its text.
void focusByProgram(QWidget* w);

// Writes a text into a field as the program does: shown from its first
// character (QLineEdit would put the caret, and so the view, at the end).
void showFromStart(QLineEdit* field);

// An editable field with upper-case conversion.
EntryField* makeEntryField(QWidget* parent);

// Read-only, black background, white bold text, no Tab stop.
QLineEdit* makeHighlightedAnswer(QWidget* parent);

// Read-only on the button-face colour, normal text, no Tab stop.
QLineEdit* makePlainAnswer(QWidget* parent);

}  // namespace accrua
