/*
 * Turns the chart options into a checked ChartRequest, then uses that request to draw. Bad option
 * values leave chartRequest as UsageError, so writeChartFile can take the size and format as
 * settled. The chart passes through two nested callbacks: the outer one builds the data and lays
 * it out, and the one it returns draws the result to a file descriptor.
 */
#include "cli/chart_option.h"

#include "cli/qt_module.h"

namespace accrua::cli {

namespace {

// Only `name` is folded to lower case, so `ending` must be passed in lower case: "A.SVG" matches
// ".svg".
bool endsWith(const std::string& name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t k = 0; k < ending.size(); ++k) {
    char c = name[name.size() - ending.size() + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[k]) return false;
  }
  return true;
}

// The whole number of 1 to 5 digits that `text` starts with at `at`, moving
// `at` past it.
std::optional<int> sizeNumber(const std::string& text, std::size_t& at) {
  int value = 0;
  std::size_t digits = 0;
  // Takes up to six digits so that a sixth is seen and refused below: "100000" stops with digits
  // at 6. The cap also keeps `value` under a million, far from overflow.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6; ++at, ++digits) {
    value = value * 10 + (text[at] - '0');
  }
  if (digits == 0 || digits > 5) return std::nullopt;
  return value;
}

// "800x600" (or "800X600") within the bounds, as width and height.
void readChartSize(const std::string& size, ChartRequest& request) {
  std::size_t at = 0;
  const std::optional<int> width = sizeNumber(size, at);
  const bool times = at < size.size() && (size[at] == 'x' || size[at] == 'X');
  if (times) ++at;
  const std::optional<int> height = times ? sizeNumber(size, at) : std::nullopt;
  // Text left after the height fails here, as in "800x600px", where `at` stops at 7 of 9.
  if (!width || !height || at != size.size() || *width < kMinChartWidth || *width > kMaxChartSide ||
      *height < kMinChartHeight || *height > kMaxChartSide) {
    throw UsageError("--chart-size must be WIDTHxHEIGHT in pixels, from " + std::to_string(kMinChartWidth) + "x" +
                     std::to_string(kMinChartHeight) + " to " + std::to_string(kMaxChartSide) + "x" +
                     std::to_string(kMaxChartSide) + " (e.g. 800x600), not \"" + size + "\"");
  }
  request.width = *width;
  request.height = *height;
}

}  // namespace

std::optional<ChartRequest> chartRequest(const Options& options) {
  const std::optional<std::string> file = options.value(kChartOption);
  const std::optional<std::string> size = options.value(kChartSizeOption);
  if (!file) {
    if (size) throw UsageError("--chart-size goes with --chart");
    return std::nullopt;
  }
  ChartRequest request{*file};
  if (size) readChartSize(*size, request);
  if (endsWith(*file, ".svg")) {
    request.format = ChartFormat::Svg;
  } else if (endsWith(*file, ".png")) {
    request.format = ChartFormat::Png;
  } else {
    throw UsageError("--chart must name a .svg or .png file, not \"" + *file + "\"");
  }
#ifndef ACCRUA_CLI_PDF
  throw UsageError("--chart needs the full build of accrua-cli (this one was built without Qt)");
#endif
  return request;
}

std::optional<ResultFault> writeChartFile(const ChartRequest& request, std::ostream& out,
                                          const std::function<ChartData()>& make) {
  return writeDrawnFile(request.file, out, [&]() -> DrawInto {
    // The size must be set before finishChart, whose label budgets depend on it.
    ChartData chart = make();
    chart.width = request.width;
    chart.height = request.height;
    finishChart(chart);
    // The closure owns the chart and a copy of the format, so it needs none of this function's
    // locals when it runs.
    return [chart = std::move(chart), format = request.format](QtOutputs& outputs, int fd) {
      return outputs.writeChart(chart, format, fd);
    };
  });
}

}  // namespace accrua::cli
