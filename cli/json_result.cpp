#include "cli/json_result.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/typed_text.h"
#include "core/outcome.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

using Json = nlohmann::ordered_json;

// Each box with the field the command focused after it (null when none did
// before the next box).
Json messagesJson(const Outcome& outcome) {
  Json messages = Json::array();
  bool focusTaken = true;
  for (const Step& step : outcome.steps()) {
    if (step.kind == Step::Kind::Message) {
      messages.push_back({{"caption", boxCaption(step.box)}, {"text", step.text}, {"focus", nullptr}});
      focusTaken = false;
    } else if (step.kind == Step::Kind::Focus && !focusTaken) {
      messages.back()["focus"] = fieldName(step.field);
      focusTaken = true;
    }
  }
  return messages;
}

// The calculation's fault, else the first fault shown after it (lines
// "Accrua: text." on the captured standard error).
Json faultJson(const Outcome& outcome, std::string_view laterErr) {
  for (const Step& step : outcome.steps()) {
    if (step.kind == Step::Kind::Fault) return withFullStop(step.text);
  }
  // "Accrua: text." as the error box shows it; a line of the tool's own
  // (the drawing module that cannot be loaded) as it stands.
  const std::string prefix = std::string(kAppTitle) + ": ";
  std::string_view first = laterErr.substr(0, laterErr.find('\n'));
  if (first.substr(0, prefix.size()) == prefix) first.remove_prefix(prefix.size());
  if (!first.empty()) return std::string(first);
  return nullptr;
}

Json scheduleJson(const CommandParts& parts, const Scenario& s) {
  Json columns = Json::array();
  for (const std::string_view name : parts.scheduleHeader) columns.push_back(name);
  Json rows = Json::array();
  const std::vector<const RowStore*> stores = parts.scheduleColumns(s);
  const std::size_t n = stores.empty() ? 0 : stores.front()->size();
  for (std::size_t k = 0; k < n; ++k) {
    Json row = Json::array({IntegerText(static_cast<std::int64_t>(k + 1))});
    for (const RowStore* store : stores) row.push_back(store->at(k));
    rows.push_back(std::move(row));
  }
  return {{"columns", std::move(columns)}, {"rows", std::move(rows)}};
}

// The answers a command adds to its tab's, as "fields", and its own rows;
// null when the command ended without them.
Json addedJson(const CommandParts& parts, const Scenario& s, bool schedule) {
  const std::optional<std::vector<PlanAnswer>> answers = parts.added->answers(s);
  if (!answers) return nullptr;
  Json fields = Json::object();
  for (const PlanAnswer& answer : *answers) fields[std::string(answer.name)] = answer.text;
  Json added = {{"fields", std::move(fields)}};
  if (schedule) added["schedule"] = scheduleJson(parts, s);
  return added;
}

Json reportJson(const ReportDocument& doc) {
  Json lines = Json::array();
  for (const ReportDocument::Line line : doc.lines()) {
    // Report texts are Latin-1, as the window makes them.
    lines.push_back({{"text", utf8FromLatin1(line.text)},
                     {"face", line.format.face},
                     {"size", line.format.size},
                     {"bold", line.format.bold},
                     {"underline", line.format.underline}});
  }
  return lines;
}

}  // namespace

std::string jsonResult(const CommandParts& parts, const Options& options, const Scenario& s, const Produced& produced,
                       std::string_view laterErr, std::optional<std::size_t> line) {
  Json inputs = Json::object();
  const std::vector<OptionKind> kinds = optionKinds(parts);
  for (const auto& [name, value] : options.given()) {
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const OptionKind& k) { return k.name == name; });
    if (kind != kinds.end() && kind->repeats) {
      inputs[name].push_back(*value);  // every value, in order
    } else if (value) {
      inputs[name] = *value;
    } else {
      inputs[name] = true;
    }
  }
  Json fields = Json::object();
  for (const ShownField& shown : parts.shown) {
    fields[std::string(shown.name)] = shown.choice ? std::string(shown.choice(s)) : s.form.text(shown.field);
  }
  Json result = {{"version", kJsonVersion}};
  if (line) result["line"] = *line;
  result.update({
      {"command", parts.name},
      {"inputs", std::move(inputs)},
      {"fields", std::move(fields)},
      {"messages", messagesJson(s.outcome)},
      {"fault", faultJson(s.outcome, laterErr)},
      {"enabled", s.outcome.endsEnabled()},
      {"status", produced.status},
  });
  // A command laid over a tab's result keeps the tab's schedule there and
  // adds its own answers and rows as one more member.
  const CommandParts& tab = parts.added ? *parts.added->tab : parts;
  const bool schedule = !tab.scheduleHeader.empty() && options.has("schedule");
  if (schedule) result["schedule"] = scheduleJson(tab, s);
  if (produced.report) result["report"] = reportJson(*produced.report);
  if (parts.added) result[std::string(parts.added->member)] = addedJson(parts, s, schedule);
  // A text that is no UTF-8 (a byte typed in another encoding) keeps its
  // place with U+FFFD for each bad byte rather than failing the whole result.
  return result.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void writeJsonResult(std::ostream& out, const CommandParts& parts, const Options& options, const Scenario& s,
                     const Produced& produced, std::string_view laterErr, std::optional<std::size_t> line) {
  out << jsonResult(parts, options, s, produced, laterErr, line) << '\n';
}

std::string jsonLineError(std::size_t line, std::string_view command, std::string_view problem) {
  Json result = {{"version", kJsonVersion}, {"line", line}};
  result["command"] = command.empty() ? Json(nullptr) : Json(command);
  result["error"] = problem;
  result["status"] = kExitUsage;
  return result.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace accrua::cli
