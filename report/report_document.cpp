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

std::string PadLeft(std::string_view text, std::string_view pad, int width) {
  std::string result(text);
  if (pad.empty()) return result;
  while (static_cast<long>(result.size()) < width) result.insert(0, pad);
  return result;
}

std::string PadRight(std::string_view text, std::string_view pad, int width) {
  std::string result(text);
  if (pad.empty()) return result;
  while (static_cast<long>(result.size()) < width) result.append(pad);
  return result;
}

}  // namespace accrua
