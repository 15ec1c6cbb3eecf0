// The floor of bench/cli.sh for `accrua-cli ... --pdf`: a bare Qt program that
// writes given report lines into a PDF with QPdfWriter on the offscreen
// platform, each line in its face (the report's stand-ins), size, weight and
// underline, as high as its font needs, a new page when the next does not fit.
// It reads "bold underline size face<TAB>text" lines from the file named by
// its first argument and writes the PDF named by the second.
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QFile input(QString::fromLocal8Bit(argv[1]));
  if (!input.open(QIODevice::ReadOnly)) return 1;
  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setResolution(1200);
  writer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter painter(&writer);
  int y = 0;
  while (!input.atEnd()) {
    const QByteArray row = input.readLine().chopped(1);
    const qsizetype tab = row.indexOf('\t');
    const QList<QByteArray> format = row.left(tab).split(' ');
    QFont font;
    const bool mono = format.value(3).toLower().startsWith("courier");
    font.setFamilies(mono ? QStringList{"Liberation Mono"} : QStringList{"Liberation Sans"});
    font.setPointSize(format.value(2).toInt());
    font.setBold(format.value(0) == "1");
    font.setUnderline(format.value(1) == "1");
    font.setKerning(false);
    const QFontMetrics metrics(font, &writer);
    if (y > 0 && y + metrics.height() > writer.height()) {
      writer.newPage();
      y = 0;
    }
    painter.setFont(font);
    painter.drawText(0, y + metrics.ascent(), QString::fromLatin1(row.mid(tab + 1)));
    y += metrics.height();
  }
  return painter.end() ? 0 : 1;
}
