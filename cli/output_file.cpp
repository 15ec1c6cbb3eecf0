#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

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

}  // namespace

std::string cannotWriteMessage(const std::string& name, int error) {
  const char* reason = strerrordesc_np(error);
  return "Cannot write \"" + name + "\": " + (reason != nullptr ? reason : "error " + std::to_string(error));
}

OutputFile::OutputFile(std::string name) : name_(std::move(name)), target_(name_) {
  const auto fail = [&](int error) { throw OutputFileError(cannotWriteMessage(name_, error)); };
  struct stat st {};
  mode_t mode = newFileMode();
  if (lstat(target_.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      char resolved[PATH_MAX];
      if (realpath(target_.c_str(), resolved) == nullptr) fail(errno);
      target_ = resolved;
      if (stat(target_.c_str(), &st) != 0) fail(errno);
    }
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    if (!S_ISREG(st.st_mode)) {
      // A device or a FIFO takes the bytes as they come. A FIFO that nobody
      // reads refuses at once (ENXIO) instead of blocking.
      fd_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) fail(errno);
      fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
      return;
    }
    mode = st.st_mode & 07777;
    // Refuse early, as writing over it would: the rename would not care.
    if (access(target_.c_str(), W_OK) != 0) fail(errno);
  } else if (errno != ENOENT) {
    fail(errno);
  }
  std::string pattern = folderOf(target_) + "/." + baseOf(target_) + ".XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) fail(errno);
  temp_ = pattern;
  if (fchmod(fd_, mode) != 0) {
    // The destructor does not run for a constructor that throws.
    const int error = errno;
    close(fd_);
    unlink(temp_.c_str());
    fail(error);
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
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
}

}  // namespace accrua::cli
