#include "app/Ratemill.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <exception>

#include "app/button_pictures.h"
#include "app/date_edit.h"
#include "app/entry_fields.h"
#include "app/frame_centring.h"
#include "app/report_command.h"
#include "checks/exit_rules.h"
#include "daily/daily_command.h"
#include "daily/date_fields.h"
#include "loan/loan_command.h"
#include "print/printer_device.h"
#include "savings/savings_command.h"

namespace accrua {

namespace {

// The tab control fills a client area of this size below the menu bar; with a
// usual window frame the outer size is then 500 x 340.
constexpr int kClientWidth = 492;
constexpr int kPageControlHeight = 294;

}  // namespace

TForm_Ratemill::TForm_Ratemill(RatemillDeps deps, QWidget* parent) : QMainWindow(parent), deps_(std::move(deps)) {
  setObjectName(QStringLiteral("Form_Ratemill"));
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setWindowIcon(programIcon());
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Closed by any route, the window is freed once its close has run.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setFont(calculatorFont());
  centring_ = new FrameCentring(this, [this](const QSize& frame) { return centredOnScreen(screen(), frame, pos()); });

  createPages();
  createMenu();
  Panel_Working = buildWorkingPanel(centralWidget());
  createKeys();
  connectCommands();
  connectChangeRules();

  setFixedSize(kClientWidth, kPageControlHeight + menuBar()->sizeHint().height());
  qApp->installEventFilter(this);
  focusByProgram(fields_.widget(Field::MaskEdit_Principle));
  FormCreate();
}

TForm_Ratemill::~TForm_Ratemill() {
  if (qApp) qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------------------
// Building the window

void TForm_Ratemill::createPages() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  PageControl1 = new QTabWidget(client);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, kClientWidth, kPageControlHeight);
  PageControl1->setFocusPolicy(Qt::NoFocus);
  PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);

  pages_[Page::Loan] = buildLoanPage(PageControl1, fields_, loan_);
  pages_[Page::Savings] = buildSavingsPage(PageControl1, fields_, compounding_);
  pages_[Page::Daily] = buildDailyPage(PageControl1, fields_);
}

void TForm_Ratemill::createMenu() {
  menu_ = buildMainMenu(menuBar(), this);
  loan_.of(LoanMode::PaymentAmount).menuItem = menu_.PaymentAmount1;
  loan_.of(LoanMode::NumberOfPayments).menuItem = menu_.NumberofPayments1;
  loan_.of(LoanMode::Amortization).menuItem = menu_.AmortizationSchedule1;
  pages_[Page::Savings].menuItem = menu_.SavingsInterest1;
  pages_[Page::Daily].menuItem = menu_.DailyInterest1;
}

void TForm_Ratemill::connectCommands() {
  connect(pages_[Page::Loan].calculate, &QPushButton::clicked, this, &TForm_Ratemill::BitBtn_CalculateClick);
  connect(pages_[Page::Savings].calculate, &QPushButton::clicked, this, &TForm_Ratemill::BitBtn_SaveCalculateClick);
  connect(pages_[Page::Daily].calculate, &QPushButton::clicked, this, &TForm_Ratemill::BitBtn_DayCalculateClick);
  for (const CalculatorPage& page : pages_) {
    for (QPushButton* b : {page.preview, page.print})
      connect(b, &QPushButton::clicked, this, [this, b] { PrintPreview1Click(b); });
  }
  connect(loan_.BitBtn_Exit, &QPushButton::clicked, this, [this] { close(); });  // BitBtn_ExitClick
  // A mode switch runs only when a button turns checked, never when it turns
  // unchecked or is clicked while already checked.
  for (const LoanModeControl& m : loan_.modes) {
    connect(m.radio, &QRadioButton::toggled, this, [this, mode = m.mode](bool on) {
      if (on) switchLoanMode(mode);
    });
  }

  connect(menu_.PrintPreview1, &QAction::triggered, this, [this] { PrintPreview1Click(menu_.PrintPreview1); });
  connect(menu_.Print1, &QAction::triggered, this, [this] { Print1Click(); });
  connect(menu_.Exit1, &QAction::triggered, this, [this] { close(); });  // Exit1Click
  for (QAction* a : {menu_.PaymentAmount1, menu_.NumberofPayments1, menu_.AmortizationSchedule1, menu_.SavingsInterest1,
                     menu_.DailyInterest1})
    connect(a, &QAction::triggered, this, [this, a] { PaymentAmount1Click(a); });
  // Qt has already flipped a checkable item when triggered arrives.
  connect(menu_.UseDefaultPrinter1, &QAction::triggered, this,
          [this] { toggleOption(menu_.UseDefaultPrinter1, kUseDefaultPrinter); });
  connect(menu_.UseDefaultDate1, &QAction::triggered, this,
          [this] { toggleOption(menu_.UseDefaultDate1, kUseDefaultDate); });
}

void TForm_Ratemill::createKeys() {
  // Buttons are default or cancel buttons only inside dialogs; in a main
  // window the keys are window shortcuts. A focused button takes Enter itself.
  auto onEnter = [this] {
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->window() == this) {
      b->click();
      return;
    }
    currentPage().calculate->click();
  };
  for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* s = new QShortcut(QKeySequence(key), this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, onEnter);
  }
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WindowShortcut);
  connect(esc, &QShortcut::activated, this, [this] {
    if (activePage() == Page::Loan) loan_.BitBtn_Exit->click();
  });
}

void TForm_Ratemill::connectChangeRules() {
  // Every text change of a watched field counts, also one made by a rule or a
  // calculation, hence textChanged rather than textEdited.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    if (!isWatched(f)) continue;
    connect(fields_.widget(f), &QLineEdit::textChanged, this, [this] { DisableResultCommands(); });
  }
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (!pageChangeByCode_) PageControl1Change();
    focusIntoPage(currentPage());
  });
}

// ---------------------------------------------------------------------------
// Window events

void TForm_Ratemill::FormCreate() {
  loanRows_ = {};
  savingsRows_ = {};
  try {
    if (!deps_.openOptions) return;
    std::unique_ptr<OptionsStore> store = deps_.openOptions();
    if (!store) return;
    const bool date = store->readFlag(kOptionsSection, kUseDefaultDate, false);
    const bool printer = store->readFlag(kOptionsSection, kUseDefaultPrinter, false);
    menu_.UseDefaultPrinter1->setChecked(printer);
    menu_.UseDefaultDate1->setChecked(date);
  } catch (const std::exception& e) {
    // The remaining reads and both check marks are skipped: both options
    // start off for this run.
    showFault(deps_.prompts, this, e.what());
  }
}

void TForm_Ratemill::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (event->spontaneous()) return;  // a window restored by the desktop is not shown anew
  if (!centred_) {
    // Centred on the screen by its outer size, frame included: the splash,
    // still up, has the frame this window is about to get.
    centred_ = true;
    centring_->placeOnShow();
  }
  FormShow();
}

void TForm_Ratemill::FormShow() {
  const QString today = QString::fromStdString(FormatDateText(deps_.today()));
  fields_.setText(Field::MaskEdit_StartDate, today);
  fields_.setText(Field::MaskEdit_ReceiveDate, today);
}

void TForm_Ratemill::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) FormClose();
}

void TForm_Ratemill::FormClose() {
  loanRows_ = {};
  savingsRows_ = {};
  if (deps_.endProgram) deps_.endProgram();
}

void TForm_Ratemill::PageControl1Change() { DisableResultCommands(); }

// ---------------------------------------------------------------------------
// Report commands

void TForm_Ratemill::DisableResultCommands() {
  for (QAction* a : {menu_.PrintPreview1, menu_.Print1}) a->setEnabled(false);
  for (const CalculatorPage& page : pages_) {
    page.print->setEnabled(false);
    page.preview->setEnabled(false);
  }
}

void TForm_Ratemill::EnableResultCommands(QPushButton* calculateButton) {
  menu_.PrintPreview1->setEnabled(true);
  menu_.Print1->setEnabled(true);
  // The buttons of the other pages keep their state.
  if (const CalculatorPage* page = pages_.ofCalculateButton(calculateButton)) {
    page->print->setEnabled(true);
    page->preview->setEnabled(true);
  }
}

void TForm_Ratemill::PrintPreview1Click(QObject* sender) {
  // The panel goes on every way out, a fault included, and before the box
  // of a fault that ends the command.
  struct HidePanel {
    TForm_Ratemill* window;
    ~HidePanel() { window->hideWorkingPanel(); }
  } hide{this};
  Panel_Working->show();
  Panel_Working->raise();
  Panel_Working->repaint();
  try {
    produceReport(reportSenderByName(sender ? sender->objectName().toStdString() : std::string()));
  } catch (const std::exception& e) {
    hideWorkingPanel();
    showFault(deps_.prompts, this, e.what());
  }
}

void TForm_Ratemill::hideWorkingPanel() {
  if (Panel_Working->isHidden()) return;
  Panel_Working->hide();
  // Repainted at once, so the box that may follow does not show over it.
  if (QWidget* under = Panel_Working->parentWidget()) under->repaint(Panel_Working->geometry());
}

void TForm_Ratemill::Print1Click() { PrintPreview1Click(menu_.Print1); }

void TForm_Ratemill::produceReport(ReportSender sender) {
  if (!printerDevice_) printerDevice_ = std::make_unique<PrinterDevice>();
  const Form form = currentForm();
  ReportRequest request;
  request.sender = sender;
  request.activePage = activePage();
  request.form = &form;
  request.loanRows = &loanRows_;
  request.savingsRows = &savingsRows_;
  request.loanMode = loanMode();
  request.compounding = compounding();
  request.useDefaultPrinter = useDefaultPrinter();
  request.useDefaultDate = useDefaultDate();
  request.today = deps_.today();
  ReportCommandPrompts prompts(*deps_.prompts, this, [this] { hideWorkingPanel(); });
  RunReportCommand(this, prompts, *printerDevice_, request);
}

void TForm_Ratemill::usePrinterDevice(std::unique_ptr<PrinterDevice> device) { printerDevice_ = std::move(device); }

// ---------------------------------------------------------------------------
// Pages, loan modes and the Calculate menu

const CalculatorPage& TForm_Ratemill::currentPage() const { return pages_.ofSheet(PageControl1->currentWidget()); }

LoanMode TForm_Ratemill::loanMode() const {
  for (const LoanModeControl& m : loan_.modes)
    if (m.radio->isChecked()) return m.mode;
  return LoanMode::PaymentAmount;
}

void TForm_Ratemill::markLoanMode() {
  for (const LoanModeControl& m : loan_.modes) m.menuItem->setChecked(m.radio->isChecked());
}

void TForm_Ratemill::switchLoanMode(LoanMode mode) {
  PageControl1->setTabText(PageControl1->indexOf(pages_[Page::Loan].sheet),
                           QString::fromLatin1(loan_.of(mode).pageCaption));
  markLoanMode();
  layOutLoanMode(loan_, fields_, mode);
  focusByProgram(fields_.widget(Field::MaskEdit_Principle));
}

void TForm_Ratemill::PaymentAmount1Click(QAction* sender) {
  // Qt flips a checkable item before its command runs; until the command
  // decides otherwise the marks are the loan mode's, so a refused command
  // leaves them as they were (and the mode with them).
  markLoanMode();
  const CalculatorPage& target = pages_.ofMenuItem(sender);
  // Changing the page leaves the field being edited; a failed rule keeps the
  // field, its page and the menu's command from going on.
  if (target.sheet != PageControl1->currentWidget() && !leaveFieldForPageChange()) return;
  pageChangeByCode_ = true;
  PageControl1->setCurrentWidget(target.sheet);
  if (target.page == Page::Loan)
    for (const LoanModeControl& m : loan_.modes) m.menuItem->setChecked(m.menuItem == sender);
  pageChangeByCode_ = false;
  // The button that thereby turns checked runs the mode switch; exclusive
  // buttons cannot be unchecked by hand, so only the checking counts.
  for (const LoanModeControl& m : loan_.modes) m.radio->setChecked(m.menuItem->isChecked());
}

Compounding TForm_Ratemill::compounding() const { return CompoundingAt(compounding_->checkedId()); }

// ---------------------------------------------------------------------------
// Options

void TForm_Ratemill::toggleOption(QAction* item, const char* valueName) {
  // The check mark has already changed; it keeps its new state even when the
  // store cannot be written.
  try {
    if (!deps_.openOptions) return;
    std::unique_ptr<OptionsStore> store = deps_.openOptions();
    if (store) store->writeFlag(kOptionsSection, valueName, item->isChecked());
  } catch (const std::exception& e) {
    showFault(deps_.prompts, this, e.what());
  }
}

// ---------------------------------------------------------------------------
// Fields, exit rules and commands

void TForm_Ratemill::focusField(Field f) {
  // After a modal box no window is active, and setFocus on an inactive
  // window only records the focus without moving it.
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(this);
  focusByProgram(fields_.widget(f));
}

void TForm_Ratemill::play(const Outcome& out) {
  for (const Step& s : out.steps()) {
    switch (s.kind) {
      case Step::Kind::SetText: fields_.setText(s.field, QString::fromStdString(s.text)); break;
      case Step::Kind::Message:
        if (deps_.prompts) deps_.prompts->message(this, s.box, QString::fromStdString(s.text));
        break;
      case Step::Kind::Focus: focusField(s.field); break;
      case Step::Kind::EnableResults: EnableResultCommands(pages_[s.page].calculate); break;
      case Step::Kind::DisableResults: DisableResultCommands(); break;
      case Step::Kind::Fault: showFault(deps_.prompts, this, s.text); return;
    }
  }
}

void TForm_Ratemill::runCommand(const std::function<void(Outcome&)>& command) {
  // The fields read afresh: the exit rule of the field just left may have
  // rewritten its text, and the command works on that text, not the typed one.
  Form form = currentForm();
  Outcome out(form);
  try {
    command(out);
  } catch (const std::exception& e) {
    // What the command decided before the fault stays; then the fault.
    play(out);
    showFault(deps_.prompts, this, e.what());
    return;
  }
  play(out);
}

TForm_Ratemill::FieldLeave TForm_Ratemill::runFieldExit(Field f) {
  if (entryClass(f) == EntryClass::Date && static_cast<DateEdit*>(fields_.widget(f))->refuseLeave(deps_.prompts))
    return FieldLeave::Refused;
  bool shownMessage = false;
  runCommand([&](Outcome& out) {
    if (entryClass(f) == EntryClass::Date)
      MaskEdit_StartDateExit(out, f, deps_.today());
    else
      runExitRule(f, out);
    for (const Step& s : out.steps())
      if (s.kind == Step::Kind::Message || s.kind == Step::Kind::Fault) shownMessage = true;
  });
  return shownMessage ? FieldLeave::Failed : FieldLeave::Passed;
}

bool TForm_Ratemill::eventFilter(QObject* watched, QEvent* event) {
  // An application-wide filter: it sees every widget's events, of this window
  // and of the boxes it opens.
  switch (event->type()) {
    case QEvent::MouseButtonPress: return filterMousePress(watched, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: return swallowedClick_.swallow(watched, event);
    case QEvent::KeyPress: return filterPageKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut: leaveField(watched, static_cast<QFocusEvent*>(event)->reason()); return false;
    default: return false;
  }
}

bool TForm_Ratemill::filterMousePress(QObject* watched, QMouseEvent* event) {
  // The press that moved the focus away from a field whose rule then showed a
  // box: the box took the click, so the button never sees it.
  if (swallowedClick_.swallow(watched, event)) return true;
  // A click on another tab leaves the field first; when its rule fails the
  // page stays, as the focus must go back to a field that shows.
  if (watched == PageControl1->tabBar()) {
    const int tab = PageControl1->tabBar()->tabAt(event->position().toPoint());
    if (tab >= 0 && tab != PageControl1->currentIndex() && !leaveFieldForPageChange()) {
      swallowedClick_.releaseOn(PageControl1->tabBar());
      return true;
    }
  }
  return false;
}

bool TForm_Ratemill::filterPageKey(QObject* watched, QKeyEvent* key) {
  // The page keys (Ctrl+Tab, Ctrl+PgDn, ...) likewise leave the field first.
  if (watched != PageControl1 || !isPageKey(key)) return false;
  if (!leaveFieldForPageChange()) return true;
  // The tab control turns its pages by Ctrl+Tab and Ctrl+Shift+Tab only;
  // Ctrl+PgDn and Ctrl+PgUp do it here, as in other tabbed windows.
  if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
    const int count = PageControl1->count();
    const int step = key->key() == Qt::Key_PageDown ? 1 : count - 1;
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + step) % count);
    return true;
  }
  return false;
}

void TForm_Ratemill::leaveField(QObject* watched, Qt::FocusReason reason) {
  const std::optional<Field> field = fields_.entryOf(watched);
  if (!field) return;
  // Another window or a menu taking the focus is no leave of the field.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
    return;
  QWidget* to = QApplication::focusWidget();  // already the widget that takes the focus
  if (!to || to->window() != this || inExit_) return;

  inExit_ = true;
  try {
    const FieldLeave r = runFieldExit(*field);
    if (r != FieldLeave::Passed) {
      lastExitFailed_ = true;
      lastExitRefused_ = lastExitRefused_ || r == FieldLeave::Refused;
      if (reason == Qt::MouseFocusReason) swallowedClick_.pressOn(to);
    }
  } catch (const std::exception& e) {
    showFault(deps_.prompts, this, e.what());
  }
  inExit_ = false;
}

bool TForm_Ratemill::isPageKey(const QKeyEvent* key) {
  if (!(key->modifiers() & Qt::ControlModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
  }
}

bool TForm_Ratemill::leaveFieldForPageChange() {
  QWidget* f = QApplication::focusWidget();
  if (!f || !fields_.entryOf(f) || f->window() != this) return true;
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(this);
  lastExitFailed_ = false;
  lastExitRefused_ = false;
  // The tab strip holds the focus while the pages change; the exit rule of
  // the field runs inside this call and may take the focus back.
  PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
  return !lastExitFailed_;
}

void TForm_Ratemill::focusIntoPage(const CalculatorPage& page) {
  if (!QApplication::activeWindow() && isVisible()) QApplication::setActiveWindow(this);
  // Typing after a page change must reach a field: back into the entry field
  // the user last had on that page, else (a button, a radio button, nothing
  // yet) into the page's first entry field. The tab control has already
  // given the focus back to the page's last focused widget, whatever it was.
  if (QWidget* last = page.sheet->focusWidget();
      last && fields_.entryOf(last) && last->isVisible() && last->isEnabled()) {
    focusByProgram(last);
    return;
  }
  focusByProgram(fields_.widget(page.firstField));
}

bool TForm_Ratemill::leaveCurrentField(QPushButton* calculateButton) {
  lastExitFailed_ = false;
  lastExitRefused_ = false;
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(this);
  // The exit rule of the field left runs inside this call.
  calculateButton->setFocus(Qt::OtherFocusReason);
  // A failed money, rate or count rule lets the checks run on what it left; a
  // date field that refused the leave ends the command.
  return !lastExitRefused_;
}

void TForm_Ratemill::calculate(Page page, const std::function<void(Outcome&)>& command) {
  if (leaveCurrentField(pages_[page].calculate)) runCommand(command);
}

void TForm_Ratemill::BitBtn_CalculateClick() {
  calculate(Page::Loan,
            [this](Outcome& out) { accrua::BitBtn_CalculateClick(out, loanState_, loanRows_, loanMode()); });
}

void TForm_Ratemill::BitBtn_SaveCalculateClick() {
  calculate(Page::Savings,
            [this](Outcome& out) { accrua::BitBtn_SaveCalculateClick(out, savingsRows_, compounding()); });
}

void TForm_Ratemill::BitBtn_DayCalculateClick() {
  calculate(Page::Daily, [](Outcome& out) { accrua::BitBtn_DayCalculateClick(out); });
}

}  // namespace accrua
