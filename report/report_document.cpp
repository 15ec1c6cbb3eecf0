#include "report/report_document.h"

#include <cctype>

namespace accrua {

namespace {

bool sameFace(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

bool LineFormat::operator==(const LineFormat& other) const {
  return sameFace(face, other.face) && size == other.size && bold == other.bold && underline == other.underline;
}

ReportDocument::ReportDocument() : current_{"Arial", 12, true, false} {}

void ReportDocument::add(std::string text) { lines_.push_back({std::move(text), current_}); }

namespace {

// How many times the pad goes on: as often as a text still shorter than the
// width would take it one at a time, so a longer pad may overshoot the width
// by up to its length less one.
std::size_t padCount(std::string_view text, std::string_view pad, int width) {
  if (pad.empty() || width <= 0 || text.size() >= static_cast<std::size_t>(width)) return 0;
  const std::size_t missing = static_cast<std::size_t>(width) - text.size();
  return (missing + pad.size() - 1) / pad.size();
}

// `count` copies of the pad, one after another.
void appendPads(std::string& s, std::string_view pad, std::size_t count) {
  if (pad.size() == 1) {
    s.append(count, pad.front());
    return;
  }
  for (std::size_t i = 0; i < count; ++i) s.append(pad);
}

}  // namespace

std::string PadLeft(std::string_view text, std::string_view pad, int width) {
  const std::size_t count = padCount(text, pad, width);
  std::string result;
  result.reserve(text.size() + count * pad.size());
  appendPads(result, pad, count);
  result.append(text);
  return result;
}

std::string PadRight(std::string_view text, std::string_view pad, int width) {
  const std::size_t count = padCount(text, pad, width);
  std::string result;
  result.reserve(text.size() + count * pad.size());
  result.append(text);
  appendPads(result, pad, count);
  return result;
}

}  // namespace accrua
