// The examples that --help and the manual page print are run as a reader
// would type them: each must end with the status and the lines it shows.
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

// The examples of a --help text: a line starting with "accrua-cli" and a
// command (not a usage line), and the lines below it that go on with an
// option.
std::vector<std::string> helpExamples(const std::string& help) {
  std::vector<std::string> examples;
  bool inExample = false;
  for (const std::string& line : lines(help)) {
    const std::string text = trimmed(line);
    const std::string word = text.substr(0, text.find(' ', 11));
    const bool example = word == "accrua-cli loan" || word == "accrua-cli whatif" || word == "accrua-cli savings" ||
                         word == "accrua-cli daily" || word == "accrua-cli batch";
    if (example && text.find('[') == std::string::npos) {
      examples.push_back(text);
      inExample = true;
    } else if (inExample && text.rfind("--", 0) == 0 && text.find("  ") == std::string::npos) {
      examples.back() += " " + text;
    } else {
      inExample = false;
    }
  }
  return examples;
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

// The manual page's examples: in each .EX block, a "$ " line (with its
// continuation lines after a trailing backslash) and the output lines shown.
std::vector<Example> manExamples(const std::string& source) {
  std::vector<Example> examples;
  bool inBlock = false;
  bool continued = false;
  for (const std::string& raw : lines(source)) {
    if (raw == ".EX") {
      inBlock = true;
      continue;
    }
    if (raw == ".EE") {
      inBlock = false;
      continue;
    }
    if (!inBlock) continue;
    const std::string line = unescaped(raw);
    if (continued) {
      examples.back().command += " " + trimmed(line);
    } else if (line.rfind("$ ", 0) == 0) {
      examples.push_back({line.substr(2), {}});
    } else if (!examples.empty() && line.find("...") == std::string::npos) {
      examples.back().expected.push_back(line);
    }
    continued = !examples.empty() && !examples.back().command.empty() && examples.back().command.back() == '\\';
    if (continued) examples.back().command.pop_back();
  }
  return examples;
}

// The README's examples: in an indented block, a "$ " line and the output
// lines shown below it.
std::vector<Example> readmeExamples(const std::string& source) {
  std::vector<Example> examples;
  bool inExample = false;
  for (const std::string& line : lines(source)) {
    const std::string text = trimmed(line);
    if (line.rfind("    ", 0) != 0 || text.empty()) {
      inExample = false;
    } else if (text.rfind("$ ", 0) == 0) {
      examples.push_back({text.substr(2), {}});
      inExample = true;
    } else if (inExample && text != "...") {
      examples.back().expected.push_back(text);
    }
  }
  return examples;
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
  testing::ScratchFolder scratch_;
  const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(DocsExamples, EveryHelpExampleEndsWithResults) {
  std::vector<std::string> examples;
  for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"},
                                               {"loan", "--help"},
                                               {"whatif", "--help"},
                                               {"savings", "--help"},
                                               {"daily", "--help"},
                                               {"batch", "--help"}}) {
    const std::vector<std::string> found = helpExamples(runCli(help).out);
    examples.insert(examples.end(), found.begin(), found.end());
  }
  ASSERT_FALSE(examples.empty());
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    const ShellRun run = runShell(example, dir_);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
  }
}

// Runs each example and finds the lines it shows in its output, in order.
void expectShown(const std::vector<Example>& examples, const std::filesystem::path& dir) {
  for (const Example& example : examples) {
    SCOPED_TRACE(example.command);
    const ShellRun run = runShell(example.command, dir);
    // An example that shows a stopped command shows its status in its JSON.
    int status = 0;
    for (const std::string& shown : example.expected) {
      const std::size_t at = shown.find("\"status\":");
      if (at != std::string::npos) status = std::stoi(shown.substr(at + 9));
    }
    EXPECT_EQ(run.status, status) << run.out;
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

TEST_F(DocsExamples, EveryManualPageExampleRunsAsShown) {
  const std::string source = testing::fileText(ACCRUA_MAN_PAGE_SOURCE);
  ASSERT_FALSE(source.empty()) << ACCRUA_MAN_PAGE_SOURCE;
  const std::vector<Example> examples = manExamples(source);
  ASSERT_FALSE(examples.empty());
  // The batch example reads a file of its own name.
  std::ofstream(dir_ / "loans.jsonl") << R"({"command":"loan","principal":"100000","rate":"6","years":"30"})"
                                      << "\n";
  expectShown(examples, dir_);
}

TEST_F(DocsExamples, EveryReadmeExampleRunsAsShown) {
  const std::string source = testing::fileText(ACCRUA_README);
  ASSERT_FALSE(source.empty()) << ACCRUA_README;
  const std::vector<Example> examples = readmeExamples(source);
  ASSERT_FALSE(examples.empty());
  expectShown(examples, dir_);
}

}  // namespace
}  // namespace accrua
