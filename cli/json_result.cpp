#include "cli/json_result.h"

#include <algorithm>
#include <charconv>

#include "cli/json_text.h"
#include "cli/typed_text.h"
#include "core/outcome.h"

namespace accrua::cli {

namespace {

void appendInteger(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// The members of one JSON object, each written as it comes; the object is
// closed when the writer goes out of scope.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  // Writes the member's name; its value is to follow in `out`.
  std::string& member(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    appendJsonString(out_, name);
    out_ += ':';
    return out_;
  }
  void text(std::string_view name, std::string_view value) { appendJsonString(member(name), value); }

 private:
  std::string& out_;
  bool first_ = true;
};

void appendTag(ObjectWriter& object, const BatchLineTag* tag) {
  object.member("version") += '1';
  static_assert(kJsonVersion == 1);
  if (!tag) return;
  appendInteger(object.member("line"), static_cast<long long>(tag->line));
  if (!tag->idJson.empty()) object.member("id") += tag->idJson;
}

// Each box with the field the command focused after it (null when none did
// before the next box).
void appendMessages(std::string& out, const Outcome& outcome) {
  const std::vector<Step>& steps = outcome.steps();
  out += '[';
  bool first = true;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (steps[k].kind != Step::Kind::Message) continue;
    if (!first) out += ',';
    first = false;
    ObjectWriter message(out);
    message.text("caption", boxCaption(steps[k].box));
    message.text("text", steps[k].text);
    std::string& focus = message.member("focus");
    std::size_t next = k + 1;
    while (next < steps.size() && steps[next].kind != Step::Kind::Message && steps[next].kind != Step::Kind::Focus) {
      ++next;
    }
    if (next < steps.size() && steps[next].kind == Step::Kind::Focus) {
      appendJsonString(focus, fieldName(steps[next].field));
    } else {
      focus += "null";
    }
  }
  out += ']';
}

void appendSchedule(std::string& out, const CommandParts& parts, const Scenario& s) {
  ObjectWriter schedule(out);
  std::string& columns = schedule.member("columns");
  columns += '[';
  for (std::size_t c = 0; c < parts.scheduleHeader.size(); ++c) {
    if (c > 0) columns += ',';
    appendJsonString(columns, parts.scheduleHeader[c]);
  }
  columns += ']';
  std::string& rows = schedule.member("rows");
  rows += '[';
  const std::vector<const RowStore*> stores = parts.scheduleColumns(s);
  const std::size_t n = stores.empty() ? 0 : stores.front()->size();
  std::string cell;
  for (std::size_t k = 0; k < n; ++k) {
    rows += k == 0 ? "[\"" : ",[\"";
    appendInteger(rows, static_cast<long long>(k + 1));
    rows += '"';
    for (const RowStore* store : stores) {
      cell.clear();
      store->appendTo(cell, k);
      rows += ',';
      appendJsonString(rows, cell);
    }
    rows += ']';
  }
  rows += ']';
}

// The answers a command adds to its tab's, as "fields", and its own rows;
// null when the command ended without them.
void appendAdded(std::string& out, const CommandParts& parts, const Scenario& s, bool schedule) {
  const std::optional<std::vector<PlanAnswer>> answers = parts.added->answers(s);
  if (!answers) {
    out += "null";
    return;
  }
  ObjectWriter added(out);
  {
    ObjectWriter fields(added.member("fields"));
    for (const PlanAnswer& answer : *answers) fields.text(answer.name, answer.text);
  }
  if (schedule) appendSchedule(added.member("schedule"), parts, s);
}

// Whether an option may be given many times; only a command's own options
// do (whatif's --lump).
bool repeats(const CommandParts& parts, std::string_view name) {
  return std::any_of(parts.options.begin(), parts.options.end(),
                     [&](const OptionKind& kind) { return kind.name == name && kind.repeats; });
}

void appendReport(std::string& out, const ReportDocument& doc) {
  out += '[';
  bool first = true;
  for (const ReportDocument::Line line : doc.lines()) {
    if (!first) out += ',';
    first = false;
    ObjectWriter object(out);
    // Report texts are Latin-1, as the window makes them.
    object.text("text", utf8FromLatin1(line.text));
    object.text("face", line.format.face);
    appendInteger(object.member("size"), line.format.size);
    appendBool(object.member("bold"), line.format.bold);
    appendBool(object.member("underline"), line.format.underline);
  }
  out += ']';
}

}  // namespace

std::optional<std::string> resultFault(const Outcome& outcome, std::string_view laterErr) {
  for (const Step& step : outcome.steps()) {
    if (step.kind == Step::Kind::Fault) return withFullStop(step.text);
  }
  // "Accrua: text." as the error box shows it; a line of the tool's own
  // (the drawing module that cannot be loaded) as it stands.
  const std::string prefix = std::string(kAppTitle) + ": ";
  std::string_view first = laterErr.substr(0, laterErr.find('\n'));
  if (first.substr(0, prefix.size()) == prefix) first.remove_prefix(prefix.size());
  if (!first.empty()) return std::string(first);
  return std::nullopt;
}

void appendJsonResult(std::string& out, const CommandParts& parts, const Options& options, const Scenario& s,
                      const Produced& produced, std::string_view laterErr, const BatchLineTag* tag) {
  // A text that is no UTF-8 (a byte typed in another encoding) keeps its
  // place with U+FFFD for each bad byte rather than failing the whole result.
  ObjectWriter result(out);
  appendTag(result, tag);
  result.text("command", parts.name);
  {
    ObjectWriter inputs(result.member("inputs"));
    const auto& given = options.given();
    for (auto option = given.begin(); option != given.end(); ++option) {
      const auto& [name, value] = *option;
      if (repeats(parts, name)) {
        // Every value, in order, where the option first comes.
        const auto same = [&](const auto& other) { return other.first == name; };
        if (std::find_if(given.begin(), option, same) != option) continue;
        std::string& values = inputs.member(name);
        values += '[';
        for (auto other = option; other != given.end(); ++other) {
          if (!same(*other)) continue;
          if (other != option) values += ',';
          appendJsonString(values, other->second.value_or(""));
        }
        values += ']';
      } else if (value) {
        inputs.text(name, *value);
      } else {
        appendBool(inputs.member(name), true);
      }
    }
  }
  {
    ObjectWriter fields(result.member("fields"));
    for (const ShownField& shown : parts.shown) fields.text(shown.name, shownText(shown, s));
  }
  appendMessages(result.member("messages"), s.outcome);
  if (const std::optional<std::string> fault = resultFault(s.outcome, laterErr)) {
    result.text("fault", *fault);
  } else {
    result.member("fault") += "null";
  }
  appendBool(result.member("enabled"), s.outcome.endsEnabled());
  appendInteger(result.member("status"), produced.status);
  // A command laid over a tab's result keeps the tab's schedule there and
  // adds its own answers and rows as one more member.
  const CommandParts& tab = parts.added ? *parts.added->tab : parts;
  const bool schedule = tab.scheduleOption && options.has(*tab.scheduleOption);
  if (schedule) appendSchedule(result.member("schedule"), tab, s);
  if (produced.report) appendReport(result.member("report"), *produced.report);
  if (parts.added) appendAdded(result.member(parts.added->member), parts, s, schedule);
}

void writeJsonResult(std::ostream& out, const CommandParts& parts, const Options& options, const Scenario& s,
                     const Produced& produced, std::string_view laterErr) {
  std::string text;
  appendJsonResult(text, parts, options, s, produced, laterErr);
  text += '\n';
  out << text;
}

void appendJsonLineError(std::string& out, const BatchLineTag& tag, std::string_view command,
                         std::string_view problem) {
  ObjectWriter result(out);
  appendTag(result, &tag);
  if (command.empty()) {
    result.member("command") += "null";
  } else {
    result.text("command", command);
  }
  result.text("error", problem);
  appendInteger(result.member("status"), kExitUsage);
}

}  // namespace accrua::cli
