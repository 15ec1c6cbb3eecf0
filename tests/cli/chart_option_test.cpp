// --chart, run as a program: the 30-year loan drawn into an SVG that parses
// and a PNG that decodes, each curve ending where the balance and the totals
// say; savings; the files written only with results.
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
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using Json = nlohmann::ordered_json;
using testing::runCli;
using testing::with;
using Args = std::vector<std::string>;

const Args kLoan = {"loan", "--principal", "100000", "--rate", "6", "--years", "30", "--date", "01/15/2024"};
const Args kSavings = {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "3"};

// What an SVG drawing holds: its texts by content (the first place each
// stands), and each curve by its colour (the polyline with the most points).
struct Svg {
  bool parsed = false;
  std::map<QString, QPointF> texts;
  std::map<QString, QPolygonF> curves;
  std::map<QString, std::vector<QPolygonF>> lines;  // every polyline by colour
};

Svg readSvg(const QString& path) {
  QFile file(path);
  Svg svg;
  if (!file.open(QIODevice::ReadOnly)) return svg;
  QXmlStreamReader xml(&file);
  std::vector<QString> strokes{"black"};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QXmlStreamAttributes a = xml.attributes();
      if (xml.name() == u"g") {
        strokes.push_back(a.hasAttribute("stroke") ? a.value("stroke").toString() : strokes.back());
      } else if (xml.name() == u"text") {
        const QPointF at(a.value("x").toDouble(), a.value("y").toDouble());
        const QString content = xml.readElementText();
        svg.texts.try_emplace(content, at);
      } else if (xml.name() == u"polyline") {
        QPolygonF line;
        for (const QString& pair : a.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
          const QStringList xy = pair.split(',');
          if (xy.size() == 2) line << QPointF(xy[0].toDouble(), xy[1].toDouble());
        }
        QPolygonF& curve = svg.curves[strokes.back()];
        if (line.size() > curve.size()) curve = line;
        svg.lines[strokes.back()].push_back(line);
      }
    } else if (xml.isEndElement() && xml.name() == u"g") {
      strokes.pop_back();
    }
  }
  svg.parsed = !xml.hasError();
  return svg;
}

// The height of the grid line beside a money tick label (the label stands
// centred on its line).
double gridLineAt(const Svg& svg, const QString& label) {
  const double textY = svg.texts.at(label).y();
  double best = -1;
  for (const char* colour : {"#dddddd", "#808080"}) {
    if (!svg.lines.count(colour)) continue;
    for (const QPolygonF& line : svg.lines.at(colour)) {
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
  double y0, y1, v0, v1;
  double valueAt(double y) const { return v0 + (y - y0) * (v1 - v0) / (y1 - y0); }
};

double cents(const std::string& text) { return std::stod(text); }

TEST(CliChart, TheLoanCurvesEndWhereTheBalanceAndTheTotalsSay) {
  QTemporaryDir dir;
  const QString svgPath = dir.filePath("loan.svg");
  const QString pngPath = dir.filePath("loan.png");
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
                            "PRINCIPAL, OVERALL TOTALS", "0.00", "100000.00", "2025", "2050"}) {
    EXPECT_TRUE(svg.texts.count(words)) << words;
  }
  ASSERT_TRUE(svg.texts.count("0.00") && svg.texts.count("100000.00"));
  const MoneyAxis axis{gridLineAt(svg, "0.00"), gridLineAt(svg, "100000.00"), 0, 100000};

  // One point before the first payment and one per payment; the last on the
  // right edge of the plot for every curve.
  const struct {
    const char* colour;
    double first, last;
  } curves[] = {
      {"#1f5fa8", 100000, cents(rows.back()[4])},                                          // the balance, 0
      {"#c0392b", 0, cents(result["fields"]["Total Interest Paid"].get<std::string>())},   // 115838.45
      {"#2e8b57", 0, cents(result["fields"]["Total Principal Paid"].get<std::string>())},  // 100000.00
  };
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
    if (rightEdge < 0) rightEdge = line.back().x();
    EXPECT_DOUBLE_EQ(line.back().x(), rightEdge);
    // The PNG is the same drawing: the curve's colour at its end point.
    const QColor want(c.colour);
    bool found = false;
    const QPoint end = line.back().toPoint();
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
    EXPECT_TRUE(svg.texts.count(QString::fromUtf8(c.subtitle)));
  }
}

TEST(CliChart, SavingsDrawTheBalanceOverThePeriodsWithYearTicks) {
  QTemporaryDir dir;
  const QString path = dir.filePath("savings.SVG");
  const testing::CliRun run = runCli(with(kSavings, {"--chart", path.toStdString()}));
  ASSERT_EQ(run.status, 0) << run.err;
  const Svg svg = readSvg(path);
  ASSERT_TRUE(svg.parsed);
  for (const char* words : {"Interest Earned on Deposit", "YEAR", "BALANCE", "1", "2", "3", "0.00"}) {
    EXPECT_TRUE(svg.texts.count(words)) << words;
  }
  ASSERT_TRUE(svg.curves.count("#1f5fa8"));
  EXPECT_EQ(svg.curves.at("#1f5fa8").size(), 13);  // the deposit, then twelve quarters
  EXPECT_EQ(svg.curves.count("#c0392b"), 0u);
}

TEST(CliChart, OnlyWithResultsAndOnlyToASvgOrPngFile) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("never.png").toStdString();
  const testing::CliRun stopped = runCli({"loan", "--principal", "0", "--rate", "6", "--years", "1", "--chart", file});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));

  const std::string missing = dir.filePath("no/such.svg").toStdString();
  const testing::CliRun unwritable = runCli(with(kLoan, {"--chart", missing}));
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, "Accrua: Cannot write \"" + missing + "\": No such file or directory.\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

  for (const Args& args : {with(kLoan, {"--chart", "loan.jpg"}),
                           Args{"daily", "--principal", "1", "--rate", "1", "--days", "1", "--chart", "x.svg"}}) {
    const testing::CliRun usage = runCli(args);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
  }
}

}  // namespace
}  // namespace accrua
