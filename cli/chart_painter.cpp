#include "cli/chart_painter.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "cli/qt_outputs.h"

namespace accrua::cli {

namespace {

// The plot area: room on the left for the money ticks, above for the title.
constexpr double kLeft = 120;
constexpr double kTop = 100;
constexpr double kRight = kChartWidth - 30;
constexpr double kBottom = kChartHeight - 70;

QFont chartFont(int pixels, bool bold = false) {
  QFont font("Liberation Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QColor colour(std::uint32_t rgb) { return QColor::fromRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QPointF chartPoint(const ChartData& chart, double x, double y) {
  const double xs = chart.xMax > 0 ? x / chart.xMax : 0;
  const double ys = chart.yMax > chart.yMin ? (y - chart.yMin) / (chart.yMax - chart.yMin) : 0;
  return {kLeft + xs * (kRight - kLeft), kBottom - ys * (kBottom - kTop)};
}

void paintChart(QPainter& painter, const ChartData& chart) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(0, 0, kChartWidth, kChartHeight), Qt::white);

  painter.setPen(Qt::black);
  painter.setFont(chartFont(20, true));
  painter.drawText(QRectF(0, 12, kChartWidth, 28), Qt::AlignHCenter | Qt::AlignVCenter, text(chart.title));
  painter.setFont(chartFont(13));
  painter.drawText(QRectF(0, 42, kChartWidth, 20), Qt::AlignHCenter | Qt::AlignVCenter, text(chart.subtitle));

  // The money grid and its labels.
  painter.setFont(chartFont(12));
  for (const ChartTick& tick : chart.yTicks) {
    const double y = chartPoint(chart, 0, tick.at).y();
    painter.setPen(QPen(tick.at == 0 ? QColor(0x80, 0x80, 0x80) : QColor(0xDD, 0xDD, 0xDD), 1));
    painter.drawLine(QPointF(kLeft, y), QPointF(kRight, y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, y - 10, kLeft - 10, 20), Qt::AlignRight | Qt::AlignVCenter, text(tick.label));
  }
  // The year ticks: a faint line at each, a label at the thinned ones.
  for (const ChartTick& tick : chart.xTicks) {
    const double x = chartPoint(chart, tick.at, 0).x();
    painter.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 1));
    painter.drawLine(QPointF(x, kTop), QPointF(x, kBottom));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(x, kBottom), QPointF(x, kBottom + (tick.label.empty() ? 3 : 6)));
    if (!tick.label.empty()) {
      painter.drawText(QRectF(x - 40, kBottom + 8, 80, 18), Qt::AlignHCenter | Qt::AlignTop, text(tick.label));
    }
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPointF(kLeft, kTop), QPointF(kLeft, kBottom));
  painter.drawLine(QPointF(kLeft, kBottom), QPointF(kRight, kBottom));
  painter.setFont(chartFont(13, true));
  painter.drawText(QRectF(kLeft, kChartHeight - 34, kRight - kLeft, 20), Qt::AlignHCenter | Qt::AlignVCenter,
                   text(chart.xLabel));

  for (const ChartSeries& series : chart.series) {
    QPolygonF line;
    for (std::size_t k = 0; k < series.values.size(); ++k) {
      line << chartPoint(chart, static_cast<double>(k), series.values[k]);
    }
    painter.setPen(QPen(colour(series.rgb), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
  }

  // The legend in one row between the heading and the plot, clear of every
  // curve.
  painter.setFont(chartFont(12));
  constexpr double kSwatch = 24;
  constexpr double kGap = 28;
  double total = 0;
  for (const ChartSeries& series : chart.series) {
    total += kSwatch + 6 + painter.fontMetrics().horizontalAdvance(text(series.name)) + kGap;
  }
  double x = (kChartWidth - (total - kGap)) / 2;
  const double y = 80;
  for (const ChartSeries& series : chart.series) {
    painter.setPen(QPen(colour(series.rgb), 2.5));
    painter.drawLine(QPointF(x, y), QPointF(x + kSwatch, y));
    x += kSwatch + 6;
    const double width = painter.fontMetrics().horizontalAdvance(text(series.name));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, y - 10, width + 4, 20), Qt::AlignLeft | Qt::AlignVCenter, text(series.name));
    x += width + kGap;
  }
}

}  // namespace accrua::cli
