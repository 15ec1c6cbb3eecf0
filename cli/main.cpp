// accrua-cli: the calculator's tabs for scripts and exports.
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/checked_output.h"
#include "cli/cli_common.h"
#include "cli/commands.h"

namespace {

// A closed standard output must not be taken over by the next file the tool
// opens (a PDF's temporary file would get the fields): /dev/null holds its
// place, and the writes meant for it fail as a closed descriptor's would.
bool holdStandardOutput() {
  if (fcntl(STDOUT_FILENO, F_GETFD) != -1) return true;
  const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd >= 0 && fd != STDOUT_FILENO) {
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Take the user's locale, as the desktop program does once Qt starts: no
  // text the tool reads or writes may depend on it, and the tests check that
  // under a locale with a decimal comma.
  std::setlocale(LC_ALL, "");
  const bool stdoutOpen = holdStandardOutput();
  accrua::cli::CheckedOutput outBuffer(stdoutOpen ? STDOUT_FILENO : -1);
  std::ostream out(&outBuffer);
  const std::vector<std::string> words(argv + 1, argv + argc);
  int status = accrua::cli::runCommandLine(words, accrua::cli::allCommands(), out, std::cerr);
  if (const int error = outBuffer.finish(); error != 0) {
    std::cerr << "accrua-cli: cannot write standard output: " << strerrordesc_np(error) << '\n';
    status = accrua::cli::kExitStopped;
  }
  return status;
}
