/*
 * Writes the result of each batch record as a JSON line or a CSV row. The constructor merges the
 * fields of the given commands into one list of columns and maps each command's own fields to it.
 * The header, appendRun and appendError must then produce the same cells in the same order: the
 * fixed columns, the fields, the notes and the id. The append methods leave the object unchanged
 * and build their texts in the caller's Room.
 */
#include "cli/batch_result.h"

#include <algorithm>
#include <charconv>

#include "cli/csv_option.h"
#include "cli/json_result.h"
#include "cli/json_text.h"

namespace accrua::cli {

namespace {

// appendRun and appendError write these cells by hand in this order, so a change here needs the
// same change in both.
constexpr std::string_view kResultColumns[] = {"line", "command", "status", "enabled", "fault", "error", "messages"};

// A cell as the JSON form would hold it (U+FFFD for what is no UTF-8),
// quoted when it must be, after a comma unless it is the row's first.
void appendCell(std::string& out, std::string_view text, BatchResults::Room& room, bool first = false) {
  if (!first) out += ',';
  // `text` must not point into room.cell, which is emptied before the text is read; fault and
  // messages have strings of their own for that reason.
  room.cell.clear();
  appendUtf8Replacing(room.cell, text);
  appendCsvField(out, room.cell);
}

void appendNumberCell(std::string& out, std::size_t value, bool first = false) {
  if (!first) out += ',';
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

BatchLineTag tagOf(const BatchRecord& record) {
  return {record.line, record.hasId ? std::string_view(record.idJson) : std::string_view()};
}

}  // namespace

BatchResults::BatchResults(bool csv, std::span<const CommandParts* const> commands)
    : csv_(csv), commands_(commands.begin(), commands.end()) {
  // A name shared by several commands gets one column, at the place where it first appears.
  const auto column = [&](std::string_view name) {
    if (std::find(fields_.begin(), fields_.end(), name) == fields_.end()) fields_.push_back(name);
  };
  for (const CommandParts* parts : commands_) {
    for (const ShownField& shown : parts->shown) column(shown.name);
    if (parts->plan) {
      for (const std::string_view name : kPlanAnswerNames) column(name);
    }
  }
  // The columns must be complete before this pass. With columns a, b, c, a command showing c and a
  // gets 1, -1, 0.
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
  appendCell(header_, "notes", room);
  appendCell(header_, "id", room);
  header_ += '\n';
}

void BatchResults::appendRun(std::string& out, const BatchRecord& record, const CommandParts& parts, const Result& r,
                             Room& room) const {
  if (!csv_) {
    const BatchLineTag tag = tagOf(record);
    appendJsonResult(out, r, &tag);
    out += '\n';
    return;
  }
  appendNumberCell(out, record.line, true);
  appendCell(out, r.command, room);
  appendNumberCell(out, static_cast<std::size_t>(r.status));
  appendCell(out, r.enabled ? "true" : "false", room);
  if (r.fault) room.fault.assign(r.fault->toolsOwn ? "accrua-cli: " : "").append(r.fault->text);
  // room.fault may still hold the text of an earlier record, so it is used only when this result
  // has a fault.
  appendCell(out, r.fault ? std::string_view(room.fault) : std::string_view(), room);
  appendCell(out, {}, room);
  room.messages.clear();
  for (const ResultMessage& message : r.messages) {
    if (!room.messages.empty()) room.messages += '\n';
    room.messages.append(boxCaption(message.box)).append(": ").append(message.text);
  }
  appendCell(out, room.messages, room);
  // The command is found by address: `parts` must be one of the objects given to the constructor,
  // or the at() below throws.
  const std::size_t command =
      static_cast<std::size_t>(std::find(commands_.begin(), commands_.end(), &parts) - commands_.begin());
  // The answers a command adds (whatif's plan) fill their own columns.
  const auto answerText = [&](std::string_view name) {
    if (!r.planAnswers) return std::string_view();
    const auto answer =
        std::find_if(r.planAnswers->begin(), r.planAnswers->end(), [&](const PlanAnswer& a) { return a.name == name; });
    return answer == r.planAnswers->end() ? std::string_view() : std::string_view(answer->text);
  };
  const std::vector<int>& shownAt = shownAt_.at(command);
  for (std::size_t c = 0; c < fields_.size(); ++c) {
    const int shown = shownAt[c];
    // The index counts places in the command's shown list, so r.fields has to follow that same
    // order. A column the command does not show takes a plan answer of that name or stays empty.
    appendCell(out, shown < 0 ? answerText(fields_[c]) : r.fields[static_cast<std::size_t>(shown)].second, room);
  }
  // The messages cell is already written, so its string can be reused for the notes.
  room.messages.clear();
  for (const ResultNote& note : r.notes) {
    if (!room.messages.empty()) room.messages += '\n';
    room.messages += note.text;
  }
  appendCell(out, room.messages, room);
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
  // The two commas open the empty cells; appendCell then adds the one before the error.
  out.append(",,");  // neither enabled nor a fault: the command did not run
  appendCell(out, problem, room);
  out += ',';                           // no messages
  // With three field columns this writes four commas, the last opening the empty notes cell.
  out.append(fields_.size() + 1, ',');  // no fields, no notes
  appendCell(out, record.hasId ? std::string_view(record.idText) : std::string_view(), room);
  out += '\n';
}

}  // namespace accrua::cli
