#include "app/Splash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <exception>

#include "app/application.h"
#include "app/button_pictures.h"
#include "app/frame_centring.h"
#include "app/opening_click.h"
#include "app/prompts.h"
#include "core/outcome.h"
#include "print/page_model.h"

namespace accrua {
namespace {

enum class Bevel { None, Raised, Lowered };

// A panel drawn with bevels: an optional outer and inner one-pixel bevel
// around a flat face, with an optional caption centred on it.
class BevelPanel : public QLabel {
 public:
  BevelPanel(QWidget* parent, Bevel outer, Bevel inner) : QLabel(parent), outer_(outer), inner_(inner) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    const int m = (outer != Bevel::None) + (inner != Bevel::None);
    setContentsMargins(m, m, m, m);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QPainter p(this);
    QRect r = rect();
    for (Bevel b : {outer_, inner_}) {
      if (b == Bevel::None) continue;
      const QColor light = palette().color(QPalette::Light);
      const QColor dark = palette().color(QPalette::Dark);
      const QColor topLeft = b == Bevel::Raised ? light : dark;
      const QColor bottomRight = b == Bevel::Raised ? dark : light;
      p.setPen(topLeft);
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(bottomRight);
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      r.adjust(1, 1, -1, -1);
    }
  }

 private:
  Bevel outer_;
  Bevel inner_;
};

// The faces the window was designed with come first; on systems without
// them the metric-compatible or look-alike faces follow.
QFont face(const QStringList& families, int pixelSize, bool bold, bool italic) {
  QFont f;
  f.setFamily(firstInstalledFamily(families));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QFont timesNewRoman(int px, bool bold, bool italic = false) {
  return face({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
               QStringLiteral("DejaVu Serif")},
              px, bold, italic);
}

QFont arial(int px, bool bold) {
  return face({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
               QStringLiteral("DejaVu Sans")},
              px, bold, false);
}

QFont brushScript(int px) {
  return face({QStringLiteral("Brush Script MT"), QStringLiteral("Z003"), QStringLiteral("URW Chancery L"),
               QStringLiteral("Liberation Serif")},
              px, false, true);
}

QFont windowFont() {
  return face({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
               QStringLiteral("DejaVu Sans")},
              11, false, false);
}

// The boxes have fixed sizes; where a stand-in face runs wider than the
// original, the text is made smaller rather than cut.
void fitText(QLabel* label) {
  QFont f = label->font();
  const QRect box = label->contentsRect();
  while (f.pixelSize() > 6) {
    const QFontMetrics fm(f);
    if (fm.horizontalAdvance(label->text()) <= box.width() &&
        fm.tightBoundingRect(label->text()).height() <= box.height()) {
      break;
    }
    f.setPixelSize(f.pixelSize() - 1);
  }
  label->setFont(f);
}

QLabel* label(QWidget* parent, const char* name, const QRect& place, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(place);
  l->setFont(font);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  l->setAlignment(alignment);
  fitText(l);
  return l;
}

BevelPanel* panel(QWidget* parent, const char* name, const QRect& place, Bevel outer, Bevel inner) {
  auto* p = new BevelPanel(parent, outer, inner);
  p->setObjectName(QLatin1String(name));
  p->setGeometry(place);
  return p;
}

void setFace(QWidget* w, const QColor& colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, colour);
  w->setPalette(pal);
}

}  // namespace

TForm_Splash::TForm_Splash(Prompts* prompts, CalculatorFactory createCalculator, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompts_(prompts),
      createCalculator_(std::move(createCalculator)) {
  setObjectName(QStringLiteral("Form_Splash"));
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setFont(windowFont());
  setFixedSize(492, 313);
  setSizeGripEnabled(false);

  Panel1 = panel(this, "Panel1", QRect(0, 0, 492, 313), Bevel::Raised, Bevel::None);
  createTitleBlock();
  createAddressBlock();
  createFooter();
  BitBtn_Ok->setFocus();
  centring_ = new FrameCentring(this, [this](const QSize& frame) { return centredOnScreen(screen(), frame, pos()); });
}

TForm_Splash::~TForm_Splash() {
  // The calculator frees itself when it closes; one still open when the
  // program ends goes with the splash.
  delete calculator_.data();
}

void TForm_Splash::createTitleBlock() {
  Panel4 = panel(Panel1, "Panel4", QRect(19, 8, 453, 95), Bevel::None, Bevel::None);
  setFace(Panel4, Qt::black);
  Panel3 = panel(Panel4, "Panel3", QRect(4, 4, 446, 88), Bevel::None, Bevel::None);
  setFace(Panel3, Qt::white);
  Panel2 = panel(Panel3, "Panel2", QRect(2, 2, 442, 84), Bevel::Lowered, Bevel::None);
  // A child takes its parent's palette: give the title panel the button face
  // again, so that the white panel behind it shows only as a thin frame.
  setFace(Panel2, QApplication::palette().color(QPalette::Window));
  Panel2->setText(QString::fromLatin1(kAppTitle));
  Panel2->setFont(timesNewRoman(37, true, true));
  QPalette pal = Panel2->palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  Panel2->setPalette(pal);
  fitText(Panel2);

  Label1 = label(Panel2, "Label1", QRect(4, 3, 108, 19), QStringLiteral("Vardel Software"), arial(16, true), Qt::black);
  Label4 = label(Panel2, "Label4", QRect(1, 62, 440, 17), QString::fromUtf8(kSplashNotice), timesNewRoman(13, true),
                 Qt::black, Qt::AlignCenter);
}

void TForm_Splash::createAddressBlock() {
  Panel6 = panel(Panel1, "Panel6", QRect(97, 144, 297, 120), Bevel::None, Bevel::Lowered);
  Panel5 = panel(Panel1, "Panel5", QRect(104, 152, 281, 105), Bevel::Lowered, Bevel::Raised);
  // The three lines were placed to sit centred on the panel; centring each
  // text in its box keeps that for any text and face.
  const auto line = [this](const char* name, const QRect& place, const QString& text) {
    return label(Panel5, name, place, text, timesNewRoman(19, true), Qt::red, Qt::AlignHCenter | Qt::AlignTop);
  };
  Label7 = line("Label7", QRect(80, 15, 122, 22), QStringLiteral("Vardel Software"));
  Label8 = line("Label8", QRect(52, 42, 176, 22), QString::fromUtf8(kSplashStreet));
  Label9 = line("Label9", QRect(55, 68, 168, 22), QString::fromUtf8(kSplashCity));
}

void TForm_Splash::createFooter() {
  Label3 = label(Panel1, "Label3", QRect(8, 293, 81, 16), QStringLiteral("Version  3.3"), brushScript(16), Qt::black,
                 Qt::AlignCenter);

  BitBtn_Ok = new QPushButton(okPicture(), QStringLiteral("OK"), Panel1);
  BitBtn_Ok->setObjectName(QStringLiteral("BitBtn_Ok"));
  BitBtn_Ok->setGeometry(208, 279, 75, 25);
  BitBtn_Ok->setFont(windowFont());
  BitBtn_Ok->setDefault(true);
  BitBtn_Ok->installEventFilter(this);
  connect(BitBtn_Ok, &QPushButton::clicked, this, &TForm_Splash::BitBtn_OkClick);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(454, 278, 35, 33);
  Image1->setScaledContents(true);
  const QIcon icon = programIcon();
  if (!icon.isNull()) Image1->setPixmap(icon.pixmap(QSize(70, 66)));
  setWindowIcon(icon);
}

void TForm_Splash::BitBtn_OkClick() {
  // The button goes off before anything else, so a second press while the
  // calculator is being made does nothing.
  if (starting_ || calculator_) return;
  BitBtn_Ok->setEnabled(false);
  starting_ = true;
  try {
    calculator_ = createCalculator_();
  } catch (const std::exception& e) {
    failStart(e.what());
    return;
  } catch (...) {
    failStart(kUnknownFault);
    return;
  }
  if (!calculator_) {
    failStart(kUnknownFault);
    return;
  }
  try {
    calculator_->show();
  } catch (const std::exception& e) {
    // The window exists; a fault while it is shown is reported like any
    // command's and the run goes on with it.
    showFault(prompts_, this, e.what());
  } catch (...) {
    showFault(prompts_, this, kUnknownFault);
  }
  if (calculator_ && calculator_->isVisible()) {
    // Opened by a click, the calculator drops the second half of a double
    // click: its Exit lies where OK was.
    OpeningClickGuard::guard(calculator_, okPressed_);
    hide();
  } else {
    failStart(kUnknownFault);
  }
}

bool TForm_Splash::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BitBtn_Ok && event->type() == QEvent::MouseButtonPress) okPressed_.start();
  return QDialog::eventFilter(watched, event);
}

void TForm_Splash::failStart(const char* what) {
  // Without the calculator the splash is a dead end (no close button, OK
  // already used): say why and end the program.
  startFailed_ = true;
  showFault(prompts_, this, what);
  close();
}

void endProgramWhenClosed(TForm_Splash& splash) {
  // The calculator, not the last visible window, decides when the program
  // ends: hiding the splash must not end it, closing the splash must.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&splash, &TForm_Splash::closed, qApp, &QCoreApplication::quit);
}

void TForm_Splash::showEvent(QShowEvent* event) {
  // Centred on the screen by its outer size, frame included. The dialog's
  // own placement guesses a frame before any window has one, which puts the
  // first window of a run off centre.
  if (!centred_ && !event->spontaneous()) {
    centred_ = true;
    centring_->placeOnShow();
  }
  QDialog::showEvent(event);
}

void TForm_Splash::closeEvent(QCloseEvent* event) {
  // While the splash shows, a close request (the window manager's, as there
  // is no close button) is refused: the only way on is OK. The program ends
  // itself by closing the hidden splash, or this one when the calculator
  // could not be opened.
  if (isVisible() && !startFailed_) {
    event->ignore();
    return;
  }
  event->accept();
  if (!closed_) {
    closed_ = true;
    emit closed();
  }
}

}  // namespace accrua
