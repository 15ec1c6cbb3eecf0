// The print preview window: what it shows, its keys and its print button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "app/Preview.h"
#include "app/report_windows.h"
#include "report/report_document.h"
#include "tests/print/page_model_test_support.h"
#include "tests/support/window_parts.h"

namespace accrua {
namespace {

// Drives the print preview and the printer setup dialog with Qt mouse and key events, then reads
// back what the widgets hold. The fixture opens one window on a five-line report with a print
// action that only counts, and most tests work on that window. The close test builds a new window
// per case, because a closed one cannot serve the next. The last two tests call functions that run
// a modal dialog, so they queue a timer callback first and act on the dialog from inside its event
// loop.
ReportDocument smallReport() {
  ReportDocument doc;
  doc.add("                 Title");  // Arial 12 bold
  doc.add("");
  // Face and size hold for the lines added after them. Bold is still on from the document's
  // starting font, so the heading line comes out bold and underlined; the data row comes out plain
  // only because both are switched off before it is added.
  doc.setFace("courier new");
  doc.setSize(10);
  doc.setUnderline(true);
  doc.add("     PMT     DATE");
  doc.setBold(false);
  doc.setUnderline(false);
  doc.add("       1     04/05/2024");
  doc.add("");
  return doc;
}

class PreviewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setPrintAction([this] { ++prints_; });
    window_.showReport(smallReport());
    window_.show();
    // QApplication::focusWidget() is null while no window of the program is active, and the focus,
    // Tab and Enter tests all read it.
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  TForm_Preview window_;
  // Returned by value, so each call builds a new PreviewParts from the window.
  test::PreviewParts parts() const { return test::PreviewParts(window_); }
  int prints_ = 0;
};

TEST_F(PreviewWindow, EachLineIsOneBlockInItsOwnFormat) {
  const QTextDocument* text = parts().RichEdit_Preview->document();
  // Five add() calls give five blocks; the empty line at the end counts too.
  ASSERT_EQ(text->blockCount(), 5);
  struct Case {
    int block;
    const char* text;
    const char* family;
    int points;
    bool bold, underline;
  } cases[] = {
      {0, "                 Title", "Arial", 12, true, false},
      {1, "", "Arial", 12, true, false},  // an empty line keeps its font's height
      {2, "     PMT     DATE", "courier new", 10, true, true},
      {3, "       1     04/05/2024", "courier new", 10, false, false},
      {4, "", "courier new", 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    const QTextBlock block = text->findBlockByNumber(c.block);
    EXPECT_EQ(block.text(), c.text);
    // An empty block has no text fragment to ask, so its font is read from the block's own
    // character format. For a block with text only the first fragment is examined.
    const QTextCharFormat f = block.text().isEmpty() ? block.charFormat() : block.begin().fragment().charFormat();
    // Stops the test before first() is called on an empty list.
    ASSERT_FALSE(f.fontFamilies().toStringList().isEmpty());
    EXPECT_EQ(f.fontFamilies().toStringList().first(), c.family);
    EXPECT_EQ(f.fontPointSize(), c.points);
    EXPECT_EQ(f.fontWeight() >= QFont::Bold, c.bold);
    EXPECT_EQ(f.fontUnderline(), c.underline);
  }
}

// SetUp has already shown five lines, so a count of 400 rather than 405 proves that the old text
// was replaced and not added to.
TEST_F(PreviewWindow, ShowingAnotherReportReplacesTheViewAndOpensAtTheTop) {
  ReportDocument longer;
  for (int i = 0; i < 400; ++i) longer.add("line " + std::to_string(i));
  window_.showReport(longer);
  // Lets pending layout work run, so that the scroll bar's range belongs to the new text when it
  // is read.
  QApplication::processEvents();
  EXPECT_EQ(parts().RichEdit_Preview->document()->blockCount(), 400);
  EXPECT_EQ(parts().RichEdit_Preview->document()->firstBlock().text(), "line 0");
  EXPECT_EQ(parts().RichEdit_Preview->textCursor().position(), 0);
  EXPECT_EQ(parts().RichEdit_Preview->verticalScrollBar()->value(), 0);
  // Without a range to scroll in, the value of 0 checked above would prove nothing.
  EXPECT_GT(parts().RichEdit_Preview->verticalScrollBar()->maximum(), 0);
}

TEST_F(PreviewWindow, IsLaidOutAsAReadOnlyUnwrappedViewUnderThePanel) {
  EXPECT_EQ(window_.windowTitle(), "Print Preview");
  EXPECT_EQ(window_.size(), QSize(800, 600));
  EXPECT_FALSE(window_.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window_.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(parts().Panel_Ok->text(), "Print Preview     ");
  EXPECT_EQ(parts().Panel_Ok->geometry(), QRect(0, 0, 800, 34));
  EXPECT_EQ(parts().BitBtn_PreviewPrint->geometry(), QRect(5, 4, 27, 27));
  EXPECT_TRUE(parts().BitBtn_PreviewPrint->toolTip().isEmpty());  // its hint is not shown
  EXPECT_EQ(parts().BitBtn_PreviewPrint->property("hint").toString(), "Print amortization");
  EXPECT_EQ(parts().BitBtn_Ok->geometry(), QRect(711, 4, 75, 27));
  EXPECT_EQ(parts().BitBtn_Ok->text(), "&Close");
  EXPECT_TRUE(parts().BitBtn_Ok->isDefault());
  // The view takes what the panel leaves: 34 + 566 = 600, the window's height.
  EXPECT_EQ(parts().RichEdit_Preview->geometry(), QRect(0, 34, 800, 566));
  EXPECT_TRUE(parts().RichEdit_Preview->isReadOnly());
  EXPECT_EQ(parts().RichEdit_Preview->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(parts().RichEdit_Preview->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(parts().RichEdit_Preview->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(QApplication::focusWidget(), parts().BitBtn_Ok);
}

// The buttons first, then the report: a keyboard or screen-reader user
// reaches the text to read it. From Close, where the window opens, Tab goes
// to the view and on to the print button.
TEST_F(PreviewWindow, TabReachesTheViewAfterTheButtons) {
  // The list ends with the view again, which proves that Tab wraps round from Close instead of
  // stopping there.
  const QWidget* expected[] = {parts().RichEdit_Preview, parts().BitBtn_PreviewPrint, parts().BitBtn_Ok,
                               parts().RichEdit_Preview};
  ASSERT_EQ(QApplication::focusWidget(), parts().BitBtn_Ok);
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << QApplication::focusWidget()->objectName().toStdString();
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), parts().BitBtn_Ok);
}

// Close was left at x = 711 whatever the window's width.
TEST_F(PreviewWindow, TheButtonsKeepToThePanelsEdgesAsTheWindowIsResized) {
  // The widths shrink, grow and shrink again, so a layout that adjusts in one direction only would
  // fail.
  for (const int width : {500, 800, 1200, 640}) {
    SCOPED_TRACE(width);
    window_.resize(width, 400);
    QApplication::processEvents();
    EXPECT_EQ(parts().Panel_Ok->width(), width);
    EXPECT_EQ(parts().BitBtn_PreviewPrint->geometry(), QRect(5, 4, 27, 27));
    // 89 is the button's width of 75 plus a gap of 14 to the right edge. At width 500 Close starts
    // at 411; at 800 it starts at 711.
    EXPECT_EQ(parts().BitBtn_Ok->geometry(), QRect(width - 89, 4, 75, 27));
    EXPECT_EQ(parts().RichEdit_Preview->geometry(), QRect(0, 34, width, 400 - 34));
  }
}

// The scroll keys move the report wherever the focus is in the window.
TEST_F(PreviewWindow, TheScrollKeysMoveTheReportFromAnyFocus) {
  ReportDocument longer;
  for (int i = 0; i < 400; ++i) longer.add("line " + std::to_string(i));
  window_.showReport(longer);
  QApplication::processEvents();
  QScrollBar* bar = parts().RichEdit_Preview->verticalScrollBar();
  ASSERT_GT(bar->maximum(), bar->pageStep());
  // The expected position is a function because page and line steps depend on the laid-out size
  // and are known only at run time.
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // where the view is after the key, from the middle of the report
    std::function<int(const QScrollBar*, int)> expected;
  };
  const Key keys[] = {
      {"PgDn", Qt::Key_PageDown, Qt::NoModifier, [](const QScrollBar* b, int at) { return at + b->pageStep(); }},
      {"PgUp", Qt::Key_PageUp, Qt::NoModifier, [](const QScrollBar* b, int at) { return at - b->pageStep(); }},
      {"Down", Qt::Key_Down, Qt::NoModifier, [](const QScrollBar* b, int at) { return at + b->singleStep(); }},
      {"Up", Qt::Key_Up, Qt::NoModifier, [](const QScrollBar* b, int at) { return at - b->singleStep(); }},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, [](const QScrollBar* b, int) { return b->maximum(); }},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, [](const QScrollBar* b, int) { return b->minimum(); }},
  };
  QWidget* const focuses[] = {parts().BitBtn_Ok, parts().BitBtn_PreviewPrint, parts().RichEdit_Preview};
  for (QWidget* focus : focuses) {
    for (const Key& k : keys) {
      SCOPED_TRACE(focus->objectName().toStdString() + " " + k.name);
      focus->setFocus(Qt::TabFocusReason);
      const int middle = bar->maximum() / 2;
      // Each key starts from the middle, so the result does not depend on the key before it, and
      // both directions have room to move.
      bar->setValue(middle);
      QTest::keyClick(focus, k.key, k.mods);
      EXPECT_EQ(bar->value(), k.expected(bar, middle));
      EXPECT_EQ(QApplication::focusWidget(), focus) << "the keys scroll, they do not move the focus";
      EXPECT_TRUE(window_.isVisible());
    }
  }
  // The print button had the focus for a third of these presses, and none of them set it off.
  EXPECT_EQ(prints_, 0);
}

TEST_F(PreviewWindow, CloseAndEnterCloseTheWindowEscDoesNot) {
  struct Case {
    const char* name;
    std::function<void(TForm_Preview&)> act;
    bool closes;
    // clang-format off
  } cases[] = {
      {"Close button", [](TForm_Preview& w) { QTest::mouseClick(test::partsOf(w).BitBtn_Ok, Qt::LeftButton); }, true},
      {"Enter", [](TForm_Preview&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, true},
      {"title-bar close", [](TForm_Preview& w) { w.close(); }, true},
      {"Esc", [](TForm_Preview&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
      {"Esc in the view", [](TForm_Preview& w) {
         // The view gets the focus first, since a text widget may treat a key differently from the
         // Close button.
         test::partsOf(w).RichEdit_Preview->setFocus();
         QTest::keyClick(test::partsOf(w).RichEdit_Preview, Qt::Key_Escape);
       }, false},
      {"Enter in the view", [](TForm_Preview& w) {
         // With the focus moved off Close, Enter has to close the window by another way than
         // pressing the focused button.
         test::partsOf(w).RichEdit_Preview->setFocus();
         QTest::keyClick(test::partsOf(w).RichEdit_Preview, Qt::Key_Return);
       }, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm_Preview w;
    w.setPrintAction([] {});
    w.showReport(smallReport());
    w.show();
    // The fixture's window is open as well. Making this one active sends the cases that press keys
    // on focusWidget() to the right window.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    c.act(w);
    EXPECT_EQ(w.isVisible(), !c.closes);
  }
}

TEST_F(PreviewWindow, ThePrintButtonPrintsEachTimeAndTheWindowStaysOpen) {
  QTest::mouseClick(parts().BitBtn_PreviewPrint, Qt::LeftButton);
  QTest::mouseClick(parts().BitBtn_PreviewPrint, Qt::LeftButton);
  EXPECT_EQ(prints_, 2);
  EXPECT_TRUE(window_.isVisible());
  // Still 0, so printing has not ended the window with a nonzero result code.
  EXPECT_EQ(window_.result(), 0);
  // The print button now has the focus and takes Enter itself.
  ASSERT_EQ(QApplication::focusWidget(), parts().BitBtn_PreviewPrint);
  QTest::keyClick(parts().BitBtn_PreviewPrint, Qt::Key_Return);
  EXPECT_EQ(prints_, 3);
  EXPECT_TRUE(window_.isVisible());
}

// The modal window as the program opens it: the print button used twice,
// then Close.
TEST(PreviewWindowModal, ShowPrintPreviewReturnsWhenClosedAfterPrintingTwice) {
  int prints = 0;
  bool sawWindow = false;
  // Queued before showPrintPreview, which does not return until the window closes; the callback
  // runs once an event loop is turning.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<TForm_Preview*>(QApplication::activeModalWidget());
    // Leaves sawWindow false, which fails the test after the call returns.
    if (!w) return;
    sawWindow = true;
    test::partsOf(*w).BitBtn_PreviewPrint->click();
    test::partsOf(*w).BitBtn_PreviewPrint->click();
    // Close comes last because it ends the modal window.
    test::partsOf(*w).BitBtn_Ok->click();
  });
  // If the callback never closes the window, this does so after 5000 ms, so the test fails instead
  // of hanging. As a local it is destroyed with the test and cannot fire in a later one.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  watchdog.start(5000);
  NoProgress fill;
  EXPECT_TRUE(showPrintPreview(
      nullptr, smallReport(), [&] { ++prints; }, fill));
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(prints, 2);
}

// The printer setup dialog as the program opens it: confirmed or cancelled.
TEST(PrinterSetupDialog, ReturnsWhetherTheUserConfirmed) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  // Output goes to a PDF path in the temporary directory, which is removed when the test ends.
  printer.setOutputFileName(dir.filePath("setup.pdf"));
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    QString title;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      // A fatal assertion in a lambda leaves only the lambda, not the test around it.
      ASSERT_NE(d, nullptr);
      // Copied while the dialog is up, as the test has no pointer to it once the call has
      // returned.
      title = d->windowTitle();
      confirm ? d->accept() : d->reject();
    });
    EXPECT_EQ(runPrinterSetupDialog(nullptr, printer), confirm);
    EXPECT_EQ(title, "Print Setup");
  }
}

}  // namespace
}  // namespace accrua
