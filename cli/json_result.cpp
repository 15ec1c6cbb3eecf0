#include "cli/json_result.h"

#include <algorithm>
#include <charconv>

#include "cli/json_text.h"
#include "cli/typed_text.h"

namespace accrua::cli {

namespace {

void appendInteger(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// Where the object is written: its text, which a command's own result hands
// to the stream a block at a time as the rows and the report's lines are
// read, so that a long schedule is never held whole (a batch line keeps its
// object in its chunk's buffer).
class JsonOut {
 public:
  explicit JsonOut(std::string& text, std::ostream* stream = nullptr) : text_(text), stream_(stream) {}
  std::string& text() { return text_; }
  // After a row or a line: a full block goes to the stream.
  void spill() {
    if (stream_ == nullptr || text_.size() < kBlock) return;
    stream_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::string& text_;
  std::ostream* stream_;
};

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
  appendInteger(object.member("version"), kJsonVersion);
  if (!tag) return;
  appendInteger(object.member("line"), static_cast<long long>(tag->line));
  if (!tag->idJson.empty()) object.member("id") += tag->idJson;
}

// Whether an option may be given many times; only a command's own options
// do (whatif's --lump).
bool repeats(const Result& r, std::string_view name) {
  return std::any_of(r.ownOptions.begin(), r.ownOptions.end(),
                     [&](const OptionKind& kind) { return kind.name == name && kind.repeats; });
}

// The options as given, in their order; one that repeats as the array of its
// values where it first comes.
void appendInputs(std::string& out, const Result& r) {
  ObjectWriter inputs(out);
  const auto& given = r.options->given();
  for (auto option = given.begin(); option != given.end(); ++option) {
    const auto& [name, value] = *option;
    if (repeats(r, name)) {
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

void appendMessages(std::string& out, const Result& r) {
  out += '[';
  for (std::size_t k = 0; k < r.messages.size(); ++k) {
    if (k > 0) out += ',';
    const ResultMessage& m = r.messages[k];
    ObjectWriter message(out);
    message.text("caption", boxCaption(m.box));
    message.text("text", m.text);
    if (m.focus) {
      message.text("focus", fieldName(*m.focus));
    } else {
      message.member("focus") += "null";
    }
  }
  out += ']';
}

// Each note with its kind.
void appendNotes(std::string& out, const Result& r) {
  out += '[';
  for (std::size_t k = 0; k < r.notes.size(); ++k) {
    if (k > 0) out += ',';
    ObjectWriter note(out);
    note.text("kind", noteKind(r.notes[k].kind));
    note.text("text", r.notes[k].text);
  }
  out += ']';
}

void appendSchedule(JsonOut& json, const ResultSchedule& schedule) {
  std::string& out = json.text();
  out += "{\"columns\":[";
  bool first = true;
  for (const ScheduleColumn& column : schedule.columns) {
    if (!schedule.shows(column)) continue;
    if (!first) out += ',';
    first = false;
    appendJsonString(out, column.name);
  }
  out += "],\"rows\":[";
  std::string cell;
  for (std::size_t k = 0; k < schedule.rows; ++k) {
    out += k == 0 ? "[" : ",[";
    first = true;
    for (std::size_t c = 0; c < schedule.columns.size(); ++c) {
      if (!schedule.shows(schedule.columns[c])) continue;
      if (!first) out += ',';
      first = false;
      schedule.cell(k, c, true, cell);
      appendJsonString(out, cell);
    }
    out += ']';
    json.spill();
  }
  out += "]}";
}

void appendReport(JsonOut& json, const ReportDocument& doc) {
  std::string& out = json.text();
  out += '[';
  bool first = true;
  for (const ReportDocument::Line line : doc.lines()) {
    if (!first) out += ',';
    first = false;
    {
      ObjectWriter object(out);
      // Report texts are Latin-1, as the window makes them.
      object.text("text", utf8FromLatin1(line.text));
      object.text("face", line.format.face);
      appendInteger(object.member("size"), line.format.size);
      appendBool(object.member("bold"), line.format.bold);
      appendBool(object.member("underline"), line.format.underline);
    }
    json.spill();
  }
  out += ']';
}

// whatif's plan: its answers as "fields" and, with --schedule, its rows; null
// when the command ended without a plan.
void appendPlan(JsonOut& json, const Result& r) {
  std::string& out = json.text();
  if (!r.planAnswers) {
    out += "null";
    return;
  }
  out += "{\"fields\":";
  {
    ObjectWriter fields(out);
    for (const PlanAnswer& answer : *r.planAnswers) fields.text(answer.name, answer.text);
  }
  if (r.scheduleAsked) {
    out += ",\"schedule\":";
    appendSchedule(json, r.planSchedule);
  }
  out += '}';
}

void appendResult(JsonOut& json, const Result& r, const BatchLineTag* tag) {
  // A text that is no UTF-8 (a byte typed in another encoding) keeps its
  // place with U+FFFD for each bad byte rather than failing the whole result.
  // The writer only appends, so the text before may have gone out already.
  ObjectWriter result(json.text());
  appendTag(result, tag);
  result.text("command", r.command);
  appendInputs(result.member("inputs"), r);
  {
    ObjectWriter fields(result.member("fields"));
    for (const auto& [name, text] : r.fields) fields.text(name, text);
  }
  appendMessages(result.member("messages"), r);
  appendNotes(result.member("notes"), r);
  if (!r.fault) {
    result.member("fault") += "null";
  } else if (r.fault->toolsOwn) {
    result.text("fault", "accrua-cli: " + r.fault->text);
  } else {
    result.text("fault", r.fault->text);
  }
  appendBool(result.member("enabled"), r.enabled);
  appendInteger(result.member("status"), r.status);
  // A command laid over the loan (whatif) keeps the loan's schedule there
  // and adds its own answers and rows as the plan.
  if (r.scheduleAsked && !r.schedule.columns.empty()) {
    result.member("schedule");
    appendSchedule(json, r.schedule);
  }
  if (r.report) {
    result.member("report");
    appendReport(json, *r.report);
  }
  if (r.withPlan) {
    result.member("plan");
    appendPlan(json, r);
  }
}

}  // namespace

void appendJsonResult(std::string& out, const Result& r, const BatchLineTag* tag) {
  JsonOut json(out);
  appendResult(json, r, tag);
}

void writeJsonResult(std::ostream& out, const Result& r) {
  std::string text;
  JsonOut json(text, &out);
  appendResult(json, r, nullptr);
  text += '\n';
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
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
