// A file that accrua-cli writes (a PDF, and any other file output): written
// completely or not at all. A regular file, new or existing, is written to a
// temporary file in the same folder, flushed to the disk and only then renamed
// over the target, so a failed write leaves an existing file untouched and
// never a cut one behind. A path naming a device or a FIFO (such as
// /dev/stdout) is written directly and is never replaced. A symbolic link is
// followed: the file it names is replaced, the link stays.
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
  // Opens the temporary file (or the device) to write into. Throws
  // OutputFileError for a directory, a missing or unwritable folder, a FIFO
  // nobody reads, and the like. The name is passed to the file system byte
  // for byte.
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
  std::string name_;    // as the user gave it, for the messages
  std::string target_;  // the path finally written (a link resolved)
  std::string temp_;    // the temporary file, empty when writing directly
  int fd_ = -1;
};

}  // namespace accrua::cli
