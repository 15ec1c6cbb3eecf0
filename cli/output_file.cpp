#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace accrua::cli {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string realFolder(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(folderOf(path).c_str(), resolved) != nullptr ? resolved : "";
}

// The process whose descriptor a path names (/proc/PID/fd/N, also through
// /proc/self, /dev/fd and /proc/thread-self), or 0; the descriptor in fd.
long descriptorOwner(const std::string& path, int& fd) {
  const std::string base = baseOf(path);
  if (base.empty() || base.size() > 9 || base.find_first_not_of("0123456789") != std::string::npos) return 0;
  const std::string folder = realFolder(path);
  if (folder.compare(0, 6, "/proc/") != 0 || folder.size() < 10 || folder.compare(folder.size() - 3, 3, "/fd") != 0)
    return 0;
  // /proc/PID/fd or /proc/PID/task/TID/fd
  char* end = nullptr;
  const long pid = std::strtol(folder.c_str() + 6, &end, 10);
  const std::string rest(end);
  if (pid <= 0 || (rest != "/fd" && rest.compare(0, 6, "/task/") != 0)) return 0;
  fd = std::atoi(base.c_str());
  return pid;
}

// Where a name leads once its symbolic links are followed, one at a time, as
// the kernel follows them when the shell opens the name for >.
struct Destination {
  std::string path;      // the name, every link followed
  int descriptor = -1;   // the tool's own descriptor that the name reaches
  bool inPlace = false;  // another process's descriptor: opened as it is
  bool exists = false;   // else it is to be made (its folder may be missing)
  struct stat st {};
  bool viaLink = false;
  int error = 0;  // why the name leads nowhere
};

Destination follow(const std::string& name) {
  Destination d;
  d.path = name;
  for (int links = 0;; ++links) {
    int fd = -1;
    if (const long owner = descriptorOwner(d.path, fd); owner != 0) {
      // The kernel's link of a descriptor reads as "pipe:[N]" and the like,
      // no path: the descriptor itself is the destination.
      if (owner == static_cast<long>(getpid())) {
        d.descriptor = fd;
      } else {
        d.inPlace = true;
      }
      return d;
    }
    if (lstat(d.path.c_str(), &d.st) != 0) {
      if (errno != ENOENT) d.error = errno;
      return d;
    }
    if (!S_ISLNK(d.st.st_mode)) {
      d.exists = true;
      return d;
    }
    if (links == 40) {
      d.error = ELOOP;  // as the kernel stops
      return d;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(d.path.c_str(), target.data(), target.size());
    if (n <= 0 || n == static_cast<ssize_t>(target.size())) {
      d.error = n < 0 ? errno : ENAMETOOLONG;
      return d;
    }
    target.resize(static_cast<std::size_t>(n));
    // A relative target is read from the link's own folder.
    if (target.front() != '/' && d.path.find('/') != std::string::npos) target = folderOf(d.path) + "/" + target;
    d.path = target;
    d.viaLink = true;
  }
}

// The temporary files being written, for the signal handlers: the names are
// written into these buffers before the files exist (mkostemp fills in the
// template in place) and dropped only once each file is gone or renamed.
struct PendingFile {
  std::atomic<bool> used{false};
  std::array<char, PATH_MAX + 1> path{};
};
static_assert(std::atomic<bool>::is_always_lock_free, "read by signal handlers");
std::array<PendingFile, 4> pendingFiles;

extern "C" void removePendingFilesAndEnd(int signal) {
  const int saved = errno;
  for (PendingFile& file : pendingFiles) {
    if (file.used.load()) unlink(file.path.data());
  }
  // The handler was reset on entry (SA_RESETHAND): raised again, the signal
  // ends the program with its usual status once the handler returns.
  raise(signal);
  errno = saved;
}

// Installed at the first temporary file. A signal the parent made the tool
// ignore (nohup, a shell's background job) stays ignored.
void catchEndingSignals() {
  static const bool installed = [] {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = removePendingFilesAndEnd;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESETHAND;
      sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// A slot holding `pattern`, armed only once the name is in place, or -1
// when all are taken. OutputFiles are made on one thread; the handlers only
// read.
int takePendingSlot(const std::string& pattern) {
  for (std::size_t k = 0; k < pendingFiles.size(); ++k) {
    if (pendingFiles[k].used.load()) continue;
    std::memcpy(pendingFiles[k].path.data(), pattern.c_str(), pattern.size() + 1);
    pendingFiles[k].used.store(true);
    return static_cast<int>(k);
  }
  return -1;
}

void releasePendingSlot(int slot) {
  if (slot >= 0) pendingFiles[static_cast<std::size_t>(slot)].used.store(false);
}

// The identity of what a name reaches: its device and inode when it exists,
// else the path it is to be made at, its folder resolved.
struct Identity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
};

std::optional<Identity> identityOf(const std::string& name) {
  const Destination d = follow(name);
  if (d.error != 0) return std::nullopt;
  struct stat st = d.st;
  bool exists = d.exists;
  if (d.descriptor >= 0) exists = fstat(d.descriptor, &st) == 0;
  if (d.inPlace) exists = stat(d.path.c_str(), &st) == 0;
  if (exists) return Identity{true, st.st_dev, st.st_ino, {}};
  const std::string folder = realFolder(d.path);
  if (folder.empty()) return std::nullopt;
  return Identity{false, 0, 0, folder + "/" + baseOf(d.path)};
}

}  // namespace

std::string cannotWriteMessage(const std::string& name, int error) {
  const char* reason = strerrordesc_np(error);
  return "Cannot write \"" + name + "\": " + (reason != nullptr ? reason : "error " + std::to_string(error));
}

OutputFile::OutputFile(std::string name) : name_(std::move(name)) {
  const auto fail = [&](int error) { throw OutputFileError(cannotWriteMessage(name_, error)); };
  const Destination d = follow(name_);
  if (d.error != 0) fail(d.error);
  target_ = d.path;
  if (d.descriptor >= 0) {
    // Written through the descriptor as it is: its offset, its O_APPEND.
    struct stat st {};
    const int flags = fcntl(d.descriptor, F_GETFL);
    if (flags < 0 || fstat(d.descriptor, &st) != 0) fail(EBADF);
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    if ((flags & O_ACCMODE) == O_RDONLY) fail(EBADF);
    fd_ = fcntl(d.descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) fail(errno);
    return;
  }
  if (d.exists && S_ISDIR(d.st.st_mode)) fail(EISDIR);
  if (d.inPlace || (d.exists && !S_ISREG(d.st.st_mode))) {
    // A device or a FIFO takes the bytes as they come. A FIFO that nobody
    // reads refuses at once (ENXIO) instead of blocking.
    fd_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) fail(errno);
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return;
  }
  mode_t mode = newFileMode();
  if (d.exists) {
    mode = d.st.st_mode & 07777;
    // Refuse early, as writing over it would: the rename would not care.
    if (access(target_.c_str(), W_OK) != 0) fail(errno);
  }
  openTemporary(folderOf(target_), mode, d.viaLink);
}

void OutputFile::openTemporary(const std::string& folder, unsigned mode, bool viaLink) {
  const std::string pattern = folder + "/." + baseOf(target_) + ".XXXXXX";
  if (pattern.size() > PATH_MAX) throw OutputFileError(cannotWriteMessage(name_, ENAMETOOLONG));
  catchEndingSignals();
  // mkostemp fills in the slot's own template, so the handlers know the name
  // from the moment the file exists.
  slot_ = takePendingSlot(pattern);
  std::string own = pattern;
  char* name = slot_ >= 0 ? pendingFiles[static_cast<std::size_t>(slot_)].path.data() : own.data();
  fd_ = mkostemp(name, O_CLOEXEC);
  const int error = errno;
  temp_ = fd_ >= 0 ? std::string(name) : std::string();
  if (fd_ < 0) {
    releasePendingSlot(slot_);
    slot_ = -1;
    std::string message = cannotWriteMessage(name_, error);
    // The shell's > through a link into a missing folder fails alike; say
    // where the link leads, which the name alone does not show.
    if (error == ENOENT && viaLink) message += " (it links to \"" + target_ + "\", in a folder that does not exist)";
    throw OutputFileError(message);
  }
  if (fchmod(fd_, mode) != 0) {
    // The destructor does not run for a constructor that throws.
    const int failed = errno;
    close(fd_);
    unlink(temp_.c_str());
    releasePendingSlot(slot_);
    throw OutputFileError(cannotWriteMessage(name_, failed));
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
  releasePendingSlot(slot_);
}

void OutputFile::commit() {
  const auto fail = [&](int error) { throw OutputFileError(cannotWriteMessage(name_, error)); };
  if (!temp_.empty() && fsync(fd_) != 0) fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && errno != EINTR) fail(errno);
  if (temp_.empty()) return;
  if (rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
  temp_.clear();
  releasePendingSlot(slot_);
  slot_ = -1;
}

bool sameOutputFile(const std::string& a, const std::string& b) {
  const std::optional<Identity> first = identityOf(a);
  const std::optional<Identity> second = identityOf(b);
  if (!first || !second || first->exists != second->exists) return false;
  if (first->exists) return first->device == second->device && first->inode == second->inode;
  return first->path == second->path;
}

}  // namespace accrua::cli
