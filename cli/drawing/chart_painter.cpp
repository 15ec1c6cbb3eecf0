#include "cli/drawing/chart_painter.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <vector>

namespace accrua::cli {

namespace {

constexpr double kLegendRow = 18;
constexpr double kSwatch = 24;
constexpr double kLegendGap = 28;

QFont chartFont(int pixels, bool bold = false) {
  QFont font("Liberation Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QColor colour(std::uint32_t rgb) { return QColor::fromRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr std::uint32_t kMarkColour = 0x555555;

// A curve's pen, in the legend too: a curve to compare against is dashed.
QPen curvePen(const ChartSeries& series) {
  QPen pen(colour(series.rgb), 2.5, series.dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (series.dashed) pen.setDashPattern({3, 2});
  return pen;
}

// A heading line centred in `box`: its font made smaller down to `smallest`
// pixels on a narrow sheet, and only then cut short.
void drawFitted(QPainter& painter, const QRectF& box, const std::string& words, int pixels, int smallest, bool bold) {
  const QString line = text(words);
  QFont font = chartFont(pixels, bold);
  while (pixels > smallest && QFontMetricsF(font).horizontalAdvance(line) > box.width()) {
    font = chartFont(--pixels, bold);
  }
  painter.setFont(font);
  painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(line, Qt::ElideRight, box.width()));
}

// The legend's entries in rows that fit the sheet, each row centred; the
// rows' widths.
std::vector<std::vector<std::size_t>> legendRows(const ChartData& chart, const QFontMetricsF& metrics, double room) {
  std::vector<std::vector<std::size_t>> rows;
  double used = 0;
  for (std::size_t k = 0; k < chart.series.size(); ++k) {
    const double width = kSwatch + 6 + metrics.horizontalAdvance(text(chart.series[k].name));
    if (rows.empty() || used + kLegendGap + width > room) {
      rows.emplace_back();
      used = -kLegendGap;
    }
    rows.back().push_back(k);
    used += kLegendGap + width;
  }
  return rows;
}

// Where the plot stands on the sheet: the frame, and inside it the room the
// curves span (the last point kept off the frame's right edge).
struct Plot {
  double left, top, right, bottom;  // the frame
  double dataRight;
  double labels;  // the widest money label
};

Plot plotFor(const ChartData& chart, std::size_t legendRowCount) {
  // Room on the left for the widest money label and the axis' title.
  const QFontMetricsF metrics(chartFont(12));
  double widest = 0;
  for (const ChartTick& tick : chart.yTicks) widest = std::max(widest, metrics.horizontalAdvance(text(tick.label)));
  Plot plot{};
  plot.left = std::clamp(widest + 48, 90.0, chart.width * 0.45);
  plot.top = std::max(kPlotTop, 80 + kLegendRow * static_cast<double>(legendRowCount - 1) + 20);
  plot.right = chart.width - kPlotRightMargin;
  plot.bottom = chart.height - kPlotBelow;
  plot.dataRight = plot.right - kPlotRightInset;
  plot.labels = widest;
  return plot;
}

// The money axis' title turned up the left side beside the labels, within
// the plot's height: in a smaller font, and then in two lines, on a short
// plot.
void drawMoneyTitle(QPainter& painter, const Plot& plot, const QString& title) {
  const double length = plot.bottom - plot.top;
  int pixels = 13;
  while (pixels > 10 && QFontMetricsF(chartFont(pixels, true)).horizontalAdvance(title) > length) --pixels;
  const QFont font = chartFont(pixels, true);
  const bool twoLines = QFontMetricsF(font).horizontalAdvance(title) > length;
  const double thickness = twoLines ? 2 * QFontMetricsF(font).lineSpacing() : 20;
  painter.save();
  painter.setFont(font);
  painter.translate(std::max(4 + thickness / 2, plot.left - 10 - plot.labels - 4 - thickness / 2),
                    (plot.top + plot.bottom) / 2);
  painter.rotate(-90);
  painter.drawText(QRectF(-length / 2, -thickness / 2, length, thickness),
                   Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, title);
  painter.restore();
}

// Where a point of the chart (a month, an amount) lies on the sheet.
struct SheetPoint {
  const ChartData& chart;
  const Plot& plot;
  QPointF operator()(double x, double y) const {
    const double xs = chart.xMax > 0 ? x / chart.xMax : 0;
    return QPointF(plot.left + xs * (plot.dataRight - plot.left),
                   plot.bottom - moneyFraction(chart, y) * (plot.bottom - plot.top));
  }
};

// The money grid and its labels; a power of ten without a label of its own
// gets a fainter line.
void drawMoneyGrid(QPainter& painter, const ChartData& chart, const Plot& plot, const SheetPoint& point) {
  painter.setFont(chartFont(12));
  for (const ChartTick& tick : chart.yTicks) {
    const double y = point(0, tick.at).y();
    const bool zero = chart.yScale == ChartScale::Linear && tick.at == 0;
    const QColor grid =
        zero ? QColor(0x80, 0x80, 0x80) : (tick.label.empty() ? QColor(0xEE, 0xEE, 0xEE) : QColor(0xDD, 0xDD, 0xDD));
    painter.setPen(QPen(grid, 1));
    painter.drawLine(QPointF(plot.left, y), QPointF(plot.right, y));
    if (tick.label.empty()) continue;
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, y - 10, plot.left - 10, 20), Qt::AlignRight | Qt::AlignVCenter, text(tick.label));
  }
}

// The time ticks: a faint line and a label (and under it the year of a
// month label) at the labelled ones, a short mark at the others while they
// are few enough to tell apart.
void drawTimeTicks(QPainter& painter, const ChartData& chart, const Plot& plot, const SheetPoint& point) {
  const bool marks = chart.xTicks.size() <= 120;
  for (const ChartTick& tick : chart.xTicks) {
    const double x = point(tick.at, 0).x();
    if (tick.label.empty() && !marks) continue;
    if (!tick.label.empty()) {
      painter.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 1));
      painter.drawLine(QPointF(x, plot.top), QPointF(x, plot.bottom));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(x, plot.bottom), QPointF(x, plot.bottom + (tick.label.empty() ? 3 : 6)));
    if (!tick.label.empty()) {
      painter.drawText(QRectF(x - 40, plot.bottom + 8, 80, 16), Qt::AlignHCenter | Qt::AlignTop, text(tick.label));
    }
    if (!tick.sublabel.empty()) {
      painter.drawText(QRectF(x - 40, plot.bottom + 24, 80, 16), Qt::AlignHCenter | Qt::AlignTop, text(tick.sublabel));
    }
  }
}

// The frame, its left and bottom edges the axes, and the axes' titles: the
// time under its labels, the money turned up the left side beside its
// labels.
void drawFrame(QPainter& painter, const ChartData& chart, const Plot& plot) {
  painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(QPointF(plot.left, plot.top), QPointF(plot.right, plot.bottom)));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPointF(plot.left, plot.top), QPointF(plot.left, plot.bottom));
  painter.drawLine(QPointF(plot.left, plot.bottom), QPointF(plot.right, plot.bottom));

  painter.setFont(chartFont(13, true));
  painter.drawText(QRectF(plot.left, chart.height - 30, plot.right - plot.left, 20),
                   Qt::AlignHCenter | Qt::AlignVCenter, text(chart.xLabel));
  drawMoneyTitle(painter, plot, text(yAxisTitle(chart)));
}

// The marks under the curves: a dashed line across the plot, its words at
// the top beside it (on its left when the right has no room).
void drawMarks(QPainter& painter, const ChartData& chart, const Plot& plot, const SheetPoint& point) {
  painter.setFont(chartFont(12, true));
  for (const ChartMark& mark : chart.marks) {
    const double x = point(mark.at, 0).x();
    painter.setPen(QPen(colour(kMarkColour), 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top), QPointF(x, plot.bottom));
    const QString words = text(mark.label);
    const double advance = QFontMetricsF(painter.font()).horizontalAdvance(words);
    const bool left = x + 6 + advance > plot.right - 4;
    painter.setPen(colour(kMarkColour));
    painter.drawText(QRectF(left ? x - 6 - advance - 2 : x + 6, plot.top + 4, advance + 2, 18),
                     (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, words);
  }
}

void drawCurves(QPainter& painter, const ChartData& chart, const SheetPoint& point) {
  for (const ChartSeries& series : chart.series) {
    QPolygonF line;
    for (std::size_t k = 0; k < series.values.size(); ++k) {
      line << point(static_cast<double>(k), series.values[k]);
    }
    painter.setPen(curvePen(series));
    painter.drawPolyline(line);
  }
}

// The legend between the heading and the plot, clear of every curve, in
// the rows legendRows made.
void drawLegend(QPainter& painter, const ChartData& chart, const std::vector<std::vector<std::size_t>>& rows,
                const QFontMetricsF& metrics) {
  painter.setFont(chartFont(12));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double total = -kLegendGap;
    for (const std::size_t k : rows[r]) {
      total += kLegendGap + kSwatch + 6 + metrics.horizontalAdvance(text(chart.series[k].name));
    }
    double x = (chart.width - total) / 2;
    const double y = 80 + kLegendRow * static_cast<double>(r);
    for (const std::size_t k : rows[r]) {
      const ChartSeries& series = chart.series[k];
      painter.setPen(curvePen(series));
      painter.drawLine(QPointF(x, y), QPointF(x + kSwatch, y));
      x += kSwatch + 6;
      const double words = metrics.horizontalAdvance(text(series.name));
      painter.setPen(Qt::black);
      painter.drawText(QRectF(x, y - 10, words + 4, 20), Qt::AlignLeft | Qt::AlignVCenter, text(series.name));
      x += words + kLegendGap;
    }
  }
}

}  // namespace

void paintChart(QPainter& painter, const ChartData& chart) {
  const double width = chart.width;
  const double height = chart.height;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(0, 0, width, height), Qt::white);

  painter.setPen(Qt::black);
  drawFitted(painter, QRectF(10, 12, width - 20, 28), chart.title, 20, 12, true);
  drawFitted(painter, QRectF(10, 42, width - 20, 20), chart.subtitle, 13, 9, false);

  const QFontMetricsF legendMetrics(chartFont(12));
  const std::vector<std::vector<std::size_t>> rows = legendRows(chart, legendMetrics, width - 40);
  const Plot plot = plotFor(chart, std::max<std::size_t>(rows.size(), 1));
  const SheetPoint point{chart, plot};
  drawMoneyGrid(painter, chart, plot, point);
  drawTimeTicks(painter, chart, plot, point);
  drawFrame(painter, chart, plot);
  drawMarks(painter, chart, plot, point);
  drawCurves(painter, chart, point);
  drawLegend(painter, chart, rows, legendMetrics);
}

}  // namespace accrua::cli
