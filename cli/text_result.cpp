#include "cli/text_result.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cli/typed_text.h"

namespace accrua::cli {

namespace {

void writeField(std::ostream& out, std::string_view name, std::string_view text) {
  out << name << ": " << text << '\n';
}

bool inTextForm(const ScheduleColumn& column) {
  return column.kind == ScheduleColumn::Kind::Number || column.kind == ScheduleColumn::Kind::Amount;
}

}  // namespace

void writeTextMessages(std::ostream& err, const Result& r) {
  // The boxes' texts are UTF-8, as the window's core makes them.
  for (const ResultMessage& message : r.messages) err << boxCaption(message.box) << ": " << message.text << '\n';
  if (r.fault) writeTextFault(err, *r.fault);
  for (const ResultNote& note : r.notes) err << "Note: " << note.text << '\n';
  if (r.messages.empty() && !r.fault && !r.enabled) {
    err << "accrua-cli: the calculation gave no results";
    if (!r.noResultsReason.empty()) err << " (" << r.noResultsReason << ')';
    err << ".\n";
  }
}

void writeTextFault(std::ostream& err, const ResultFault& fault) {
  err << (fault.toolsOwn ? "accrua-cli" : kAppTitle) << ": " << fault.text << '\n';
}

void writeTextFields(std::ostream& out, const Result& r) {
  for (const auto& [name, text] : r.fields) writeField(out, name, text);
  if (r.planAnswers) {
    for (const PlanAnswer& answer : *r.planAnswers) writeField(out, answer.name, answer.text);
  }
}

void writeTextSchedule(std::ostream& out, const ResultSchedule& schedule) {
  std::string line;
  for (const ScheduleColumn& column : schedule.columns) {
    if (!inTextForm(column)) continue;
    if (!line.empty()) line += ',';
    line += column.name;
  }
  out << line << '\n';
  std::string cell;
  for (std::size_t k = 0; k < schedule.rows; ++k) {
    line.clear();
    for (std::size_t c = 0; c < schedule.columns.size(); ++c) {
      if (!inTextForm(schedule.columns[c])) continue;
      if (!line.empty()) line += ',';
      schedule.cell(k, c, false, cell);
      line += cell;
    }
    line += '\n';
    out << line;
  }
}

void writeTextReport(std::ostream& out, const ReportDocument& doc) {
  TextReportWriter writer(out);
  writer.take(doc);
}

TextReportWriter::TextReportWriter(std::ostream& out) : out_(out) { out_.put('\n'); }

void TextReportWriter::take(const ReportDocument& doc) {
  // Lines of ASCII alone, as nearly every report is, are their UTF-8
  // already: their text, the lines with a '\n' after each, goes out at once.
  if (doc.ascii()) {
    const std::string_view text = doc.textLines();
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  // Else whole lines gathered and written a block at a time (a line at a
  // time through the stream cost about as much as making the report): a
  // line of ASCII copied as it is, any other, or one longer than a block,
  // through the conversion.
  constexpr std::size_t kBlock = 1 << 16;
  if (!block_) block_.reset(new char[kBlock]);  // no need to clear it
  char* const block = block_.get();
  std::size_t used = 0;
  const auto flush = [&] {
    out_.write(block, static_cast<std::streamsize>(used));
    used = 0;
  };
  for (const ReportDocument::Line line : doc.lines()) {
    const std::string_view text = line.text;
    if (text.size() >= kBlock - used) flush();
    if (text.size() < kBlock - used && IsAscii(text)) {
      std::memcpy(block + used, text.data(), text.size());
      used += text.size();
      block[used++] = '\n';
      continue;
    }
    converted_.clear();
    appendUtf8FromLatin1(converted_, text);
    converted_ += '\n';
    if (converted_.size() > kBlock - used) {
      flush();
      out_.write(converted_.data(), static_cast<std::streamsize>(converted_.size()));
      continue;
    }
    std::memcpy(block + used, converted_.data(), converted_.size());
    used += converted_.size();
  }
  flush();
}

void streamTextReport(std::ostream& out, const std::function<void(ReportDocument&)>& build, std::size_t blockBytes) {
  TextReportWriter writer(out);
  ReportDocument doc;
  doc.handLinesTo(writer, blockBytes);
  build(doc);
  doc.handOnRest();
}

}  // namespace accrua::cli
