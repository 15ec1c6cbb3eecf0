// TForm_LoanInfo: the modal dialog that asks for the purpose of a loan and its
// origination date before the amortization report. It proposes "GENERAL" and
// today's date and does not judge the date itself; the report command does.
#pragma once

#include <QDialog>
#include <QString>

#include "app/swallowed_click.h"
#include "text/date.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace accrua {

class DateEdit;
class FrameCentring;
class Prompts;

class TForm_LoanInfo : public QDialog {
  Q_OBJECT

 public:
  // today is the calculator window's date, the one the dialog proposes; the
  // date field's refusal box goes through prompts.
  TForm_LoanInfo(QWidget* mainWindow, Prompts& prompts, Date today);

  // True only after the Cancel button (clicked or Esc).
  bool cancelled() const { return Cancelled; }
  // What the fields hold: the purpose as typed (in capitals, may be empty)
  // and the date with blanks in its empty positions.
  QString purpose() const;
  QString dateText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createFields();
  void createButtons();
  void FormShow();
  void BitBtn_OkClick();
  void BitBtn_CancelClick();
  // The masked field's rule, once at a time; true when it refused the leave.
  bool refuseLeavingDate();

  bool Cancelled = false;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit_Purpose = nullptr;
  QLabel* Label2 = nullptr;
  DateEdit* MaskEdit_Date = nullptr;
  QPushButton* BitBtn_Ok = nullptr;
  QPushButton* BitBtn_Cancel = nullptr;

  QWidget* mainWindow_;
  Prompts& prompts_;
  Date today_;
  FrameCentring* centring_ = nullptr;
  bool inRefusal_ = false;
  SwallowedClick swallowedClick_;
};

}  // namespace accrua
