// The preview's own layout against Qt's standard rich-text layout of the same
// document in the same view: the same size, the same place for every line,
// the same hits and cursor places, and the same pixels wherever the view is
// scrolled to. Only when the work is done differs.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <string>

#include "app/Preview.h"
#include "app/preview_layout.h"
#include "report/report_document.h"
#include "tests/report/calculated_loan.h"

namespace accrua {
namespace {

// The view as the preview window sets it up.
std::unique_ptr<QTextEdit> previewView(QTextDocument* doc) {
  auto view = std::make_unique<QTextEdit>();
  view->setReadOnly(true);
  view->setLineWrapMode(QTextEdit::NoWrap);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setFont(doc->defaultFont());
  view->resize(800, 566);
  doc->setParent(view.get());
  view->setDocument(doc);
  view->show();
  return view;
}

// A report with every kind of line: the title face, the bold and underlined
// body, empty lines in both, and one line far wider than the view.
ReportDocument mixedReport() {
  ReportDocument doc = testing::scheduleReport(3);
  doc.add("");
  doc.setFace("Arial");
  doc.setSize(12);
  doc.setBold(true);
  doc.add("A proportional line, bold, with some WWW and iii in it");
  doc.setFace("Courier New");
  doc.setSize(10);
  doc.setBold(false);
  doc.add(std::string(400, '9') + ".00");
  doc.add("");
  return doc;
}

int inkedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
  return n;
}

struct Pair {
  std::unique_ptr<QTextEdit> own;
  std::unique_ptr<QTextEdit> standard;
};

Pair bothLayouts(const ReportDocument& report) {
  QTextDocument* own = buildPreviewDocument(report, nullptr);
  // A copy of the same text and formats gets Qt's standard layout.
  QTextDocument* standard = own->clone();
  standard->setDocumentMargin(own->documentMargin());
  Pair p{previewView(own), previewView(standard)};
  EXPECT_NE(qobject_cast<PreviewLayout*>(p.own->document()->documentLayout()), nullptr);
  EXPECT_EQ(qobject_cast<PreviewLayout*>(p.standard->document()->documentLayout()), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(p.own.get()));
  EXPECT_TRUE(QTest::qWaitForWindowExposed(p.standard.get()));
  return p;
}

TEST(PreviewLayout, PlacesEveryLineAsTheStandardLayoutDoes) {
  const Pair p = bothLayouts(mixedReport());
  QAbstractTextDocumentLayout* own = p.own->document()->documentLayout();
  QAbstractTextDocumentLayout* standard = p.standard->document()->documentLayout();
  EXPECT_EQ(own->documentSize(), standard->documentSize());
  ASSERT_EQ(p.own->document()->blockCount(), p.standard->document()->blockCount());
  QTextBlock a = p.own->document()->begin();
  QTextBlock b = p.standard->document()->begin();
  for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
    SCOPED_TRACE(a.blockNumber());
    EXPECT_EQ(own->blockBoundingRect(a), standard->blockBoundingRect(b));
  }
  // Hits and cursor places, on lines and between them, inside and outside.
  const QPointF points[] = {{0, 0},     {3, 3},       {40, 10}, {41.5, 200}, {300, 333},
                            {799, 777}, {2900, 1300}, {-5, 50}, {10, 1e6},   {5000, 1500}};
  for (const QPointF& at : points) {
    SCOPED_TRACE(at.x());
    SCOPED_TRACE(at.y());
    EXPECT_EQ(own->hitTest(at, Qt::FuzzyHit), standard->hitTest(at, Qt::FuzzyHit));
  }
  for (int position : {0, 1, 17, 500, 1800, p.own->document()->characterCount() - 1}) {
    SCOPED_TRACE(position);
    QTextCursor ca(p.own->document());
    ca.setPosition(position);
    QTextCursor cb(p.standard->document());
    cb.setPosition(position);
    EXPECT_EQ(p.own->cursorRect(ca), p.standard->cursorRect(cb));
  }
}

TEST(PreviewLayout, DrawsTheSamePixelsWhereverTheViewIsScrolled) {
  const Pair p = bothLayouts(mixedReport());
  QScrollBar* ownBar = p.own->verticalScrollBar();
  QScrollBar* standardBar = p.standard->verticalScrollBar();
  ASSERT_EQ(ownBar->maximum(), standardBar->maximum());
  ASSERT_EQ(p.own->horizontalScrollBar()->maximum(), p.standard->horizontalScrollBar()->maximum());
  ASSERT_GT(ownBar->maximum(), 0);
  const struct {
    const char* name;
    int vertical;  // parts of the range, of 4
    int horizontal;
  } places[] = {{"top", 0, 0},
                {"a quarter down", 1, 0},
                {"middle, scrolled right", 2, 2},
                {"end", 4, 0},
                {"end, far right", 4, 4}};
  for (const auto& at : places) {
    SCOPED_TRACE(at.name);
    for (QTextEdit* view : {p.own.get(), p.standard.get()}) {
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() * at.vertical / 4);
      view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() * at.horizontal / 4);
    }
    QApplication::processEvents();
    const QImage own = p.own->viewport()->grab().toImage();
    const QImage standard = p.standard->viewport()->grab().toImage();
    if (at.horizontal == 0) {
      EXPECT_GT(inkedPixels(own), 200) << "text is drawn";
    }
    EXPECT_TRUE(own == standard) << "the views differ";
  }
  // A selection is drawn as the standard layout draws it.
  for (QTextEdit* view : {p.own.get(), p.standard.get()}) {
    QTextCursor c(view->document());
    c.setPosition(5);
    c.setPosition(900, QTextCursor::KeepAnchor);
    view->setTextCursor(c);
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
  }
  QApplication::processEvents();
  EXPECT_TRUE(p.own->viewport()->grab().toImage() == p.standard->viewport()->grab().toImage());
}

// The size of the longest schedule is known without shaping its lines: only
// the lines drawn, and the widest of each format, are laid out.
TEST(PreviewLayout, ShapesOnlyTheLinesItShows) {
  ReportDocument report;
  report.setFace("Courier New");
  report.setSize(10);
  report.setBold(false);
  for (int i = 0; i < 5000; ++i) report.add("line " + std::to_string(i));
  QTextDocument* doc = buildPreviewDocument(report, nullptr);
  const auto view = previewView(doc);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  EXPECT_GT(doc->documentLayout()->documentSize().height(), 5000 * 10);
  int shaped = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) shaped += b.layout()->lineCount() > 0;
  EXPECT_LT(shaped, 200) << "of 5000 lines";
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_GT(doc->lastBlock().layout()->lineCount(), 0) << "the lines at the end are shaped once seen";
}

}  // namespace
}  // namespace accrua
