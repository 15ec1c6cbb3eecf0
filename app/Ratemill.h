// TForm_Ratemill, the calculator window: three tab pages (loan, savings,
// daily interest), the main menu, the three loan modes and the "Working..."
// panel, built in steps by app/calculator_widgets.h. Every command has one
// shape: leave the field being edited (its exit rule runs), copy the field
// texts into a Form, call the core command, then play the Outcome's steps in
// order (texts, boxes, focus, enabling) through the widgets and the Prompts.
// Exit rules run from one application event filter that sees every focus
// change of this window with its reason. Which page a command concerns comes
// from the page table (app/calculator_pages.h).
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/calculator_pages.h"
#include "app/calculator_widgets.h"
#include "app/field_widgets.h"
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
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;
class QTabWidget;
class QWidget;

namespace accrua {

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
  Form currentForm() const { return fields_.form(); }

  const LoanRows& loanRows() const { return loanRows_; }
  const SavingsRows& savingsRows() const { return savingsRows_; }
  LoanMode loanMode() const;
  Compounding compounding() const;  // the checked item
  Page activePage() const { return currentPage().page; }
  bool useDefaultPrinter() const { return menu_.UseDefaultPrinter1->isChecked(); }
  bool useDefaultDate() const { return menu_.UseDefaultDate1->isChecked(); }

  // The printer the report commands print on, kept for the whole run; tests
  // put a PDF file printer in its place.
  void usePrinterDevice(std::unique_ptr<PrinterDevice> device);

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
  void createPages();
  void createMenu();
  void createKeys();
  void connectCommands();
  void connectChangeRules();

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

  const CalculatorPage& currentPage() const;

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
  void focusIntoPage(const CalculatorPage& page);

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
  // A Calculate button's command: leave the field, then run command.
  void calculate(Page page, const std::function<void(Outcome&)>& command);
  void focusField(Field f);

  // Runs the report command (app/report_command.h) for sender on the
  // window's texts, rows and options.
  void produceReport(ReportSender sender);
  void hideWorkingPanel();

  RatemillDeps deps_;
  LoanState loanState_;
  LoanRows loanRows_;
  SavingsRows savingsRows_;
  std::unique_ptr<PrinterDevice> printerDevice_;  // made at the first report

  FieldWidgets fields_;
  CalculatorPages pages_;
  LoanPage loan_;
  QButtonGroup* compounding_ = nullptr;
  MainMenu menu_;
  QTabWidget* PageControl1 = nullptr;
  QLabel* Panel_Working = nullptr;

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
