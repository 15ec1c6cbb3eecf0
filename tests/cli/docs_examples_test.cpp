// The examples that --help, the manual page and the README print are run as
// a reader would type them: each must end with the status and the lines it
// shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using testing::lines;
using testing::runCli;

struct Example {
  std::string command;                // as typed after the prompt
  std::vector<std::string> expected;  // the output lines it shows ("..." lines left out)
};

std::string trimmed(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : line.substr(start);
}

// The examples of a --help text: each line of its "Examples:" section that
// starts with "accrua-cli", and the lines below it that go on with an option.
std::vector<std::string> helpExamples(const std::string& help) {
  std::vector<std::string> examples;
  bool inSection = false;
  for (const std::string& line : lines(help)) {
    const std::string text = trimmed(line);
    if (line == "Examples:") {
      inSection = true;
    } else if (text.empty()) {
      inSection = false;
    } else if (inSection && text.rfind("accrua-cli ", 0) == 0) {
      examples.push_back(text);
    } else if (inSection && !examples.empty() && text.rfind("--", 0) == 0) {
      examples.back() += " " + text;
    }
  }
  return examples;
}

// The commands the general --help lists.
std::vector<std::string> commandsOf(const std::string& generalHelp) {
  std::vector<std::string> commands;
  bool inSection = false;
  for (const std::string& line : lines(generalHelp)) {
    if (line == "Commands:") {
      inSection = true;
    } else if (line.empty()) {
      inSection = false;
    } else if (inSection) {
      commands.push_back(trimmed(line).substr(0, trimmed(line).find(' ')));
    }
  }
  return commands;
}

// The roff source's text as the page shows it, for the escapes the
// examples use.
std::string unescaped(std::string text) {
  const std::array<std::pair<std::string, std::string>, 4> escapes{
      {{"\\-", "-"}, {"\\(aq", "'"}, {"\\&", ""}, {"\\e", "\\"}}};
  for (const auto& [from, to] : escapes) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

// The examples of a page: a "$ " line (with its continuation lines after a
// trailing backslash) and the output lines shown below it, up to an empty
// line or the next "$ " line; "..." stands for lines left out. In the manual
// page they are in .EX blocks, in the README in its indented blocks.
std::vector<Example> pageExamples(const std::vector<std::string>& pageLines) {
  std::vector<Example> examples;
  bool inExample = false;
  bool continued = false;
  for (const std::string& raw : pageLines) {
    const std::string line = trimmed(raw);
    if (continued) {
      examples.back().command += " " + line;
    } else if (line.rfind("$ ", 0) == 0) {
      examples.push_back({line.substr(2), {}});
      inExample = true;
    } else if (line.empty()) {
      inExample = false;
    } else if (inExample && line.find("...") == std::string::npos) {
      examples.back().expected.push_back(line);
    }
    continued = inExample && !examples.back().command.empty() && examples.back().command.back() == '\\' &&
                examples.back().expected.empty();
    if (continued) examples.back().command.pop_back();
  }
  return examples;
}

// The manual page's examples, from its .EX blocks.
std::vector<Example> manExamples(const std::string& source) {
  std::vector<std::string> blocks;
  bool inBlock = false;
  for (const std::string& raw : lines(source)) {
    if (raw == ".EX" || raw == ".EE") {
      inBlock = raw == ".EX";
      blocks.emplace_back();  // an example ends with its block
    } else if (inBlock) {
      blocks.push_back(unescaped(raw));
    }
  }
  return pageExamples(blocks);
}

// The status an example ends with, by what it shows: a JSON result's
// "status", 2 for a usage error (its "Try" line), else 0.
int shownStatus(const Example& example) {
  for (const std::string& shown : example.expected) {
    const std::size_t at = shown.find("\"status\":");
    if (at != std::string::npos) return std::stoi(shown.substr(at + 9));
    if (shown.rfind("Try 'accrua-cli", 0) == 0) return 2;
  }
  return 0;
}

struct ShellRun {
  int status = -1;
  std::string out;
};

// Runs a command line through the shell in `dir`, with the built accrua-cli
// first on the PATH and a fixed today.
ShellRun runShell(const std::string& command, const std::filesystem::path& dir) {
  const std::string cliDir = std::filesystem::path(ACCRUA_CLI_PATH).parent_path().string();
  const std::string line = "cd '" + dir.string() + "' && PATH='" + cliDir +
                           "':\"$PATH\" ACCRUA_TODAY=03/05/2024 LC_ALL=C sh -c '" +
                           std::regex_replace(command, std::regex("'"), "'\\''") + "' 2>&1";
  ShellRun run;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.out.append(buffer.data(), got);
  const int wait = ::pclose(pipe);
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return run;
}

class DocsExamples : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files the examples read, by their names; the README's examples
    // run the tool as build/cli/accrua-cli, from the top of the source.
    const std::string loan = R"({"command":"loan","principal":"100000","rate":"6","years":"30"})";
    std::ofstream(dir_ / "loans.jsonl") << loan << "\n";
    std::ofstream(dir_ / "-march.jsonl") << loan << "\n";
    std::filesystem::create_directories(dir_ / "build" / "cli");
    std::filesystem::create_symlink(ACCRUA_CLI_PATH, dir_ / "build" / "cli" / "accrua-cli");
  }

  // Runs each example and checks its status and the lines it shows.
  void runExamples(const std::vector<Example>& examples) {
    ASSERT_FALSE(examples.empty());
    for (const Example& example : examples) {
      SCOPED_TRACE(example.command);
      const ShellRun run = runShell(example.command, dir_);
      EXPECT_EQ(run.status, shownStatus(example)) << run.out;
      // The lines shown appear in the output, in their order.
      const std::vector<std::string> got = lines(run.out);
      std::size_t next = 0;
      for (const std::string& shown : example.expected) {
        // A shortened JSON object is shown over several lines, each a piece
        // of the one line printed.
        while (next < got.size() && got[next].find(shown) == std::string::npos) ++next;
        EXPECT_LT(next, got.size()) << "not printed: " << shown << "\n" << run.out;
      }
    }
  }

  testing::ScratchFolder scratch_;
  const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(DocsExamples, EveryHelpExampleEndsWithResults) {
  const std::string general = runCli({"--help"}).out;
  std::vector<std::string> examples = helpExamples(general);
  const std::vector<std::string> commands = commandsOf(general);
  ASSERT_FALSE(commands.empty());
  for (const std::string& command : commands) {
    const std::vector<std::string> found = helpExamples(runCli({command, "--help"}).out);
    EXPECT_FALSE(found.empty()) << command << " --help shows no example";
    examples.insert(examples.end(), found.begin(), found.end());
  }
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    const ShellRun run = runShell(example, dir_);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
  }
}

TEST_F(DocsExamples, EveryManualPageExampleRunsAsShown) {
  const std::string source = testing::fileText(ACCRUA_MAN_PAGE_SOURCE);
  ASSERT_FALSE(source.empty()) << ACCRUA_MAN_PAGE_SOURCE;
  runExamples(manExamples(source));
}

TEST_F(DocsExamples, EveryReadmeExampleRunsAsShown) {
  const std::string readme = testing::fileText(ACCRUA_README);
  ASSERT_FALSE(readme.empty()) << ACCRUA_README;
  runExamples(pageExamples(lines(readme)));
}

}  // namespace
}  // namespace accrua
