// Where accrua-cli's output files land when their names are no plain file:
// an open descriptor (/dev/stdout, /dev/fd/N), a pipe, a socket, a symbolic
// link to nothing yet. The built program is run as a child, writing its CSV.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"

namespace accrua {
namespace {

using testing::CliLaunch;
using testing::CliProcess;
using testing::fileText;
using testing::folderListing;
using testing::runCli;
using testing::with;

const std::vector<std::string> kLoan{"loan", "--principal", "1000", "--rate", "5", "--years", "1"};

// What a descriptor of the test holds for the child.
enum class Behind { AppendedFile, Pipe, Socket };

// A descriptor for the child and what arrived through it once the child
// ended: a file opened for appending that already holds a line, or the
// writing end of a pipe or a socket pair, read here.
class Descriptor {
 public:
  Descriptor(Behind behind, const std::filesystem::path& folder) : behind_(behind), file_(folder / "journal.log") {
    if (behind == Behind::AppendedFile) {
      std::ofstream(file_) << "keep me\n";
      write_ = open(file_.c_str(), O_WRONLY | O_APPEND);
      return;
    }
    int ends[2] = {-1, -1};
    if (behind == Behind::Pipe) {
      EXPECT_EQ(pipe(ends), 0);
      read_ = ends[0];
      write_ = ends[1];
    } else {
      EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
      read_ = ends[0];
      write_ = ends[1];
    }
  }
  ~Descriptor() {
    if (read_ >= 0) close(read_);
    if (write_ >= 0) close(write_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int fd() const { return write_; }
  // The earlier line the file held, if any.
  std::string before() const { return behind_ == Behind::AppendedFile ? "keep me\n" : ""; }
  // Everything that came through, once the child has ended (the test's own
  // writing end is closed first, so a pipe ends).
  std::string received() {
    close(write_);
    write_ = -1;
    if (behind_ == Behind::AppendedFile) return fileText(file_);
    return testing::readAll(read_);
  }

 private:
  Behind behind_;
  std::filesystem::path file_;
  int read_ = -1;
  int write_ = -1;
};

TEST(CliOutputFile, ANameOfAnOpenDescriptorIsWrittenThroughItInPlace) {
  const testing::ScratchFolder scratch;
  const std::string fields = runCli(kLoan).out;
  const std::string csv = runCli(with(kLoan, {"--csv", "-"})).out;
  ASSERT_FALSE(csv.empty());
  const std::filesystem::path link = scratch.path() / "mine.csv";
  std::filesystem::create_symlink("/dev/fd/3", link);
  const struct {
    const char* name;
    std::string file;  // the --csv operand
    int childFd;       // where the test's descriptor sits in the child
    Behind behind;
  } rows[] = {
      {"/dev/fd/3, a file opened for appending", "/dev/fd/3", 3, Behind::AppendedFile},
      {"/proc/self/fd/3, the same", "/proc/self/fd/3", 3, Behind::AppendedFile},
      {"/dev/stdout, a file opened for appending", "/dev/stdout", 1, Behind::AppendedFile},
      {"a link of the user's to /dev/fd/3", link.string(), 3, Behind::AppendedFile},
      {"/dev/stdout, a pipe", "/dev/stdout", 1, Behind::Pipe},
      {"/dev/fd/3, a pipe", "/dev/fd/3", 3, Behind::Pipe},
      {"/dev/stdout, a socket", "/dev/stdout", 1, Behind::Socket},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Descriptor descriptor(row.behind, scratch.path());
    CliLaunch launch{with(kLoan, {"--csv", row.file})};
    launch.descriptors = {{row.childFd, descriptor.fd()}};
    const testing::CliRun run = CliProcess(launch).finish();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Standard output's own lines come first: they are written before the file.
    EXPECT_EQ(descriptor.received(), descriptor.before() + (row.childFd == 1 ? fields : "") + csv);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays";
}

TEST(CliOutputFile, ADescriptorThatCannotTakeTheFileIsNamedWithTheReason) {
  const testing::ScratchFolder scratch;
  const std::filesystem::path readable = scratch.path() / "readable.txt";
  std::ofstream(readable) << "read only\n";
  const int readOnly = open(readable.c_str(), O_RDONLY | O_CLOEXEC);
  const int folder = open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ASSERT_GE(readOnly, 0);
  ASSERT_GE(folder, 0);
  const struct {
    const char* name;
    int fd;  // put at 3 in the child; -1: 3 is closed
    const char* reason;
  } rows[] = {
      {"opened for reading only", readOnly, "Bad file descriptor"},
      {"a folder", folder, "Is a directory"},
      {"no descriptor 3", -1, "Bad file descriptor"},
      {"a full device: the write fails", full, "No space left on device"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CliLaunch launch{with(kLoan, {"--csv", "/dev/fd/3"})};
    launch.descriptors = {{3, row.fd}};
    const testing::CliRun run = CliProcess(launch).finish();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("Accrua: Cannot write \"/dev/fd/3\": ") + row.reason + ".\n");
    EXPECT_EQ(run.out, runCli(kLoan).out) << "what was computed is kept";
  }
  EXPECT_EQ(fileText(readable), "read only\n");
  close(readOnly);
  close(folder);
  close(full);
}

TEST(CliOutputFile, ALinkToNothingIsFollowedAsTheShellFollowsIt) {
  const std::string csv = runCli(with(kLoan, {"--csv", "-"})).out;
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name in the folder, its target
    std::vector<std::string> folders;                        // made first
    std::string written;                                     // the file that gets the CSV, in the folder; empty: none
    std::string err;                                         // after "Accrua: Cannot write "LINK": "
  } rows[] = {
      {"a file beside the link", {{"link.csv", "target.csv"}}, {}, "target.csv", ""},
      {"a file in a folder beside the link", {{"link.csv", "sub/target.csv"}}, {"sub"}, "sub/target.csv", ""},
      {"from the link's own folder", {{"a/link.csv", "../b/target.csv"}}, {"a", "b"}, "b/target.csv", ""},
      {"a link to a link to nothing", {{"link.csv", "second.csv"}, {"second.csv", "target.csv"}}, {}, "target.csv", ""},
      {"into a missing folder",
       {{"link.csv", "missing/target.csv"}},
       {},
       "",
       "No such file or directory (it links to \"FOLDER/missing/target.csv\", in a folder that does not exist)."},
      {"a loop of links", {{"link.csv", "link.csv"}}, {}, "", "Too many levels of symbolic links."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path();
    for (const std::string& sub : row.folders) std::filesystem::create_directories(folder / sub);
    for (const auto& [name, target] : row.links) std::filesystem::create_symlink(target, folder / name);
    const std::string before = folderListing(folder);
    const std::string link = (folder / row.links.front().first).string();
    const testing::CliRun run = runCli(with(kLoan, {"--csv", link}));
    if (row.written.empty()) {
      std::string err = row.err;
      if (const std::size_t at = err.find("FOLDER"); at != std::string::npos) err.replace(at, 6, folder.string());
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "Accrua: Cannot write \"" + link + "\": " + err + "\n");
      EXPECT_EQ(folderListing(folder), before) << "nothing made, no link changed";
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(fileText(folder / row.written), csv);
      EXPECT_EQ(folderListing(folder), before + row.written + "\n") << "the links stay links";
    }
  }
}

}  // namespace
}  // namespace accrua
