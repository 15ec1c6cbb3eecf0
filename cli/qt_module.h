// Finds and loads the drawing module (cli/qt_outputs.h) the first time a
// command asks for a drawn output. Until then the tool has mapped no Qt
// library; afterwards the module stays loaded for the rest of the run.
#pragma once

#include <stdexcept>

#include "cli/qt_outputs.h"

namespace accrua::cli {

// The module could not be found, opened or is of another version; the text
// says which and why.
class QtModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The module's outputs. It is looked for beside the running program (the
// build tree) and then in the installed module folder relative to it.
QtOutputs& qtOutputs();

}  // namespace accrua::cli
