#include "app/LoanInfo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/button_pictures.h"
#include "app/date_edit.h"
#include "app/entry_fields.h"
#include "app/frame_centring.h"
#include "core/outcome.h"
#include "print/page_model.h"

namespace accrua {

namespace {

QFont dialogFont() {
  QFont font;
  font.setFamilies(fontFamiliesFor(QStringLiteral("MS Sans Serif")));
  font.setPixelSize(11);
  return font;
}

}  // namespace

TForm_LoanInfo::TForm_LoanInfo(QWidget* mainWindow, Prompts& prompts, Date today)
    : QDialog(mainWindow), mainWindow_(mainWindow), prompts_(prompts), today_(today) {
  setObjectName(QStringLiteral("Form_LoanInfo"));
  setWindowTitle(QStringLiteral("Enter Amortization Information"));
  // A fixed dialog frame with no title-bar buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(dialogFont());
  setFixedSize(218, 161);
  createFields();
  createButtons();
  setTabOrder(Edit_Purpose, MaskEdit_Date);
  setTabOrder(MaskEdit_Date, BitBtn_Ok);
  setTabOrder(BitBtn_Ok, BitBtn_Cancel);
  // Over the main window with outer sizes, frames included; the top first.
  centring_ = new FrameCentring(this, [this](const QSize& frame) {
    const QRect main = outerGeometryOf(mainWindow_->window());
    const int top = centredPosition(main.top(), main.height(), frame.height());
    const int left = centredPosition(main.left(), main.width(), frame.width());
    return QPoint(left, top);
  });
}

void TForm_LoanInfo::createFields() {
  Label1 = new QLabel(QStringLiteral("Purpose of the loan"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(24, 18);
  Label1->adjustSize();

  Edit_Purpose = makeEntryField(this);
  Edit_Purpose->setObjectName(QStringLiteral("Edit_Purpose"));
  Edit_Purpose->setGeometry(24, 32, 173, 21);
  Edit_Purpose->setText(QStringLiteral("GENERAL"));
  Edit_Purpose->installEventFilter(this);
  // The labels name their fields for screen readers.
  Label1->setBuddy(Edit_Purpose);

  Label2 = new QLabel(QStringLiteral("Origination Date"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(24, 64);
  Label2->adjustSize();

  MaskEdit_Date = new DateEdit(this);
  MaskEdit_Date->setObjectName(QStringLiteral("MaskEdit_Date"));
  MaskEdit_Date->setGeometry(24, 80, 69, 21);
  MaskEdit_Date->setFieldText(QString::fromLatin1(kEmptyDateText.data(), kEmptyDateText.size()));
  MaskEdit_Date->installEventFilter(this);
  Label2->setBuddy(MaskEdit_Date);
}

QString TForm_LoanInfo::purpose() const { return Edit_Purpose->text(); }
QString TForm_LoanInfo::dateText() const { return MaskEdit_Date->fieldText(); }

void TForm_LoanInfo::createButtons() {
  BitBtn_Ok = new QPushButton(okPicture(), QStringLiteral("OK"), this);
  BitBtn_Ok->setObjectName(QStringLiteral("BitBtn_Ok"));
  BitBtn_Ok->setGeometry(19, 124, 75, 25);
  BitBtn_Ok->setDefault(true);
  BitBtn_Ok->installEventFilter(this);
  connect(BitBtn_Ok, &QPushButton::clicked, this, &TForm_LoanInfo::BitBtn_OkClick);

  BitBtn_Cancel = new QPushButton(cancelPicture(), QStringLiteral("Cancel"), this);
  BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
  BitBtn_Cancel->setGeometry(123, 124, 75, 25);
  // A focused button takes Enter itself; OK takes it everywhere else.
  BitBtn_Cancel->setAutoDefault(true);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &TForm_LoanInfo::BitBtn_CancelClick);
}

void TForm_LoanInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TForm_LoanInfo::FormShow() {
  MaskEdit_Date->setFieldText(QString::fromStdString(FormatDateText(today_)));
  MaskEdit_Date->setModified(false);
  if (!mainWindow_) return;
  centring_->placeOnShow(mainWindow_);
}

void TForm_LoanInfo::keyPressEvent(QKeyEvent* event) {
  // Esc is the Cancel button's key (a modified date field takes it first).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    BitBtn_Cancel->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TForm_LoanInfo::refuseLeavingDate() {
  if (inRefusal_) return false;
  inRefusal_ = true;
  const bool refused = MaskEdit_Date->refuseLeave(&prompts_);
  inRefusal_ = false;
  return refused;
}

bool TForm_LoanInfo::eventFilter(QObject* watched, QEvent* event) {
  // The click whose press tried to leave a refusing date field must not
  // reach its button afterwards.
  if (swallowedClick_.swallow(watched, event)) return true;
  if (watched == MaskEdit_Date && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    QWidget* to = QApplication::focusWidget();
    // Another window or a menu taking the focus is no leave, and Cancel
    // abandons the dialog whatever the field holds.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (!to || to->window() != this || to == BitBtn_Cancel) return false;
    if (refuseLeavingDate() && reason == Qt::MouseFocusReason) swallowedClick_.pressOn(to);
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_LoanInfo::BitBtn_OkClick() {
  // Enter reaches the default button without moving the focus, so the date
  // rule is checked here as well.
  if (MaskEdit_Date->hasFocus() && refuseLeavingDate()) return;
  Cancelled = false;
  accept();
}

void TForm_LoanInfo::BitBtn_CancelClick() {
  Cancelled = true;
  reject();
}

}  // namespace accrua
