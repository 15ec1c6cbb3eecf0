// A file that accrua-cli writes (a PDF, and any other file output): written
// completely or not at all. A regular file, new or existing, is written to a
// temporary file in the same folder, flushed to the disk and only then renamed
// over the target, so a failed write leaves an existing file untouched and
// never a cut one behind; SIGINT, SIGTERM and SIGHUP remove the temporary
// file before they end the program as they would have. Anything else is
// written in place and never replaced: a name of one of the tool's open
// descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written through
// that descriptor, whatever is behind it (a file opened for appending keeps
// what it held), and a device, a FIFO or a terminal is opened and written.
// Symbolic links are followed as the shell's > follows them: the file a link
// names is replaced or, when there is none yet, made in its folder; the link
// stays.
#pragma once

#include <stdexcept>
#include <string>

namespace accrua::cli {

// Why the file could not be written, as the user is told:
// Cannot write "NAME": REASON
class OutputFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of OutputFileError for a file and an errno value. The reason is
// the C library's English description, whatever the user's locale.
std::string cannotWriteMessage(const std::string& name, int error);

class OutputFile {
 public:
  // Opens the temporary file (or the descriptor, the device) to write into.
  // Throws OutputFileError for a directory, a missing or unwritable folder,
  // a FIFO nobody reads, a descriptor that is not open for writing, and the
  // like. The name is passed to the file system byte for byte.
  explicit OutputFile(std::string name);
  // Removes the temporary file unless commit() succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }

  // Flushes the file to the disk, closes it and puts it in place. Throws
  // OutputFileError; the target is then as it was.
  void commit();

 private:
  void openTemporary(const std::string& folder, unsigned mode, bool viaLink);

  std::string name_;    // as the user gave it, for the messages
  std::string target_;  // the path finally written (links followed)
  std::string temp_;    // the temporary file, empty when writing in place
  int slot_ = -1;       // where the signal handlers find temp_
  int fd_ = -1;
};

// Whether two output names reach one file, so that one output would replace
// the other: the same device and inode for what exists, the same folder and
// name, links followed, for what does not exist yet.
bool sameOutputFile(const std::string& a, const std::string& b);

}  // namespace accrua::cli
