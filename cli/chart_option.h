// --chart FILE.svg|FILE.png on the commands with a schedule: the schedule
// drawn for reading at a glance. The loan: the balance over the months and
// the interest and principal paid so far, with a tick at each year's first
// payment; savings: the balance over the periods. The axes carry the
// report's own words and the money ticks the money text form. Like --pdf it
// is drawn by the Qt module (cli/qt_module.h), loaded only then, and written
// only when the command ends with results.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/chart_model.h"
#include "cli/cli_common.h"
#include "cli/output_options.h"
#include "cli/qt_outputs.h"
#include "cli/result.h"

namespace accrua::cli {

// The sizes --chart-size takes: room for the heading, the legend and the
// labels at the least, a picture of 64 MB in memory at the most.
inline constexpr int kMinChartWidth = 400;
inline constexpr int kMinChartHeight = 300;
inline constexpr int kMaxChartSide = 4000;

struct ChartRequest {
  std::string file;
  ChartFormat format = ChartFormat::Svg;
  int width = kChartWidth;
  int height = kChartHeight;
};

// The request --chart makes, or nothing without it: the format by the file
// name's ending (.svg or .png, in any case), the size from --chart-size
// WIDTHxHEIGHT. UsageError for another ending, a size that is not two whole
// numbers within the bounds, --chart-size without --chart, and in a build
// without Qt.
std::optional<ChartRequest> chartRequest(const Options& options);

// Makes the chart's data, lays it out for the request's size, flushes out
// and writes the file completely or not at all (cli/output_file.h). A fault
// (a row too large to draw, a file that cannot be written) is the fault it
// gives.
std::optional<ResultFault> writeChartFile(const ChartRequest& request, std::ostream& out,
                                          const std::function<ChartData()>& make);

}  // namespace accrua::cli
