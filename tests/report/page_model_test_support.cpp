/*
 * Reads PDF files back through the command-line tools pdftotext, pdfinfo and pdffonts, and builds
 * a loan schedule to print without using a loan calculator. Words go from the tool's bounding-box
 * output into pages, and from a page into lines grouped by their top edge. The tools must be on
 * the search path. One that fails is recorded as a test failure and gives empty text, so the
 * caller sees no pages or fonts; the quiet page count reports trouble by returning -1 instead.
 */
#include "page_model_test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <string>

namespace accrua::testing {

QString PdfLine::text() const {
  QStringList parts;
  for (const PdfWord& w : words) parts << w.text;
  return parts.join(' ');
}

QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A program that did not start, one still running after 60 seconds, a crash and a nonzero exit
  // code all end here. The exit code means something only after a normal exit, so it is tested
  // last.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<PdfPage> readPdfWords(const QString& pdf) {
  const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
  static const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  static const QRegularExpression wordRe(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  std::vector<PdfPage> pages;
  // Splitting at the closing tag leaves each page's opening tag and words in one chunk. The
  // remainder after the last page has no page tag and is skipped, as is the empty output of a
  // failed run.
  for (const QString& chunk : html.split("</page>")) {
    const auto pm = pageRe.match(chunk);
    if (!pm.hasMatch()) continue;
    PdfPage page;
    page.width = pm.captured(1).toDouble();
    page.height = pm.captured(2).toDouble();
    for (auto it = wordRe.globalMatch(chunk); it.hasNext();) {
      const auto m = it.next();
      page.words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble(), m.captured(5)});
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<PdfLine> linesOf(const PdfPage& page) {
  std::vector<PdfLine> lines;
  std::vector<PdfWord> words = page.words;
  std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return a.yMin < b.yMin - 0.5 || (std::abs(a.yMin - b.yMin) <= 0.5 && a.xMin < b.xMin);
  });
  for (const PdfWord& w : words) {
    // The word is compared with the top of the line's first word, not of its latest one. Tops of
    // 10.0, 10.4 and 10.8, met in that order, give two lines, because 0.8 exceeds the tolerance of
    // 0.5.
    if (lines.empty() || std::abs(lines.back().yMin - w.yMin) > 0.5) lines.push_back({w.yMin, w.yMax, {}});
    lines.back().yMax = std::max(lines.back().yMax, w.yMax);
    lines.back().words.push_back(w);
  }
  return lines;
}

int pdfPageCount(const QString& pdf) {
  const int pages = pdfPageCountQuiet(pdf);
  if (pages < 0) ADD_FAILURE() << "pdfinfo could not read " << pdf.toStdString();
  return pages;
}

int pdfPageCountQuiet(const QString& pdf) {
  QProcess p;
  p.start("pdfinfo", {pdf});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  // Multiline mode lets ^ match at the start of each output line, since the page count need not
  // come first.
  static const QRegularExpression re(R"(^Pages:\s+(\d+))", QRegularExpression::MultilineOption);
  const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

namespace {

// pdffonts prints a header of two lines, then one font a line:
// name type encoding emb sub uni object-id.
std::vector<QStringList> fontRows(const QString& pdf) {
  std::vector<QStringList> rows;
  const QStringList lines = runTool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
  for (int i = 2; i < lines.size(); ++i) rows.push_back(lines[i].split(' ', Qt::SkipEmptyParts));
  return rows;
}

}  // namespace

QStringList pdfFontsNotEmbedded(const QString& pdf) {
  QStringList missing;
  // Counting from the end works even when a font type such as "CID TrueType" splits into two
  // parts. With 8 parts the object id is 6 and 7, uni 5, sub 4 and emb 3, which is 8 - 5. A row
  // too short to hold the flags counts as not embedded.
  for (const QStringList& row : fontRows(pdf)) {
    // The flags emb, sub, uni sit before the two object-id numbers.
    if (row.size() < 6 || row[row.size() - 5] != "yes") missing << row.value(0);
  }
  return missing;
}

QStringList pdfFontNames(const QString& pdf) {
  QStringList names;
  for (const QStringList& row : fontRows(pdf)) names << row.value(0);
  return names;
}

namespace {

// Expects cents of zero or more, which the schedule's amounts are. The added zero keeps two
// decimals: 5 becomes 0.05 and 59955 becomes 599.55.
std::string amount(long cents) {
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

void header(ReportDocument& doc) {
  doc.setFace("courier new");
  doc.setSize(10);
  doc.setBold(true);
  doc.setUnderline(true);
  doc.add("     " + PadRight("PMT", " ", 8) + PadRight("DATE", " ", 15) + PadRight("PAYMENT AMOUNT", " ", 21) +
          PadRight("PRINCIPAL", " ", 18) + PadRight("INTEREST", " ", 18) + "BALANCE___");
  doc.setBold(false);
  doc.setUnderline(false);
}

// Leaves bold switched on, so whoever writes next must switch it off; header, the payment rows and
// the end of the schedule do so. Both labels are 21 characters long, which puts the payment's end
// at column 38, as in the payment rows (5 + 3 + 15 + 15).
void totals(ReportDocument& doc, const char* label, long pay, long prin, long interest) {
  doc.setBold(true);
  doc.add(label + PadLeft(amount(pay), " ", 17) + PadLeft(amount(prin), " ", 19) +
          PadLeft(amount(interest), " ", 17));
}

}  // namespace

ReportDocument amortizationShapedDocument(int payments) {
  ReportDocument doc;
  doc.add(PadLeft("Amortization Schedule", " ", 92));
  doc.add("");
  doc.setFace("courier new");
  doc.setSize(10);
  doc.add("     GENERAL LOAN");
  doc.add(PadRight("     INTEREST RATE:  6%", " ", 57) + PadLeft("BEGINNING BALANCE:  100000.00", " ", 35));
  doc.add(PadRight("     NUMBER OF PAYMENTS:  " + std::to_string(payments), " ", 57) +
          PadLeft("MONTHLY PAYMENT:  599.55", " ", 35));
  doc.add(PadRight("     DATE OF LOAN:  03/15/2024", " ", 57) + PadLeft("AMORTIZED BASE:   365", " ", 35));
  doc.add("");
  header(doc);
  // Amounts of varying widths, so that right-justified columns show.
  long balance = 10000000, yearPay = 0, yearPrin = 0, yearInt = 0, allPay = 0, allPrin = 0, allInt = 0;
  int month = 3, year = 2024;
  for (int i = 0; i < payments; ++i) {
    // The month advances before its row is written, so payment 1 is dated 04/15/2024. Payments 1
    // to 9 fill April to December, and payment 10 first closes that year and repeats the header.
    if (++month == 13) {
      month = 1;
      ++year;
      if (i > 0) {
        totals(doc, "     YEARLY TOTALS   ", yearPay, yearPrin, yearInt);
        totals(doc, "     OVERALL TOTALS  ", allPay, allPrin, allInt);
        for (int k = 0; k < 4; ++k) doc.add("");
        header(doc);
        yearPay = yearPrin = yearInt = 0;
      }
    }
    // Half a percent a month, cut to whole cents. The first row has 50000 cents of interest and
    // 9955 of principal, leaving 99900.45.
    const long interest = balance / 200;
    // Capping principal at the balance makes the loan end at exactly zero; payments after that are
    // rows of 0.00.
    const long principal = std::min(balance, 59955 - interest > 0 ? 59955 - interest : 1L);
    balance -= principal;
    yearPay += principal + interest, yearPrin += principal, yearInt += interest;
    allPay += principal + interest, allPrin += principal, allInt += interest;
    const std::string date = (month < 10 ? "0" : "") + std::to_string(month) + "/15/" + std::to_string(year);
    doc.setBold(false);
    doc.add("     " + PadLeft(std::to_string(i + 1), " ", 3) + PadLeft(date, " ", 15) +
            PadLeft(amount(principal + interest), " ", 15) + PadLeft(amount(principal), " ", 19) +
            PadLeft(amount(interest), " ", 17) + PadLeft(amount(balance), " ", 18));
  }
  // The loop prints totals only when a January follows, so the last year is closed here. With no
  // payments the document ends after the column header.
  if (payments > 0) {
    totals(doc, "     YEARLY TOTALS   ", yearPay, yearPrin, yearInt);
    totals(doc, "     OVERALL TOTALS  ", allPay, allPrin, allInt);
    doc.setBold(false);
  }
  doc.setStartAtTop(true);
  return doc;
}

}  // namespace accrua::testing
