#include "app/Preview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/button_pictures.h"
#include "app/frame_centring.h"
#include "app/preview_layout.h"
#include "print/job_progress.h"
#include "print/page_model.h"
#include "report/report_document.h"

namespace accrua {

namespace {

// The size the preview opens at when the screen has room for it.
constexpr QSize kPreviewSize(800, 600);

QFont pixelFont(const QString& face, int pixels, bool bold = false) {
  QFont font;
  font.setFamilies(fontFamiliesFor(face));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QTextCharFormat charFormatOf(const LineFormat& format) {
  QTextCharFormat f;
  const QFont font = reportFont(format);
  // The line keeps its report face first, the stand-ins after it.
  f.setFontFamilies(fontFamiliesFor(QString::fromLatin1(format.face)));
  f.setFontPointSize(font.pointSize());
  f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  f.setFontUnderline(format.underline);
  f.setFontFixedPitch(font.fixedPitch());
  f.setFontKerning(false);
  return f;
}

}  // namespace

QTextDocument* buildPreviewDocument(const ReportDocument& doc, QObject* parent, JobProgress* fill) {
  auto text = std::make_unique<QTextDocument>(parent);
  text->setUndoRedoEnabled(false);
  text->setDefaultFont(pixelFont(QStringLiteral("Courier New"), 13));
  text->setDocumentMargin(2);
  QTextCursor cursor(text.get());
  // One edit block for the whole fill: outside one, every insertion has the
  // cursor find its x place, which makes the block's layout object; thousands
  // of those would be kept for lines the view may never show.
  cursor.beginEditBlock();
  // Reports repeat a handful of formats; converting each once keeps the fill
  // of the longest schedule cheap.
  std::vector<std::pair<LineFormat, QTextCharFormat>> seen;
  auto formatOf = [&](const LineFormat& lf) -> QTextCharFormat {
    for (const auto& [key, value] : seen)
      if (key == lf) return value;
    seen.emplace_back(lf, charFormatOf(lf));
    return seen.back().second;
  };
  // Lines in a row that share one format go in as one text, the lines
  // separated by paragraph separators: insertText makes each its block with
  // that format as the block's own, so empty lines keep their height too.
  // A long run goes in a chunk of lines at a time, so that a report of
  // thousands of pages can tell its progress and be cancelled; a chunk of very
  // long lines (balances thousands of digits long) ends early, so no step
  // holds the window up for long.
  constexpr std::size_t kChunkLines = 256;
  constexpr qsizetype kChunkCharacters = 1 << 16;
  const ReportDocument::Lines lines = doc.lines();
  QString run;
  for (std::size_t i = 0; i < lines.size();) {
    const LineFormat& lf = lines[i].format;
    const QTextCharFormat f = formatOf(lf);
    if (i == 0) {
      cursor.setBlockCharFormat(f);
    } else {
      cursor.insertBlock(QTextBlockFormat(), f);
    }
    std::size_t j = i;
    while (j < lines.size() && lines[j].format == lf) {
      run.clear();
      const std::size_t chunkEnd = std::min(lines.size(), j + kChunkLines);
      for (; j < chunkEnd && lines[j].format == lf && run.size() < kChunkCharacters; ++j) {
        if (j > i) run += QChar::ParagraphSeparator;
        run += QLatin1String(lines[j].text.data(), static_cast<qsizetype>(lines[j].text.size()));
      }
      cursor.insertText(run, f);
      if (fill != nullptr && !fill->advance(j, lines.size())) return nullptr;
    }
    i = j;
  }
  cursor.endEditBlock();
  if (fill != nullptr) fill->advance(lines.size(), lines.size());
  // Laid out a line at a time as it is seen, not all of it before the view
  // knows its size (see PreviewLayout).
  new PreviewLayout(text.get());
  return text.release();
}

TForm_Preview::TForm_Preview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_Preview"));
  setWindowTitle(QStringLiteral("Print Preview"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
  setSizeGripEnabled(true);
  resize(kPreviewSize);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  createPanel();
  createView();
  layout->addWidget(Panel_Ok);
  layout->addWidget(RichEdit_Preview, 1);
  // The buttons first, then the report, which a keyboard or screen-reader
  // user can thus reach to read it.
  setTabOrder(BitBtn_PreviewPrint, BitBtn_Ok);
  setTabOrder(BitBtn_Ok, RichEdit_Preview);

  // Centred on the screen the window opens on, frame included; on a screen
  // too small for 800 x 600 and the frame, as large as the screen's
  // available area, so the caption and both buttons stay on the screen.
  centring_ = new FrameCentring(this, [this, parent](const QSize& frame) {
    return centredOnScreen(parent ? parent->screen() : nullptr, frame, pos());
  });
  centring_->setFit([this, parent](const QMargins& frame) {
    const QScreen* on = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return on ? fittedClientSize(kPreviewSize, frame, on->availableGeometry()) : kPreviewSize;
  });
}

void TForm_Preview::createPanel() {
  Panel_Ok = new QLabel(QStringLiteral("Print Preview     "), this);
  Panel_Ok->setObjectName(QStringLiteral("Panel_Ok"));
  Panel_Ok->setFixedHeight(34);
  Panel_Ok->setAlignment(Qt::AlignCenter);
  Panel_Ok->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 16, true));
  Panel_Ok->setFrameShape(QFrame::NoFrame);
  Panel_Ok->installEventFilter(this);  // keeps the buttons at its edges

  BitBtn_PreviewPrint = new QPushButton(Panel_Ok);
  BitBtn_PreviewPrint->setObjectName(QStringLiteral("BitBtn_PreviewPrint"));
  BitBtn_PreviewPrint->setGeometry(5, 4, 27, 27);
  BitBtn_PreviewPrint->setIcon(printPicture());
  // The window shows no hints: the text is kept, never displayed.
  BitBtn_PreviewPrint->setProperty("hint", QStringLiteral("Print amortization"));
  // A picture alone says nothing to a screen reader: the hint names it.
  BitBtn_PreviewPrint->setAccessibleName(QStringLiteral("Print amortization"));
  // A focused button takes Enter itself; Close takes it everywhere else.
  BitBtn_PreviewPrint->setAutoDefault(true);
  BitBtn_PreviewPrint->installEventFilter(this);
  connect(BitBtn_PreviewPrint, &QPushButton::clicked, this, &TForm_Preview::BitBtn_PreviewPrintClick);

  BitBtn_Ok = new QPushButton(QStringLiteral("&Close"), Panel_Ok);
  BitBtn_Ok->setObjectName(QStringLiteral("BitBtn_Ok"));
  BitBtn_Ok->setGeometry(711, 4, 75, 27);
  BitBtn_Ok->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
  BitBtn_Ok->setIcon(okPicture());
  BitBtn_Ok->setDefault(true);
  BitBtn_Ok->installEventFilter(this);
  connect(BitBtn_Ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm_Preview::createView() {
  RichEdit_Preview = new QTextEdit(this);
  RichEdit_Preview->setObjectName(QStringLiteral("RichEdit_Preview"));
  RichEdit_Preview->setReadOnly(true);
  RichEdit_Preview->setUndoRedoEnabled(false);
  RichEdit_Preview->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit_Preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit_Preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit_Preview->setFocusPolicy(Qt::StrongFocus);
  RichEdit_Preview->setTabChangesFocus(true);
  RichEdit_Preview->setFont(pixelFont(QStringLiteral("Courier New"), 13));
}

bool TForm_Preview::showReport(const ReportDocument& doc, JobProgress* fill) {
  QTextDocument* text = buildPreviewDocument(doc, RichEdit_Preview, fill);
  if (text == nullptr) return false;
  // The view deletes the document it held, since it is the parent of both.
  RichEdit_Preview->setDocument(text);
  // Every report opens at its title: the amortization report asks for it,
  // and the savings and daily reports read best from the top too.
  RichEdit_Preview->moveCursor(QTextCursor::Start);
  RichEdit_Preview->verticalScrollBar()->setValue(0);
  RichEdit_Preview->horizontalScrollBar()->setValue(0);
  return true;
}

void TForm_Preview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) centring_->placeOnShow(parentWidget());
  FormShow();
}

void TForm_Preview::FormShow() { BitBtn_Ok->setFocus(Qt::OtherFocusReason); }

bool TForm_Preview::eventFilter(QObject* watched, QEvent* event) {
  // The print button keeps its place at the panel's left; Close keeps its
  // distance from the right edge as the window is resized (at 800 pixels it
  // sits at 711).
  if (watched == Panel_Ok && event->type() == QEvent::Resize) {
    BitBtn_PreviewPrint->move(5, 4);
    BitBtn_Ok->move(Panel_Ok->width() - (800 - 711), 4);
  }
  // A button would take Up and Down to move the focus; here they scroll.
  if ((watched == BitBtn_Ok || watched == BitBtn_PreviewPrint) && event->type() == QEvent::KeyPress &&
      scrollReport(static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

bool TForm_Preview::scrollReport(const QKeyEvent* event) {
  QScrollBar* bar = RichEdit_Preview->verticalScrollBar();
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  if (mods == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
      case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
      case Qt::Key_Down: action = QAbstractSlider::SliderSingleStepAdd; break;
      case Qt::Key_Up: action = QAbstractSlider::SliderSingleStepSub; break;
      default: break;
    }
  } else if (mods == Qt::ControlModifier) {
    if (event->key() == Qt::Key_Home) action = QAbstractSlider::SliderToMinimum;
    if (event->key() == Qt::Key_End) action = QAbstractSlider::SliderToMaximum;
  }
  if (action == QAbstractSlider::SliderNoAction) return false;
  bar->triggerAction(action);
  return true;
}

void TForm_Preview::keyPressEvent(QKeyEvent* event) {
  // No Cancel button: Esc must not close the window as QDialog would.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  // The scroll keys that the view passes on (Ctrl+Home, Ctrl+End) move the
  // report too, wherever the focus is in the window.
  if (scrollReport(event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm_Preview::BitBtn_PreviewPrintClick() {
  if (printNow_) printNow_();
}

}  // namespace accrua
