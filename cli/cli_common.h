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
#include <vector>

#include "core/outcome.h"
#include "text/date.h"

namespace accrua::cli {

inline constexpr int kExitEnabled = 0;  // the report commands ended enabled
inline constexpr int kExitStopped = 1;  // a check, a refusal or a fault stopped it
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

// A wrong command line; main prints its text and the usage, and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An option of a subcommand, named without its leading "--". An option that
// repeats may be given many times (whatif's --lump), each value kept in order.
struct OptionKind {
  std::string_view name;
  bool takesValue = true;
  bool repeats = false;
};

// The options of one subcommand's command line. "--name value" and
// "--name=value" give a value; the word after a valued option is always its
// value, even when it starts with "-" (so "--principal -5000" works). "--help"
// and "-h" are known to every subcommand.
class Options {
 public:
  // Throws UsageError for an unknown option, a missing value, an option given
  // twice (unless it repeats), a value given to a flag, or a word that is no option; with
  // takesOperands, a word that does not start with "-", and "-" itself (for
  // standard input), is an operand instead.
  Options(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands = false);
  Options() = default;
  // Reads another command line as the constructor does, keeping the room
  // already taken (a batch reads one line after another).
  void read(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands = false);

  bool has(std::string_view name) const;
  // The value of a valued option, or nothing when it was not given.
  std::optional<std::string> value(std::string_view name) const;
  // Every value of an option that repeats, in the order given.
  std::vector<std::string> values(std::string_view name) const;
  bool help() const { return help_; }
  // The options as given, in order; a flag has no value.
  const std::vector<std::pair<std::string, std::optional<std::string>>>& given() const { return given_; }
  // The operands, in order.
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> given_;
  std::vector<std::string> operands_;
  bool help_ = false;
};

// One subcommand: its name, a line for the general usage, its own usage, and
// the function that runs it over the words after its name.
struct Command {
  std::string_view name;
  std::string_view summary;
  std::string_view usage;
  int (*run)(std::span<const std::string> args, std::ostream& out, std::ostream& err);
};

// Every Message step as "CAPTION: text" and a Fault as the general error
// handling shows it ("Accrua: " and the text with a full stop), in order. A
// command that ends without results and without any message (the window then
// shows nothing) is not left silent: one line says so, with the reason when
// the command knows it ("the schedule has no payments").
void playMessages(const Outcome& outcome, std::ostream& err, std::string_view noResultsReason = {});

// kExitEnabled when the outcome leaves the report commands enabled,
// kExitStopped otherwise (a check, a refusal, a fault).
int exitStatus(const Outcome& outcome);

// One "Name: text" line.
void printField(std::ostream& out, std::string_view name, std::string_view text);

// Today's local date; ACCRUA_TODAY=mm/dd/yyyy sets it instead, for tests and
// reproducible runs. Throws UsageError when ACCRUA_TODAY is not such a date.
Date today();

// The general usage: the program's synopsis and one line per subcommand.
std::string generalUsage(std::span<const Command> commands);

// Finds the subcommand and runs it: usage errors print "accrua-cli: problem"
// and the usage to err and give kExitUsage; "--help" prints the usage to out.
int runCommandLine(std::span<const std::string> words, std::span<const Command> commands, std::ostream& out,
                   std::ostream& err);

}  // namespace accrua::cli
