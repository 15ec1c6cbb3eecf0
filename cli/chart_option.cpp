#include "cli/chart_option.h"

#include "cli/qt_module.h"

namespace accrua::cli {

namespace {

bool endsWith(const std::string& name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t k = 0; k < ending.size(); ++k) {
    char c = name[name.size() - ending.size() + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[k]) return false;
  }
  return true;
}

}  // namespace

std::optional<ChartRequest> chartRequest(const Options& options) {
  const std::optional<std::string> file = options.value(kChartOption.name);
  if (!file) return std::nullopt;
  ChartRequest request{*file};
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

int writeChartFile(const ChartRequest& request, std::ostream& out, std::ostream& err,
                   const std::function<ChartData()>& make) {
  return writeDrawnFile(request.file, out, err, [&]() -> DrawInto {
    return [chart = make(), format = request.format](QtOutputs& outputs, int fd) {
      return outputs.writeChart(chart, format, fd);
    };
  });
}

}  // namespace accrua::cli
