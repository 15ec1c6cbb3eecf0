// A report as an ordered list of text lines, each with its own character
// format. Builders change the current format one attribute at a time and
// append lines, which take a copy of it; the preview and the printer lay the
// lines out. Nothing here knows about Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace accrua {

struct LineFormat {
  std::string face;  // compared without regard to case
  int size = 12;     // points
  bool bold = false;
  bool underline = false;

  bool operator==(const LineFormat& other) const;
};

struct ReportLine {
  std::string text;  // single-byte characters, no line break, may be empty
  LineFormat format;
  bool operator==(const ReportLine&) const = default;
};

enum class ReportKind { Amortization, Savings, Daily };
enum class ReportDevice { Preview, Printer };

class ReportDocument {
 public:
  // The current format starts as the title format, "Arial" 12 bold.
  ReportDocument();

  void setFace(std::string face) { current_.face = std::move(face); }
  void setSize(int size) { current_.size = size; }
  void setBold(bool on) { current_.bold = on; }
  void setUnderline(bool on) { current_.underline = on; }
  const LineFormat& current() const { return current_; }

  void add(std::string text);

  const std::vector<ReportLine>& lines() const { return lines_; }

 private:
  LineFormat current_;
  std::vector<ReportLine> lines_;
};

// The text right-justified in at least width characters: the whole pad put in
// front while the text is shorter. Never shortens.
std::string PadLeft(std::string_view text, std::string_view pad, int width);
// Left-justified: the pad appended at the end.
std::string PadRight(std::string_view text, std::string_view pad, int width);

}  // namespace accrua
