#include "cli/qt_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <exception>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/output_file.h"
#include "core/outcome.h"

namespace accrua::cli {

namespace {

std::string programFolder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return ".";
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

QtOutputs* load() {
  const std::string folder = programFolder();
  // The build tree keeps the module beside the program; an installed tool
  // finds it in its private library folder.
  const std::vector<std::string> candidates{folder + "/" + kQtOutputsModule,
                                            folder + "/" ACCRUA_CLI_MODULE_DIR "/" + kQtOutputsModule};
  std::string why;
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) continue;
    // RTLD_LOCAL: the module's copy of the core and its Qt stay its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      why = dlerror();
      break;
    }
    const auto entry = reinterpret_cast<QtOutputsEntry>(dlsym(handle, kQtOutputsEntry));
    QtOutputs* outputs = entry != nullptr ? entry(kQtOutputsVersion) : nullptr;
    if (outputs == nullptr) {
      why = path + " belongs to another version of accrua-cli";
      break;
    }
    return outputs;
  }
  if (why.empty())
    why = std::string(kQtOutputsModule) + " was not found beside " + folder + " nor in " + folder +
          "/" ACCRUA_CLI_MODULE_DIR;
  throw QtModuleError("cannot load the drawing module: " + why);
}

}  // namespace

QtOutputs& qtOutputs() {
  static QtOutputs* const outputs = load();
  return *outputs;
}

int writeDrawnFile(const std::string& file, std::ostream& out, std::ostream& err,
                   const std::function<DrawInto()>& prepare) {
  try {
    const DrawInto draw = prepare();
    out.flush();
    OutputFile output(file);
    const QtOutputResult result = draw(qtOutputs(), output.fd());
    if (result.writeErrno != 0) throw OutputFileError(cannotWriteMessage(file, result.writeErrno));
    if (!result.error.empty()) throw std::runtime_error(result.error);
    output.commit();
  } catch (const QtModuleError& e) {
    err << "accrua-cli: " << e.what() << '\n';
    return kExitStopped;
  } catch (const std::exception& e) {
    err << kAppTitle << ": " << withFullStop(e.what()) << '\n';
    return kExitStopped;
  }
  return kExitEnabled;
}

}  // namespace accrua::cli
