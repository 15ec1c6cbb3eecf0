/*
 * Builds the daily interest report from texts put straight into the form, with no calculation run,
 * and checks it in three ways: whole documents against golden files, the column layout of the
 * value lines, and the preview against the printer output. The worked example feeds all three, so
 * a change to its texts reaches its golden file and the literal lines expected below.
 */
#include "report/daily_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "report_golden.h"

namespace accrua {
namespace {

// The cases fill these by position and all are plain strings, so two swapped members would still
// compile and only show up as wrong report lines.
struct DailyTexts {
  const char* start;
  const char* receive;
  const char* days;
  const char* rate;
  const char* dailyRate;
  const char* principal;
  const char* payment;
  const char* interest;
  const char* principalPayment;
  const char* accrued;
  const char* remaining;
};

// The texts go in as given and need not agree with each other, which lets a case hold empty or
// over-long values.
Form dailyForm(const DailyTexts& t) {
  Form form;
  form.set(Field::MaskEdit_StartDate, t.start);
  form.set(Field::MaskEdit_ReceiveDate, t.receive);
  form.set(Field::MaskEdit_Days, t.days);
  form.set(Field::MaskEdit_DayInterest, t.rate);
  form.set(Field::MaskEdit_DailyRate, t.dailyRate);
  form.set(Field::MaskEdit_DayPrinciple, t.principal);
  form.set(Field::MaskEdit_DayPayment, t.payment);
  form.set(Field::MaskEdit_IntPerPeriod, t.interest);
  form.set(Field::MaskEdit_principlePayment, t.principalPayment);
  form.set(Field::MaskEdit_IntAccrued, t.accrued);
  form.set(Field::MaskEdit_RemainingBalance, t.remaining);
  return form;
}

// 10000.00 at 8% for the 30 days from 01/15/2024, paying 500.00.
const DailyTexts kWorkedExample = {"01/15/2024", "02/14/2024", "30",     "8",    "2.19178082191781", "10000.00",
                                   "500.00",     "65.75",      "434.25", "0.00", "9565.75"};

TEST(DailyReport, MatchesItsGoldenFiles) {
  struct Case {
    const char* name;
    DailyTexts texts;
    ReportDevice device;
  };
  const Case cases[] = {
      {"daily_worked_example", kWorkedExample, ReportDevice::Preview},
      // Empty fields print as empty value fields; a money value over 10 and a
      // plain value over 20 characters are not cut.
      {"daily_long_and_empty_values",
       {"  /  /    ", "  /  /    ", "2147483647", "", "0.0219178082191781234", "123456789012.34", "", "-99.34", "0",
        "100000000.00", "-1234567890123456789.00"},
       ReportDevice::Printer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportDocument doc;
    BuildDailyReport(doc, dailyForm(c.texts), c.device);
    EXPECT_TRUE(testing::MatchesGolden(doc, c.name));
  }
}

TEST(DailyReport, ColonsStandInColumnFiftyWhenTheValuesFit) {
  ReportDocument doc;
  BuildDailyReport(doc, dailyForm(kWorkedExample), ReportDevice::Preview);
  // Three lines come before the values; the eleven values with an empty line between each two make
  // 11 + 10 = 21.
  ASSERT_EQ(doc.lines().size(), 3u + 21u);
  // Value lines sit at the odd indexes 3 to 23 and the empty ones between them; the last value has
  // none after it, hence the bounds check below.
  for (std::size_t i = 3; i < doc.lines().size(); i += 2) {
    const std::string_view text = doc.lines()[i].text;
    SCOPED_TRACE(text);
    // 50 columns up to the colon, one space and a value field of 20 make 71.
    EXPECT_EQ(text.size(), 71u);
    EXPECT_EQ(text.find(':'), 49u);
    EXPECT_EQ(text[50], ' ');
    EXPECT_EQ(doc.lines()[i].format, (LineFormat{"courier new", 10, true, false}));
    if (i + 1 < doc.lines().size()) {
      EXPECT_EQ(doc.lines()[i + 1].text, "");
    }
  }
  EXPECT_EQ(doc.lines()[3].text, std::string(38, ' ') + "Start Date : 01/15/2024" + std::string(10, ' '));
  // Money is right-justified in 10 columns and then filled to 20: "10000.00" gets two spaces in
  // front besides the one after the colon, and ten behind.
  EXPECT_EQ(doc.lines()[13].text, std::string(31, ' ') + "Beginning Balance :   10000.00" + std::string(10, ' '));
  EXPECT_EQ(doc.lines()[15].text, std::string(35, ' ') + "Payment Amount:     500.00" + std::string(10, ' '));
}

TEST(DailyReport, PreviewAndPrinterDifferOnlyInTheTitlesLeadingSpaces) {
  ReportDocument preview;
  ReportDocument printer;
  BuildDailyReport(preview, dailyForm(kWorkedExample), ReportDevice::Preview);
  BuildDailyReport(printer, dailyForm(kWorkedExample), ReportDevice::Printer);
  ASSERT_EQ(preview.lines().size(), printer.lines().size());
  EXPECT_EQ(preview.lines()[0].text, std::string(75, ' ') + "Daily Interest Results");
  EXPECT_EQ(printer.lines()[0].text, std::string(71, ' ') + "Daily Interest Results");
  EXPECT_EQ(preview.lines()[0].format, (LineFormat{"Arial", 12, true, false}));
  // Starts after the title, the one line where the two devices differ: 75 leading spaces against
  // 71.
  for (std::size_t i = 1; i < preview.lines().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(preview.lines()[i], printer.lines()[i]);
  }
}

}  // namespace
}  // namespace accrua
