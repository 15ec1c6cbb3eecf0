// TForm_LoanInfo: the modal dialog that asks for the purpose of a loan and its
// origination date before the amortization report. It proposes "GENERAL" and
// today's date and does not judge the date itself; the report command does.
#pragma once

#include <QDialog>
#include <functional>

#include "text/date.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace accrua {

class DateEdit;

class TForm_LoanInfo : public QDialog {
  Q_OBJECT

 public:
  // today gives the date proposed each time the dialog opens.
  explicit TForm_LoanInfo(QWidget* mainWindow, std::function<Date()> today = {});

  // True only after the Cancel button (clicked or Esc).
  bool Cancelled = false;

  // How a refused leave of the date field is reported (the general error
  // display by default); tests record it instead.
  void setRefusalReporter(std::function<void(const QString&)> report) { reportRefusal_ = std::move(report); }

  QLabel* Label1 = nullptr;
  QLineEdit* Edit_Purpose = nullptr;
  QLabel* Label2 = nullptr;
  DateEdit* MaskEdit_Date = nullptr;
  QPushButton* BitBtn_Ok = nullptr;
  QPushButton* BitBtn_Cancel = nullptr;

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
  // The masked field's rule: a changed date with an incomplete year cannot
  // be left. Beeps, reports and keeps the focus there; true when refused.
  bool refuseLeavingDate();

  QWidget* mainWindow_;
  std::function<Date()> today_;
  std::function<void(const QString&)> reportRefusal_;
  bool inRefusal_ = false;
  QObject* swallowPress_ = nullptr;
  QObject* swallowRelease_ = nullptr;
};

// Where a window of size dialog goes over a window at mainPos of size main,
// along one axis: mainPos + (main - dialog) * 0.5, an exact half going to the
// even neighbour.
int centredPosition(int mainPos, int mainSize, int dialogSize);

}  // namespace accrua
