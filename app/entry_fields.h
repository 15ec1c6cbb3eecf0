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

// An editable field with upper-case conversion.
QLineEdit* makeEntryField(QWidget* parent);

// Read-only, black background, white bold text, no Tab stop.
QLineEdit* makeHighlightedAnswer(QWidget* parent);

// Read-only on the button-face colour, normal text, no Tab stop.
QLineEdit* makePlainAnswer(QWidget* parent);

}  // namespace accrua
