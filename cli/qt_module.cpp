#include "cli/qt_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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

// Adds without wrapping: a damaged header's offsets may be anything.
std::uint64_t endOf(std::uint64_t offset, std::uint64_t size) {
  return offset > UINT64_MAX - size ? UINT64_MAX : offset + size;
}

// Why a module file cannot be handed to the dynamic loader, or nothing. The
// loader maps the file's segments as its program headers describe them and
// reads them at once: a file cut short (a full disk during an update, an
// interrupted copy) would end the tool with a bus error inside the loader,
// so every header and segment must lie within the file, and the file must
// be a shared library for this machine (as the running program is).
std::string whyNotLoadable(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return strerrordesc_np(errno);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) return strerrordesc_np(errno);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const auto cutShort = [&](std::uint64_t need) {
    return "it is cut short: " + std::to_string(size) + " bytes where its headers need " + std::to_string(need);
  };
  ElfW(Ehdr) header{};
  const ssize_t got = pread(fd, &header, sizeof header, 0);
  if (got < 0) return strerrordesc_np(errno);
  const std::size_t magic = std::min<std::size_t>(static_cast<std::size_t>(got), SELFMAG);
  if (std::memcmp(header.e_ident, ELFMAG, magic) != 0) return "it is not a shared library";
  if (static_cast<std::size_t>(got) < sizeof header) return cutShort(sizeof header);
  ElfW(Ehdr) own{};
  const int self = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  const bool known = self >= 0 && pread(self, &own, sizeof own, 0) == static_cast<ssize_t>(sizeof own);
  if (self >= 0) close(self);
  if (header.e_type != ET_DYN) return "it is not a shared library";
  if (known && (std::memcmp(header.e_ident, own.e_ident, EI_VERSION + 1) != 0 || header.e_machine != own.e_machine))
    return "it is a library for another kind of machine";
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) return "its program headers are damaged";
  const std::uint64_t headersEnd = endOf(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)));
  std::uint64_t need = headersEnd;
  if (header.e_shoff != 0)
    need = std::max(need, endOf(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize));
  if (headersEnd > size) return cutShort(need);
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  const auto bytes = static_cast<std::size_t>(header.e_phnum) * sizeof(ElfW(Phdr));
  if (pread(fd, segments.data(), bytes, static_cast<off_t>(header.e_phoff)) != static_cast<ssize_t>(bytes))
    return cutShort(need);
  for (const ElfW(Phdr) & segment : segments) {
    if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) return "its program headers are damaged";
    need = std::max(need, endOf(segment.p_offset, segment.p_filesz));
  }
  if (need > size) return cutShort(need);
  return {};
}

QtOutputs* load() {
  const std::string folder = programFolder();
  // The build tree keeps the module beside the program; an installed tool
  // finds it in its private library folder.
  const std::vector<std::string> candidates{folder + "/" + kQtOutputsModule,
                                            folder + "/" ACCRUA_CLI_MODULE_DIR "/" + kQtOutputsModule};
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) continue;
    const auto refuse = [&](const std::string& why) {
      throw QtModuleError("cannot load the drawing module \"" + path + "\": " + why);
    };
    if (const std::string why = whyNotLoadable(path); !why.empty()) refuse(why);
    // RTLD_LOCAL: the module's copy of the core and its Qt stay its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // The loader's text starts with the path, already named.
      std::string why = dlerror();
      if (why.compare(0, path.size() + 2, path + ": ") == 0) why.erase(0, path.size() + 2);
      refuse(why);
    }
    const auto entry = reinterpret_cast<QtOutputsEntry>(dlsym(handle, kQtOutputsEntry));
    if (entry == nullptr)
      refuse("it has no " + std::string(kQtOutputsEntry) + " entry: it is not accrua-cli's drawing module");
    QtOutputs* outputs = entry(kQtOutputsVersion);
    if (outputs == nullptr) refuse("it belongs to another version of accrua-cli");
    return outputs;
  }
  throw QtModuleError("cannot load the drawing module: " + std::string(kQtOutputsModule) + " was not found beside " +
                      folder + " nor in " + folder + "/" ACCRUA_CLI_MODULE_DIR);
}

}  // namespace

QtOutputs& qtOutputs() {
  static QtOutputs* const outputs = load();
  return *outputs;
}

std::optional<ResultFault> writeDrawnFile(const std::string& file, std::ostream& out,
                                          const std::function<DrawInto()>& prepare) {
  try {
    const DrawInto draw = prepare();
    out.flush();
    // The module first: one that cannot be loaded leaves no file behind.
    QtOutputs& outputs = qtOutputs();
    OutputFile output(file);
    const QtOutputResult result = draw(outputs, output.fd());
    if (result.writeErrno != 0) throw OutputFileError(cannotWriteMessage(file, result.writeErrno));
    if (!result.error.empty()) throw std::runtime_error(result.error);
    output.commit();
  } catch (const QtModuleError& e) {
    return ResultFault{e.what(), true};
  } catch (const std::exception& e) {
    return ResultFault{withFullStop(e.what())};
  }
  return std::nullopt;
}

}  // namespace accrua::cli
