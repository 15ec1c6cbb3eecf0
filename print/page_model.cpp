#include "print/page_model.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <vector>

#include "print/job_progress.h"
#include "report/report_document.h"

namespace accrua {

QString firstInstalledFamily(const QStringList& families) {
  // The installed families, read once: the program adds no fonts of its own.
  static const QSet<QString> installed = [] {
    QSet<QString> names;
    for (QString family : QFontDatabase::families()) {
      // A family made by several foundries is listed once per foundry, as
      // "Name [foundry]".
      const qsizetype foundry = family.indexOf(QLatin1String(" ["));
      if (foundry > 0 && family.endsWith(QLatin1Char(']'))) family.truncate(foundry);
      names.insert(family.toLower());
    }
    return names;
  }();
  for (const QString& family : families) {
    if (installed.contains(family.trimmed().toLower())) return family;
  }
  return families.isEmpty() ? QString() : families.front();
}

namespace {

// The report's fixed-pitch faces, as a document names them.
bool isFixedPitchFace(const QString& face) {
  const QString key = face.trimmed().toLower();
  return key == QLatin1String("courier new") || key == QLatin1String("courier");
}

}  // namespace

QStringList fontFamiliesFor(const QString& face) {
  const QString key = face.trimmed().toLower();
  // Liberation and DejaVu come first after the named face because fontconfig's
  // own substitute for a missing "Courier New" may be proportional.
  if (isFixedPitchFace(face))
    return {face, QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
            QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")};
  if (key == QLatin1String("arial") || key == QLatin1String("ms sans serif"))
    return {face, QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")};
  return {face};
}

QFont reportFont(const LineFormat& format) {
  const QString face = QString::fromLatin1(format.face);
  QFont font;
  font.setFamily(firstInstalledFamily(fontFamiliesFor(face)));
  font.setPointSize(format.size > 0 ? format.size : 1);
  font.setBold(format.bold);
  font.setUnderline(format.underline);
  if (isFixedPitchFace(face)) font.setFixedPitch(true);
  // Kerning would move the padded columns off the character grid.
  font.setKerning(false);
  return font;
}

namespace {

// How many of a line's characters can appear on paper width device pixels
// wide, drawn from its left edge: all of a line that fits, else the ones that
// start left of the edge (and a little more, never less). The body face is
// fixed-pitch, so this is a count.
qsizetype visibleLengthOf(std::string_view text, bool fixedPitch, const QFontMetrics& metrics, qreal width) {
  const auto length = static_cast<qsizetype>(text.size());
  if (length == 0 || length * metrics.maxWidth() <= width) return length;
  if (fixedPitch) {
    // Every character has the same advance (kerning is off): the characters
    // that start left of the paper's edge, and one more for safety.
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    if (advance <= 0) return length;
    return std::min(length, static_cast<qsizetype>(width / advance) + 2);
  }
  // A proportional face: add the advances up to the edge.
  qreal x = 0;
  for (qsizetype i = 0; i < length; ++i) {
    if (x > width) return i + 1;
    x += metrics.horizontalAdvance(QChar(static_cast<unsigned char>(text[static_cast<std::size_t>(i)])));
  }
  return length;
}

// A line format's font, its metrics on the device and its pitch, made once
// per job: a report has a handful of formats but thousands of lines, and a
// font with its metrics is far dearer to make than a line is to draw.
struct FormatFont {
  LineFormat format;
  QFont font;
  QFontMetrics metrics;
  bool fixedPitch;
};

class FormatFonts {
 public:
  explicit FormatFonts(QPaintDevice* device) : device_(device) {}

  const FormatFont& of(const LineFormat& format) {
    if (last_ < fonts_.size() && fonts_[last_].format == format) return fonts_[last_];
    for (last_ = 0; last_ < fonts_.size(); ++last_) {
      if (fonts_[last_].format == format) return fonts_[last_];
    }
    const QFont font = reportFont(format);
    fonts_.push_back({format, font, QFontMetrics(font, device_), QFontInfo(font).fixedPitch()});
    return fonts_.back();
  }

 private:
  QPaintDevice* device_;
  std::vector<FormatFont> fonts_;
  std::size_t last_ = 0;
};

}  // namespace

PrintEnd printDocument(QPagedPaintDevice& device, const ReportDocument& doc, JobProgress* progress) {
  QPainter painter;
  if (!painter.begin(&device)) throw PrintError("The print job could not be started");

  // The paint area the device reports is the printable page: for a printer
  // with zero margins its whole printable area, at its own resolution.
  const int pageHeight = device.height();
  const qreal pageWidth = device.width();
  int y = 0;
  bool pageHasLines = false;
  FormatFonts fonts(&device);
  const FormatFont* current = nullptr;  // the painter's font
  const std::size_t total = doc.lines().size();
  std::size_t done = 0;
  for (const ReportDocument::Line line : doc.lines()) {
    if (progress != nullptr && !progress->advance(done++, total)) {
      painter.end();
      return PrintEnd::Cancelled;
    }
    const FormatFont& f = fonts.of(line.format);
    const int height = f.metrics.height();
    // A line taller than a whole page still goes on a page of its own
    // instead of asking for new pages forever.
    if (pageHasLines && y + height > pageHeight) {
      if (!device.newPage()) {
        painter.end();
        throw PrintError("The print job could not start a new page");
      }
      y = 0;
      pageHasLines = false;
    }
    if (&f != current) {
      painter.setFont(f.font);
      current = &f;
    }
    // Drawn at a point, never wrapped: a line wider than the page is clipped
    // at its edge like any ink beyond the paper. Only what can reach the paper
    // is drawn: a balance thousands of digits long would otherwise cost its
    // whole width in layout time and file size.
    if (!line.text.empty()) {
      const qsizetype shown = visibleLengthOf(line.text, f.fixedPitch, f.metrics, pageWidth);
      painter.drawText(0, y + f.metrics.ascent(), QString::fromLatin1(line.text.data(), shown));
    }
    y += height;
    pageHasLines = true;
  }
  if (!painter.end()) throw PrintError("The print job could not be finished");
  if (progress != nullptr) progress->advance(total, total);
  return PrintEnd::Done;
}

}  // namespace accrua
