// --chart, run as a program: the 30-year loan drawn into an SVG that parses
// and a PNG that decodes, each curve ending where the balance and the totals
// say; savings; the labels of the money and time axes on every kind of term
// and range, the logarithmic axis, the description, --chart-size; the files
// written only with results.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using Json = nlohmann::ordered_json;
using testing::runCli;
using testing::with;
using Args = std::vector<std::string>;

// The start date is fixed so that the time axis and the descriptions do not depend on the day the
// tests run.
const Args kLoan = {"loan", "--principal", "100000", "--rate", "6", "--years", "30", "--date", "01/15/2024"};
// Three years of quarters make twelve periods, and with no start date the time axis counts years.
const Args kSavings = {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "3"};

// What an SVG drawing holds: its texts by content (the first place each
// stands) and in order with whether they are turned, each curve by its
// colour (the polyline with the most points), the plot's frame, the
// description and the view box.
struct SvgText {
  QString content;
  QPointF at;  // the baseline's start, in the group's own coordinates
  // Taken from the nearest enclosing group that has a transform.
  bool turned = false;
};

struct Svg {
  // Stays false when the file cannot be opened as well as when its XML is broken, so the tests
  // check it before anything else.
  bool parsed = false;
  std::map<QString, QPointF> texts;
  std::vector<SvgText> allTexts;
  // The legend draws short swatches in the same colours, so the polyline with the most points is
  // the one taken as the curve.
  std::map<QString, QPolygonF> curves;
  std::map<QString, std::vector<QPolygonF>> lines;  // every polyline by colour
  QRectF frame;
  QString description;
  QString viewBox;
};

// Stroke and rotation are set on groups and hold for everything inside them. Two stacks follow the
// nesting: each opening group pushes its own value or repeats the one around it, each closing
// group pops, and the top is what applies to the element being read.
Svg readSvg(const QString& path) {
  QFile file(path);
  Svg svg;
  if (!file.open(QIODevice::ReadOnly)) return svg;
  QXmlStreamReader xml(&file);
  // The first entries stand for the space outside all groups, so that back() has something to
  // return there.
  std::vector<QString> strokes{"black"};
  std::vector<bool> turned{false};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QXmlStreamAttributes a = xml.attributes();
      if (xml.name() == u"svg") {
        svg.viewBox = a.value("viewBox").toString();
      } else if (xml.name() == u"desc") {
        svg.description = xml.readElementText();
      } else if (xml.name() == u"g") {
        strokes.push_back(a.hasAttribute("stroke") ? a.value("stroke").toString() : strokes.back());
        // In a matrix for a quarter turn the first number, the cosine, is 0, which marks upright
        // text such as the money axis' title.
        turned.push_back(a.hasAttribute("transform") ? a.value("transform").startsWith(u"matrix(0,") : turned.back());
      } else if (xml.name() == u"text") {
        const QPointF at(a.value("x").toDouble(), a.value("y").toDouble());
        const QString content = xml.readElementText();
        // Only the first place of a text is kept here; repeated texts are all found in allTexts.
        svg.texts.try_emplace(content, at);
        svg.allTexts.push_back({content, at, turned.back()});
      } else if (xml.name() == u"rect" && strokes.back() == "#b0b0b0") {
        svg.frame = QRectF(a.value("x").toDouble(), a.value("y").toDouble(), a.value("width").toDouble(),
                           a.value("height").toDouble());
      } else if (xml.name() == u"polyline") {
        QPolygonF line;
        for (const QString& pair : a.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
          const QStringList xy = pair.split(',');
          // A pair that does not split in two is dropped, so a malformed list of points shows up
          // as a wrong point count in the tests.
          if (xy.size() == 2) line << QPointF(xy[0].toDouble(), xy[1].toDouble());
        }
        // The entry is created even for a short line, so a count of 0 for a colour means that no
        // polyline had it.
        QPolygonF& curve = svg.curves[strokes.back()];
        if (line.size() > curve.size()) curve = line;
        svg.lines[strokes.back()].push_back(line);
      }
    } else if (xml.isEndElement() && xml.name() == u"g") {
      strokes.pop_back();
      turned.pop_back();
    }
  }
  // The reading loop also ends at malformed XML, so only hasError tells a complete file from a
  // broken one.
  svg.parsed = !xml.hasError();
  return svg;
}

// The axes' labels as a reader finds them around the frame: the money
// labels on its left from top to bottom, the time labels under it and the
// line under those (a month's year) from left to right, and the turned
// title.
struct AxisLabels {
  std::vector<std::string> money;
  std::vector<std::pair<double, std::string>> time, under;  // start x, text
  std::string moneyTitle;
};

// Texts are sorted by where their baselines lie relative to the frame. With the frame's bottom at
// 500, a baseline above 527 is a time label and one from there to 545 belongs to the line of
// years; anything lower, like the axis title, is passed over.
AxisLabels axisLabels(const Svg& svg) {
  AxisLabels found;
  std::vector<std::pair<double, std::string>> money;
  for (const SvgText& text : svg.allTexts) {
    const std::string content = text.content.toStdString();
    const double x = text.at.x();
    const double y = text.at.y();
    // This comes first because a turned text's position is in its group's own coordinates and says
    // nothing about its place beside the frame.
    if (text.turned) {
      // A long title on a short plot is broken into two lines.
      found.moneyTitle += (found.moneyTitle.empty() ? "" : " ") + content;
    } else if (x < svg.frame.left() && y > svg.frame.top() - 8 && y < svg.frame.bottom() + 8) {
      // The 8 pixels allow for labels at the very top and bottom, which are centred on their lines
      // and so have baselines a little off the frame's edges.
      money.emplace_back(y, content);
    } else if (y > svg.frame.bottom() && y < svg.frame.bottom() + 27) {
      found.time.emplace_back(x, content);
    } else if (y >= svg.frame.bottom() + 27 && y < svg.frame.bottom() + 45) {
      found.under.emplace_back(x, content);
    }
  }
  // Heights in an SVG grow downwards, so rising order puts the top label, the largest amount,
  // first.
  std::sort(money.begin(), money.end());
  for (const auto& [y, content] : money) found.money.push_back(content);
  std::sort(found.time.begin(), found.time.end());
  std::sort(found.under.begin(), found.under.end());
  return found;
}

std::vector<std::string> textsOf(const std::vector<std::pair<double, std::string>>& placed) {
  std::vector<std::string> texts;
  for (const auto& [x, text] : placed) texts.push_back(text);
  return texts;
}

// A field's money text as the chart writes it, its thousands grouped.
std::string grouped(const std::string& money) {
  // The money must have a decimal point: without one, the last substr would start past the end and
  // throw. Callers add ".00" where it may be missing.
  std::string digits = money.substr(0, money.find('.'));
  const std::size_t sign = digits.rfind('-', 0) == 0 ? 1 : 0;
  // Commas go in from the right, so the places still to come do not shift. For 115838 the first
  // goes in at 3 and the loop ends; for -100000 it goes in at 4, and the sign keeps a further one
  // from following it.
  for (std::size_t at = digits.size(); at > sign + 3; at -= 3) digits.insert(at - 3, ",");
  return digits + money.substr(money.find('.'));
}

// The height of the grid line beside a money tick label (the label stands
// centred on its line).
double gridLineAt(const Svg& svg, const QString& label) {
  // at() throws for a label that was not drawn, so callers make sure of the label first.
  const double textY = svg.texts.at(label).y();
  double best = -1;
  // Horizontal money lines are looked for in both greys, as a label's line may have either.
  for (const char* colour : {"#dddddd", "#808080"}) {
    if (!svg.lines.count(colour)) continue;
    for (const QPolygonF& line : svg.lines.at(colour)) {
      // Only level lines of two points can belong to a money tick; the nearest to the label's
      // baseline is taken, and -1 stands for none found yet.
      if (line.size() == 2 && line[0].y() == line[1].y() &&
          (best < 0 || std::fabs(line[0].y() - textY) < std::fabs(best - textY))) {
        best = line[0].y();
      }
    }
  }
  EXPECT_LT(std::fabs(best - textY), 10) << label.toStdString();
  return best;
}

// The money value at height y, read off two of the axis' grid lines.
struct MoneyAxis {
  // Two heights with known amounts fix a linear scale. With 0 at height 500 and 100000 at 100,
  // height 300 reads as -200 × 100000 / -400 = 50000. The two heights must differ, and the reading
  // does not hold on a logarithmic axis.
  double y0, y1, v0, v1;
  double valueAt(double y) const { return v0 + (y - y0) * (v1 - v0) / (y1 - y0); }
};

// Returns the amount itself: "115838.45" gives 115838.45. Reading stops at a comma, so a grouped
// text such as "100,000.00" would come out as 100.
double cents(const std::string& text) { return std::stod(text); }

TEST(CliChart, TheLoanCurvesEndWhereTheBalanceAndTheTotalsSay) {
  QTemporaryDir dir;
  const QString svgPath = dir.filePath("loan.svg");
  const QString pngPath = dir.filePath("loan.png");
  // The schedule goes to standard output while the chart goes to its file, so one run yields both
  // the figures and the curves to hold against them.
  const testing::CliRun run = runCli(with(kLoan, {"--schedule", "--format", "json", "--chart", svgPath.toStdString()}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(runCli(with(kLoan, {"--chart", pngPath.toStdString()})).status, 0);
  const Json result = Json::parse(run.out);
  const Json& rows = result["schedule"]["rows"];
  ASSERT_EQ(rows.size(), 361u);

  const Svg svg = readSvg(svgPath);
  ASSERT_TRUE(svg.parsed);
  for (const char* words : {"Amortization Schedule", "DATE", "BALANCE", "INTEREST, OVERALL TOTALS",
                            "PRINCIPAL, OVERALL TOTALS", "AMOUNT", "0.00", "100,000.00", "2025", "2050"}) {
    EXPECT_TRUE(svg.texts.count(words)) << words;
  }
  // gridLineAt looks these two labels up with at(), so a missing one has to stop the test before
  // that.
  ASSERT_TRUE(svg.texts.count("0.00") && svg.texts.count("100,000.00"));
  const MoneyAxis axis{gridLineAt(svg, "0.00"), gridLineAt(svg, "100,000.00"), 0, 100000};

  // One point before the first payment and one per payment; the last on the
  // right edge of the plot for every curve.
  const struct {
    const char* colour;
    double first, last;
  } curves[] = {
      {"#1f5fa8", 100000, cents(rows.back().back())},                                      // the balance, 0
      {"#c0392b", 0, cents(result["fields"]["Total Interest Paid"].get<std::string>())},   // 115838.45
      {"#2e8b57", 0, cents(result["fields"]["Total Principal Paid"].get<std::string>())},  // 100000.00
  };
  // The amount that one pixel stands for, used as the tolerance: 400 pixels between 0 and 100000
  // would make it 250. A curve cannot be read more closely from the drawing than this.
  const double pixel = std::fabs(100000 / (axis.y1 - axis.y0));
  QImage png;
  ASSERT_TRUE(png.load(pngPath, "PNG"));
  EXPECT_EQ(png.size(), QSize(1000, 600));
  double rightEdge = -1;
  for (const auto& c : curves) {
    SCOPED_TRACE(c.colour);
    ASSERT_TRUE(svg.curves.count(c.colour));
    const QPolygonF& line = svg.curves.at(c.colour);
    ASSERT_EQ(line.size(), 362);
    EXPECT_NEAR(axis.valueAt(line.front().y()), c.first, pixel);
    EXPECT_NEAR(axis.valueAt(line.back().y()), c.last, pixel);
    // The first curve sets the edge and the others must end at exactly the same place.
    if (rightEdge < 0) rightEdge = line.back().x();
    EXPECT_DOUBLE_EQ(line.back().x(), rightEdge);
    // The PNG is the same drawing: the curve's colour at its end point.
    const QColor want(c.colour);
    bool found = false;
    // The SVG and the PNG are both drawn at the default size, so a point of one is used as a pixel
    // of the other.
    const QPoint end = line.back().toPoint();
    // Smoothed edges and rounding can blend or shift the colour at the exact point, so a square of
    // 7 by 7 pixels is searched for one whose three channels differ by less than 40 in sum. The
    // clamps keep the search inside the 1000 by 600 picture.
    for (int dx = -3; dx <= 3 && !found; ++dx) {
      for (int dy = -3; dy <= 3 && !found; ++dy) {
        const QColor got = png.pixelColor(std::clamp(end.x() + dx, 0, 999), std::clamp(end.y() + dy, 0, 599));
        found = std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                    std::abs(got.blue() - want.blue()) <
                40;
      }
    }
    EXPECT_TRUE(found) << "no " << c.colour << " near " << end.x() << "," << end.y();
  }
  // The fixed amount keeps this check independent of the run's own fields, which could otherwise
  // be wrong together with the curve.
  EXPECT_NEAR(axis.valueAt(svg.curves.at("#c0392b").back().y()), 115838.45, pixel);
}

TEST(CliChart, TheLoansPurposeHeadsTheChartInTheReportsCapitals) {
  // The purpose is kept in the report's single-byte form; the drawing's
  // texts are UTF-8, so a letter beyond ASCII must be converted, not lost.
  const struct {
    const char* purpose;  // as typed; nullptr: not given
    const char* subtitle;
  } cases[] = {
      {nullptr, "GENERAL LOAN     INTEREST RATE:  6%     BEGINNING BALANCE:  100000.00"},
      {"car", "CAR LOAN     INTEREST RATE:  6%     BEGINNING BALANCE:  100000.00"},
      {"café crème", "CAFÉ CRÈME LOAN     INTEREST RATE:  6%     BEGINNING BALANCE:  100000.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subtitle);
    QTemporaryDir dir;
    const QString path = dir.filePath("loan.svg");
    Args args = with(kLoan, {"--chart", path.toStdString()});
    if (c.purpose) args = with(args, {"--purpose", c.purpose});
    const testing::CliRun run = runCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Svg svg = readSvg(path);
    ASSERT_TRUE(svg.parsed);
    // The accented case needs both steps right: é and è must become capitals, which a conversion
    // of ASCII letters alone would not do, and the result must reach the file as UTF-8.
    EXPECT_TRUE(svg.texts.count(QString::fromUtf8(c.subtitle)));
  }
}

TEST(CliChart, SavingsDrawTheBalanceOverThePeriodsWithYearTicks) {
  QTemporaryDir dir;
  // The ending is in capitals on purpose: the kind of file is recognised whatever the case.
  const QString path = dir.filePath("savings.SVG");
  const testing::CliRun run = runCli(with(kSavings, {"--chart", path.toStdString()}));
  ASSERT_EQ(run.status, 0) << run.err;
  const Svg svg = readSvg(path);
  ASSERT_TRUE(svg.parsed);
  for (const char* words : {"Interest Earned on Deposit", "YEAR", "BALANCE", "1", "2", "3", "0.00", "1,200.00"}) {
    EXPECT_TRUE(svg.texts.count(words)) << words;
  }
  ASSERT_TRUE(svg.curves.count("#1f5fa8"));
  EXPECT_EQ(svg.curves.at("#1f5fa8").size(), 13);  // the deposit, then twelve quarters
  // Savings have a single curve, so the colour of the loan's interest must not appear.
  EXPECT_EQ(svg.curves.count("#c0392b"), 0u);
}

// The looks a chart is read in: a long and a short loan, a single payment, a
// balance that grows, a balance across 21 powers of ten, and a cent.
struct Look {
  const char* name;
  Args args;
  // The whole title, even where a small picture breaks it into two lines; axisLabels joins them
  // with a blank.
  const char* moneyTitle;
  // Decides which label pattern applies and whether steps are compared as differences or as
  // ratios.
  bool logarithmic;
};

// Later tests pick entries by index, 1 and 2 for the short loans and 4 for the long savings, so
// new looks belong at the end. kLoan must be defined above, as the first entry copies it while the
// program starts up.
const Look kLooks[] = {
    {"a 30-year loan", kLoan, "AMOUNT", false},
    {"a 1-year loan",
     {"loan", "--principal", "10000", "--rate", "6", "--years", "1", "--date", "01/15/2024"},
     "AMOUNT",
     false},
    {"a 1-month loan",
     {"loan", "--principal", "1000", "--rate", "6", "--months", "1", "--date", "01/15/2024"},
     "AMOUNT",
     false},
    {"a growing balance",
     {"loan", "--principal", "100000", "--rate", "6", "--payment", "400", "--years", "30", "--date", "01/15/2024"},
     "AMOUNT",
     false},
    {"1000 years of savings",
     {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "monthly", "--years", "1000"},
     "BALANCE (LOGARITHMIC SCALE)",
     true},
    {"a cent for 1000 years",
     {"savings", "--deposit", "0.01", "--rate", "0.001", "--compounded", "monthly", "--years", "1000"},
     "BALANCE",
     false},
};

// The value of a money label: grouped money text, or the short form of a
// power of ten.
double labelValue(const std::string& label) {
  // Once the commas are gone, stod reads both forms: 1,200.00 gives 1200 and 1E27 gives 10^27.
  std::string plain = label;
  std::erase(plain, ',');
  return std::stod(plain);
}

TEST(CliChart, EveryLookHasDistinctRoundGroupedMoneyLabelsAndItsLastPointInsideTheFrame) {
  const std::regex groupedMoney(R"(-?[0-9]{1,3}(,[0-9]{3})*\.[0-9]{2})");
  // The pattern has room for the short form such as 1E27, for grouped powers such as 100,000.00
  // and for 0.10 and 0.01.
  const std::regex powerOfTen(R"(1(E[0-9]+)?|10*(,000)*\.00|0\.[01]0?1?)");
  for (const Look& look : kLooks) {
    // The empty size leaves the option out and takes the default. The other two are the smallest
    // picture allowed and a wide, low one, where labels have the least room in height.
    for (const char* size : {"", "400x300", "1600x500"}) {
      SCOPED_TRACE(std::string(look.name) + " " + size);
      QTemporaryDir dir;
      const QString path = dir.filePath("look.svg");
      Args args = with(look.args, {"--chart", path.toStdString()});
      if (*size) args = with(args, {"--chart-size", size});
      const testing::CliRun run = runCli(args);
      ASSERT_EQ(run.status, 0) << run.err;
      const Svg svg = readSvg(path);
      ASSERT_TRUE(svg.parsed);
      ASSERT_FALSE(svg.frame.isEmpty());
      const AxisLabels labels = axisLabels(svg);
      // At 400x300 the logarithmic title may not fit in one line, so this also checks that no word
      // is lost where it is broken.
      EXPECT_EQ(labels.moneyTitle, look.moneyTitle);

      // From the top down: distinct values in equal steps (or equal factors
      // on the logarithmic axis) of 1, 2 or 5 times a power of ten.
      ASSERT_GE(labels.money.size(), 2u);
      EXPECT_EQ(std::set<std::string>(labels.money.begin(), labels.money.end()).size(), labels.money.size());
      std::vector<double> values;
      for (const std::string& label : labels.money) {
        EXPECT_TRUE(std::regex_match(label, look.logarithmic ? powerOfTen : groupedMoney)) << label;
        values.push_back(labelValue(label));
      }
      // The top two labels give the step, positive because the larger comes first. On a
      // logarithmic axis it is the number of powers between them: from 1E24 to 1E27 it is 3.
      const double step = look.logarithmic ? std::log10(values[0] / values[1]) : values[0] - values[1];
      const double lead = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
      // Powers may be thinned to every third, a step that is not 1, 2 or 5, so the logarithmic
      // axis is excused from this check.
      if (!look.logarithmic) {
        EXPECT_TRUE(std::fabs(lead - 1) < 1e-9 || std::fabs(lead - 2) < 1e-9 || std::fabs(lead - 5) < 1e-9) << step;
      }
      for (std::size_t k = 1; k < values.size(); ++k) {
        const double between = look.logarithmic ? std::log10(values[k - 1] / values[k]) : values[k - 1] - values[k];
        EXPECT_NEAR(between / step, 1, 1e-9) << labels.money[k];
      }
      EXPECT_GE(labels.time.size(), 2u);

      // Every curve inside the frame, its last point clear of the right edge
      // and the last time label starting well inside it.
      for (const char* colour : {"#1f5fa8", "#c0392b", "#2e8b57"}) {
        // The savings looks have only the balance, so a colour that was not drawn is no failure.
        if (!svg.curves.count(colour)) continue;
        SCOPED_TRACE(colour);
        const QPolygonF& curve = svg.curves.at(colour);
        EXPECT_LE(curve.back().x(), svg.frame.right() - 20);
        for (const QPointF& point : curve) {
          // Coordinates are rounded when they are written as text, so a point on the frame's edge
          // may read a hair outside it.
          EXPECT_TRUE(point.x() >= svg.frame.left() - 0.01 && point.y() >= svg.frame.top() - 0.01 &&
                      point.y() <= svg.frame.bottom() + 0.01)
              << point.x() << "," << point.y();
        }
      }
      // The time labels are sorted by where they start, so the last is the rightmost. The 20
      // pixels leave it room to be read inside the picture.
      EXPECT_LE(labels.time.back().first, svg.frame.right() - 20);
    }
  }
}

TEST(CliChart, CenturiesOfSavingsAreDrawnOnALogarithmicAxis) {
  QTemporaryDir dir;
  const QString path = dir.filePath("centuries.svg");
  const testing::CliRun run = runCli(with(kLooks[4].args, {"--chart", path.toStdString()}));
  ASSERT_EQ(run.status, 0) << run.err;
  const Svg svg = readSvg(path);
  ASSERT_TRUE(svg.parsed);
  const AxisLabels labels = axisLabels(svg);
  EXPECT_EQ(labels.moneyTitle, "BALANCE (LOGARITHMIC SCALE)");
  EXPECT_EQ(labels.money,
            (std::vector<std::string>{"1E27", "1E24", "1E21", "1E18", "1E15", "1E12", "1E9", "1E6", "1E3"}));
  // A balance compounded at one rate grows by equal factors, so on this axis
  // it rises evenly: at year 500 it stands halfway, where a linear axis
  // would keep it on the floor until year 900.
  ASSERT_TRUE(svg.curves.count("#1f5fa8"));
  const QPolygonF& balance = svg.curves.at("#1f5fa8");
  // A thousand years of months and the deposit itself make 12001 points, so point 6000 below is
  // exactly year 500.
  ASSERT_EQ(balance.size(), 12001);
  // The balance rises while the height's coordinate falls, so the first minus the last is
  // positive.
  const double rise = balance.front().y() - balance.back().y();
  // From 1000 to about 4.7 × 10^24 are 21.7 of the 24 powers between the lowest and highest label,
  // near 0.9 of their distance; 0.7 leaves room for other margins.
  EXPECT_GT(rise, 0.7 * svg.frame.height());
  EXPECT_NEAR((balance.front().y() - balance[6000].y()) / rise, 0.5, 0.01);
}

TEST(CliChart, TermsUnderThreeYearsAreLabelledByMonth) {
  const struct {
    const char* name;
    Args args;
    std::vector<std::string> time, under;
    const char* timeTitle;
  } cases[] = {
      {"a 1-month loan", kLooks[2].args, {"Jan", "Feb"}, {"2024"}, "DATE"},
      {"a 1-year loan",
       kLooks[1].args,
       {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan"},
       {"2024", "2025"},
       "DATE"},
      {"savings for 2 years, quarterly",
       {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "2"},
       {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24"},
       {},
       "MONTH"},
      {"a 30-year loan", kLoan, {"2025", "2030", "2035", "2040", "2045", "2050"}, {}, "DATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath("months.svg");
    const testing::CliRun run = runCli(with(c.args, {"--chart", path.toStdString()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Svg svg = readSvg(path);
    ASSERT_TRUE(svg.parsed);
    const AxisLabels labels = axisLabels(svg);
    // The labels come sorted from left to right, so their order on the page is compared too and
    // not just which ones exist.
    EXPECT_EQ(textsOf(labels.time), c.time);
    EXPECT_EQ(textsOf(labels.under), c.under);
    EXPECT_TRUE(svg.texts.count(c.timeTitle));
  }
}

TEST(CliChart, TheDescriptionSaysWhatThePictureShowsWithItsFirstAndLastValues) {
  QTemporaryDir dir;
  const QString loanPath = dir.filePath("loan.svg");
  const testing::CliRun loan = runCli(with(kLoan, {"--format", "json", "--chart", loanPath.toStdString()}));
  ASSERT_EQ(loan.status, 0) << loan.err;
  const Json fields = Json::parse(loan.out)["fields"];
  const std::vector<std::string> dated = testing::lines(runCli(with(kLoan, {"--csv", "-"})).out);
  // One heading and 361 payments. The check comes first because the second line and the last are
  // read below.
  ASSERT_EQ(dated.size(), 362u);
  // The date is the second column: ten characters from the first comma on, as in 02/15/2024.
  const auto date = [](const std::string& row) { return row.substr(row.find(',') + 1, 10); };
  const auto field = [&](const char* name) { return grouped(fields[name].get<std::string>()); };
  // The balance is the last column. It may come without a decimal point, so ".00" is added before
  // grouping, which needs one.
  const std::string lastBalance = dated.back().substr(dated.back().rfind(',') + 1);
  EXPECT_EQ(readSvg(loanPath).description.toStdString(),
            "Amortization Schedule: GENERAL LOAN, INTEREST RATE: 6%, BEGINNING BALANCE: 100000.00. AMOUNT by DATE, "
            "361 monthly payments from " +
                date(dated[1]) + " to " + date(dated.back()) + ": BALANCE from 100,000.00 to " +
                grouped(lastBalance.find('.') == std::string::npos ? lastBalance + ".00" : lastBalance) +
                "; INTEREST, OVERALL TOTALS from 0.00 to " + field("Total Interest Paid") +
                "; PRINCIPAL, OVERALL TOTALS from 0.00 to " + field("Total Principal Paid") + ".");

  const QString savingsPath = dir.filePath("savings.svg");
  const testing::CliRun savings =
      runCli(with(kLooks[4].args, {"--format", "json", "--chart", savingsPath.toStdString()}));
  ASSERT_EQ(savings.status, 0) << savings.err;
  // The expected amount comes from the program's own result but is grouped by this file's helper,
  // so a fault in the chart's grouping would show.
  const std::string ending = Json::parse(savings.out)["fields"]["Ending Balance"].get<std::string>();
  EXPECT_EQ(readSvg(savingsPath).description.toStdString(),
            "Interest Earned on Deposit: INTEREST RATE: 5%, AMOUNT DEPOSITED: 1000.00, Monthly. BALANCE "
            "(LOGARITHMIC SCALE) by YEAR, 12000 periods over 1000 years: BALANCE from 1,000.00 to " +
                grouped(ending) + ".");
}

TEST(CliChart, ChartSizeSetsThePicturesSizeWithinBounds) {
  QTemporaryDir dir;
  const QString svgPath = dir.filePath("sized.svg");
  const QString pngPath = dir.filePath("sized.png");
  // The size must reach both kinds of file, the SVG as its view box and the PNG as its pixels.
  for (const QString& path : {svgPath, pngPath}) {
    const testing::CliRun run = runCli(with(kLoan, {"--chart", path.toStdString(), "--chart-size", "800x400"}));
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const Svg svg = readSvg(svgPath);
  ASSERT_TRUE(svg.parsed);
  EXPECT_EQ(svg.viewBox, "0 0 800 400");
  EXPECT_GT(svg.frame.left(), 0);
  EXPECT_LE(svg.frame.right(), 800 - 20);
  // Sixty pixels under the plot have to remain for the time labels, the years below them and the
  // axis title.
  EXPECT_LE(svg.frame.bottom(), 400 - 60);
  QImage png;
  ASSERT_TRUE(png.load(pngPath, "PNG"));
  EXPECT_EQ(png.size(), QSize(800, 400));

  // One path serves every refused case, so a file left by any of them would be noticed.
  const std::string file = dir.filePath("never.svg").toStdString();
  const std::string bounds = "--chart-size must be WIDTHxHEIGHT in pixels, from 400x300 to 4000x4000";
  // The first four sizes lie one pixel outside each bound. The rest are malformed: a missing part,
  // a third part, a sign, blanks, an exponent, a number too large for 32 bits and an empty text.
  const struct {
    Args args;
    std::string message;
  } refused[] = {
      {with(kLoan, {"--chart", file, "--chart-size", "399x300"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "400x299"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "4001x600"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "800x4001"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "800"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "800x"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "x600"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "800x600x"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "-800x600"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "800 x 600"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "8e2x600"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", "99999999999x600"}), bounds},
      {with(kLoan, {"--chart", file, "--chart-size", ""}), bounds},
      {Args{"loan", "--principal", "1000", "--rate", "6", "--years", "1", "--chart-size", "800x600"},
       "--chart-size goes with --chart"},
      {Args{"daily", "--principal", "1", "--rate", "1", "--days", "1", "--chart-size", "800x600"}, "--chart-size"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.args.back());
    const testing::CliRun usage = runCli(c.args);
    // Status 2 marks a wrong command line, in contrast to the 1 that the next test expects when a
    // run itself fails.
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find(c.message), std::string::npos) << usage.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
  }
}

TEST(CliChart, OnlyWithResultsAndOnlyToASvgOrPngFile) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("never.png").toStdString();
  // A principal of 0 is a well-formed command without a result, so it ends with status 1 and
  // leaves no file.
  const testing::CliRun stopped = runCli({"loan", "--principal", "0", "--rate", "6", "--years", "1", "--chart", file});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));

  const std::string missing = dir.filePath("no/such.svg").toStdString();
  const testing::CliRun unwritable = runCli(with(kLoan, {"--chart", missing}));
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, "Accrua: Cannot write \"" + missing + "\": No such file or directory.\n");
  // Neither the missing folder nor a half-written or temporary file may remain after the failure.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

  // An ending other than the two known ones and a command that has no chart are both refused as
  // wrong usage, before anything is printed.
  for (const Args& args : {with(kLoan, {"--chart", "loan.jpg"}),
                           Args{"daily", "--principal", "1", "--rate", "1", "--days", "1", "--chart", "x.svg"}}) {
    const testing::CliRun usage = runCli(args);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
  }
}

// A plan over its schedule: the schedule's balance and interest paid so far
// dashed in lighter colours, the plan's solid, each ending where its own
// figures say, and the payoff month marked by a line where the plan's
// balance reaches 0.
TEST(CliChart, TheWhatIfPlanIsDrawnOverItsScheduleWithThePayoffMarked) {
  // The same loan as kLoan under another command, so the schedule's own curves start from familiar
  // figures.
  const Args whatif = {"whatif", "--principal", "100000", "--rate", "6", "--years", "30", "--date", "01/15/2024"};
  const struct {
    const char* name;
    Args extras;
    bool paidOff;
  } cases[] = {
      {"an extra every month", {"--extra", "100"}, true},
      {"a lump in month 60", {"--lump", "10000@60"}, true},
      {"the loan as it stands", {}, true},
      {"a growing balance", {"--mode", "schedule", "--payment", "400", "--extra", "50", "--extra-to", "12"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.svg");
    const testing::CliRun run =
        runCli(with(with(whatif, c.extras), {"--schedule", "--format", "json", "--chart", path.toStdString()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json result = Json::parse(run.out);
    const Json& loanRows = result["schedule"]["rows"];
    const Json& plan = result["plan"];
    const Json& planRows = plan["schedule"]["rows"];
    const Svg svg = readSvg(path);
    ASSERT_TRUE(svg.parsed);
    for (const char* words : {"Amortization Schedule and Plan of Paying More", "SCHEDULE BALANCE",
                              "SCHEDULE INTEREST, OVERALL TOTALS", "PLAN BALANCE", "PLAN INTEREST, OVERALL TOTALS"}) {
      EXPECT_TRUE(svg.texts.count(words)) << words;
    }
    ASSERT_TRUE(svg.texts.count("0.00"));
    // A growing balance needs a taller axis, whose steps may pass over 100,000, so the next label
    // serves instead. MoneyAxis works with either.
    const std::string top = svg.texts.count("100,000.00") ? "100,000.00" : "200,000.00";
    // The first three characters and "000" make the amount without its comma, at which cents would
    // stop: "200,000.00" becomes 200000.
    const MoneyAxis axis{gridLineAt(svg, "0.00"), gridLineAt(svg, QString::fromStdString(top)), 0,
                         cents(top.substr(0, 3) + "000")};
    const double pixel = std::fabs(axis.v1 / (axis.y1 - axis.y0));
    const struct {
      const char* colour;
      // Each curve has one point per row and one before the first payment. A plan that pays more
      // can end sooner than its schedule, so each pair is counted by its own rows.
      std::size_t points;
      double last;
    } curves[] = {
        {"#7fa7d9", loanRows.size() + 1, cents(loanRows.back().back())},
        {"#e39a92", loanRows.size() + 1, cents(result["fields"]["Total Interest Paid"])},
        {"#1f5fa8", planRows.size() + 1, cents(planRows.back().back())},
        {"#c0392b", planRows.size() + 1, cents(plan["fields"]["Plan Total Interest"])},
    };
    for (const auto& curve : curves) {
      SCOPED_TRACE(curve.colour);
      ASSERT_TRUE(svg.curves.count(curve.colour));
      EXPECT_EQ(svg.curves.at(curve.colour).size(), static_cast<qsizetype>(curve.points));
      EXPECT_NEAR(axis.valueAt(svg.curves.at(curve.colour).back().y()), curve.last, pixel);
    }
    // The schedule's curves (and their legend swatches) are dashed, the plan's not.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Svg does not keep how a line is dashed, so the file's raw text is searched.
    const std::string source = file.readAll().toStdString();
    for (const auto& [colour, dashed] :
         {std::pair{"#7fa7d9", true}, {"#e39a92", true}, {"#1f5fa8", false}, {"#c0392b", false}}) {
      // The pattern cannot cross a closing bracket, so the dashes must be set in the same tag as
      // the colour and after it.
      const std::regex dash(std::string("stroke=\"") + colour + "\"[^>]*stroke-dasharray");
      EXPECT_EQ(std::regex_search(source, dash), dashed) << colour;
    }

    std::vector<QString> marks;
    for (const auto& [words, at] : svg.texts) {
      if (words.startsWith("PAID OFF")) marks.push_back(words);
    }
    if (!c.paidOff) {
      // This balance is not paid off, so neither the drawing nor the description may speak of a
      // payoff, and the checks of the mark are skipped.
      EXPECT_TRUE(marks.empty());
      EXPECT_EQ(svg.description.indexOf("Marked"), -1);
      continue;
    }
    const std::string mark = "PAID OFF IN MONTH " + plan["fields"]["Plan Number of Payments"].get<std::string>() +
                             " (" + plan["fields"]["Plan Last Payment Date"].get<std::string>() + ")";
    // Comparing the whole list also rules out a second mark with other words.
    EXPECT_EQ(marks, std::vector<QString>{QString::fromStdString(mark)});
    EXPECT_TRUE(svg.description.endsWith(QString::fromStdString(" Marked: " + mark + ".")));
    // The mark's line stands where the plan's balance ends.
    const double payoff = svg.curves.at("#1f5fa8").back().x();
    bool line = false;
    ASSERT_TRUE(svg.lines.count("#555555"));
    for (const QPolygonF& l : svg.lines.at("#555555")) {
      // The mark is an upright line: both ends share the x of the plan's last point, and more than
      // 100 pixels of height tell it from a short stroke in the same grey.
      line = line || (l.size() == 2 && std::fabs(l[0].x() - payoff) < 0.01 && std::fabs(l[1].x() - payoff) < 0.01 &&
                      std::fabs(l[0].y() - l[1].y()) > 100);
    }
    EXPECT_TRUE(line);
  }
}

TEST(CliChart, TheWhatIfChartIsWrittenOnlyWithAPlan) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("plan.svg").toStdString();
  const Args loan30 = {"whatif", "--principal", "100000", "--rate", "6", "--years", "30"};
  // Month 400 lies past the 360 of the term. A payment of 500 is exactly the first month's
  // interest, 100000 × 0.06 / 12, so it pays nothing off. An extra of 0 adds nothing.
  for (const Args& args : {with(loan30, {"--lump", "5@400"}), with(loan30, {"--mode", "count", "--payment", "500"}),
                           with(loan30, {"--extra", "0"})}) {
    const testing::CliRun run = runCli(with(args, {"--chart", file}));
    // Only failure is asked for, not which status, since the three cases may be turned down at
    // different stages.
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
  }
  // --purpose names the loan in the chart's heading, as the loan's does.
  EXPECT_EQ(runCli(with(loan30, {"--purpose", "home", "--chart", file})).status, 0);
  // The same path is written here, so the empty folder after the refused runs was not due to the
  // path itself.
  EXPECT_TRUE(readSvg(QString::fromStdString(file))
                  .texts.count("HOME LOAN     INTEREST RATE:  6%     "
                               "BEGINNING BALANCE:  100000.00"));
}

}  // namespace
}  // namespace accrua
