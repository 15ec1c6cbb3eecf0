#include "cli/batch_result.h"

#include <algorithm>
#include <charconv>

#include "cli/csv_option.h"
#include "cli/json_result.h"
#include "cli/json_text.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kResultColumns[] = {"line", "command", "status", "enabled", "fault", "error", "messages"};

// A cell as the JSON form would hold it (U+FFFD for what is no UTF-8),
// quoted when it must be, after a comma unless it is the row's first.
void appendCell(std::string& out, std::string_view text, BatchResults::Room& room, bool first = false) {
  if (!first) out += ',';
  room.cell.clear();
  appendUtf8Replacing(room.cell, text);
  appendCsvField(out, room.cell);
}

void appendNumberCell(std::string& out, std::size_t value, bool first = false) {
  if (!first) out += ',';
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

BatchLineTag tagOf(const BatchRecord& record) {
  return {record.line, record.hasId ? std::string_view(record.idJson) : std::string_view()};
}

}  // namespace

BatchResults::BatchResults(bool csv, std::span<const CommandParts* const> commands)
    : csv_(csv), commands_(commands.begin(), commands.end()) {
  for (const CommandParts* parts : commands_) {
    for (const ShownField& shown : parts->shown) {
      if (std::find(fields_.begin(), fields_.end(), shown.name) == fields_.end()) fields_.push_back(shown.name);
    }
  }
  for (const CommandParts* parts : commands_) {
    std::vector<int>& at = shownAt_.emplace_back();
    for (const std::string_view name : fields_) {
      const auto shown =
          std::find_if(parts->shown.begin(), parts->shown.end(), [&](const ShownField& f) { return f.name == name; });
      at.push_back(shown == parts->shown.end() ? -1 : static_cast<int>(shown - parts->shown.begin()));
    }
  }
  if (!csv_) return;
  Room room;
  for (const std::string_view column : kResultColumns) appendCell(header_, column, room, column == "line");
  for (const std::string_view field : fields_) appendCell(header_, field, room);
  appendCell(header_, "id", room);
  header_ += '\n';
}

void BatchResults::appendRun(std::string& out, const BatchRecord& record, const CommandParts& parts,
                             const Options& options, const Scenario& s, const Produced& produced,
                             std::string_view laterErr, Room& room) const {
  if (!csv_) {
    const BatchLineTag tag = tagOf(record);
    appendJsonResult(out, parts, options, s, produced, laterErr, &tag);
    out += '\n';
    return;
  }
  appendNumberCell(out, record.line, true);
  appendCell(out, parts.name, room);
  appendNumberCell(out, static_cast<std::size_t>(produced.status));
  appendCell(out, s.outcome.endsEnabled() ? "true" : "false", room);
  const std::optional<std::string> fault = resultFault(s.outcome, laterErr);
  appendCell(out, fault ? std::string_view(*fault) : std::string_view(), room);
  appendCell(out, {}, room);
  room.messages.clear();
  for (const Step& step : s.outcome.steps()) {
    if (step.kind != Step::Kind::Message) continue;
    if (!room.messages.empty()) room.messages += '\n';
    room.messages.append(boxCaption(step.box)).append(": ").append(step.text);
  }
  appendCell(out, room.messages, room);
  const std::size_t command =
      static_cast<std::size_t>(std::find(commands_.begin(), commands_.end(), &parts) - commands_.begin());
  for (const int shown : shownAt_.at(command)) {
    appendCell(out, shown < 0 ? std::string_view() : shownText(parts.shown[static_cast<std::size_t>(shown)], s), room);
  }
  appendCell(out, record.hasId ? std::string_view(record.idText) : std::string_view(), room);
  out += '\n';
}

void BatchResults::appendError(std::string& out, const BatchRecord& record, std::string_view command,
                               std::string_view problem, Room& room) const {
  if (!csv_) {
    appendJsonLineError(out, tagOf(record), command, problem);
    out += '\n';
    return;
  }
  appendNumberCell(out, record.line, true);
  appendCell(out, command, room);
  appendNumberCell(out, kExitUsage);
  out.append(",,");  // neither enabled nor a fault: the command did not run
  appendCell(out, problem, room);
  out += ',';  // no messages
  out.append(fields_.size(), ',');
  appendCell(out, record.hasId ? std::string_view(record.idText) : std::string_view(), room);
  out += '\n';
}

}  // namespace accrua::cli
