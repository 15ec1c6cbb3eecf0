// The calculator window's widgets, built in steps: the three pages, each
// filling its record of the page table and the window's fields; the main
// menu; the "Working..." panel. The builders place, name and caption the
// widgets; the window connects them to its commands.
#pragma once

#include <QFont>
#include <array>

#include "app/calculator_pages.h"
#include "loan/loan_state.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace accrua {

class FieldWidgets;

// The window's face: 8 point Liberation Sans, which has Arial's metrics, so
// the captions fit their fixed places.
QFont calculatorFont();

// One loan mode: the caption it gives the loan page, its radio button (with
// its name and caption) and its Calculate menu item, set once the menu is
// built.
struct LoanModeControl {
  LoanMode mode;
  const char* pageCaption;
  const char* radioName;
  const char* radioCaption;
  QRadioButton* radio = nullptr;
  QAction* menuItem = nullptr;
};

// What the loan page has beyond the shape the pages share.
struct LoanPage {
  std::array<LoanModeControl, 3> modes{{
      {LoanMode::PaymentAmount, "Calculate Payment Amount", "RadioButton_PaymentAmount", "Payment Amount"},
      {LoanMode::NumberOfPayments, "Calculate Number Of Payments", "RadioButton_NumberOfPayments",
       "Number Of Payments"},
      {LoanMode::Amortization, "Calculate Amortization", "RadioButton_Amortization", "Amortization Schedule"},
  }};
  QGroupBox* GroupBox_LengthOfLoan = nullptr;
  QGroupBox* GroupBox_PaymentAmount = nullptr;
  QPushButton* BitBtn_Exit = nullptr;

  LoanModeControl& of(LoanMode mode) { return modes[static_cast<std::size_t>(mode)]; }
  const LoanModeControl& of(LoanMode mode) const { return modes[static_cast<std::size_t>(mode)]; }
};

// The pages, in their order on the tab control. Each returns its record of
// the page table (its menu item still unset) and adds its fields to fields.
CalculatorPage buildLoanPage(QTabWidget* tabs, FieldWidgets& fields, LoanPage& loan);
CalculatorPage buildSavingsPage(QTabWidget* tabs, FieldWidgets& fields, QButtonGroup*& compounding);
CalculatorPage buildDailyPage(QTabWidget* tabs, FieldWidgets& fields);

// Shows the loan page's entry fields and answer group for mode, the term
// fields at the mode's tops; the Number of Payments mode hides them where
// they are.
void layOutLoanMode(const LoanPage& loan, const FieldWidgets& fields, LoanMode mode);

// The main menu's items, each named after its caption; owned by owner.
struct MainMenu {
  QAction* PrintPreview1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* PaymentAmount1 = nullptr;
  QAction* NumberofPayments1 = nullptr;
  QAction* AmortizationSchedule1 = nullptr;
  QAction* SavingsInterest1 = nullptr;
  QAction* DailyInterest1 = nullptr;
  QAction* UseDefaultPrinter1 = nullptr;
  QAction* UseDefaultDate1 = nullptr;
};
MainMenu buildMainMenu(QMenuBar* bar, QObject* owner);

// Panel_Working, hidden: red, "Working..." in white bold 14 point.
QLabel* buildWorkingPanel(QWidget* parent);

}  // namespace accrua
