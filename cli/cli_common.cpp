#include "cli/cli_common.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace accrua::cli {

namespace {

const OptionKind* findKind(std::span<const OptionKind> kinds, std::string_view name) {
  for (const OptionKind& kind : kinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// Exactly "mm/dd/yyyy" naming a real date.
std::optional<Date> strictDate(std::string_view s) {
  if (s.size() != 10 || s[2] != '/' || s[5] != '/') return std::nullopt;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!isDigit(s[i])) return std::nullopt;
  }
  const int month = twoDigits(s.substr(0, 2));
  const int day = twoDigits(s.substr(3, 2));
  const int year = twoDigits(s.substr(6, 2)) * 100 + twoDigits(s.substr(8, 2));
  if (!isValidDate(year, month, day)) return std::nullopt;
  return Date{year, month, day};
}

}  // namespace

Options::Options(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands) {
  read(args, kinds, takesOperands);
}

void Options::read(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands) {
  given_.clear();
  operands_.clear();
  help_ = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--help" || word == "-h") {
      help_ = true;
      continue;
    }
    if (takesOperands && (word.empty() || word == "-" || word.front() != '-')) {
      operands_.push_back(word);
      continue;
    }
    if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
      throw UsageError("unexpected argument \"" + word + "\"");
    }
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionKind* kind = findKind(kinds, name);
    if (kind == nullptr) throw UsageError("unknown option --" + name);
    if (!kind->repeats && has(name)) throw UsageError("option --" + name + " given twice");

    std::optional<std::string> value;
    if (equals != std::string::npos) {
      if (!kind->takesValue) throw UsageError("option --" + name + " takes no value");
      value = word.substr(equals + 1);
    } else if (kind->takesValue) {
      if (i + 1 == args.size()) throw UsageError("option --" + name + " needs a value");
      value = args[++i];
    }
    given_.emplace_back(name, std::move(value));
  }
}

bool Options::has(std::string_view name) const {
  return std::any_of(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
}

std::optional<std::string> Options::value(std::string_view name) const {
  for (const auto& g : given_) {
    if (g.first == name) return g.second;
  }
  return std::nullopt;
}

std::vector<std::string> Options::values(std::string_view name) const {
  std::vector<std::string> found;
  for (const auto& g : given_) {
    if (g.first == name && g.second) found.push_back(*g.second);
  }
  return found;
}

void playMessages(const Outcome& outcome, std::ostream& err, std::string_view noResultsReason) {
  bool told = false;
  for (const Step& step : outcome.steps()) {
    if (step.kind == Step::Kind::Message) {
      // The boxes' texts are UTF-8, as the window's core makes them.
      err << boxCaption(step.box) << ": " << step.text << '\n';
      told = true;
    } else if (step.kind == Step::Kind::Fault) {
      err << kAppTitle << ": " << withFullStop(step.text) << '\n';
      told = true;
    }
  }
  if (!told && !outcome.endsEnabled()) {
    err << "accrua-cli: the calculation gave no results";
    if (!noResultsReason.empty()) err << " (" << noResultsReason << ')';
    err << ".\n";
  }
}

int exitStatus(const Outcome& outcome) {
  // A fault ends the steps, so a command that faulted never ends enabled.
  return outcome.endsEnabled() ? kExitEnabled : kExitStopped;
}

void printField(std::ostream& out, std::string_view name, std::string_view text) {
  out << name << ": " << text << '\n';
}

Date today() {
  if (const char* fixed = std::getenv("ACCRUA_TODAY"); fixed != nullptr) {
    const std::optional<Date> date = strictDate(fixed);
    if (!date) throw UsageError("ACCRUA_TODAY must be a date mm/dd/yyyy, not \"" + std::string(fixed) + "\"");
    return *date;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string generalUsage(std::span<const Command> commands) {
  std::string text =
      "usage: accrua-cli COMMAND [OPTIONS]\n"
      "       accrua-cli COMMAND --help\n"
      "\n"
      "Runs a Calculate of the Accrua calculator on field texts given as options,\n"
      "taken as if typed into the fields. Prints the fields after the command, one\n"
      "\"Name: text\" line each; message boxes go to standard error. Exit status 0\n"
      "when the command ends with results, 1 when it stops at a check, a refusal\n"
      "or a fault, 2 for a wrong command line.\n"
      "\n"
      "For programs: --format json gives the result as one JSON object, e.g.\n"
      "  accrua-cli loan --principal 100000 --rate 6 --years 30 --format json\n"
      "and loan and savings write their schedule with --csv FILE (- for standard\n"
      "output) and draw it with --chart FILE.svg|FILE.png; batch runs many.\n"
      "whatif adds to a loan a monthly extra or lump sums and what they save.\n"
      "\n"
      "Commands:\n";
  for (const Command& c : commands) {
    text += "  ";
    text += c.name;
    text.append(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ');
    text += c.summary;
    text += '\n';
  }
  return text;
}

int runCommandLine(std::span<const std::string> words, std::span<const Command> commands, std::ostream& out,
                   std::ostream& err) {
  if (words.empty()) {
    err << "accrua-cli: no command given\n\n" << generalUsage(commands);
    return kExitUsage;
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    out << generalUsage(commands);
    return kExitEnabled;
  }
  for (const Command& c : commands) {
    if (words[0] != c.name) continue;
    try {
      return c.run(words.subspan(1), out, err);
    } catch (const UsageError& e) {
      err << "accrua-cli " << c.name << ": " << e.what() << "\n\n" << c.usage;
      return kExitUsage;
    }
  }
  err << "accrua-cli: unknown command \"" << words[0] << "\"\n\n" << generalUsage(commands);
  return kExitUsage;
}

}  // namespace accrua::cli
