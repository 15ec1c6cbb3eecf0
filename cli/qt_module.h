// Finds and loads the drawing module (cli/qt_outputs.h) the first time a
// command asks for a drawn output. Until then the tool has mapped no Qt
// library; afterwards the module stays loaded for the rest of the run.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/qt_outputs.h"
#include "cli/result.h"

namespace accrua::cli {

// The module could not be found or loaded: "cannot load the drawing module
// "PATH": REASON" (damaged, no entry point, another version, the loader's
// own reason), or that it was found nowhere.
class QtModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The module's outputs. It is looked for beside the running program (the
// build tree) and then in the installed module folder relative to it, never
// in the current folder or where the environment says. Its ELF headers are
// checked against the file before the dynamic loader sees it, so a damaged
// module is refused instead of crashing the loader.
QtOutputs& qtOutputs();

// What a drawn output does once its data is made: draw into the open file.
using DrawInto = std::function<QtOutputResult(QtOutputs& outputs, int fd)>;

// One drawn file, the same way for every drawn output: `prepare` makes the
// data (a report, a chart) and gives the drawing; then out is flushed (what
// was computed is kept whatever the drawing does), the module is loaded (so
// one that cannot be loaded leaves no file behind), the file is opened,
// drawn into by the module and put in place whole (cli/output_file.h). A
// fault on the way is the fault it gives, as the general error handling
// shows it; a module that cannot be loaded is a fault of the tool's own.
std::optional<ResultFault> writeDrawnFile(const std::string& file, std::ostream& out,
                                          const std::function<DrawInto()>& prepare);

}  // namespace accrua::cli
