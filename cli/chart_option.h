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
#include "cli/qt_outputs.h"

namespace accrua::cli {

inline constexpr OptionKind kChartOption{"chart", true};

struct ChartRequest {
  std::string file;
  ChartFormat format = ChartFormat::Svg;
};

// The request --chart makes, or nothing without it: the format by the file
// name's ending (.svg or .png, in any case). UsageError for another ending,
// and in a build without Qt.
std::optional<ChartRequest> chartRequest(const Options& options);

// Makes the chart's data, flushes out and writes the file completely or not
// at all (cli/output_file.h). A fault (a row too large to draw, a file that
// cannot be written) is shown on err as the general error handling shows it
// and gives kExitStopped; else kExitEnabled.
int writeChartFile(const ChartRequest& request, std::ostream& out, std::ostream& err,
                   const std::function<ChartData()>& make);

}  // namespace accrua::cli
