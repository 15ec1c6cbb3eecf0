#include "report/report_document.h"

#include <gtest/gtest.h>

#include <string>

namespace accrua {
namespace {

struct PadCase {
  const char* name;
  bool left;
  std::string text;
  std::string pad;
  int width;
  std::string expected;
};

TEST(Padding, JustifiesWithoutEverShortening) {
  const PadCase cases[] = {
      {"left pads in front", true, "7", " ", 3, "  7"},
      {"right pads at the end", false, "PMT", " ", 8, "PMT     "},
      {"empty text becomes all pad", true, "", " ", 4, "    "},
      {"left keeps an over-long text", true, "123456789012", " ", 10, "123456789012"},
      {"right keeps an over-long text", false, "123456789012", " ", 10, "123456789012"},
      {"exact width is unchanged", true, "1000.00", " ", 7, "1000.00"},
      {"width zero", true, "abc", " ", 0, "abc"},
      {"negative width", false, "abc", " ", -5, "abc"},
      {"a rule of hyphens", false, "-", "-", 48, std::string(48, '-')},
      {"underscore fill", false, "BALANCE", "_", 10, "BALANCE___"},
      {"long pad may overshoot", true, "x", "ab", 4, "ababx"},
      {"long pad on the right", false, "x", "ab", 4, "xabab"},
      {"empty pad cannot grow the text", true, "x", "", 4, "x"},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left ? PadLeft(c.text, c.pad, c.width) : PadRight(c.text, c.pad, c.width), c.expected);
  }
}

// The rule as written: one pad at a time, in front or at the end, while the
// text is shorter than the width.
std::string padOneAtATime(bool left, std::string text, const std::string& pad, int width) {
  if (pad.empty()) return text;
  while (static_cast<long>(text.size()) < width) text = left ? pad + text : text + pad;
  return text;
}

TEST(Padding, MatchesPaddingOneAtATimeForEveryShape) {
  const std::string texts[] = {"", "7", "PMT", "1234.56", std::string(95, 'x'), std::string(3000, '9')};
  const std::string pads[] = {" ", "_", "-", "ab", "xyz", "0123456789"};
  const int widths[] = {-1, 0, 1, 2, 3, 7, 8, 10, 95, 96, 97, 2999, 3000, 3001, 4000};
  for (const std::string& text : texts) {
    for (const std::string& pad : pads) {
      for (int width : widths) {
        for (bool left : {true, false}) {
          SCOPED_TRACE(testing::Message() << (left ? "left" : "right") << " len " << text.size() << " pad \"" << pad
                                          << "\" width " << width);
          const std::string got = left ? PadLeft(text, pad, width) : PadRight(text, pad, width);
          ASSERT_EQ(got, padOneAtATime(left, text, pad, width));
        }
      }
    }
  }
}

TEST(ReportDocument, StartsInTheTitleFormat) {
  const ReportDocument doc;
  EXPECT_EQ(doc.current(), (LineFormat{"Arial", 12, true, false}));
  EXPECT_TRUE(doc.lines().empty());
}

TEST(ReportDocument, AFormatChangeReachesOnlyLaterLinesAndKeepsTheOtherAttributes) {
  ReportDocument doc;
  doc.add("title");
  doc.setFace("Courier New");
  doc.setSize(10);
  doc.add("still bold");
  doc.setUnderline(true);
  doc.add("header");
  doc.setBold(false);
  doc.setUnderline(false);
  doc.add("");

  ASSERT_EQ(doc.lines().size(), 4u);
  EXPECT_EQ(doc.lines()[0].format, (LineFormat{"Arial", 12, true, false}));
  EXPECT_EQ(doc.lines()[1].format, (LineFormat{"Courier New", 10, true, false}));
  EXPECT_EQ(doc.lines()[2].format, (LineFormat{"Courier New", 10, true, true}));
  EXPECT_EQ(doc.lines()[3].format, (LineFormat{"Courier New", 10, false, false}));
  EXPECT_EQ(doc.lines()[3].text, "");
}

TEST(LineFormat, FaceNamesCompareWithoutCaseButEverythingElseCounts) {
  const LineFormat body{"Courier New", 10, false, false};
  EXPECT_EQ(body, (LineFormat{"courier new", 10, false, false}));
  EXPECT_EQ(body, (LineFormat{"COURIER NEW", 10, false, false}));
  EXPECT_NE(body, (LineFormat{"Courier", 10, false, false}));
  EXPECT_NE(body, (LineFormat{"Courier New", 12, false, false}));
  EXPECT_NE(body, (LineFormat{"Courier New", 10, true, false}));
  EXPECT_NE(body, (LineFormat{"Courier New", 10, false, true}));
}

}  // namespace
}  // namespace accrua
