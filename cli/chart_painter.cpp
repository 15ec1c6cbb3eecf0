#include "cli/chart_painter.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <algorithm>

#include "cli/qt_outputs.h"

namespace accrua::cli {

namespace {

// The plot area: room on the left for the money ticks, above for the title.
constexpr double kMinLeft = 120;
constexpr double kMaxLeft = 480;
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

double plotLeft(const ChartData& chart) {
  // Room for the widest money label; very long amounts still get most of
  // the sheet for the curves.
  const QFontMetricsF metrics(chartFont(12));
  double widest = 0;
  for (const ChartTick& tick : chart.yTicks) widest = std::max(widest, metrics.horizontalAdvance(text(tick.label)));
  return std::clamp(widest + 20, kMinLeft, kMaxLeft);
}

// Where a point of the chart lands on the sheet, the plot starting at `left`.
QPointF chartPoint(const ChartData& chart, double left, double x, double y) {
  const double xs = chart.xMax > 0 ? x / chart.xMax : 0;
  const double ys = chart.yMax > chart.yMin ? (y - chart.yMin) / (chart.yMax - chart.yMin) : 0;
  return {left + xs * (kRight - left), kBottom - ys * (kBottom - kTop)};
}

}  // namespace

void paintChart(QPainter& painter, const ChartData& chart) {
  const double left = plotLeft(chart);
  const auto point = [&](double x, double y) { return chartPoint(chart, left, x, y); };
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
    const double y = point(0, tick.at).y();
    painter.setPen(QPen(tick.at == 0 ? QColor(0x80, 0x80, 0x80) : QColor(0xDD, 0xDD, 0xDD), 1));
    painter.drawLine(QPointF(left, y), QPointF(kRight, y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, y - 10, left - 10, 20), Qt::AlignRight | Qt::AlignVCenter, text(tick.label));
  }
  // The year ticks: a faint line and a label at the labelled ones, a short
  // mark at the others while they are few enough to tell apart.
  const bool marks = chart.xTicks.size() <= 120;
  for (const ChartTick& tick : chart.xTicks) {
    const double x = point(tick.at, 0).x();
    if (tick.label.empty() && !marks) continue;
    if (!tick.label.empty()) {
      painter.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 1));
      painter.drawLine(QPointF(x, kTop), QPointF(x, kBottom));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(x, kBottom), QPointF(x, kBottom + (tick.label.empty() ? 3 : 6)));
    if (!tick.label.empty()) {
      painter.drawText(QRectF(x - 40, kBottom + 8, 80, 18), Qt::AlignHCenter | Qt::AlignTop, text(tick.label));
    }
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPointF(left, kTop), QPointF(left, kBottom));
  painter.drawLine(QPointF(left, kBottom), QPointF(kRight, kBottom));
  painter.setFont(chartFont(13, true));
  painter.drawText(QRectF(left, kChartHeight - 34, kRight - left, 20), Qt::AlignHCenter | Qt::AlignVCenter,
                   text(chart.xLabel));

  for (const ChartSeries& series : chart.series) {
    QPolygonF line;
    for (std::size_t k = 0; k < series.values.size(); ++k) {
      line << point(static_cast<double>(k), series.values[k]);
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
