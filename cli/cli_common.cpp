/*
 * Turns the words of a command line into the run of one subcommand and an exit status.
 * runCommandLine picks the Command by the first word and passes it the rest; Options::read sorts
 * such words into options and operands by a table of OptionKind, and chosenWord turns a value into
 * its index among the words allowed. Bad input travels up as a UsageError, which runCommandLine
 * prints with the way to the help. The help texts come from the same tables, laid out by
 * helpEntry, so a new table entry shows there by itself.
 */
#include "cli/cli_common.h"

#include <algorithm>
#include <array>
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
  // The length is tested first, so that the fixed positions read here and below exist.
  if (s.size() != 10 || s[2] != '/' || s[5] != '/') return std::nullopt;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!isDigit(s[i])) return std::nullopt;
  }
  const int month = twoDigits(s.substr(0, 2));
  const int day = twoDigits(s.substr(3, 2));
  // The year is put together from two pairs: "2031" is 20 * 100 + 31.
  const int year = twoDigits(s.substr(6, 2)) * 100 + twoDigits(s.substr(8, 2));
  if (!isValidDate(year, month, day)) return std::nullopt;
  return Date{year, month, day};
}

// The edit distance of a and b: the fewest characters added, dropped or
// changed, or neighbours swapped, that make one the other.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b. Row 0 and
  // column 0 stand for an empty text, which costs one edit per character.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // A swap counts as one edit, from the cell two rows and two columns back: "raet" is 1 from
      // "rate", where changing both letters would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// "a", "a or b", "a, b or c" (or "and" for `last`).
std::string alternatives(std::span<const std::string_view> words, std::string_view prefix = {},
                         std::string_view last = " or ") {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0) text += k + 1 == words.size() ? std::string(last) : ", ";
    text += prefix;
    text += words[k];
  }
  return text;
}

// The names a command line knows besides its options.
constexpr std::array<std::string_view, 2> kHelpAndVersion{kHelpOption.name, kVersionOption.name};

// "--name": an option's word on the command line.
std::string optionWord(const OptionKind& kind) { return "--" + std::string(kind.name); }

// The whole word has to match, so "--help=x" does not count as --help.
bool isOptionWord(std::string_view word, const OptionKind& kind) {
  return word.size() == kind.name.size() + 2 && word.substr(0, 2) == "--" && word.substr(2) == kind.name;
}

constexpr std::string_view kHelpShort = "-h";

}  // namespace

std::string valueName(const OptionKind& kind) {
  if (!kind.value.empty() || kind.words.empty()) return std::string(kind.value);
  std::string name;
  for (const std::string_view word : kind.words) name += (name.empty() ? "" : "|") + std::string(word);
  return name;
}

std::vector<std::string_view> nearNames(std::string_view given, std::span<const std::string_view> names) {
  std::vector<std::string_view> near;
  if (given.empty()) return near;
  for (const std::string_view name : names) {
    // Only a longer name counts as begun by the text; an exact match is no hint, and the second
    // pass leaves it out as well, at distance 0.
    if (name.size() > given.size() && name.substr(0, given.size()) == given) near.push_back(name);
  }
  if (near.empty()) {
    // best is first the largest distance allowed, then the least one found: a nearer name throws
    // out those collected before, an equally near one joins them.
    std::size_t best = given.size() <= 5 ? 1 : 2;
    for (const std::string_view name : names) {
      const std::size_t d = editDistance(given, name);
      if (d == 0 || d > best) continue;
      if (d < best) near.clear();
      best = d;
      near.push_back(name);
    }
  }
  if (near.size() > 2) near.clear();
  return near;
}

std::string didYouMean(std::string_view given, std::span<const std::string_view> names, std::string_view prefix) {
  const std::vector<std::string_view> near = nearNames(given, names);
  if (near.empty()) return {};
  return "; did you mean " + alternatives(near, prefix) + "?";
}

Options::Options(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands) {
  read(args, kinds, takesOperands);
}

void Options::read(std::span<const std::string> args, std::span<const OptionKind> kinds, bool takesOperands) {
  // Cleared first, so that an object read into again keeps nothing of the line before. After a
  // throw it holds what was read up to the bad word.
  given_.clear();
  operands_.clear();
  help_ = false;
  version_ = false;
  // The names a near one is looked for among, made only for a hint.
  const auto names = [&] {
    std::vector<std::string_view> all(kHelpAndVersion.begin(), kHelpAndVersion.end());
    for (const OptionKind& kind : kinds) all.push_back(kind.name);
    return all;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    // Help is only noted and the reading goes on, so a wrong option later in the line still
    // throws. The same goes for --version.
    if (!optionsEnded && (isOptionWord(word, kHelpOption) || word == kHelpShort)) {
      help_ = true;
      continue;
    }
    if (!optionsEnded && isOptionWord(word, kVersionOption)) {
      version_ = true;
      continue;
    }
    // The test for an empty word has to stand before front(), which needs at least one character.
    if (takesOperands && (optionsEnded || word.empty() || word == "-" || word.front() != '-')) {
      operands_.push_back(word);
      continue;
    }
    if (optionsEnded || word.size() < 3 || word.compare(0, 2, "--") != 0) {
      // "-years" for "--years": the hint names the option only when the
      // word is its name exactly.
      const bool singleDash = !optionsEnded && word.size() > 1 && word[0] == '-' && word[1] != '-';
      const std::vector<std::string_view> all = singleDash ? names() : std::vector<std::string_view>();
      const bool known = std::find(all.begin(), all.end(), word.substr(1)) != all.end();
      throw UsageError("unexpected argument \"" + word + "\"" + (known ? "; did you mean -" + word + "?" : ""));
    }
    const std::size_t equals = word.find('=');
    // The name lies between the dashes and the first "=": in "--rate=6" that is at index 6, so 6 -
    // 2 = 4 characters are taken.
    const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionKind* kind = findKind(kinds, name);
    if (kind == nullptr) throw UnknownOption(name, didYouMean(name, names(), "--"));
    // This looks at the options stored so far, so it has to run before the new one is added at the
    // end of the loop.
    if (!kind->repeats && has(name)) throw UsageError("option --" + name + " given twice");

    std::optional<std::string> value;
    if (equals != std::string::npos) {
      if (!kind->takesValue) throw UsageError("option --" + name + " takes no value");
      // "--name=" gives an empty value, not a missing one, and any further "=" belongs to the
      // value.
      value = word.substr(equals + 1);
    } else if (kind->takesValue) {
      if (i + 1 == args.size()) throw UsageError("option --" + name + " needs a value");
      // The increment takes the value out of the loop, so even "--" or "--help" in this place is
      // never read as an option.
      value = args[++i];
    }
    given_.emplace_back(name, std::move(value));
  }
}

bool Options::has(std::string_view name) const {
  return std::any_of(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
}

// An option that repeats gives its first value here. A flag gives nothing even when it was given,
// so ask has() about flags.
std::optional<std::string> Options::value(const OptionKind& kind) const {
  for (const auto& g : given_) {
    if (g.first == kind.name) return g.second;
  }
  return std::nullopt;
}

// The pointer leads into given_, so it must not be used after the next read() or once the Options
// object is gone.
const std::string* Options::text(const OptionKind& kind) const {
  for (const auto& g : given_) {
    if (g.first == kind.name) return g.second ? &*g.second : nullptr;
  }
  return nullptr;
}

std::vector<std::string> Options::values(const OptionKind& kind) const {
  std::vector<std::string> found;
  for (const auto& g : given_) {
    if (g.first == kind.name && g.second) found.push_back(*g.second);
  }
  return found;
}

std::optional<std::size_t> chosenWord(const Options& options, const OptionKind& kind) {
  const std::optional<std::string> word = options.value(kind);
  if (!word) return std::nullopt;
  // The match is exact, upper and lower case included; a near miss such as "paymnt" for "payment"
  // only earns a hint in the error.
  for (std::size_t k = 0; k < kind.words.size(); ++k) {
    if (*word == kind.words[k]) return k;
  }
  throw UsageError("--" + std::string(kind.name) + " must be " + alternatives(kind.words) + ", not \"" + *word + "\"" +
                   didYouMean(*word, kind.words, ""));
}

namespace {

// The column where an option's text starts in --help, and the width of its
// lines.
constexpr std::size_t kHelpColumn = 23;
constexpr std::size_t kHelpWidth = 79;

}  // namespace

std::string helpEntry(std::string lead, std::string_view text) {
  // At least two spaces part the lead from its text: a lead of 21 characters still fits beside it,
  // one of 22 gets a line of its own.
  if (lead.size() + 2 > kHelpColumn) {
    lead += '\n';
    lead.append(kHelpColumn, ' ');
  } else {
    lead.append(kHelpColumn - lead.size(), ' ');
  }
  std::string entry = lead;
  std::size_t column = kHelpColumn;
  bool lineStart = true;
  while (!text.empty()) {
    // Spaces are dropped here and a single one is put back before the next word, so runs of spaces
    // shrink to one; a line feed starts a new indented line.
    if (text.front() == '\n' || text.front() == ' ') {
      if (text.front() == '\n') {
        entry += '\n';
        entry.append(kHelpColumn, ' ');
        column = kHelpColumn;
        lineStart = true;
      }
      text.remove_prefix(1);
      continue;
    }
    // The last word has no separator after it; min turns npos into the length of what is left.
    const std::size_t end = std::min(text.find_first_of(" \n"), text.size());
    const std::string_view word = text.substr(0, end);
    // The 1 is the space before the word, and a word ending exactly at the limit stays on the
    // line. At a line's start nothing wraps, so a word wider than the text column is written whole
    // instead of looping forever.
    if (!lineStart && column + 1 + word.size() > kHelpWidth) {
      entry += '\n';
      entry.append(kHelpColumn, ' ');
      column = kHelpColumn;
      lineStart = true;
    }
    if (!lineStart) {
      entry += ' ';
      ++column;
    }
    entry += word;
    // Widths are counted in bytes, so the wrapping is exact for plain ASCII help texts.
    column += word.size();
    lineStart = false;
    text.remove_prefix(end);
  }
  return entry + '\n';
}

std::string optionsHelp(std::span<const OptionKind> kinds) {
  std::string text;
  for (const OptionKind& kind : kinds) {
    std::string lead = "  --" + std::string(kind.name);
    if (kind.takesValue) lead += " " + valueName(kind);
    text += helpEntry(std::move(lead), kind.help);
  }
  return text;
}

std::string helpAndVersionHelp() {
  return helpEntry("  " + std::string(kHelpShort) + ", " + optionWord(kHelpOption), kHelpOption.help) +
         helpEntry("  " + optionWord(kVersionOption), kVersionOption.help);
}

std::string versionLine() { return "accrua-cli " ACCRUA_VERSION "\n"; }

Date today() {
  // A variable that is set but empty is not treated as unset: it fails strictDate and throws.
  if (const char* fixed = std::getenv("ACCRUA_TODAY"); fixed != nullptr) {
    const std::optional<Date> date = strictDate(fixed);
    if (!date) throw UsageError("ACCRUA_TODAY must be a date mm/dd/yyyy, not \"" + std::string(fixed) + "\"");
    return *date;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so tm_year 131 with tm_mon 6 is July 2031.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string generalUsage(std::span<const Command> commands) {
  std::string text =
      "usage: accrua-cli COMMAND [OPTIONS]\n"
      "       accrua-cli COMMAND --help\n"
      "       accrua-cli --help|--version\n"
      "\n"
      "Runs a Calculate of the Accrua calculator on field texts given as options,\n"
      "taken as if typed into the fields. Prints the fields after the command, one\n"
      "\"Name: text\" line each; message boxes go to standard error. Exit status 0\n"
      "when the command ends with results, 1 when it stops at a check, a refusal\n"
      "or a fault, 2 for a wrong command line (one line saying what is wrong, and\n"
      "where the command's help is). A command's options may come in any order, a\n"
      "value as the next word or after \"=\"; \"--\" ends them.\n"
      "\n"
      "Commands:\n";
  for (const Command& c : commands) {
    text += "  ";
    text += c.name;
    // Names are padded to ten columns, so "loan" gets six spaces; a name of ten characters or more
    // still gets one.
    text.append(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ');
    text += c.summary;
    text += '\n';
  }
  text +=
      "\n"
      "Options:\n" +
      helpAndVersionHelp() +
      "\n"
      "Examples:\n"
      "  accrua-cli --version\n"
      "  accrua-cli loan --help\n"
      "  accrua-cli loan --principal 100000 --rate 6 --years 30\n"
      "  accrua-cli loan --principal 100000 --rate 6 --years 30 --format json\n";
  return text;
}

namespace {

// "; loan and savings take it" for an option other commands take.
std::string takenBy(std::string_view option, std::span<const Command> commands) {
  std::vector<std::string_view> takers;
  for (const Command& c : commands) {
    // Asks every command for its table, which is affordable because it happens only after an
    // unknown option.
    const std::vector<OptionKind> kinds = c.options();
    if (std::any_of(kinds.begin(), kinds.end(), [&](const OptionKind& k) { return k.name == option; })) {
      takers.push_back(c.name);
    }
  }
  if (takers.empty()) return {};
  return "; " + alternatives(takers, {}, " and ") + (takers.size() == 1 ? " takes it" : " take it");
}

// The line after a usage error: where the help is.
std::string tryHelp(std::string_view command) {
  // With no command the line reads "Try 'accrua-cli --help'.", without a doubled space.
  return "Try 'accrua-cli " + (command.empty() ? std::string() : std::string(command) + " ") + "--help'.\n";
}

}  // namespace

int runCommandLine(std::span<const std::string> words, std::span<const Command> commands, std::ostream& out,
                   std::ostream& err) {
  if (words.empty()) {
    err << "accrua-cli: no command given\n" << tryHelp({});
    return kExitUsage;
  }
  // The bare word "help" is accepted too, ahead of any command; a bare "version" is not, and is
  // looked up as a command name.
  if (isOptionWord(words[0], kHelpOption) || words[0] == kHelpShort || words[0] == kHelpOption.name) {
    out << generalUsage(commands);
    return kExitEnabled;
  }
  if (isOptionWord(words[0], kVersionOption)) {
    out << versionLine();
    return kExitEnabled;
  }
  for (const Command& c : commands) {
    if (words[0] != c.name) continue;
    // UnknownOption is itself a UsageError, so its handler has to come first. Exceptions of other
    // types pass on to the caller.
    try {
      return c.run(words.subspan(1), out, err);
    } catch (const UnknownOption& e) {
      // Another command's option is no typo: say whose it is.
      const std::string takers = takenBy(e.name(), commands);
      // The near names in e.what() are used only when no command takes the option; otherwise the
      // message is built anew without them.
      err << "accrua-cli " << c.name << ": " << (takers.empty() ? e.what() : "unknown option --" + e.name() + takers)
          << '\n'
          << tryHelp(c.name);
      return kExitUsage;
    } catch (const UsageError& e) {
      err << "accrua-cli " << c.name << ": " << e.what() << '\n' << tryHelp(c.name);
      return kExitUsage;
    }
  }
  std::vector<std::string_view> names;
  for (const Command& c : commands) names.push_back(c.name);
  const std::string& word = words[0];
  // rfind from position 0 tests only the start of the word. No command is known yet, so only
  // --help and --version can be hinted at; a word with a single dash is reported as an unknown
  // command.
  if (word.rfind("--", 0) == 0) {
    err << "accrua-cli: unknown option " << word << didYouMean(word.substr(2), kHelpAndVersion, "--");
  } else {
    err << "accrua-cli: unknown command \"" << word << '"' << didYouMean(word, names, "");
  }
  err << '\n' << tryHelp({});
  return kExitUsage;
}

}  // namespace accrua::cli
