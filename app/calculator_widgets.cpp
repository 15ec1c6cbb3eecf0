#include "app/calculator_widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <functional>
#include <span>

#include "app/button_pictures.h"
#include "app/date_edit.h"
#include "app/entry_fields.h"
#include "app/field_widgets.h"
#include "app/menu_marks.h"
#include "savings/savings_calc.h"

namespace accrua {

namespace {

constexpr int kLabelAbove = 15;  // a label's top above its field's top
constexpr int kFieldHeight = 21;

// Tops of the loan term fields in the modes that show them.
constexpr int kPaymentModeYearsTop = 129;
constexpr int kPaymentModeMonthsTop = 177;
constexpr int kAmortizationYearsTop = 177;
constexpr int kAmortizationMonthsTop = 225;

template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// How a group's fields look: entry fields (a date field for a date), or one
// of the two kinds of read-only answer field.
enum class Look { Entry, HighlightedAnswer, PlainAnswer };

// A field in a group, with its label (named labelName) kLabelAbove pixels
// above it; a field without a label name has none.
struct FieldPlace {
  Field field;
  const char* labelName;
  int left;
  int top;
  int width;
};

struct GroupShape {
  const char* name;
  const char* title;
  QRect place;
  Look look;
  std::span<const FieldPlace> fields;
};

// The Calculate button and the small preview and print buttons beside it,
// at the top of the page from left.
struct CalculateRow {
  int left;
  const char* calculate;
  const char* preview;
  const char* previewHint;
  const char* print;
  const char* printHint;
};

// The shape the three pages share, in their Tab order: an "Enter Values"
// group of entry fields, the Calculate row, a "Totals" group of answers (the
// daily page has its totals first, though they hold no Tab stop).
struct PageShape {
  Page page;
  const char* sheetName;
  const char* caption;
  GroupShape values;
  CalculateRow row;
  GroupShape totals;
  bool totalsFirst = false;
};

// What a page puts into the shape: controls inside its "Enter Values" group
// followed by more of its fields (the savings compounding), and controls
// after its Calculate row (the loan modes and answers).
struct PageInsets {
  std::function<void(QGroupBox* values)> inValues;
  std::span<const FieldPlace> belowInValues;
  std::function<void(QWidget* sheet)> afterRow;
};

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

QLineEdit* makeField(Field f, Look look, QWidget* parent) {
  switch (look) {
    case Look::Entry:
      if (entryClass(f) == EntryClass::Date) return new DateEdit(parent);
      return makeEntryField(parent);
    case Look::HighlightedAnswer: return makeHighlightedAnswer(parent);
    case Look::PlainAnswer: break;
  }
  return makePlainAnswer(parent);
}

void addFields(FieldWidgets& fields, QWidget* group, Look look, std::span<const FieldPlace> places) {
  for (const FieldPlace& p : places) {
    QLineEdit* edit = makeField(p.field, look, group);
    edit->setGeometry(p.left, p.top, p.width, kFieldHeight);
    QLabel* label = nullptr;
    if (p.labelName) {
      const std::string_view caption = fieldCaption(p.field);
      label = named(new QLabel(QString::fromUtf8(caption.data(), qsizetype(caption.size())), group), p.labelName);
      label->move(p.left, p.top - kLabelAbove);
      label->adjustSize();
    }
    fields.add(p.field, edit, label);
  }
}

QGroupBox* addGroup(FieldWidgets& fields, QWidget* parent, const GroupShape& shape) {
  QGroupBox* g = groupBox(parent, shape.name, shape.title, shape.place);
  addFields(fields, g, shape.look, shape.fields);
  return g;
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

void addCalculateRow(QWidget* sheet, const CalculateRow& row, CalculatorPage& page) {
  page.calculate = named(new QPushButton(calculatePicture(), QStringLiteral("Calculate"), sheet), row.calculate);
  page.calculate->setGeometry(row.left, 12, 88, 27);
  page.preview = smallButton(sheet, row.preview, previewPicture(), row.previewHint, true);
  page.preview->setGeometry(row.left + 92, 12, 27, 27);
  page.print = smallButton(sheet, row.print, printPicture(), row.printHint, false);
  page.print->setGeometry(row.left + 123, 12, 27, 27);
}

CalculatorPage buildPage(QTabWidget* tabs, FieldWidgets& fields, const PageShape& shape,
                         const PageInsets& insets = {}) {
  CalculatorPage page{shape.page};
  page.sheet = named(new QWidget, shape.sheetName);
  page.firstField = shape.values.fields.front().field;
  tabs->addTab(page.sheet, QString::fromLatin1(shape.caption));
  if (shape.totalsFirst) addGroup(fields, page.sheet, shape.totals);
  QGroupBox* values = addGroup(fields, page.sheet, shape.values);
  if (insets.inValues) insets.inValues(values);
  addFields(fields, values, shape.values.look, insets.belowInValues);
  addCalculateRow(page.sheet, shape.row, page);
  if (insets.afterRow) insets.afterRow(page.sheet);
  if (!shape.totalsFirst) addGroup(fields, page.sheet, shape.totals);
  return page;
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

using F = Field;

constexpr FieldPlace kLoanValues[] = {
    {F::MaskEdit_Principle, "Label_Principle", 14, 32, 121},
    {F::MaskEdit_Interest, "Label_Interest", 14, 79, 80},
    {F::MaskEdit_Payment, "Label_Payment", 14, kPaymentModeYearsTop, 121},
    {F::MaskEdit_Years, "Label_NumYears", 14, kPaymentModeYearsTop, 80},
    {F::MaskEdit_Months, "Label_NumMonths", 14, kPaymentModeMonthsTop, 80},
};
constexpr FieldPlace kLengthOfLoan[] = {
    {F::MaskEdit_YearsAnswer, "Label_Years", 14, 34, 80},
    {F::MaskEdit_MonthsAnswer, "Label_Months", 14, 72, 80},
};
// Alone in its group, the payment answer has no label: the group's title,
// its caption, names it.
constexpr FieldPlace kPaymentAmount[] = {{F::MaskEdit_PaymentAnswer, nullptr, 14, 42, 121}};
constexpr FieldPlace kLoanTotals[] = {
    {F::MaskEdit_TotalPayments, "Label_PaymentsPaid", 14, 32, 121},
    {F::MaskEdit_TotalPrinciple, "Label_TotalPrinPaid", 14, 79, 121},
    {F::MaskEdit_TotalInterest, "Label_TotalInterest", 14, 126, 121},
    {F::MaskEdit_TotalNumberPayments, "Label_TotalPayments", 14, 173, 121},
};

constexpr FieldPlace kSavingsValues[] = {
    {F::MaskEdit_SaveAmount, "Label_SaveAmount", 14, 32, 121},
    {F::MaskEdit_SaveInterest, "Label_SaveInterest", 14, 79, 80},
};
constexpr FieldPlace kSavingsTerm[] = {
    {F::MaskEdit_SaveYears, "Label_SaveYears", 14, 196, 64},
    {F::MaskEdit_SaveMonths, "Label_SaveMonths", 96, 196, 64},
};
constexpr FieldPlace kSavingsTotals[] = {
    {F::MaskEdit_SaveIntAccrued, "Label_SaveIntAccrued", 12, 32, 108},
    {F::MaskEdit_SaveEndBalance, "Label_SaveEndBalance", 12, 79, 108},
};

constexpr FieldPlace kDailyValues[] = {
    {F::MaskEdit_StartDate, "Label_DayStartDate", 10, 32, 78},
    {F::MaskEdit_ReceiveDate, "Label_DayReceiveDate", 93, 32, 78},
    {F::MaskEdit_Days, "Label_Days", 10, 77, 80},
    {F::MaskEdit_DayPrinciple, "Label_PrincipleBalance", 10, 122, 121},
    {F::MaskEdit_DayInterest, "Label_InterestRate", 10, 167, 80},
    {F::MaskEdit_DayPayment, "Label_DayPayment", 10, 212, 121},
};
constexpr FieldPlace kDailyTotals[] = {
    {F::MaskEdit_DailyRate, "Label_DailyRate", 12, 32, 108},
    {F::MaskEdit_IntPerPeriod, "Label_InterestPerPeriod", 12, 77, 108},
    {F::MaskEdit_principlePayment, "Label_PrinciplePayment", 12, 122, 108},
    {F::MaskEdit_IntAccrued, "Label_IntAccrued", 12, 167, 108},
    {F::MaskEdit_RemainingBalance, "Label_ReminingBalance", 12, 212, 108},
};

// The radio buttons of the modes, one under another below the answer
// groups; the Payment Amount mode is in force at start.
void addLoanModes(QWidget* sheet, LoanPage& loan) {
  QList<QAbstractButton*> radios;
  for (LoanModeControl& m : loan.modes) {
    m.radio = named(new QRadioButton(QString::fromLatin1(m.radioCaption), sheet), m.radioName);
    m.radio->setGeometry(171, 156 + 21 * static_cast<int>(radios.size()), 146, 20);
    radios.push_back(m.radio);
  }
  loan.of(LoanMode::PaymentAmount).radio->setChecked(true);
  tabStopOnCheckedOnly(radios);
}

// The two answer groups, in one place: the payment amount shows at start.
void addLoanAnswers(FieldWidgets& fields, QWidget* sheet, LoanPage& loan) {
  loan.GroupBox_LengthOfLoan = addGroup(
      fields, sheet,
      {"GroupBox_LengthOfLoan", "Length of Loan", QRect(167, 49, 150, 100), Look::HighlightedAnswer, kLengthOfLoan});
  loan.GroupBox_LengthOfLoan->hide();
  loan.GroupBox_PaymentAmount = addGroup(
      fields, sheet,
      {"GroupBox_PaymentAmount", "Payment Amount", QRect(167, 49, 150, 100), Look::HighlightedAnswer, kPaymentAmount});
}

}  // namespace

QFont calculatorFont() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(8);
  return f;
}

CalculatorPage buildLoanPage(QTabWidget* tabs, FieldWidgets& fields, LoanPage& loan) {
  const PageShape shape{
      .page = Page::Loan,
      .sheetName = "TabSheet_Calculate",
      .caption = loan.of(LoanMode::PaymentAmount).pageCaption,
      .values = {"GroupBox_EnterValues", "Enter Values", QRect(4, 4, 150, 256), Look::Entry, kLoanValues},
      .row = {167, "BitBtn_Calculate", "BitBtn_CalculatePrintPreview", "Preview Amortization", "BitBtn_CalculatePrint",
              "Print amortization"},
      .totals = {"GroupBox_Totals", "Totals", QRect(325, 4, 155, 256), Look::PlainAnswer, kLoanTotals},
  };
  PageInsets insets;
  insets.afterRow = [&](QWidget* sheet) {
    addLoanModes(sheet, loan);
    addLoanAnswers(fields, sheet, loan);
  };
  CalculatorPage page = buildPage(tabs, fields, shape, insets);
  // The Payment Amount mode, in force at start, has no payment field.
  fields.label(F::MaskEdit_Payment)->hide();
  fields.widget(F::MaskEdit_Payment)->hide();
  loan.BitBtn_Exit = named(new QPushButton(cancelPicture(), QStringLiteral("Exit"), page.sheet), "BitBtn_Exit");
  loan.BitBtn_Exit->setGeometry(204, 229, 88, 27);
  return page;
}

CalculatorPage buildSavingsPage(QTabWidget* tabs, FieldWidgets& fields, QButtonGroup*& compounding) {
  const PageShape shape{
      .page = Page::Savings,
      .sheetName = "TabSheet_Savings",
      .caption = "Savings Interest",
      .values = {"GroupBox_EnterValues3", "Enter Values", QRect(4, 4, 180, 256), Look::Entry, kSavingsValues},
      .row = {192, "BitBtn_SaveCalculate", "BitBtn_SavePrintPreview", "Preview Interest Earned", "BitBtn_SavePrint",
              "Print Interest Earned"},
      .totals = {"GroupBox_Totals3", "Totals", QRect(348, 4, 132, 256), Look::PlainAnswer, kSavingsTotals},
  };
  // Between the rate and the term: the four choices in two columns, filled
  // column by column (Yearly and Bi-Yearly on the left).
  const auto choices = [&](QGroupBox* values) {
    auto* group = groupBox(values, "RadioGroup_SaveCompounded", "Compounded", QRect(10, 110, 160, 62));
    compounding = new QButtonGroup(tabs->window());
    compounding->setObjectName(QStringLiteral("RadioGroup_SaveCompoundedItems"));
    for (int i = 0; i < 4; ++i) {
      auto* r = new QRadioButton(QString::fromLatin1(CompoundingCaption(CompoundingAt(i))), group);
      r->setObjectName(QStringLiteral("RadioGroup_SaveCompounded_%1").arg(i));
      r->setGeometry(8 + (i / 2) * 76, 18 + (i % 2) * 20, 74, 19);
      compounding->addButton(r, i);
    }
    compounding->button(CompoundingPosition(kDefaultCompounding))->setChecked(true);
    tabStopOnCheckedOnly(compounding->buttons());
  };
  PageInsets insets;
  insets.inValues = choices;
  insets.belowInValues = kSavingsTerm;
  return buildPage(tabs, fields, shape, insets);
}

CalculatorPage buildDailyPage(QTabWidget* tabs, FieldWidgets& fields) {
  return buildPage(
      tabs, fields,
      {
          .page = Page::Daily,
          .sheetName = "TabSheet_Interest",
          .caption = "Daily Interest",
          .values = {"GroupBox_EnterValues2", "Enter Values", QRect(4, 4, 180, 256), Look::Entry, kDailyValues},
          .row = {192, "BitBtn_DayCalculate", "BitBtn_DayPrintPreview", "Preview Report", "BitBtn_DayPrint",
                  "Print Report"},
          .totals = {"GroupBox_Totals2", "Totals", QRect(348, 4, 132, 256), Look::PlainAnswer, kDailyTotals},
          .totalsFirst = true,
      });
}

void layOutLoanMode(const LoanPage& loan, const FieldWidgets& fields, LoanMode mode) {
  const bool showPayment = mode != LoanMode::PaymentAmount;
  const bool showTerm = mode != LoanMode::NumberOfPayments;
  loan.GroupBox_PaymentAmount->setVisible(mode == LoanMode::PaymentAmount);
  loan.GroupBox_LengthOfLoan->setVisible(mode == LoanMode::NumberOfPayments);
  fields.label(F::MaskEdit_Payment)->setVisible(showPayment);
  fields.widget(F::MaskEdit_Payment)->setVisible(showPayment);
  const int yearsTop = mode == LoanMode::PaymentAmount ? kPaymentModeYearsTop : kAmortizationYearsTop;
  const int monthsTop = mode == LoanMode::PaymentAmount ? kPaymentModeMonthsTop : kAmortizationMonthsTop;
  for (const auto& [f, top] : {std::pair{F::MaskEdit_Years, yearsTop}, std::pair{F::MaskEdit_Months, monthsTop}}) {
    QLineEdit* field = fields.widget(f);
    QLabel* label = fields.label(f);
    // The hidden term fields of the Number of Payments mode keep their places.
    if (showTerm) {
      field->move(field->x(), top);
      label->move(label->x(), top - kLabelAbove);
    }
    label->setVisible(showTerm);
    field->setVisible(showTerm);
  }
}

MainMenu buildMainMenu(QMenuBar* bar, QObject* owner) {
  bar->setObjectName(QStringLiteral("MainMenu1"));
  auto item = [owner](QMenu* menu, const char* name, const char* caption) {
    auto* a = named(new QAction(QString::fromLatin1(caption), owner), name);
    menu->addAction(a);
    return a;
  };
  auto separator = [owner](QMenu* menu, const char* name) {
    QAction* s = menu->addSeparator();
    s->setObjectName(QString::fromLatin1(name));
    s->setParent(owner);
  };
  MainMenu m;
  QMenu* file = named(bar->addMenu(QStringLiteral("&File")), "File1");
  m.PrintPreview1 = item(file, "PrintPreview1", "&Print Preview");
  m.Print1 = item(file, "Print1", "&Print");
  separator(file, "N1");
  m.Exit1 = item(file, "Exit1", "E&xit");
  m.PrintPreview1->setEnabled(false);
  m.Print1->setEnabled(false);

  QMenu* calc = named(bar->addMenu(QStringLiteral("&Calculate")), "Calculate1");
  m.PaymentAmount1 = item(calc, "PaymentAmount1", "&Payment Amount");
  m.NumberofPayments1 = item(calc, "NumberofPayments1", "&Number of Payments");
  m.AmortizationSchedule1 = item(calc, "AmortizationSchedule1", "&Amortization Schedule");
  separator(calc, "N2");
  m.SavingsInterest1 = item(calc, "SavingsInterest1", "&Savings Interest");
  m.DailyInterest1 = item(calc, "DailyInterest1", "&Daily Interest");
  for (QAction* a : {m.PaymentAmount1, m.NumberofPayments1, m.AmortizationSchedule1}) a->setCheckable(true);
  m.PaymentAmount1->setChecked(true);

  QMenu* options = named(bar->addMenu(QStringLiteral("&Options")), "Options1");
  m.UseDefaultPrinter1 = item(options, "UseDefaultPrinter1", "Use Default &Printer");
  m.UseDefaultDate1 = item(options, "UseDefaultDate1", "Use Default &Date");
  m.UseDefaultPrinter1->setCheckable(true);
  m.UseDefaultDate1->setCheckable(true);
  useMenuMarkStyle(bar);
  return m;
}

QLabel* buildWorkingPanel(QWidget* parent) {
  auto* panel = named(new QLabel(QStringLiteral("Working..."), parent), "Panel_Working");
  panel->setGeometry(153, 101, 185, 77);
  panel->setAlignment(Qt::AlignCenter);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, Qt::red);
  p.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(p);
  QFont f = calculatorFont();
  f.setPointSize(14);
  f.setBold(true);
  panel->setFont(f);
  panel->hide();
  return panel;
}

}  // namespace accrua
