#include "print/page_model.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include "report/report_document.h"

namespace accrua {

QStringList fontFamiliesFor(const QString& face) {
  const QString key = face.trimmed().toLower();
  // Liberation and DejaVu come first after the named face because fontconfig's
  // own substitute for a missing "Courier New" may be proportional.
  if (key == QLatin1String("courier new") || key == QLatin1String("courier"))
    return {face, QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
            QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")};
  if (key == QLatin1String("arial") || key == QLatin1String("ms sans serif"))
    return {face, QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")};
  return {face};
}

namespace {

bool isFixedPitchFace(const QString& face) {
  const QString key = face.trimmed().toLower();
  return key == QLatin1String("courier new") || key == QLatin1String("courier");
}

}  // namespace

QFont reportFont(const LineFormat& format) {
  const QString face = QString::fromLatin1(format.face);
  QFont font;
  font.setFamilies(fontFamiliesFor(face));
  font.setPointSize(format.size > 0 ? format.size : 1);
  font.setBold(format.bold);
  font.setUnderline(format.underline);
  if (isFixedPitchFace(face)) font.setFixedPitch(true);
  // Kerning would move the padded columns off the character grid.
  font.setKerning(false);
  return font;
}

void printDocument(QPagedPaintDevice& device, const ReportDocument& doc) {
  QPainter painter;
  if (!painter.begin(&device)) throw PrintError("The print job could not be started");

  // The paint area the device reports is the printable page: for a printer
  // with zero margins its whole printable area, at its own resolution.
  const int pageHeight = device.height();
  int y = 0;
  bool pageHasLines = false;
  for (const ReportLine& line : doc.lines()) {
    const QFont font = reportFont(line.format);
    const QFontMetrics metrics(font, &device);
    const int height = metrics.height();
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
    painter.setFont(font);
    // Drawn at a point, never wrapped: a line wider than the page is clipped
    // at its edge like any ink beyond the paper.
    if (!line.text.empty()) painter.drawText(0, y + metrics.ascent(), QString::fromLatin1(line.text));
    y += height;
    pageHasLines = true;
  }
  if (!painter.end()) throw PrintError("The print job could not be finished");
}

}  // namespace accrua
