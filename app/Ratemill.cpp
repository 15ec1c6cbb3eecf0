#include "app/Ratemill.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <exception>

#include "app/button_pictures.h"
#include "app/date_edit.h"
#include "app/entry_fields.h"
#include "app/frame_centring.h"
#include "app/menu_marks.h"
#include "app/report_command.h"
#include "daily/daily_command.h"
#include "daily/date_fields.h"
#include "loan/loan_command.h"
#include "print/printer_device.h"
#include "savings/savings_command.h"
#include "text/exit_rules.h"

namespace accrua {

namespace {

// The tab control fills a client area of this size below the menu bar; with a
// usual window frame the outer size is then 500 x 340.
constexpr int kClientWidth = 492;
constexpr int kPageControlHeight = 294;

constexpr int kLabelAbove = 15;  // a label's top above its field's top
constexpr int kFieldHeight = 21;

// Tops of the loan term fields in the modes that show them.
constexpr int kPaymentModeYearsTop = 129;
constexpr int kPaymentModeMonthsTop = 177;
constexpr int kAmortizationYearsTop = 177;
constexpr int kAmortizationMonthsTop = 225;

const char* pageCaption(LoanMode mode) {
  switch (mode) {
    case LoanMode::PaymentAmount: return "Calculate Payment Amount";
    case LoanMode::NumberOfPayments: return "Calculate Number Of Payments";
    case LoanMode::Amortization: return "Calculate Amortization";
  }
  return "Calculate Payment Amount";
}

template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QFont windowFont() {
  // An 8 point sans-serif face. Liberation Sans has Arial's metrics, so the
  // captions fit the fixed places.
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(8);
  return f;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const char* title, QRect place) {
  auto* g = named(new QGroupBox(QString::fromLatin1(title), parent), name);
  g->setGeometry(place);
  // A group frame whose top line runs through the middle of the title, as
  // Qt's "Windows" style draws it, so the fields placed near the group's top
  // stay inside the frame (Fusion draws the whole title above the line, over
  // the first label). A widget's own style does not pass to its children.
  static QStyle* const titleOnFrame = QStyleFactory::create(QStringLiteral("Windows"));
  if (titleOnFrame) g->setStyle(titleOnFrame);
  return g;
}

// Of a set of exclusive radio buttons only the checked one is a Tab stop;
// the others still take the focus by a click or the arrow keys.
void tabStopOnCheckedOnly(const QList<QAbstractButton*>& buttons) {
  auto update = [buttons] {
    for (QAbstractButton* b : buttons) b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  };
  for (QAbstractButton* b : buttons) QObject::connect(b, &QAbstractButton::toggled, b, update);
  update();
}

QPushButton* smallButton(QWidget* parent, const char* name, const QIcon& icon, const char* hint, bool showHint) {
  auto* b = named(new QPushButton(parent), name);
  b->setIcon(icon);
  b->setIconSize(QSize(16, 16));
  b->setAccessibleName(QString::fromLatin1(hint));
  b->setAccessibleDescription(QString::fromLatin1(hint));
  // Every report button carries its hint; only the preview buttons show it.
  b->setProperty("hint", QString::fromLatin1(hint));
  if (showHint) b->setToolTip(QString::fromLatin1(hint));
  b->setEnabled(false);
  return b;
}

// The prompts of one report command. A fault box over the calculator window
// itself ends the command (an origination date that is no date, a printer
// fault), so the "Working..." panel is taken away before the box shows; a box
// over the preview window, which stays open, leaves it up.
class ReportCommandPrompts : public Prompts {
 public:
  ReportCommandPrompts(Prompts& inner, QWidget* window, std::function<void()> hidePanel)
      : inner_(inner), window_(window), hidePanel_(std::move(hidePanel)) {}
  void message(QWidget* parent, BoxKind kind, const QString& text) override {
    if (parent == window_) hidePanel_();
    inner_.message(parent, kind, text);
  }
  void fault(QWidget* parent, const QString& text) override {
    if (parent == window_) hidePanel_();
    inner_.fault(parent, text);
  }
  bool printerSetup(QWidget* parent, QPrinter& printer) override { return inner_.printerSetup(parent, printer); }
  std::optional<LoanInfoAnswer> loanInfo(QWidget* mainWindow, Date today) override {
    return inner_.loanInfo(mainWindow, today);
  }
  bool preview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow,
               JobProgress& fill) override {
    return inner_.preview(parent, doc, printNow, fill);
  }
  std::unique_ptr<JobProgress> progress(QWidget* parent, const QString& label) override {
    return inner_.progress(parent, label);
  }

 private:
  Prompts& inner_;
  QWidget* window_;
  std::function<void()> hidePanel_;
};

}  // namespace

TForm_Ratemill::TForm_Ratemill(RatemillDeps deps, QWidget* parent) : QMainWindow(parent), deps_(std::move(deps)) {
  setObjectName(QStringLiteral("Form_Ratemill"));
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setWindowIcon(programIcon());
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Closed by any route, the window is freed once its close has run.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setFont(windowFont());
  centring_ = new FrameCentring(this, [this](const QSize& frame) { return centredOnScreen(screen(), frame, pos()); });

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  PageControl1 = named(new QTabWidget(client), "PageControl1");
  PageControl1->setGeometry(0, 0, kClientWidth, kPageControlHeight);
  PageControl1->setFocusPolicy(Qt::NoFocus);
  PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);

  createLoanPage();
  createSavingsPage();
  createDailyPage();
  createMenu();
  createWorkingPanel();
  createKeys();
  connectChangeRules();

  setFixedSize(kClientWidth, kPageControlHeight + menuBar()->sizeHint().height());
  qApp->installEventFilter(this);
  focusByProgram(MaskEdit_Principle());
  FormCreate();
}

TForm_Ratemill::~TForm_Ratemill() {
  if (qApp) qApp->removeEventFilter(this);
}

QLineEdit* TForm_Ratemill::MaskEdit_Principle() const { return fieldWidget(Field::MaskEdit_Principle); }

// ---------------------------------------------------------------------------
// Building the window

void TForm_Ratemill::addField(Field f, QLineEdit* edit, QWidget* parent, QRect place) {
  edit->setParent(parent);
  edit->setObjectName(qs(fieldName(f)));
  edit->setGeometry(place);
  if (auto* d = qobject_cast<DateEdit*>(edit))
    d->setFieldText(qs(initialText(f)));
  else
    edit->setText(qs(initialText(f)));
  fields_[static_cast<std::size_t>(f)] = edit;
  if (entryClass(f) != EntryClass::None) fieldOf_.insert(edit, f);
  edit->setAccessibleName(qs(fieldCaption(f)));
}

std::string TForm_Ratemill::labelNameOf(Field f) {
  switch (f) {
    case Field::MaskEdit_Principle: return "Label_Principle";
    case Field::MaskEdit_Interest: return "Label_Interest";
    case Field::MaskEdit_Payment: return "Label_Payment";
    case Field::MaskEdit_Years: return "Label_NumYears";
    case Field::MaskEdit_Months: return "Label_NumMonths";
    case Field::MaskEdit_YearsAnswer: return "Label_Years";
    case Field::MaskEdit_MonthsAnswer: return "Label_Months";
    case Field::MaskEdit_PaymentAnswer: return "";
    case Field::MaskEdit_TotalPayments: return "Label_PaymentsPaid";
    case Field::MaskEdit_TotalPrinciple: return "Label_TotalPrinPaid";
    case Field::MaskEdit_TotalInterest: return "Label_TotalInterest";
    case Field::MaskEdit_TotalNumberPayments: return "Label_TotalPayments";
    case Field::MaskEdit_SaveAmount: return "Label_SaveAmount";
    case Field::MaskEdit_SaveInterest: return "Label_SaveInterest";
    case Field::MaskEdit_SaveYears: return "Label_SaveYears";
    case Field::MaskEdit_SaveMonths: return "Label_SaveMonths";
    case Field::MaskEdit_SaveIntAccrued: return "Label_SaveIntAccrued";
    case Field::MaskEdit_SaveEndBalance: return "Label_SaveEndBalance";
    case Field::MaskEdit_DailyRate: return "Label_DailyRate";
    case Field::MaskEdit_IntPerPeriod: return "Label_InterestPerPeriod";
    case Field::MaskEdit_principlePayment: return "Label_PrinciplePayment";
    case Field::MaskEdit_IntAccrued: return "Label_IntAccrued";
    case Field::MaskEdit_RemainingBalance: return "Label_ReminingBalance";
    case Field::MaskEdit_StartDate: return "Label_DayStartDate";
    case Field::MaskEdit_ReceiveDate: return "Label_DayReceiveDate";
    case Field::MaskEdit_Days: return "Label_Days";
    case Field::MaskEdit_DayPrinciple: return "Label_PrincipleBalance";
    case Field::MaskEdit_DayInterest: return "Label_InterestRate";
    case Field::MaskEdit_DayPayment: return "Label_DayPayment";
  }
  return "";
}

// An entry or answer field with its label above it.
void TForm_Ratemill::addLabelled(Field f, QLineEdit* edit, QWidget* parent, int left, int top, int width) {
  addField(f, edit, parent, QRect(left, top, width, kFieldHeight));
  auto* label = new QLabel(qs(fieldCaption(f)), parent);
  label->setObjectName(qs(labelNameOf(f)));
  label->move(left, top - kLabelAbove);
  label->adjustSize();
  label->setBuddy(edit);
  labels_.insert(static_cast<int>(f), label);
}

void TForm_Ratemill::createLoanPage() {
  TabSheet_Calculate = named(new QWidget, "TabSheet_Calculate");
  PageControl1->addTab(TabSheet_Calculate, QString::fromLatin1(pageCaption(LoanMode::PaymentAmount)));
  QWidget* page = TabSheet_Calculate;

  GroupBox_EnterValues = groupBox(page, "GroupBox_EnterValues", "Enter Values", QRect(4, 4, 150, 256));
  QWidget* g = GroupBox_EnterValues;
  addLabelled(Field::MaskEdit_Principle, makeEntryField(g), g, 14, 32, 121);
  addLabelled(Field::MaskEdit_Interest, makeEntryField(g), g, 14, 79, 80);
  addLabelled(Field::MaskEdit_Payment, makeEntryField(g), g, 14, kPaymentModeYearsTop, 121);
  addLabelled(Field::MaskEdit_Years, makeEntryField(g), g, 14, kPaymentModeYearsTop, 80);
  addLabelled(Field::MaskEdit_Months, makeEntryField(g), g, 14, kPaymentModeMonthsTop, 80);
  Label_Payment = labels_.value(static_cast<int>(Field::MaskEdit_Payment));
  Label_NumYears = labels_.value(static_cast<int>(Field::MaskEdit_Years));
  Label_NumMonths = labels_.value(static_cast<int>(Field::MaskEdit_Months));
  Label_Payment->hide();
  fieldWidget(Field::MaskEdit_Payment)->hide();

  createCalculateRow(page, 167,
                     {"BitBtn_Calculate", "BitBtn_CalculatePrintPreview", "Preview Amortization",
                      "BitBtn_CalculatePrint", "Print amortization"},
                     BitBtn_Calculate, BitBtn_CalculatePrintPreview, BitBtn_CalculatePrint,
                     &TForm_Ratemill::BitBtn_CalculateClick);

  RadioButton_PaymentAmount =
      named(new QRadioButton(QStringLiteral("Payment Amount"), page), "RadioButton_PaymentAmount");
  RadioButton_NumberOfPayments =
      named(new QRadioButton(QStringLiteral("Number Of Payments"), page), "RadioButton_NumberOfPayments");
  RadioButton_Amortization =
      named(new QRadioButton(QStringLiteral("Amortization Schedule"), page), "RadioButton_Amortization");
  RadioButton_PaymentAmount->setGeometry(171, 156, 146, 20);
  RadioButton_NumberOfPayments->setGeometry(171, 177, 146, 20);
  RadioButton_Amortization->setGeometry(171, 198, 146, 20);
  RadioButton_PaymentAmount->setChecked(true);
  tabStopOnCheckedOnly({RadioButton_PaymentAmount, RadioButton_NumberOfPayments, RadioButton_Amortization});

  GroupBox_LengthOfLoan = groupBox(page, "GroupBox_LengthOfLoan", "Length of Loan", QRect(167, 49, 150, 100));
  addLabelled(Field::MaskEdit_YearsAnswer, makeHighlightedAnswer(GroupBox_LengthOfLoan), GroupBox_LengthOfLoan, 14, 34,
              80);
  addLabelled(Field::MaskEdit_MonthsAnswer, makeHighlightedAnswer(GroupBox_LengthOfLoan), GroupBox_LengthOfLoan, 14, 72,
              80);
  GroupBox_LengthOfLoan->hide();

  GroupBox_PaymentAmount = groupBox(page, "GroupBox_PaymentAmount", "Payment Amount", QRect(167, 49, 150, 100));
  addField(Field::MaskEdit_PaymentAnswer, makeHighlightedAnswer(GroupBox_PaymentAmount), GroupBox_PaymentAmount,
           QRect(14, 42, 121, kFieldHeight));

  GroupBox_Totals = groupBox(page, "GroupBox_Totals", "Totals", QRect(325, 4, 155, 256));
  QWidget* t = GroupBox_Totals;
  addLabelled(Field::MaskEdit_TotalPayments, makePlainAnswer(t), t, 14, 32, 121);
  addLabelled(Field::MaskEdit_TotalPrinciple, makePlainAnswer(t), t, 14, 79, 121);
  addLabelled(Field::MaskEdit_TotalInterest, makePlainAnswer(t), t, 14, 126, 121);
  addLabelled(Field::MaskEdit_TotalNumberPayments, makePlainAnswer(t), t, 14, 173, 121);

  BitBtn_Exit = named(new QPushButton(cancelPicture(), QStringLiteral("Exit"), page), "BitBtn_Exit");
  BitBtn_Exit->setGeometry(204, 229, 88, 27);

  connect(BitBtn_Exit, &QPushButton::clicked, this, [this] { close(); });  // BitBtn_ExitClick
  // A mode switch runs only when a button turns checked, never when it turns
  // unchecked or is clicked while already checked.
  connect(RadioButton_PaymentAmount, &QRadioButton::toggled, this, [this](bool on) {
    if (on) switchLoanMode(LoanMode::PaymentAmount);
  });
  connect(RadioButton_NumberOfPayments, &QRadioButton::toggled, this, [this](bool on) {
    if (on) switchLoanMode(LoanMode::NumberOfPayments);
  });
  connect(RadioButton_Amortization, &QRadioButton::toggled, this, [this](bool on) {
    if (on) switchLoanMode(LoanMode::Amortization);
  });
}

void TForm_Ratemill::createSavingsPage() {
  TabSheet_Savings = named(new QWidget, "TabSheet_Savings");
  PageControl1->addTab(TabSheet_Savings, QStringLiteral("Savings Interest"));
  QWidget* page = TabSheet_Savings;

  auto* g = groupBox(page, "GroupBox_EnterValues3", "Enter Values", QRect(4, 4, 180, 256));
  addLabelled(Field::MaskEdit_SaveAmount, makeEntryField(g), g, 14, 32, 121);
  addLabelled(Field::MaskEdit_SaveInterest, makeEntryField(g), g, 14, 79, 80);

  RadioGroup_SaveCompounded = groupBox(g, "RadioGroup_SaveCompounded", "Compounded", QRect(10, 110, 160, 62));
  compounding_ = new QButtonGroup(this);
  compounding_->setObjectName(QStringLiteral("RadioGroup_SaveCompoundedItems"));
  // Two columns, filled column by column: Yearly and Bi-Yearly on the left.
  const char* items[] = {"Yearly", "Bi-Yearly", "Quarterly", "Monthly"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(QString::fromLatin1(items[i]), RadioGroup_SaveCompounded);
    r->setObjectName(QStringLiteral("RadioGroup_SaveCompounded_%1").arg(i));
    r->setGeometry(8 + (i / 2) * 76, 18 + (i % 2) * 20, 74, 19);
    compounding_->addButton(r, i);
  }
  compounding_->button(1)->setChecked(true);
  tabStopOnCheckedOnly(compounding_->buttons());

  addLabelled(Field::MaskEdit_SaveYears, makeEntryField(g), g, 14, 196, 64);
  addLabelled(Field::MaskEdit_SaveMonths, makeEntryField(g), g, 96, 196, 64);

  createCalculateRow(page, 192,
                     {"BitBtn_SaveCalculate", "BitBtn_SavePrintPreview", "Preview Interest Earned", "BitBtn_SavePrint",
                      "Print Interest Earned"},
                     BitBtn_SaveCalculate, BitBtn_SavePrintPreview, BitBtn_SavePrint,
                     &TForm_Ratemill::BitBtn_SaveCalculateClick);

  auto* t = groupBox(page, "GroupBox_Totals3", "Totals", QRect(348, 4, 132, 256));
  addLabelled(Field::MaskEdit_SaveIntAccrued, makePlainAnswer(t), t, 12, 32, 108);
  addLabelled(Field::MaskEdit_SaveEndBalance, makePlainAnswer(t), t, 12, 79, 108);
}

void TForm_Ratemill::createDailyPage() {
  TabSheet_Interest = named(new QWidget, "TabSheet_Interest");
  PageControl1->addTab(TabSheet_Interest, QStringLiteral("Daily Interest"));
  QWidget* page = TabSheet_Interest;

  // The totals come first in the Tab order but hold no Tab stop.
  auto* t = groupBox(page, "GroupBox_Totals2", "Totals", QRect(348, 4, 132, 256));
  addLabelled(Field::MaskEdit_DailyRate, makePlainAnswer(t), t, 12, 32, 108);
  addLabelled(Field::MaskEdit_IntPerPeriod, makePlainAnswer(t), t, 12, 77, 108);
  addLabelled(Field::MaskEdit_principlePayment, makePlainAnswer(t), t, 12, 122, 108);
  addLabelled(Field::MaskEdit_IntAccrued, makePlainAnswer(t), t, 12, 167, 108);
  addLabelled(Field::MaskEdit_RemainingBalance, makePlainAnswer(t), t, 12, 212, 108);

  auto* g = groupBox(page, "GroupBox_EnterValues2", "Enter Values", QRect(4, 4, 180, 256));
  MaskEdit_StartDate = new DateEdit;
  MaskEdit_ReceiveDate = new DateEdit;
  addLabelled(Field::MaskEdit_StartDate, MaskEdit_StartDate, g, 10, 32, 78);
  addLabelled(Field::MaskEdit_ReceiveDate, MaskEdit_ReceiveDate, g, 93, 32, 78);
  addLabelled(Field::MaskEdit_Days, makeEntryField(g), g, 10, 77, 80);
  addLabelled(Field::MaskEdit_DayPrinciple, makeEntryField(g), g, 10, 122, 121);
  addLabelled(Field::MaskEdit_DayInterest, makeEntryField(g), g, 10, 167, 80);
  addLabelled(Field::MaskEdit_DayPayment, makeEntryField(g), g, 10, 212, 121);

  createCalculateRow(
      page, 192, {"BitBtn_DayCalculate", "BitBtn_DayPrintPreview", "Preview Report", "BitBtn_DayPrint", "Print Report"},
      BitBtn_DayCalculate, BitBtn_DayPrintPreview, BitBtn_DayPrint, &TForm_Ratemill::BitBtn_DayCalculateClick);
}

// The Calculate button with its caption and picture, then the small preview
// and print buttons beside it, all three at the top of the page.
void TForm_Ratemill::createCalculateRow(QWidget* page, int left, const CalculateRowNames& names, QPushButton*& calc,
                                        QPushButton*& preview, QPushButton*& print,
                                        void (TForm_Ratemill::*onCalculate)()) {
  calc = named(new QPushButton(calculatePicture(), QStringLiteral("Calculate"), page), names.calculate);
  calc->setGeometry(left, 12, 88, 27);
  preview = smallButton(page, names.preview, previewPicture(), names.previewHint, true);
  preview->setGeometry(left + 92, 12, 27, 27);
  print = smallButton(page, names.print, printPicture(), names.printHint, false);
  print->setGeometry(left + 123, 12, 27, 27);
  connect(calc, &QPushButton::clicked, this, onCalculate);
  QPushButton* previewButton = preview;
  QPushButton* printButton = print;
  connect(previewButton, &QPushButton::clicked, this, [this, previewButton] { PrintPreview1Click(previewButton); });
  connect(printButton, &QPushButton::clicked, this, [this, printButton] { PrintPreview1Click(printButton); });
}

void TForm_Ratemill::createMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  auto item = [this](QMenu* menu, const char* name, const char* caption) {
    auto* a = named(new QAction(QString::fromLatin1(caption), this), name);
    menu->addAction(a);
    return a;
  };
  auto separator = [this](QMenu* menu, const char* name) {
    QAction* s = menu->addSeparator();
    s->setObjectName(QString::fromLatin1(name));
    s->setParent(this);
  };

  QMenu* file = named(bar->addMenu(QStringLiteral("&File")), "File1");
  PrintPreview1 = item(file, "PrintPreview1", "&Print Preview");
  Print1 = item(file, "Print1", "&Print");
  separator(file, "N1");
  Exit1 = item(file, "Exit1", "E&xit");
  PrintPreview1->setEnabled(false);
  Print1->setEnabled(false);

  QMenu* calc = named(bar->addMenu(QStringLiteral("&Calculate")), "Calculate1");
  PaymentAmount1 = item(calc, "PaymentAmount1", "&Payment Amount");
  NumberofPayments1 = item(calc, "NumberofPayments1", "&Number of Payments");
  AmortizationSchedule1 = item(calc, "AmortizationSchedule1", "&Amortization Schedule");
  separator(calc, "N2");
  SavingsInterest1 = item(calc, "SavingsInterest1", "&Savings Interest");
  DailyInterest1 = item(calc, "DailyInterest1", "&Daily Interest");
  for (QAction* a : {PaymentAmount1, NumberofPayments1, AmortizationSchedule1}) a->setCheckable(true);
  PaymentAmount1->setChecked(true);

  QMenu* options = named(bar->addMenu(QStringLiteral("&Options")), "Options1");
  UseDefaultPrinter1 = item(options, "UseDefaultPrinter1", "Use Default &Printer");
  UseDefaultDate1 = item(options, "UseDefaultDate1", "Use Default &Date");
  UseDefaultPrinter1->setCheckable(true);
  UseDefaultDate1->setCheckable(true);
  useMenuMarkStyle(bar);

  connect(PrintPreview1, &QAction::triggered, this, [this] { PrintPreview1Click(PrintPreview1); });
  connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { close(); });  // Exit1Click
  for (QAction* a : {PaymentAmount1, NumberofPayments1, AmortizationSchedule1, SavingsInterest1, DailyInterest1})
    connect(a, &QAction::triggered, this, [this, a] { PaymentAmount1Click(a); });
  // Qt has already flipped a checkable item when triggered arrives.
  connect(UseDefaultPrinter1, &QAction::triggered, this,
          [this] { toggleOption(UseDefaultPrinter1, kUseDefaultPrinter); });
  connect(UseDefaultDate1, &QAction::triggered, this, [this] { toggleOption(UseDefaultDate1, kUseDefaultDate); });
}

void TForm_Ratemill::createWorkingPanel() {
  Panel_Working = named(new QLabel(QStringLiteral("Working..."), centralWidget()), "Panel_Working");
  Panel_Working->setGeometry(153, 101, 185, 77);
  Panel_Working->setAlignment(Qt::AlignCenter);
  Panel_Working->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel_Working->setLineWidth(2);
  Panel_Working->setAutoFillBackground(true);
  QPalette p = Panel_Working->palette();
  p.setColor(QPalette::Window, Qt::red);
  p.setColor(QPalette::WindowText, Qt::white);
  Panel_Working->setPalette(p);
  QFont f = windowFont();
  f.setPointSize(14);
  f.setBold(true);
  Panel_Working->setFont(f);
  Panel_Working->hide();
}

void TForm_Ratemill::createKeys() {
  // Buttons are default or cancel buttons only inside dialogs; in a main
  // window the keys are window shortcuts. A focused button takes Enter itself.
  auto onEnter = [this] {
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->window() == this) {
      b->click();
      return;
    }
    calculateButtonOf(PageControl1->currentWidget())->click();
  };
  for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* s = new QShortcut(QKeySequence(key), this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, onEnter);
  }
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WindowShortcut);
  connect(esc, &QShortcut::activated, this, [this] {
    if (PageControl1->currentWidget() == TabSheet_Calculate) BitBtn_Exit->click();
  });
}

void TForm_Ratemill::connectChangeRules() {
  // Every text change of a watched field counts, also one made by a rule or a
  // calculation, hence textChanged rather than textEdited.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    if (!isWatched(f)) continue;
    connect(fields_[i], &QLineEdit::textChanged, this, [this] { DisableResultCommands(); });
  }
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (!pageChangeByCode_) PageControl1Change();
    focusIntoPage(PageControl1->currentWidget());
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
    UseDefaultPrinter1->setChecked(printer);
    UseDefaultDate1->setChecked(date);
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
  const QString today = qs(FormatDateText(deps_.today()));
  setFieldText(Field::MaskEdit_StartDate, today);
  setFieldText(Field::MaskEdit_ReceiveDate, today);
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
  for (QAction* a : {PrintPreview1, Print1}) a->setEnabled(false);
  for (QPushButton* b : {BitBtn_CalculatePrint, BitBtn_CalculatePrintPreview, BitBtn_SavePrint, BitBtn_SavePrintPreview,
                         BitBtn_DayPrint, BitBtn_DayPrintPreview})
    b->setEnabled(false);
}

void TForm_Ratemill::EnableResultCommands(QPushButton* calculateButton) {
  PrintPreview1->setEnabled(true);
  Print1->setEnabled(true);
  if (calculateButton == BitBtn_Calculate) {
    BitBtn_CalculatePrint->setEnabled(true);
    BitBtn_CalculatePrintPreview->setEnabled(true);
  } else if (calculateButton == BitBtn_SaveCalculate) {
    BitBtn_SavePrint->setEnabled(true);
    BitBtn_SavePrintPreview->setEnabled(true);
  } else if (calculateButton == BitBtn_DayCalculate) {
    BitBtn_DayPrint->setEnabled(true);
    BitBtn_DayPrintPreview->setEnabled(true);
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

void TForm_Ratemill::Print1Click() { PrintPreview1Click(Print1); }

void TForm_Ratemill::produceReport(ReportSender sender) {
  if (!printerDevice_) printerDevice_ = std::make_unique<PrinterDevice>();
  const Form form = currentForm();
  ReportRequest request;
  request.sender = sender;
  request.activePage = activePage();
  request.form = &form;
  request.loanRows = &loanRows_;
  request.savingsRows = &savingsRows_;
  request.paymentAmountShown = !GroupBox_PaymentAmount->isHidden();
  request.compoundingIndex = compoundingIndex();
  request.useDefaultPrinter = useDefaultPrinter();
  request.useDefaultDate = useDefaultDate();
  request.today = today();
  ReportCommandPrompts prompts(*deps_.prompts, this, [this] { hideWorkingPanel(); });
  RunReportCommand(this, prompts, *printerDevice_, request);
}

void TForm_Ratemill::usePrinterDevice(std::unique_ptr<PrinterDevice> device) { printerDevice_ = std::move(device); }

// ---------------------------------------------------------------------------
// Loan modes and the Calculate menu

LoanMode TForm_Ratemill::loanMode() const {
  if (RadioButton_NumberOfPayments->isChecked()) return LoanMode::NumberOfPayments;
  if (RadioButton_Amortization->isChecked()) return LoanMode::Amortization;
  return LoanMode::PaymentAmount;
}

void TForm_Ratemill::markLoanMode() {
  PaymentAmount1->setChecked(RadioButton_PaymentAmount->isChecked());
  NumberofPayments1->setChecked(RadioButton_NumberOfPayments->isChecked());
  AmortizationSchedule1->setChecked(RadioButton_Amortization->isChecked());
}

void TForm_Ratemill::switchLoanMode(LoanMode mode) {
  PageControl1->setTabText(PageControl1->indexOf(TabSheet_Calculate), QString::fromLatin1(pageCaption(mode)));
  markLoanMode();

  const bool showPayment = mode != LoanMode::PaymentAmount;
  const bool showTerm = mode != LoanMode::NumberOfPayments;
  QLineEdit* years = fieldWidget(Field::MaskEdit_Years);
  QLineEdit* months = fieldWidget(Field::MaskEdit_Months);
  GroupBox_PaymentAmount->setVisible(mode == LoanMode::PaymentAmount);
  GroupBox_LengthOfLoan->setVisible(mode == LoanMode::NumberOfPayments);
  Label_Payment->setVisible(showPayment);
  fieldWidget(Field::MaskEdit_Payment)->setVisible(showPayment);
  if (showTerm) {
    // The hidden term fields of the Number of Payments mode keep their places.
    const int yearsTop = mode == LoanMode::PaymentAmount ? kPaymentModeYearsTop : kAmortizationYearsTop;
    const int monthsTop = mode == LoanMode::PaymentAmount ? kPaymentModeMonthsTop : kAmortizationMonthsTop;
    years->move(years->x(), yearsTop);
    Label_NumYears->move(Label_NumYears->x(), yearsTop - kLabelAbove);
    months->move(months->x(), monthsTop);
    Label_NumMonths->move(Label_NumMonths->x(), monthsTop - kLabelAbove);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Label_NumYears, years, Label_NumMonths, months})
    w->setVisible(showTerm);
  focusByProgram(MaskEdit_Principle());
}

void TForm_Ratemill::PaymentAmount1Click(QAction* sender) {
  // Qt flips a checkable item before its command runs; until the command
  // decides otherwise the marks are the loan mode's, so a refused command
  // leaves them as they were (and the mode with them).
  markLoanMode();
  QWidget* page = sender == SavingsInterest1 ? TabSheet_Savings
                  : sender == DailyInterest1 ? TabSheet_Interest
                                             : TabSheet_Calculate;
  // Changing the page leaves the field being edited; a failed rule keeps the
  // field, its page and the menu's command from going on.
  if (page != PageControl1->currentWidget() && !leaveFieldForPageChange()) return;
  pageChangeByCode_ = true;
  if (sender == PaymentAmount1 || sender == NumberofPayments1 || sender == AmortizationSchedule1) {
    PageControl1->setCurrentWidget(TabSheet_Calculate);
    for (QAction* a : {PaymentAmount1, NumberofPayments1, AmortizationSchedule1}) a->setChecked(a == sender);
  } else if (sender == SavingsInterest1) {
    PageControl1->setCurrentWidget(TabSheet_Savings);
  } else if (sender == DailyInterest1) {
    PageControl1->setCurrentWidget(TabSheet_Interest);
  }
  pageChangeByCode_ = false;
  // The button that thereby turns checked runs the mode switch; exclusive
  // buttons cannot be unchecked by hand, so only the checking counts.
  RadioButton_PaymentAmount->setChecked(PaymentAmount1->isChecked());
  RadioButton_NumberOfPayments->setChecked(NumberofPayments1->isChecked());
  RadioButton_Amortization->setChecked(AmortizationSchedule1->isChecked());
}

Page TForm_Ratemill::activePage() const {
  QWidget* w = PageControl1->currentWidget();
  if (w == TabSheet_Savings) return Page::Savings;
  if (w == TabSheet_Interest) return Page::Daily;
  return Page::Loan;
}

int TForm_Ratemill::compoundingIndex() const { return compounding_->checkedId(); }

QPushButton* TForm_Ratemill::calculateButtonOf(QWidget* page) const {
  if (page == TabSheet_Savings) return BitBtn_SaveCalculate;
  if (page == TabSheet_Interest) return BitBtn_DayCalculate;
  return BitBtn_Calculate;
}

QPushButton* TForm_Ratemill::calculateButtonOf(Page page) const {
  switch (page) {
    case Page::Savings: return BitBtn_SaveCalculate;
    case Page::Daily: return BitBtn_DayCalculate;
    case Page::Loan: break;
  }
  return BitBtn_Calculate;
}

// ---------------------------------------------------------------------------
// Options

bool TForm_Ratemill::useDefaultPrinter() const { return UseDefaultPrinter1->isChecked(); }
bool TForm_Ratemill::useDefaultDate() const { return UseDefaultDate1->isChecked(); }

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

Form TForm_Ratemill::currentForm() const {
  Form form;
  for (std::size_t i = 0; i < kFieldCount; ++i)
    form.set(static_cast<Field>(i), fieldText(static_cast<Field>(i)).toStdString());
  return form;
}

QString TForm_Ratemill::fieldText(Field f) const {
  QLineEdit* w = fieldWidget(f);
  if (auto* d = qobject_cast<DateEdit*>(w)) return d->fieldText();
  return w->text();
}

void TForm_Ratemill::setFieldText(Field f, const QString& text) {
  QLineEdit* w = fieldWidget(f);
  if (auto* d = qobject_cast<DateEdit*>(w))
    d->setFieldText(text);
  else
    w->setText(text);
  showFromStart(w);
}

void TForm_Ratemill::focusField(Field f) {
  // After a modal box no window is active, and setFocus on an inactive
  // window only records the focus without moving it.
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(this);
  focusByProgram(fieldWidget(f));
}

void TForm_Ratemill::play(const Outcome& out) {
  for (const Step& s : out.steps()) {
    switch (s.kind) {
      case Step::Kind::SetText: setFieldText(s.field, QString::fromStdString(s.text)); break;
      case Step::Kind::Message:
        if (deps_.prompts) deps_.prompts->message(this, s.box, QString::fromStdString(s.text));
        break;
      case Step::Kind::Focus: focusField(s.field); break;
      case Step::Kind::EnableResults: EnableResultCommands(calculateButtonOf(s.page)); break;
      case Step::Kind::DisableResults: DisableResultCommands(); break;
      case Step::Kind::Fault: showFault(deps_.prompts, this, s.text); return;
    }
  }
}

void TForm_Ratemill::runCommand(const std::function<void(Outcome&)>& command) {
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
  if (entryClass(f) == EntryClass::Date && static_cast<DateEdit*>(fieldWidget(f))->refuseLeave(deps_.prompts))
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
  const auto it = fieldOf_.constFind(watched);
  if (it == fieldOf_.constEnd()) return;
  // Another window or a menu taking the focus is no leave of the field.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
    return;
  QWidget* to = QApplication::focusWidget();  // already the widget that takes the focus
  if (!to || to->window() != this || inExit_) return;

  inExit_ = true;
  try {
    const FieldLeave r = runFieldExit(it.value());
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
  if (!f || !fieldOf_.contains(f) || f->window() != this) return true;
  if (!QApplication::activeWindow()) QApplication::setActiveWindow(this);
  lastExitFailed_ = false;
  lastExitRefused_ = false;
  // The tab strip holds the focus while the pages change; the exit rule of
  // the field runs inside this call and may take the focus back.
  PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
  return !lastExitFailed_;
}

void TForm_Ratemill::focusIntoPage(QWidget* page) {
  if (!QApplication::activeWindow() && isVisible()) QApplication::setActiveWindow(this);
  // Typing after a page change must reach a field: back into the entry field
  // the user last had on that page, else (a button, a radio button, nothing
  // yet) into the page's first entry field. The tab control has already
  // given the focus back to the page's last focused widget, whatever it was.
  if (QWidget* last = page->focusWidget(); last && fieldOf_.contains(last) && last->isVisible() && last->isEnabled()) {
    focusByProgram(last);
    return;
  }
  const Field first = page == TabSheet_Savings    ? Field::MaskEdit_SaveAmount
                      : page == TabSheet_Interest ? Field::MaskEdit_StartDate
                                                  : Field::MaskEdit_Principle;
  focusByProgram(fieldWidget(first));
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

void TForm_Ratemill::BitBtn_CalculateClick() {
  if (!leaveCurrentField(BitBtn_Calculate)) return;
  const LoanMode mode = loanMode();
  runCommand([&](Outcome& out) { accrua::BitBtn_CalculateClick(out, loanState_, loanRows_, mode); });
}

void TForm_Ratemill::BitBtn_SaveCalculateClick() {
  if (!leaveCurrentField(BitBtn_SaveCalculate)) return;
  const int index = compoundingIndex();
  runCommand([&](Outcome& out) { accrua::BitBtn_SaveCalculateClick(out, savingsRows_, index); });
}

void TForm_Ratemill::BitBtn_DayCalculateClick() {
  if (!leaveCurrentField(BitBtn_DayCalculate)) return;
  runCommand([&](Outcome& out) { accrua::BitBtn_DayCalculateClick(out); });
}

}  // namespace accrua
