/*
 * Turns a report document into text lines, one per report line with its format in front, and
 * compares them with a stored file or rewrites that file. Both modes take their lines from the
 * same function, so a rewritten file matches the next comparison of an unchanged report. Lines are
 * paired by position, so one inserted line makes the lines after it differ too.
 */
#include "report_golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace accrua::testing {

namespace {

constexpr std::size_t kFormatWidth = 20;

std::string goldenPath(const std::string& name) {
  return std::string(ACCRUA_SOURCE_DIR) + "/tests/golden/" + name + ".txt";
}

std::string formatTag(const LineFormat& f) {
  std::string tag = "[" + f.face + " " + std::to_string(f.size) + " ";
  tag += f.bold ? 'B' : '-';
  tag += f.underline ? 'U' : '-';
  tag += "]";
  // A longer tag is kept whole, which pushes its text to the right but loses no part of the
  // format.
  if (tag.size() < kFormatWidth) tag.append(kFormatWidth - tag.size(), ' ');
  return tag;
}

// Just the value 1 switches to rewriting; unset, empty or "true" still compares.
bool updating() {
  const char* flag = std::getenv("ACCRUA_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

}  // namespace

std::vector<std::string> GoldenLines(const ReportDocument& doc) {
  std::vector<std::string> out;
  for (const ReportLine& line : doc.lines()) out.push_back(formatTag(line.format) + " |" + line.text + "|");
  return out;
}

::testing::AssertionResult MatchesGolden(const ReportDocument& doc, const std::string& name) {
  const std::vector<std::string> actual = GoldenLines(doc);
  const std::string path = goldenPath(name);

  if (updating()) {
    // Binary mode keeps the line ends as a bare line feed on every platform, matching the binary
    // read below.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : actual) file << line << '\n';
    if (!file) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }

  std::ifstream file(path, std::ios::binary);
  if (!file) return ::testing::AssertionFailure() << "no golden file " << path << " (ACCRUA_UPDATE_GOLDEN=1 writes it)";
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) expected.push_back(line);

  std::ostringstream diff;
  int shown = 0;
  const std::size_t count = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < count; ++i) {
    // A null pointer marks the side that has run out of lines, so a missing line differs even from
    // an empty one.
    const std::string* e = i < expected.size() ? &expected[i] : nullptr;
    const std::string* a = i < actual.size() ? &actual[i] : nullptr;
    if (e && a && *e == *a) continue;
    // The 31st difference prints the dots and stops; the count stays above zero, so the result is
    // still a failure.
    if (++shown > 30) {
      diff << "  ...\n";
      break;
    }
    diff << "  line " << (i + 1) << ":\n";
    diff << "    expected " << (e ? *e : "<no line>") << "\n";
    diff << "    actual   " << (a ? *a : "<no line>") << "\n";
  }
  if (shown == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " differs from " << path << " (" << expected.size()
                                       << " lines expected, " << actual.size() << " built):\n"
                                       << diff.str();
}

}  // namespace accrua::testing
