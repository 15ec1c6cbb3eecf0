// --help and --version of every command, run with the built program, held
// against the commands' own option tables: the help and the manual page name
// exactly the options a command takes, so a new command or option cannot be
// left out of them, nor one be offered that the command refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli_runner.h"

namespace accrua::cli {
namespace {

using Names = std::set<std::string>;
using testing::lines;
using testing::runCli;

// The names of a command's options, with help and version, which every
// command takes.
Names tableNames(const Command& command) {
  Names names{"help", "version"};
  for (const OptionKind& kind : command.options()) names.insert(std::string(kind.name));
  return names;
}

// Every "--name" in a text.
Names optionsIn(const std::string& text) {
  static const std::regex option("--([a-z][a-z-]*)");
  Names names;
  for (std::sregex_iterator m(text.begin(), text.end(), option), end; m != end; ++m) names.insert((*m)[1]);
  return names;
}

TEST(HelpCli, VersionIsTheProjectsForTheToolAndEveryCommand) {
  std::vector<std::vector<std::string>> commandLines{{"--version"}};
  for (const Command& command : allCommands()) commandLines.push_back({std::string(command.name), "--version"});
  for (const auto& args : commandLines) {
    SCOPED_TRACE(args.front());
    const testing::CliRun run = runCli(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "accrua-cli " ACCRUA_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(HelpCli, EveryCommandsHelpListsExactlyTheOptionsItTakes) {
  const testing::CliRun general = runCli({"--help"});
  ASSERT_EQ(general.status, 0);
  Names everyOption;
  for (const Command& command : allCommands()) {
    EXPECT_NE(general.out.find("\n  " + std::string(command.name) + " "), std::string::npos) << command.name;
    const Names names = tableNames(command);
    everyOption.insert(names.begin(), names.end());
  }
  for (const Command& command : allCommands()) {
    const std::string name(command.name);
    SCOPED_TRACE(name);
    const testing::CliRun help = runCli({name, "--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const Names table = tableNames(command);
    // The synopsis (up to the first empty line) and the option entries (a
    // line starting with two blanks and the option) name the same options.
    const std::string synopsis = help.out.substr(0, help.out.find("\n\n"));
    EXPECT_EQ(optionsIn(synopsis), table);
    Names listed;
    for (const std::string& line : lines(help.out)) {
      EXPECT_LE(line.size(), 79u) << line;
      std::smatch entry;
      if (std::regex_search(line, entry, std::regex("^  (-h, )?--([a-z][a-z-]*)"))) listed.insert(entry[2]);
    }
    EXPECT_EQ(listed, table);
    // The command line takes each of them...
    for (const OptionKind& kind : command.options()) {
      std::vector<std::string> args{name, "--" + std::string(kind.name)};
      if (kind.takesValue) args.push_back("x");
      args.push_back("--help");
      const testing::CliRun run = runCli(args);
      EXPECT_EQ(run.status, 0) << kind.name << ": " << run.err;
    }
    // ...and no other command's option.
    for (const std::string& other : everyOption) {
      if (table.contains(other)) continue;
      const testing::CliRun run = runCli({name, "--" + other, "x"});
      EXPECT_EQ(run.status, 2) << other;
      // Refused by its name: as unknown, or sent to the command that takes it.
      const std::string first = run.err.substr(0, run.err.find('\n'));
      EXPECT_TRUE(first.rfind("accrua-cli " + name + ": unknown option --" + other, 0) == 0 ||
                  first.rfind("accrua-cli " + name + ": --" + other + " goes with ", 0) == 0)
          << run.err;
    }
  }
}

// The manual page's synopsis of each command and its entries, read from the
// roff source.
struct ManPage {
  std::vector<std::string> lines;

  // The options in the ".SY accrua\-cli" block of the command.
  Names synopsis(std::string_view command) const {
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      if (lines[k] != ".SY accrua\\-cli" || lines[k + 1] != ".B " + std::string(command)) continue;
      std::string block;
      for (std::size_t j = k + 2; j < lines.size() && lines[j] != ".YS"; ++j) block += lines[j] + "\n";
      return optionsIn(std::regex_replace(block, std::regex(R"(\\-)"), "-"));
    }
    return {};
  }

  // The options that head a .TP or .TQ entry.
  Names entries() const {
    Names names;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      if (lines[k] != ".TP" && lines[k] != ".TQ") continue;
      const Names head = optionsIn(std::regex_replace(lines[k + 1], std::regex(R"(\\-)"), "-"));
      if (!head.empty()) names.insert(*head.begin());
    }
    return names;
  }
};

TEST(HelpCli, TheManualPageHasEveryCommandsOptions) {
  const ManPage page{lines(testing::fileText(ACCRUA_SOURCE_DIR "/packaging/accrua-cli.1.in"))};
  ASSERT_FALSE(page.lines.empty());
  const Names entries = page.entries();
  EXPECT_TRUE(entries.contains("help"));
  EXPECT_TRUE(entries.contains("version"));
  for (const Command& command : allCommands()) {
    SCOPED_TRACE(command.name);
    Names table = tableNames(command);
    table.erase("help");
    table.erase("version");
    EXPECT_EQ(page.synopsis(command.name), table);
    for (const std::string& option : table) EXPECT_TRUE(entries.contains(option)) << "no entry for --" << option;
  }
}

}  // namespace
}  // namespace accrua::cli
