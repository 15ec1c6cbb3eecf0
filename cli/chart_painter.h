// Draws a chart (cli/chart_model.h) with QPainter, for the drawing module:
// the title and the heading line, the money ticks and their grid, the year
// ticks, the curves and their legend, on a white sheet of kChartWidth by
// kChartHeight. The plot's left edge leaves room for the widest money label.
#pragma once

#include <QPainter>

#include "cli/chart_model.h"

namespace accrua::cli {

void paintChart(QPainter& painter, const ChartData& chart);

}  // namespace accrua::cli
