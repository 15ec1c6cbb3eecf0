// Draws a chart (cli/chart_model.h) with QPainter, for the drawing module, on
// a white sheet of the chart's width and height: the title and the heading
// line (made smaller on a narrow sheet), the legend in as many rows as the
// width needs, the money ticks with their grid and the axis' title turned up
// the left side, the time ticks with their labels (a month's year under
// it), the frame, and the curves, the last point kept inside the frame. The
// plot's left edge leaves room for the widest money label.
#pragma once

#include <QPainter>

#include "cli/chart_model.h"

namespace accrua::cli {

void paintChart(QPainter& painter, const ChartData& chart);

}  // namespace accrua::cli
