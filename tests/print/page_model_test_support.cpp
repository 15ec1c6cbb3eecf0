/*
 * Reads printed PDFs back for the tests, mostly by running poppler's command-line tools and
 * parsing their text output. Words are collected page by page and then grouped into lines by their
 * top edge. Stream sizes are measured directly from the file's bytes with zlib.
 */
#include "tests/print/page_model_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace accrua::testing {

QString PdfLine::text() const {
  QStringList parts;
  for (const PdfWord& w : words) parts << w.text;
  return parts.join(' ');
}

QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A program that fails to start, runs past 60 seconds, crashes or returns non-zero ends here.
  // The failure is not fatal, so callers carry on with an empty string and return empty lists.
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
  // The piece after the last closing tag has no page element and is skipped.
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
  // Tops within half a point count as one line, ordered by x. The grouping below compares a word
  // only with the latest line, so it needs this order.
  std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return a.yMin < b.yMin - 0.5 || (std::abs(a.yMin - b.yMin) <= 0.5 && a.xMin < b.xMin);
  });
  for (const PdfWord& w : words) {
    // The line keeps its first word's top as the reference: after 100.0, a word at 100.3 joins the
    // line and one at 100.6 starts another.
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
  // An unfinished file makes pdfinfo fail, which is an expected answer here, so no test failure is
  // recorded.
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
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

// Flags are counted from the end because a font type may contain a space. In "F CID TrueType
// Identity-H yes yes yes 12 0" there are nine fields, and index 9 - 5 = 4 is the emb flag. A row
// too short to hold the flags is listed as not embedded.
QStringList pdfFontsNotEmbedded(const QString& pdf) {
  QStringList missing;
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

qint64 pdfInflatedStreamBytes(const QString& pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << pdf.toStdString();
    return 0;
  }
  const QByteArray bytes = file.readAll();
  qint64 total = 0;
  // The search resumes after "endstream", since that word followed by a newline would itself match
  // "stream\n".
  for (qsizetype at = bytes.indexOf("stream\n"); at >= 0; at = bytes.indexOf("stream\n", at)) {
    const qsizetype start = at + 7;
    const qsizetype end = bytes.indexOf("endstream", start);
    if (end < 0) break;
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + start));
    z.avail_in = static_cast<uInt>(end - start);
    std::array<Bytef, 1 << 16> out{};
    int result = Z_OK;
    // Each round yields up to 65536 bytes, so 150000 bytes take three. The loop ends at the
    // stream's end or on an error, so data that is not zlib adds nothing.
    while (result == Z_OK) {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      result = inflate(&z, Z_NO_FLUSH);
      total += static_cast<qint64>(out.size() - z.avail_out);
    }
    inflateEnd(&z);
    at = end + 9;
  }
  return total;
}

}  // namespace accrua::testing
