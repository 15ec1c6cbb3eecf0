// The page model printed to real PDF files and read back with poppler's tools:
// page breaks, column alignment, fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <set>

#include "print/page_model.h"
#include "print/printer_device.h"
#include "tests/print/page_model_test_support.h"
#include "tests/print/report_drawings.h"
#include "tests/report/calculated_loan.h"

namespace accrua {
namespace {

using testing::PdfLine;

class PageModelPdf : public ::testing::Test {
 protected:
  QString print(const ReportDocument& doc, const QPageSize& size, const QString& name = "report.pdf") {
    const QString file = dir_.filePath(name);
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, file, size);
    printDocument(printer, doc);
    return file;
  }
  QTemporaryDir dir_;
};

// The 361-payment schedule of a 30-year loan on both paper sizes: every page
// but the last is filled, nothing goes past the bottom edge, and the page
// after a break starts with the next line of the document, never a repeated
// heading.
TEST_F(PageModelPdf, LongScheduleBreaksPagesOnlyWhereTheNextLineDoesNotFit) {
  const ReportDocument doc = testing::scheduleReport(30);
  struct Case {
    const char* name;
    QPageSize::PageSizeId size;
  } cases[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pdf = print(doc, QPageSize(c.size), QString(c.name) + ".pdf");
    const auto pages = testing::readPdfWords(pdf);
    ASSERT_GT(pages.size(), 1u);
    EXPECT_EQ(testing::pdfPageCount(pdf), static_cast<int>(pages.size()));

    // The body pitch, from two payment lines in a row on the first page.
    const auto first = testing::linesOf(pages[0]);
    ASSERT_GT(first.size(), 20u);
    const double pitch = first[11].yMin - first[10].yMin;
    ASSERT_GT(pitch, 5.0);

    // The document's non-empty lines, each with the number of empty lines
    // right before it.
    std::vector<std::string> expected;
    std::vector<int> emptiesBefore;
    int empties = 0;
    for (const ReportLine& line : doc.lines()) {
      const QString t = QString::fromLatin1(line.text).simplified();
      if (t.isEmpty()) {
        ++empties;
        continue;
      }
      expected.push_back(t.toStdString());
      emptiesBefore.push_back(empties);
      empties = 0;
    }

    std::vector<std::string> printed;  // every non-empty line, in page order
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE(p + 1);
      const auto lines = testing::linesOf(pages[p]);
      ASSERT_FALSE(lines.empty());
      EXPECT_LE(lines.back().yMax, pages[p].height);
      if (p + 1 < pages.size()) {
        // Empty lines between the last text here and the first text of the
        // next page sit at this page's bottom or at the next page's top.
        const auto next = testing::linesOf(pages[p + 1]);
        ASSERT_FALSE(next.empty());
        const std::size_t j = printed.size() + lines.size();
        ASSERT_LT(j, emptiesBefore.size());
        const long atTop = std::lround(next.front().yMin / pitch);
        const long atBottom = emptiesBefore[j] - atTop;
        EXPECT_GE(atBottom, 0) << "the next page starts at its top";
        const double used = lines.back().yMax + atBottom * pitch;
        EXPECT_LE(used, pages[p].height + 0.5);
        EXPECT_GT(used + pitch, pages[p].height - 0.5) << "the next line would not have fit";
      }
      for (const PdfLine& l : lines) printed.push_back(l.text().toStdString());
    }
    EXPECT_EQ(printed, expected);
  }
}

// Every right-justified column of the payment and totals lines ends at one x.
TEST_F(PageModelPdf, RightJustifiedColumnsShareOneRightEdge) {
  const QString pdf = print(testing::scheduleReport(30), QPageSize(QPageSize::A4));
  const auto pages = testing::readPdfWords(pdf);
  ASSERT_FALSE(pages.empty());
  std::map<int, std::set<long>> edges;  // column -> rounded xMax in 1/100 pt
  int payments = 0;
  for (const auto& page : pages)
    for (const PdfLine& line : testing::linesOf(page)) {
      // A payment line: number, date and four amounts.
      if (line.words.size() != 6 || !line.words[1].text.contains('/')) continue;
      ++payments;
      for (int c = 0; c < 6; ++c) edges[c].insert(std::lround(line.words[c].xMax * 100));
    }
  EXPECT_EQ(payments, 361);
  for (const auto& [column, xs] : edges) {
    SCOPED_TRACE(column);
    EXPECT_EQ(xs.size(), 1u);
  }
  // The widest lines (95 columns of 10 pt) fit the width of A4.
  EXPECT_LT(*edges[5].begin(), std::lround(pages[0].width * 100));
}

TEST_F(PageModelPdf, FontsAreEmbeddedAndTheBodyFaceIsFixedPitch) {
  const QString pdf = print(testing::scheduleReport(2), QPageSize(QPageSize::A4));
  EXPECT_TRUE(testing::pdfFontsNotEmbedded(pdf).isEmpty())
      << testing::pdfFontsNotEmbedded(pdf).join(", ").toStdString();
  const QStringList names = testing::pdfFontNames(pdf);
  EXPECT_TRUE(names.filter("Mono").size() >= 2) << names.join(", ").toStdString();  // body and its bold

  struct Case {
    const char* face;
    bool bold;
  } faces[] = {{"Courier New", false}, {"courier new", true}, {"COURIER NEW", false}};
  for (const Case& c : faces) {
    SCOPED_TRACE(c.face);
    EXPECT_TRUE(QFontInfo(reportFont({c.face, 10, c.bold, false})).fixedPitch());
  }
  EXPECT_FALSE(QFontInfo(reportFont({"Arial", 12, true, false})).fixedPitch());
}

TEST_F(PageModelPdf, EachLineTakesItsOwnFormat) {
  ReportDocument doc;
  doc.add("TITLE");  // Arial 12 bold
  doc.setFace("Courier New");
  doc.setSize(10);
  doc.setBold(false);
  doc.add("BODY");
  const QString pdf = print(doc, QPageSize(QPageSize::A4));
  const auto pages = testing::readPdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const auto lines = testing::linesOf(pages[0]);
  ASSERT_EQ(lines.size(), 2u);
  // The 12 pt title is taller than the 10 pt body line.
  EXPECT_GT(lines[0].yMax - lines[0].yMin, lines[1].yMax - lines[1].yMin);
  EXPECT_NEAR(lines[0].words[0].xMin, 0.0, 1.0) << "no margin of our own";
}

TEST_F(PageModelPdf, AJobThatCannotStartRaisesAPrintError) {
  QPrinter printer(QPrinter::HighResolution);
  setUpPdfPrinter(printer, dir_.filePath("no/such/dir/report.pdf"), QPageSize(QPageSize::A4));
  EXPECT_THROW(printDocument(printer, testing::scheduleReport(1)), PrintError);
}

// The page model draws only the characters that can reach the paper. What a
// reader of the PDF sees is exactly what drawing every line whole and letting
// the paper's edge clip it gives, word for word and box for box; an over-wide
// line just no longer costs its whole width.
TEST_F(PageModelPdf, OnlyWhatReachesThePaperIsDrawnAndWhatIsSeenIsUnchanged) {
  ReportDocument wideTitle;
  wideTitle.setFace("Arial");
  wideTitle.setSize(12);
  wideTitle.setBold(true);
  wideTitle.add(std::string(3000, 'W') + " past the edge");
  wideTitle.add("a short one");
  const struct {
    const char* name;
    ReportDocument doc;
    QPageSize::PageSizeId size;
    bool overWide;
  } cases[] = {
      {"the 361-payment schedule on A4", testing::scheduleReport(30), QPageSize::A4, false},
      {"the 361-payment schedule on Letter", testing::scheduleReport(30), QPageSize::Letter, false},
      {"savings balances thousands of digits long", testing::longBalancesSavingsReport(2), QPageSize::A4, true},
      {"a proportional line past the edge", wideTitle, QPageSize::A4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString cut = print(c.doc, QPageSize(c.size), "cut.pdf");
    const QString whole = dir_.filePath("whole.pdf");
    {
      QPrinter printer(QPrinter::HighResolution);
      setUpPdfPrinter(printer, whole, QPageSize(c.size));
      testing::drawWholeLines(printer, c.doc);
    }
    const auto cutPages = testing::readPdfWords(cut);
    const auto wholePages = testing::readPdfWords(whole);
    ASSERT_EQ(cutPages.size(), wholePages.size());
    for (std::size_t p = 0; p < cutPages.size(); ++p) {
      ASSERT_EQ(cutPages[p].words.size(), wholePages[p].words.size()) << "page " << p + 1;
      for (std::size_t w = 0; w < cutPages[p].words.size(); ++w) {
        const testing::PdfWord& a = cutPages[p].words[w];
        const testing::PdfWord& b = wholePages[p].words[w];
        EXPECT_EQ(a.text, b.text) << "page " << p + 1 << " word " << w;
        EXPECT_NEAR(a.xMin, b.xMin, 0.01);
        EXPECT_NEAR(a.xMax, b.xMax, 0.01);
        EXPECT_NEAR(a.yMin, b.yMin, 0.01);
      }
    }
    // One glyph code per character drawn in the page contents.
    const qint64 cutBytes = testing::pdfInflatedStreamBytes(cut);
    const qint64 wholeBytes = testing::pdfInflatedStreamBytes(whole);
    if (c.overWide) {
      EXPECT_LT(cutBytes * 5, wholeBytes) << "the characters beyond the edge are not in the file";
    } else {
      EXPECT_EQ(cutBytes, wholeBytes);
    }
  }
}

// A font is given the first installed family of its list alone: a name that
// is not installed never reaches fontconfig's full fallback sort.
TEST(FirstInstalledFamily, PicksTheFirstInstalledNameOfTheList) {
  const QStringList installed = QFontDatabase::families();
  ASSERT_TRUE(installed.contains("Liberation Mono")) << "the report faces are part of the dependencies";
  // A family that several foundries make is listed as "Name [foundry]".
  QString byFoundries;
  for (const QString& family : installed) {
    if (family.endsWith(']') && family.contains(" [")) byFoundries = family.left(family.indexOf(" ["));
  }
  struct Case {
    const char* name;
    QStringList families;
    QString expected;
  } cases[] = {
      {"a missing face gives way to the next", {"No Such Face 1", "Liberation Mono", "DejaVu Sans"}, "Liberation Mono"},
      {"an installed first face stays", {"Liberation Sans", "Liberation Mono"}, "Liberation Sans"},
      {"case does not matter", {"No Such Face 1", "liberation mono"}, "liberation mono"},
      {"none installed keeps the first", {"No Such Face 1", "No Such Face 2"}, "No Such Face 1"},
      {"an empty list", {}, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(firstInstalledFamily(c.families), c.expected);
  }
  if (!byFoundries.isEmpty()) {
    EXPECT_EQ(firstInstalledFamily({"No Such Face 1", byFoundries}), byFoundries);
  }
  // The report fonts come out in a family that is installed.
  for (const char* face : {"Courier New", "Arial"}) {
    SCOPED_TRACE(face);
    const QFont font = reportFont({face, 10, false, false});
    EXPECT_EQ(font.families().size(), 1);
    EXPECT_TRUE(installed.contains(font.families().front(), Qt::CaseInsensitive)) << font.family().toStdString();
  }
}

}  // namespace
}  // namespace accrua
