// The frame every accrua-cli subcommand is built on. A subcommand takes the
// field texts from its options exactly as if typed into a fresh window, runs
// the tab's Calculate through the core and plays its Outcome without widgets:
// the fields after the command to standard output as "Name: text" lines, every
// message box and fault to standard error, in order. The exit status tells
// whether the command ended with the report commands enabled.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/outcome.h"
#include "text/date.h"

namespace accrua::cli {

inline constexpr int kExitEnabled = 0;  // the report commands ended enabled
inline constexpr int kExitStopped = 1;  // a check, a refusal or a fault stopped it
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

// A wrong command line: one line, which runCommandLine prints with the way
// to the command's help, and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An option the command does not take: "unknown option --name" and the near
// names. The command line says instead which other commands take it, when
// some do.
class UnknownOption : public UsageError {
 public:
  UnknownOption(std::string name, const std::string& hint)
      : UsageError("unknown option --" + name + hint), name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// An option of a subcommand, named without its leading "--". An option that
// repeats may be given many times (whatif's --lump), each value kept in order.
// The rest is for --help and the shell's completion: the value's name
// ("FILE", "mm/dd/yyyy"), or the words that are its only values; whether the
// value names a file; and what the option does.
struct OptionKind {
  std::string_view name;
  bool takesValue = true;
  bool repeats = false;
  std::string_view value = {};
  std::span<const std::string_view> words = {};
  bool file = false;
  std::string_view help = {};
};

// The value's name in a synopsis: `value`, else the words joined by "|".
std::string valueName(const OptionKind& kind);

// The two options every command line knows besides its own ("-h" is --help
// too).
inline constexpr OptionKind kHelpOption{.name = "help", .takesValue = false, .help = "print this help and exit"};
inline constexpr OptionKind kVersionOption{
    .name = "version", .takesValue = false, .help = "print the version of accrua-cli and exit"};

// The names nearest to a mistyped one, for a hint: the one or two names it
// begins ("mo" for "mode" and "months"); else those at the least edit
// distance (a character added, dropped or changed, or two neighbours
// swapped), which must be at most 1 for a text of up to five characters and
// at most 2 for a longer one. None when no name is that near, or when more
// than two are.
std::vector<std::string_view> nearNames(std::string_view given, std::span<const std::string_view> names);

// "; did you mean --years?" for the names near `given` (each written after
// `prefix`, "--" for options), or nothing when none is.
std::string didYouMean(std::string_view given, std::span<const std::string_view> names, std::string_view prefix);

// The options of one subcommand's command line. "--name value" and
// "--name=value" give a value; the word after a valued option is always its
// value, even when it starts with "-" (so "--principal -5000" works). "--help"
// (or "-h") and "--version" are known to every subcommand, and "--" ends the
// options: every word after it is an operand.
class Options {
 public:
  // Throws UsageError for an unknown option (with the near names), a missing
  // value, an option given twice (unless it repeats), a value given to a
  // flag, or a word that is no option; with takesOperands, a word that does
  // not start with "-", "-" itself (for standard input) and every word after
  // "--" is an operand instead.
  Options(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands = false);
  Options() = default;
  // Reads another command line as the constructor does, keeping the room
  // already taken (a batch reads one line after another).
  void read(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands = false);

  // Options are looked up by their kind, never by a name written out again.
  bool has(const OptionKind& kind) const { return has(kind.name); }
  // The value of a valued option, or nothing when it was not given.
  std::optional<std::string> value(const OptionKind& kind) const;
  // The same without a copy: the text as given, or null.
  const std::string* text(const OptionKind& kind) const;
  // Every value of an option that repeats, in the order given.
  std::vector<std::string> values(const OptionKind& kind) const;
  bool help() const { return help_; }
  bool version() const { return version_; }
  // The options as given, in order; a flag has no value.
  const std::vector<std::pair<std::string, std::optional<std::string>>>& given() const { return given_; }
  // The operands, in order.
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  bool has(std::string_view name) const;

  std::vector<std::pair<std::string, std::optional<std::string>>> given_;
  std::vector<std::string> operands_;
  bool help_ = false;
  bool version_ = false;
};

// The index in kind.words of the word the option was given, or nothing when
// it was not given. UsageError for another word: "--mode must be payment,
// count or schedule, not "fast"", with the near words.
std::optional<std::size_t> chosenWord(const Options& options, const OptionKind& kind);

// One entry of --help: `lead` ("  --years COUNT") and `text` after it from
// the 24th column, wrapped at 79 columns (a line feed in the text starts a
// new line); a lead too long for the column has the text on the next line.
std::string helpEntry(std::string lead, std::string_view text);

// The --help text of a list of options: a line "  --name VALUE  what it
// does" each, the text wrapped at 79 columns.
std::string optionsHelp(std::span<const OptionKind> kinds);

// The lines of --help and --version that every command ends its options with.
std::string helpAndVersionHelp();

// "accrua-cli 3.3.0": the project's version, as --version prints it.
std::string versionLine();

// One subcommand: its name, a line for the general usage, the function that
// runs it over the words after its name, the options it takes, and whether
// its operand is a file (for the shell's completion and the tests).
struct Command {
  std::string_view name;
  std::string_view summary;
  int (*run)(std::span<const std::string> args, std::ostream& out, std::ostream& err);
  std::vector<OptionKind> (*options)();
  bool fileOperand = false;
};

// Today's local date; ACCRUA_TODAY=mm/dd/yyyy sets it instead, for tests and
// reproducible runs. Throws UsageError when ACCRUA_TODAY is not such a date.
Date today();

// The general usage: the program's synopsis and one line per subcommand.
std::string generalUsage(std::span<const Command> commands);

// Finds the subcommand and runs it. A usage error prints two lines to err,
// "accrua-cli loan: problem" and "Try 'accrua-cli loan --help'.", and gives
// kExitUsage; "--help" prints the general usage to out, "--version" the
// version.
int runCommandLine(std::span<const std::string> words, std::span<const Command> commands, std::ostream& out,
                   std::ostream& err);

}  // namespace accrua::cli
