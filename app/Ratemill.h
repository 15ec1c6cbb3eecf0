// TForm_Ratemill, the calculator window: three tab pages (loan, savings,
// daily interest), the main menu, the three loan modes and the "Working..."
// panel. Every command has one shape: leave the field being edited (its exit
// rule runs), copy the field texts into a Form, call the core command, then
// play the Outcome's steps in order (texts, boxes, focus, enabling) through
// the widgets and the Prompts. Exit rules run from one application event
// filter that sees every focus change of this window with its reason.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "app/options.h"
#include "app/prompts.h"
#include "app/swallowed_click.h"
#include "core/fields.h"
#include "core/outcome.h"
#include "loan/loan_state.h"
#include "report/report_routing.h"
#include "savings/savings_calc.h"
#include "text/date.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace accrua {

class DateEdit;
class FrameCentring;
class PrinterDevice;

// What the window needs from outside; tests pass fakes and recorders.
struct RatemillDeps {
  Prompts* prompts = nullptr;
  OptionsStoreFactory openOptions;
  std::function<Date()> today;
  std::function<void()> endProgram;  // closes the splash, which ends the program
};

class TForm_Ratemill : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm_Ratemill(RatemillDeps deps, QWidget* parent = nullptr);
  ~TForm_Ratemill() override;

  // The texts of every field as the window shows them (date fields with
  // blanks in empty positions).
  Form currentForm() const;

  const LoanRows& loanRows() const { return loanRows_; }
  const SavingsRows& savingsRows() const { return savingsRows_; }
  LoanMode loanMode() const;
  int compoundingIndex() const;  // 0 Yearly, 1 Bi-Yearly, 2 Quarterly, 3 Monthly
  Page activePage() const;
  bool useDefaultPrinter() const;
  bool useDefaultDate() const;

  // The printer the report commands print on, kept for the whole run; tests
  // put a PDF file printer in its place.
  void usePrinterDevice(std::unique_ptr<PrinterDevice> device);
  Date today() const { return deps_.today(); }

  // The widget of a field, for the report layer and the tests.
  QLineEdit* fieldWidget(Field f) const { return fields_[static_cast<std::size_t>(f)]; }

  // The operations on the eight report commands.
  void DisableResultCommands();
  void EnableResultCommands(QPushButton* calculateButton);

  // Command handlers, named after their components.
  void BitBtn_CalculateClick();
  void BitBtn_SaveCalculateClick();
  void BitBtn_DayCalculateClick();
  void PaymentAmount1Click(QAction* sender);
  void PrintPreview1Click(QObject* sender);
  void Print1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Building the window in steps.
  void createLoanPage();
  void createSavingsPage();
  void createDailyPage();
  struct CalculateRowNames {
    const char* calculate;
    const char* preview;
    const char* previewHint;
    const char* print;
    const char* printHint;
  };
  void createCalculateRow(QWidget* page, int left, const CalculateRowNames& names, QPushButton*& calc,
                          QPushButton*& preview, QPushButton*& print, void (TForm_Ratemill::*onCalculate)());
  void createMenu();
  void createWorkingPanel();
  void createKeys();
  void connectChangeRules();
  void addField(Field f, QLineEdit* edit, QWidget* parent, QRect place);
  void addLabelled(Field f, QLineEdit* edit, QWidget* parent, int left, int top, int width);
  static std::string labelNameOf(Field f);
  QLineEdit* MaskEdit_Principle() const;

  // The window's events.
  void FormCreate();
  void FormShow();
  void FormClose();
  void PageControl1Change();
  void switchLoanMode(LoanMode mode);
  // The three loan items' check marks set from the radio buttons.
  void markLoanMode();

  // Options: open the store, flip the item, write "1" or "0".
  void toggleOption(QAction* item, const char* valueName);

  // A Calculate command's first step: the focus moves to the button and the
  // exit rule of the field left runs. False when a date field refused the
  // leave, which ends the command.
  bool leaveCurrentField(QPushButton* calculateButton);
  // A page change by the user or the menu first leaves the entry field that
  // has the focus; false when its rule failed, and the page then stays.
  bool leaveFieldForPageChange();
  static bool isPageKey(const QKeyEvent* key);
  // After a page change, the focus goes back to the entry field the user had
  // on that page, else to the page's first entry field.
  void focusIntoPage(QWidget* page);

  // How the leave of an entry field ended: its rule passed, its rule showed
  // a box, or a date field refused the leave (the focus stays there).
  enum class FieldLeave { Passed, Failed, Refused };
  FieldLeave runFieldExit(Field f);
  // The event filter, by event kind.
  bool filterMousePress(QObject* watched, QMouseEvent* event);
  bool filterPageKey(QObject* watched, QKeyEvent* key);
  void leaveField(QObject* watched, Qt::FocusReason reason);

  // Carries out the steps in order; a Fault step is shown and ends the list.
  void play(const Outcome& out);
  // Runs a core command on the current texts and plays what it decided; an
  // exception it throws is shown as a fault after the steps recorded so far.
  void runCommand(const std::function<void(Outcome&)>& command);
  void focusField(Field f);
  void setFieldText(Field f, const QString& text);
  QString fieldText(Field f) const;
  QPushButton* calculateButtonOf(QWidget* page) const;
  QPushButton* calculateButtonOf(Page page) const;

  // Runs the report command (app/report_command.h) for sender on the
  // window's texts, rows and options.
  void produceReport(ReportSender sender);
  void hideWorkingPanel();

  RatemillDeps deps_;
  LoanState loanState_;
  LoanRows loanRows_;
  SavingsRows savingsRows_;
  std::unique_ptr<PrinterDevice> printerDevice_;  // made at the first report

  std::array<QLineEdit*, kFieldCount> fields_{};
  QHash<QObject*, Field> fieldOf_;  // the entry fields, whose leave runs an exit rule
  QHash<int, QLabel*> labels_;      // by Field
  DateEdit* MaskEdit_StartDate = nullptr;
  DateEdit* MaskEdit_ReceiveDate = nullptr;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet_Calculate = nullptr;
  QWidget* TabSheet_Savings = nullptr;
  QWidget* TabSheet_Interest = nullptr;
  QLabel* Panel_Working = nullptr;

  // loan page
  QGroupBox* GroupBox_EnterValues = nullptr;
  QLabel* Label_Payment = nullptr;
  QLabel* Label_NumYears = nullptr;
  QLabel* Label_NumMonths = nullptr;
  QPushButton* BitBtn_Calculate = nullptr;
  QPushButton* BitBtn_CalculatePrintPreview = nullptr;
  QPushButton* BitBtn_CalculatePrint = nullptr;
  QRadioButton* RadioButton_PaymentAmount = nullptr;
  QRadioButton* RadioButton_NumberOfPayments = nullptr;
  QRadioButton* RadioButton_Amortization = nullptr;
  QGroupBox* GroupBox_LengthOfLoan = nullptr;
  QGroupBox* GroupBox_PaymentAmount = nullptr;
  QGroupBox* GroupBox_Totals = nullptr;
  QPushButton* BitBtn_Exit = nullptr;

  // savings page
  QGroupBox* RadioGroup_SaveCompounded = nullptr;
  QButtonGroup* compounding_ = nullptr;
  QPushButton* BitBtn_SaveCalculate = nullptr;
  QPushButton* BitBtn_SavePrintPreview = nullptr;
  QPushButton* BitBtn_SavePrint = nullptr;

  // daily page
  QPushButton* BitBtn_DayCalculate = nullptr;
  QPushButton* BitBtn_DayPrintPreview = nullptr;
  QPushButton* BitBtn_DayPrint = nullptr;

  // main menu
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

  // Focus bookkeeping of the exit rules.
  bool inExit_ = false;            // a rule is running: its own focus moves are no leave
  bool lastExitFailed_ = false;    // the last leave showed a message
  bool lastExitRefused_ = false;   // the last leave was refused by a date field
  SwallowedClick swallowedClick_;  // a click whose press already led to a message
  bool pageChangeByCode_ = false;  // the menu changes pages without PageControl1Change
  bool centred_ = false;
  FrameCentring* centring_ = nullptr;
};

}  // namespace accrua
