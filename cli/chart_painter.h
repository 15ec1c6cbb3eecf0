// Draws a chart (cli/chart_model.h) with QPainter, for the drawing module:
// the title and the heading line, the money ticks and their grid, the year
// ticks, the curves and their legend, on a white sheet of kChartWidth by
// kChartHeight.
#pragma once

#include <QPainter>
#include <QPointF>

#include "cli/chart_model.h"

namespace accrua::cli {

// Where a point of the chart lands on the sheet.
QPointF chartPoint(const ChartData& chart, double x, double y);

void paintChart(QPainter& painter, const ChartData& chart);

}  // namespace accrua::cli
