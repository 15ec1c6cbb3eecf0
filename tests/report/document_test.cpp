#include "report/report_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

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

// A line of PaddedLine fields against the same fields through PadLeft.
struct Field {
  std::string text;
  std::size_t width;
};

std::string padded(const std::vector<Field>& fields) {
  ReportDocument doc;
  const std::size_t room = PaddedLine::room(fields.size());
  PaddedLine line(doc.beginLine(room), room);
  PaddedLine::Cell cell;
  for (const Field& f : fields) {
    f.text.copy(cell.text(), f.text.size());
    line.put(cell, f.text.size(), f.width);
  }
  doc.endLine(line.length());
  return std::string(doc.lines().at(0).text);
}

TEST(PaddedLine, JustifiesFieldsAsPadLeftDoes) {
  const std::vector<std::vector<Field>> lines = {
      {{"1", 3}, {"02/01/2024", 15}, {"599.55", 15}},
      {{"", 5}, {"", 0}, {"x", 1}, {"", 7}},
      // Longer than their widths: kept whole, the rest moved right.
      {{"12345", 3}, {"123456789012345.67", 15}, {"2.00", 17}},
      {{std::string(32, '9'), 32}, {std::string(32, '8'), 1}, {"7", 32}},
      {{"-0.07", 19}, {"a", 0}, {"b", 0}},
  };
  for (const auto& fields : lines) {
    std::string expected;
    for (const Field& f : fields) expected += PadLeft(f.text, " ", static_cast<int>(f.width));
    EXPECT_EQ(padded(fields), expected);
  }
}

TEST(PaddedLine, WritesNumbersAndSpacesInPlace) {
  ReportDocument doc;
  const std::size_t room = PaddedLine::room(4);
  PaddedLine line(doc.beginLine(room), room);
  line.putSpaces(5);
  line.putNumber(7, 3);
  line.putNumber(12000, 3);
  line.putNumber(0, 2);
  doc.endLine(line.length());
  EXPECT_EQ(doc.lines().at(0).text, "       712000 0");
}

TEST(PaddedLine, RefusesAFieldOrALineLongerThanItsRoom) {
  ReportDocument doc;
  const std::size_t room = PaddedLine::room(1);
  PaddedLine line(doc.beginLine(room), room);
  PaddedLine::Cell cell;
  EXPECT_THROW(line.put(cell, PaddedLine::kField + 1, 0), std::length_error);
  line.putSpaces(PaddedLine::kField);
  EXPECT_THROW(line.putSpaces(1), std::length_error);
  doc.endLine(line.length());
}

TEST(ReportDocument, ALineWrittenInPlaceIsAsAnAddedOne) {
  ReportDocument added;
  ReportDocument inPlace;
  const std::vector<std::string> texts = {"first", "", std::string(300, 'x'), "last"};
  for (ReportDocument* doc : {&added, &inPlace}) {
    doc->setFace("Courier New");
    doc->setSize(10);
  }
  for (const std::string& text : texts) {
    added.setBold(text.empty());
    inPlace.setBold(text.empty());
    added.add(text);
    char* const room = inPlace.beginLine(text.size() + 40);
    text.copy(room, text.size());
    inPlace.endLine(text.size());
  }
  ASSERT_EQ(added.lines().size(), inPlace.lines().size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(added.lines()[i] == inPlace.lines()[i]) << i;
}

// The document's text is its lines with a '\n' after each, added or written
// in place (a line's unused room left out), and it is ASCII until a line
// holds a byte of 0x80 or more, wherever in the line.
TEST(ReportDocument, HoldsItsLinesAsOneTextAndKnowsWhetherItIsAscii) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool ascii;
  };
  const Case cases[] = {
      {"no line", {}, true},
      {"empty lines", {"", "", ""}, true},
      {"plain lines, one holding a line break", {"first", "a\nb", std::string(300, 'x'), "~\x7f"}, true},
      {"a Latin-1 letter at the start", {"ok", "\xc9T\xc9"}, false},
      {"one past eight bytes of ASCII", {std::string(8, 'a') + "\xe9", "after"}, false},
      {"one in the eight-byte words", {std::string(16, 'a') + "\x80" + std::string(16, 'a')}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportDocument added;
    ReportDocument inPlace;
    std::string expected;
    for (const std::string& text : c.lines) {
      added.add(text);
      char* const room = inPlace.beginLine(text.size() + 40);
      text.copy(room, text.size());
      std::fill(room + text.size(), room + text.size() + 40, '\xff');
      inPlace.endLine(text.size());
      expected += text + "\n";
    }
    for (const ReportDocument* doc : {&added, &inPlace}) {
      EXPECT_EQ(doc->textLines(), expected);
      EXPECT_EQ(doc->ascii(), c.ascii);
      ASSERT_EQ(doc->lines().size(), c.lines.size());
      for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(doc->lines()[i].text, c.lines[i]) << i;
    }
  }
}

// A text of megabytes (in the large blocks) keeps every line.
TEST(ReportDocument, KeepsTheLinesOfAVeryLongText) {
  ReportDocument doc;
  doc.reserve(10, 3u << 20);
  const std::string line(1u << 20, 'a');
  for (int k = 0; k < 5; ++k) doc.add(line + std::to_string(k));
  ASSERT_EQ(doc.lines().size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(doc.lines()[k].text, line + std::to_string(k));
}

// What a document hands on: each block as the sink saw it.
struct Block {
  std::string text;
  bool ascii;
  std::vector<ReportLine> lines;
};
struct BlockSink final : ReportLineSink {
  void take(const ReportDocument& doc) override {
    Block block{std::string(doc.textLines()), doc.ascii(), {}};
    for (const ReportDocument::Line line : doc.lines()) block.lines.push_back(line);
    blocks.push_back(std::move(block));
  }
  std::vector<Block> blocks;
};

// A document that hands its lines on gives them in whole lines, in order,
// each block once it reaches its size, with the formats they were made in
// and whether that block alone is ASCII; together they are the document
// made whole, however its lines were written.
TEST(ReportDocument, HandsOnItsLinesInBlocksThatMakeTheWholeDocument) {
  const std::vector<std::string> texts = {"title", "",  std::string(30, 'a'),  "\xc9T\xc9", std::string(70, 'b'), "c",
                                          "",      "d", std::string(200, 'e'), "f"};
  ReportDocument whole;
  BlockSink sink;
  ReportDocument handed;
  handed.handLinesTo(sink, 64);
  handed.reserve(100000, 1u << 24);  // a block's room only
  for (std::size_t k = 0; k < texts.size(); ++k) {
    for (ReportDocument* doc : {&whole, &handed}) {
      doc->setBold(k % 3 == 0);
      if (k % 2 == 0) {
        doc->add(texts[k]);
      } else {
        char* const room = doc->beginLine(texts[k].size() + 40);
        texts[k].copy(room, texts[k].size());
        doc->endLine(texts[k].size());
      }
    }
  }
  const std::size_t before = sink.blocks.size();
  handed.handOnRest();
  handed.handOnRest();  // nothing more to hand on
  EXPECT_TRUE(handed.lines().empty());
  ASSERT_EQ(sink.blocks.size(), before + 1);

  // The blocks: "title" to the 70 b's reach 64 characters with the b's,
  // "c", "", "d" and the 200 e's with the e's, and "f" goes at the end.
  const std::vector<std::size_t> linesPerBlock = {5, 4, 1};
  ASSERT_EQ(sink.blocks.size(), linesPerBlock.size());
  std::string text;
  std::size_t line = 0;
  for (std::size_t b = 0; b < sink.blocks.size(); ++b) {
    SCOPED_TRACE(b);
    const Block& block = sink.blocks[b];
    ASSERT_EQ(block.lines.size(), linesPerBlock[b]);
    EXPECT_EQ(block.ascii, b != 0);
    for (const ReportLine& l : block.lines) {
      const ReportDocument::Line expected = whole.lines()[line++];
      EXPECT_EQ(l, ReportLine(expected));
    }
    text += block.text;
  }
  EXPECT_EQ(line, texts.size());
  EXPECT_EQ(text, whole.textLines());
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

// One step of a builder: a format change, then the line it adds.
struct BuildStep {
  const char* face;  // null: the face stays
  int size;          // 0: the size stays
  int bold;          // -1: stays
  int underline;     // -1: stays
  std::string text;
};

TEST(ReportDocument, GivesBackEveryLineWithItsTextAndFormatExactlyAsAdded) {
  // Formats that come back after others, faces that differ only in case (a
  // face is printed as spelled), a change that changes nothing, empty lines
  // between long ones and a line thousands of characters long.
  const BuildStep steps[] = {
      {nullptr, 0, -1, -1, "Amortization Schedule"},
      {"Courier New", 10, -1, -1, "heading"},
      {nullptr, 0, -1, 1, "PMT  DATE  PAYMENT"},
      {nullptr, 0, 0, 0, ""},
      {nullptr, 0, -1, -1, "      1 02/01/2024   1000.00"},
      {"courier new", 0, -1, -1, "the same face in other letters"},
      {"Courier New", 0, -1, -1, ""},
      {nullptr, 0, 1, -1, "     YEARLY TOTALS"},
      {nullptr, 0, 1, -1, std::string(3000, '9') + ".00"},
      {"Arial", 12, 1, 0, "back to the title format"},
      {nullptr, 0, -1, -1, ""},
      {"Courier New", 10, 0, 0, "a body line again"},
  };
  ReportDocument doc;
  LineFormat format = doc.current();
  std::vector<ReportLine> expected;
  for (const BuildStep& s : steps) {
    if (s.face != nullptr) {
      doc.setFace(s.face);
      format.face = s.face;
    }
    if (s.size != 0) {
      doc.setSize(s.size);
      format.size = s.size;
    }
    if (s.bold >= 0) {
      doc.setBold(s.bold == 1);
      format.bold = s.bold == 1;
    }
    if (s.underline >= 0) {
      doc.setUnderline(s.underline == 1);
      format.underline = s.underline == 1;
    }
    doc.add(s.text);
    expected.push_back({s.text, format});
  }

  ASSERT_EQ(doc.lines().size(), expected.size());
  std::size_t i = 0;
  for (const ReportDocument::Line line : doc.lines()) {
    SCOPED_TRACE(testing::Message() << "line " << i);
    ASSERT_LT(i, expected.size());
    EXPECT_EQ(line.text, expected[i].text);
    EXPECT_EQ(line.format.face, expected[i].format.face) << "spelled as the builder spelled it";
    EXPECT_EQ(line.format.size, expected[i].format.size);
    EXPECT_EQ(line.format.bold, expected[i].format.bold);
    EXPECT_EQ(line.format.underline, expected[i].format.underline);
    EXPECT_EQ(ReportLine(doc.lines()[i]), expected[i]);
    ++i;
  }
  EXPECT_EQ(i, expected.size());
  EXPECT_EQ(doc.lines().at(expected.size() - 1).text, "a body line again");
  EXPECT_THROW(doc.lines().at(expected.size()), std::out_of_range);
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
