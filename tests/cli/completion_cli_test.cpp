// accrua-cli's bash completion as bash runs it: loaded by bash-completion
// from the place an install puts it, then asked for the words of command
// lines as bash hands them to it when Tab is pressed at their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli_runner.h"

namespace accrua::cli {
namespace {

using Words = std::vector<std::string>;
// A command line, and the words the completion offers at its end, sorted.
using Completion = std::pair<std::string, Words>;

constexpr const char* kBashCompletion = "/usr/share/bash-completion/bash_completion";

// Emulates one Tab at the end of a command line: the words as bash splits
// them at its word breaks (blanks, and "=" as a word of its own), an empty
// word last when the line ends in a blank, and the completion function that
// `complete` registered for accrua-cli; prints what it offers, a line each,
// then a line "--end--".
constexpr const char* kCompleteLine = R"sh(
complete_line() {
    local line=$1 function
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"${line//=/ = }"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    function=$(complete -p accrua-cli | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    COMPREPLY=()
    "$function" accrua-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" --end--
}
)sh";

class CompletionCli : public ::testing::Test {
 protected:
  // What the completion offers for each line, sorted. With bash-completion,
  // the script is found as bash-completion finds it on the first Tab: by the
  // command's name under XDG_DATA_DIRS, here the build tree's share folder.
  std::vector<Words> complete(const std::vector<std::string>& commandLines, bool withBashCompletion = true) {
    const std::filesystem::path completion = ACCRUA_CLI_COMPLETION;
    const std::filesystem::path share = completion.parent_path().parent_path().parent_path();
    std::string script = "cd '" + scratch_.path().string() + "' || exit 1\n";
    if (withBashCompletion) {
      script += std::string(". ") + kBashCompletion + "\n_completion_loader accrua-cli\n";
    } else {
      script += ". '" + completion.string() + "'\n";
    }
    script += "complete -p accrua-cli >/dev/null || exit 3\n";
    script += kCompleteLine;
    for (const std::string& line : commandLines) script += "complete_line '" + line + "'\n";
    const std::filesystem::path file = scratch_.path() / "complete.sh";
    std::ofstream(file) << script;
    const testing::CliRun run =
        testing::CliProcess({.args = {"--norc", "--noprofile", file.string()},
                             .environment = {"PATH=/usr/bin:/bin", "HOME=" + scratch_.path().string(),
                                             "XDG_DATA_DIRS=" + share.string()},
                             .program = "/bin/bash"})
            .finish();
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Words> offered(1);
    for (const std::string& word : testing::lines(run.out)) {
      if (word == "--end--") {
        std::sort(offered.back().begin(), offered.back().end());
        offered.emplace_back();
      } else if (!word.empty()) {
        offered.back().push_back(word);
      }
    }
    offered.pop_back();
    EXPECT_EQ(offered.size(), commandLines.size()) << run.out << run.err;
    offered.resize(commandLines.size());
    return offered;
  }

  // Completes each line and checks the words offered.
  void expectOffered(const std::vector<Completion>& cases, bool withBashCompletion = true) {
    std::vector<std::string> commandLines;
    for (const Completion& c : cases) commandLines.push_back(c.first);
    const std::vector<Words> offered = complete(commandLines, withBashCompletion);
    for (std::size_t k = 0; k < cases.size(); ++k) {
      SCOPED_TRACE(cases[k].first);
      EXPECT_EQ(offered[k], cases[k].second);
    }
  }

  testing::ScratchFolder scratch_;
};

TEST_F(CompletionCli, CompletesCommandsOptionsAndTheirWords) {
  ASSERT_TRUE(std::filesystem::exists(kBashCompletion)) << "bash-completion is not installed";
  for (const char* name : {"schedule.csv", "loans.jsonl", "-march.jsonl"}) std::ofstream(scratch_.path() / name);
  expectOffered({
      {"accrua-cli lo", {"loan"}},
      {"accrua-cli --v", {"--version"}},
      {"accrua-cli loan --mo", {"--mode", "--months"}},
      {"accrua-cli loan --mode ", {"count", "payment", "schedule"}},
      {"accrua-cli loan --mode=s", {"schedule"}},
      {"accrua-cli loan --principal 100000 --mode s", {"schedule"}},
      {"accrua-cli savings --compounded b", {"bi-yearly"}},
      {"accrua-cli loan --pdf x.pdf --paper ", {"a4", "letter"}},
      {"accrua-cli batch --format ", {"csv", "json"}},
      {"accrua-cli daily --format=j", {"json"}},
      {"accrua-cli loan --report p", {"preview", "printer"}},
      // A field's text and a date are typed, not chosen; the word after a
      // valued option is its value, whatever it looks like.
      {"accrua-cli loan --principal ", {}},
      {"accrua-cli loan --principal --mo", {}},
      {"accrua-cli loan --date ", {}},
      // Files where the tool takes a file name, and nothing after "--" where
      // it takes none.
      {"accrua-cli loan --csv sch", {"schedule.csv"}},
      {"accrua-cli batch lo", {"loans.jsonl"}},
      {"accrua-cli batch -- -m", {"-march.jsonl"}},
      {"accrua-cli loan -- --", {}},
      {"accrua-cli daily --c", {}},  // daily takes neither --csv nor --chart
  });
}

// The completion is made from the commands' own tables: every command, each
// of its options and nothing more, and each option's words, also for the
// commands and options added later.
TEST_F(CompletionCli, OffersWhatEachCommandTakes) {
  const auto sorted = [](Words words) {
    std::sort(words.begin(), words.end());
    return words;
  };
  std::vector<Completion> cases{{"accrua-cli ", {"--help", "--version"}}};
  for (const Command& command : allCommands()) {
    cases[0].second.emplace_back(command.name);
    const std::string head = "accrua-cli " + std::string(command.name) + " --";
    Words options{"--help", "--version"};
    for (const OptionKind& kind : command.options()) {
      options.push_back("--" + std::string(kind.name));
      if (!kind.words.empty())
        cases.emplace_back(head + std::string(kind.name) + " ", sorted({kind.words.begin(), kind.words.end()}));
    }
    cases.emplace_back(head, sorted(options));
  }
  cases[0].second = sorted(cases[0].second);
  expectOffered(cases);
}

// Sourced by hand into a bash without bash-completion, it still completes.
TEST_F(CompletionCli, WorksWithoutBashCompletion) {
  expectOffered({{"accrua-cli lo", {"loan"}},
                 {"accrua-cli loan --mo", {"--mode", "--months"}},
                 {"accrua-cli loan --mode c", {"count"}}},
                false);
}

}  // namespace
}  // namespace accrua::cli
