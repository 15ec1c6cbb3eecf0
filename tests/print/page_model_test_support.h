// Helpers of the printing tests: a PDF file printer, and what poppler's tools
// read back from a PDF (words with their boxes, page count, fonts).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace accrua::testing {

struct PdfWord {
  double xMin, yMin, xMax, yMax;
  QString text;
};

struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

// A text line of a page: the words that share one top, left to right.
struct PdfLine {
  double yMin = 0, yMax = 0;
  std::vector<PdfWord> words;
  QString text() const;  // the words joined by one space
};

// Runs a program and returns its standard output; fails the test on error.
QString runTool(const QString& program, const QStringList& args);

std::vector<PdfPage> readPdfWords(const QString& pdf);  // pdftotext -bbox
std::vector<PdfLine> linesOf(const PdfPage& page);      // top to bottom
int pdfPageCount(const QString& pdf);                   // pdfinfo
// The same, but -1 without failing the test while the file is still being written.
int pdfPageCountQuiet(const QString& pdf);
QStringList pdfFontsNotEmbedded(const QString& pdf);  // pdffonts
QStringList pdfFontNames(const QString& pdf);
// The bytes of all the PDF's streams once inflated: the page contents (one
// glyph code per character drawn) and the embedded fonts.
qint64 pdfInflatedStreamBytes(const QString& pdf);

}  // namespace accrua::testing
