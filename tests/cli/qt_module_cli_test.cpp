// accrua-cli's drawn files at the edges, run as a program: drawn into an
// open descriptor, two outputs on one file, a signal while a PDF is made, a
// damaged drawing module, no usable font.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "tests/print/page_model_test_support.h"

namespace accrua {
namespace {

using testing::CliLaunch;
using testing::CliProcess;
using testing::fileText;
using testing::folderListing;
using testing::runCli;
using testing::with;

namespace fs = std::filesystem;

// The plain run of these arguments prints the loan's fields. The tests take that text as what a
// run must still print when an output option is added, whether the drawing works or fails.
const std::vector<std::string> kLoan{"loan", "--principal", "1000", "--rate", "5", "--years", "1"};

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller starts a program on it. An existing file is replaced.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The PDF's pages, read back from its bytes.
int pdfPages(const fs::path& folder, const std::string& bytes) {
  // The page counter takes a path, so the bytes go through a file in the test's own folder. It is
  // removed again to leave that folder as the test had it.
  const fs::path pdf = folder / "read-back.pdf";
  writeFile(pdf, bytes);
  const int pages = testing::pdfPageCount(QString::fromStdString(pdf.string()));
  fs::remove(pdf);
  return pages;
}

TEST(CliDrawnFile, APdfToStandardOutputFollowsTheFieldsAndKeepsWhatTheFileHeld) {
  const testing::ScratchFolder scratch;
  const std::string fields = runCli(kLoan).out;
  // accrua-cli ... --pdf /dev/stdout >> out.txt
  const fs::path out = scratch.path() / "out.txt";
  writeFile(out, "keep me\n");
  // The descriptor already has a line behind it and appends. If the program opened /dev/stdout
  // anew and truncated it, "keep me" would be lost, and the comparison of the text's start below
  // would fail.
  const int appended = open(out.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(appended, 0);
  CliLaunch launch{with(kLoan, {"--pdf", "/dev/stdout"})};
  // The child's descriptor 1 is the file itself, so the fields and the PDF are read back from
  // out.txt and not from run.out.
  launch.descriptors = {{1, appended}};
  const testing::CliRun run = CliProcess(launch).finish();
  close(appended);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = fileText(out);
  // "keep me\n" is 8 bytes long, so the fields start at offset 8 and the PDF directly after them,
  // at 8 + fields.size().
  ASSERT_EQ(text.substr(0, 8 + fields.size()), "keep me\n" + fields);
  EXPECT_EQ(text.substr(8 + fields.size(), 5), "%PDF-");
  EXPECT_EQ(pdfPages(scratch.path(), text.substr(8 + fields.size())), 1);

  // accrua-cli ... --pdf /dev/stdout | cat
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  launch.descriptors = {{1, ends[1]}};
  CliProcess piped(launch);
  // The parent's copy of the write end has to go before the reading starts. While it is open the
  // pipe has no end of file, and reading to the end would wait for ever.
  close(ends[1]);
  // The pipe is drained before finish() waits for the child. A pipe holds a limited amount, so a
  // child with more to write would block while the parent waited for it to exit.
  const std::string received = testing::readAll(ends[0]);
  close(ends[0]);
  const testing::CliRun pipedRun = piped.finish();
  EXPECT_EQ(pipedRun.status, 0) << pipedRun.err;
  EXPECT_EQ(pipedRun.err, "");
  ASSERT_EQ(received.substr(0, fields.size()), fields);
  EXPECT_EQ(pdfPages(scratch.path(), received.substr(fields.size())), 1);
}

TEST(CliDrawnFile, TwoOutputsOnOneFileAreAUsageErrorBeforeAnythingIsDone) {
  const testing::ScratchFolder scratch;
  const fs::path& folder = scratch.path();
  // "sub" has to exist for the path "sub/../x.pdf" to resolve at all.
  fs::create_directories(folder / "sub");
  writeFile(folder / "kept.svg", "an old chart");
  fs::create_hard_link(folder / "kept.svg", folder / "hard.svg");
  // The target is relative to the link's folder and does not exist, so this pair cannot be
  // recognised by device and inode as the hard link can.
  fs::create_symlink("later.pdf", folder / "link.pdf");
  const std::string before = folderListing(folder);
  const auto in = [&](const char* name) { return (folder / name).string(); };
  // Each expected problem quotes the paths as typed and names the options in the order they were
  // given: "--pdf" before "--csv" where the row has them so.
  const struct {
    const char* name;
    std::vector<std::string> outputs;  // the options after the loan's
    std::string problem;               // after "accrua-cli loan: "
  } rows[] = {
      {"--csv and --pdf",
       {"--csv", in("same.out"), "--pdf", in("same.out")},
       "--csv \"" + in("same.out") + "\" and --pdf \"" + in("same.out") + "\" name the same file"},
      {"--csv and --chart",
       {"--csv", in("s.svg"), "--chart", in("s.svg")},
       "--csv \"" + in("s.svg") + "\" and --chart \"" + in("s.svg") + "\" name the same file"},
      {"--chart and --pdf",
       {"--chart", in("s.svg"), "--pdf", in("s.svg")},
       "--chart \"" + in("s.svg") + "\" and --pdf \"" + in("s.svg") + "\" name the same file"},
      {"one path written two ways",
       {"--pdf", in("sub/../x.pdf"), "--csv", in("x.pdf")},
       "--pdf \"" + in("sub/../x.pdf") + "\" and --csv \"" + in("x.pdf") + "\" name the same file"},
      {"a hard link: one device and inode",
       {"--chart", in("kept.svg"), "--pdf", in("hard.svg")},
       "--chart \"" + in("kept.svg") + "\" and --pdf \"" + in("hard.svg") + "\" name the same file"},
      {"a link to nothing yet and its target",
       {"--pdf", in("link.pdf"), "--csv", in("later.pdf")},
       "--pdf \"" + in("link.pdf") + "\" and --csv \"" + in("later.pdf") + "\" name the same file"},
      {"--csv - and standard output by name",
       {"--csv", "-", "--pdf", "/dev/stdout"},
       "--csv \"-\" and --pdf \"/dev/stdout\" name the same file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::CliRun run = runCli(with(kLoan, row.outputs));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing is calculated";
    // Only the first line of standard error is compared. at() throws when there is none, which
    // fails the test instead of reading past the end.
    EXPECT_EQ(testing::lines(run.err).at(0), "accrua-cli loan: " + row.problem);
    EXPECT_EQ(folderListing(folder), before) << "nothing is written";
    // The listing shows names, so an old file that was overwritten in place would pass it. The
    // content is compared as well.
    EXPECT_EQ(fileText(folder / "kept.svg"), "an old chart");
  }
  // Different files are fine.
  const testing::CliRun apart =
      runCli(with(kLoan, {"--csv", in("a.csv"), "--chart", in("a.svg"), "--pdf", in("a.pdf")}));
  EXPECT_EQ(apart.status, 0) << apart.err;
}

// Waits until a file whose name starts with a full stop appears in folder;
// false after a minute without one.
bool waitForHiddenFile(const fs::path& folder) {
  // Without blocking, a read with no event waiting returns -1 at once, which lets the loop below
  // count its ticks. Only files made after the watch is set are reported, so callers come here
  // right after starting the program.
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) return false;
  bool seen = false;
  // 60000 ticks with a sleep of 1000 microseconds each come to about a minute.
  for (int tick = 0; tick < 60000 && !seen; ++tick) {
    alignas(inotify_event) char buffer[4096];
    const ssize_t n = read(watch, buffer, sizeof buffer);
    // One read can return several events, each a header followed by len bytes of name, so the step
    // differs from event to event. When the read fails, n is -1 and the loop does not run.
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // An event without a name has len 0, and its name must not be looked at.
      if (event->len > 0 && event->name[0] == '.') seen = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    if (!seen) usleep(1000);
  }
  close(watch);
  return seen;
}

// Savings of 1000 at 500 % monthly for 1000 years: a PDF of about a megabyte
// that takes a while to draw.
const std::vector<std::string> kSlowPdf{"savings", "--deposit", "1000",         "--rate", "500",
                                        "--years", "1000",      "--compounded", "monthly"};

TEST(CliDrawnFile, ASignalWhileThePdfIsMadeLeavesNoTemporaryFileAndEndsTheRunBySignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const testing::ScratchFolder scratch;
    const fs::path target = scratch.path() / "slow.pdf";
    writeFile(target, "the old report");
    CliProcess process(CliLaunch{with(kSlowPdf, {"--pdf", target.string()})});
    // The hidden file shows that the drawing has begun. A signal sent earlier would strike before
    // there was a temporary file to clean up.
    ASSERT_TRUE(waitForHiddenFile(scratch.path())) << "no temporary file was made";
    kill(process.pid(), signal);
    const testing::CliRun run = process.finish();
    // The run must be ended by the signal itself, which its parent can tell from an ordinary exit
    // with a status.
    EXPECT_EQ(run.signal, signal) << "status " << run.status << ": " << run.err;
    EXPECT_EQ(folderListing(scratch.path()), "slow.pdf\n");
    EXPECT_EQ(fileText(target), "the old report");
  }
}

TEST(CliDrawnFile, AHangupIgnoredByTheParentStaysIgnored) {
  // As under nohup: the run goes on to its end.
  const testing::ScratchFolder scratch;
  const fs::path target = scratch.path() / "slow.pdf";
  // The word after the script becomes $0, the program, and the rest become "$@". An ignored signal
  // stays ignored across exec, and exec keeps the process id, so process.pid() is the program's by
  // the time the hidden file appears.
  CliLaunch launch{
      with({"-c", "trap '' HUP; exec \"$0\" \"$@\"", testing::cliPath()}, with(kSlowPdf, {"--pdf", target.string()}))};
  launch.program = "/bin/sh";
  CliProcess process(launch);
  ASSERT_TRUE(waitForHiddenFile(scratch.path()));
  kill(process.pid(), SIGHUP);
  const testing::CliRun run = process.finish();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folderListing(scratch.path()), "slow.pdf\n");
  // The page count shows that the whole schedule was drawn after the hangup, not just that a file
  // of that name exists.
  EXPECT_EQ(testing::pdfPageCount(QString::fromStdString(target.string())), 257);
}

TEST(CliDrawnFile, ADamagedModuleIsRefusedBeforeTheLoaderMapsIt) {
  const fs::path built = fs::path(testing::cliPath()).parent_path() / "accrua-cli-qt.so";
  const std::string module = fileText(built);
  // The longest cut in the table must be shorter than the module. Otherwise substr() would return
  // the whole of it and the row would test an undamaged file.
  ASSERT_GT(module.size(), 45908u);
  // A library without the entry: the module with its entry's name changed.
  std::string renamed = module;
  // The closing zero byte belongs to the search text, so a longer name that merely begins with the
  // entry's does not match.
  const std::string entry = std::string("accrua_cli_qt_outputs") + '\0';
  // Every occurrence is changed, as a library can hold the name in more than one string table. The
  // text is 22 bytes with its zero, so size() - 2 is index 20, the last letter: "outputs" becomes
  // "outputX". The length stays the same, and so does every offset in the file.
  for (std::size_t at = 0; (at = renamed.find(entry, at)) != std::string::npos; at += entry.size()) {
    renamed[at + entry.size() - 2] = 'X';
  }
  const std::string cutShort = " bytes where its headers need " + std::to_string(module.size());
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } rows[] = {
      {"cut to 1000 bytes", module.substr(0, 1000), "it is cut short: 1000" + cutShort},
      {"cut to 20000 bytes", module.substr(0, 20000), "it is cut short: 20000" + cutShort},
      {"cut to 45908 bytes", module.substr(0, 45908), "it is cut short: 45908" + cutShort},
      {"cut within its first header", module.substr(0, 10), "it is cut short: 10 bytes where its headers need 64"},
      {"a text file", "not a library\n", "it is not a shared library"},
      {"a library without the entry", renamed,
       "it has no accrua_cli_qt_outputs entry: it is not accrua-cli's drawing module"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::ScratchFolder scratch;
    // A copy of the program finds the module beside itself.
    const fs::path program = scratch.path() / "accrua-cli";
    fs::copy_file(testing::cliPath(), program);
    writeFile(scratch.path() / "accrua-cli-qt.so", row.bytes);
    const fs::path pdf = scratch.path() / "x.pdf";
    CliLaunch launch{with(kLoan, {"--pdf", pdf.string()})};
    launch.program = program.string();
    const testing::CliRun run = CliProcess(launch).finish();
    // Touching a mapped page that lies past the end of a cut file kills a process with SIGBUS. An
    // ordinary exit with status 1 shows that the program refused the module itself.
    EXPECT_EQ(run.status, 1) << "signal " << run.signal;
    EXPECT_EQ(run.err, "accrua-cli: cannot load the drawing module \"" +
                           (scratch.path() / "accrua-cli-qt.so").string() + "\": " + row.reason + "\n");
    EXPECT_EQ(run.out, runCli(kLoan).out) << "what was computed is kept";
    EXPECT_EQ(folderListing(scratch.path()), "accrua-cli\naccrua-cli-qt.so\n") << "no output file was made";
  }
}

TEST(CliDrawnFile, WithoutAUsableFontNothingIsDrawnAndThePackageIsNamed) {
  const testing::ScratchFolder scratch;
  const fs::path config = scratch.path() / "fonts.conf";
  // The configuration names no font folder. FONTCONFIG_FILE makes fontconfig read it in place of
  // the system's, so the fonts installed on the machine do not count.
  writeFile(config, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n");
  // The outputs get a folder of their own, so that fonts.conf does not appear in the listing.
  const fs::path output = scratch.path() / "out";
  fs::create_directories(output);
  writeFile(output / "old.pdf", "the old report");
  const struct {
    const char* option;
    const char* file;
  } rows[] = {{"--pdf", "new.pdf"}, {"--pdf", "old.pdf"}, {"--chart", "new.svg"}, {"--chart", "new.png"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.option) + " " + row.file);
    const testing::CliRun run =
        runCli(with(kLoan, {row.option, (output / row.file).string()}), {"FONTCONFIG_FILE=" + config.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Accrua: No usable font for the reports was found: install the package fonts-liberation2.\n");
    EXPECT_EQ(run.out, runCli(kLoan).out);
    // This holds for each row: no new file appears, and the report that was there before is
    // neither removed nor replaced.
    EXPECT_EQ(folderListing(output), "old.pdf\n");
    EXPECT_EQ(fileText(output / "old.pdf"), "the old report");
  }
}

}  // namespace
}  // namespace accrua
