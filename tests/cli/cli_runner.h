// Runs the built accrua-cli binary and captures what it wrote and its exit
// status, for the tests of every subcommand.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace accrua::testing {

struct CliRun {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs accrua-cli with the arguments in a clean environment holding
// ACCRUA_TODAY=03/05/2024 and LC_ALL=C; an entry "NAME=value" of
// `environment` adds or replaces a variable, "NAME=" removes it. Standard
// input is the file `input` when one is named.
CliRun runCli(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
              const std::string& input = {});

// The same with standard output sent to the file standardOutput (such as
// /dev/full), or closed when it is empty; out stays empty.
CliRun runCliWithOutput(const std::vector<std::string>& args, const std::optional<std::string>& standardOutput,
                        const std::vector<std::string>& environment = {}, const std::string& input = {});

// The lines of a text, without their line feeds.
std::vector<std::string> lines(const std::string& text);

// A command line with more words at its end.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more);

// The bytes of a file; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);

// A fresh folder for the files one test writes, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace accrua::testing
