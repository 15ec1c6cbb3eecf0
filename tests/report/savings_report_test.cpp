/*
 * Builds savings reports from a form, a compounding choice and stored rows, then checks the
 * resulting document. Whole layouts are compared with golden files, while the title's indent, the
 * year column and broken rows have tests of their own. Rows are mostly written by hand, so those
 * tests depend on the report builder and not on the calculator.
 */
#include "report/savings_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_golden.h"
#include "savings/savings_calc.h"

namespace accrua {
namespace {

constexpr Compounding kYearly = Compounding::Yearly;
constexpr Compounding kQuarterly = Compounding::Quarterly;
constexpr Compounding kMonthly = Compounding::Monthly;

// Fills the two parallel stores together: entry k of both belongs to the same period, so they end
// up equally long.
SavingsRows makeRows(const std::vector<std::pair<const char*, const char*>>& interestAndBalance) {
  SavingsRows rows;
  for (const auto& [interest, balance] : interestAndBalance) {
    rows.SavingsInterestRows.push_back(interest);
    rows.SavingsBalanceRows.push_back(balance);
  }
  return rows;
}

// Sets just the deposit and the rate; the term fields keep their initial texts, as the number of
// periods comes from the rows.
Form savingsForm(const char* deposit, const char* rate) {
  Form form;
  form.set(Field::MaskEdit_SaveAmount, deposit);
  form.set(Field::MaskEdit_SaveInterest, rate);
  return form;
}

// 1000.00 at 5% compounded quarterly for one year.
const SavingsRows kQuarterlyYear =
    makeRows({{"12.50", "1012.50"}, {"12.66", "1025.16"}, {"12.81", "1037.97"}, {"12.97", "1050.94"}});

// The one case fed by the real calculator: 1 year and 6 months at 12 periods a year makes 18 rows.
// A change in the calculator's rounding can therefore also alter this golden file.
SavingsRows monthlyOverEighteenMonths() {
  SavingsRows rows;
  CalcSavingsInterest(1000, 5, 1, 6, 12, rows);
  return rows;
}

// The name serves both as the trace text and as the golden file's name, so renaming a case means
// renaming its file.
struct GoldenCase {
  const char* name;
  Form form;
  Compounding compounding;
  SavingsRows rows;
  ReportDevice device;
};

TEST(SavingsReport, MatchesItsGoldenFiles) {
  const GoldenCase cases[] = {
      // One totals block after the fourth period and nothing after it.
      {"savings_quarterly_worked_example", savingsForm("1000.00", "5"), kQuarterly, kQuarterlyYear,
       ReportDevice::Preview},
      // A totals block after every period, the overall total growing.
      {"savings_yearly_three_years", savingsForm("1000.00", "5"), kYearly,
       makeRows({{"50.00", "1050.00"}, {"52.50", "1102.50"}, {"55.13", "1157.63"}}), ReportDevice::Printer},
      // Totals after period 12 and after the six periods of the second year.
      {"savings_monthly_one_year_six_months", savingsForm("1000.00", "5"), kMonthly, monthlyOverEighteenMonths(),
       ReportDevice::Preview},
      // Title, deposit line and header only; a deposit without decimals gets them.
      {"savings_empty_stores", savingsForm("250", "4.5"), kMonthly, SavingsRows{}, ReportDevice::Printer},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportDocument doc;
    BuildSavingsReport(doc, c.form, c.compounding, c.rows, c.device);
    EXPECT_TRUE(testing::MatchesGolden(doc, c.name));
  }
}

TEST(SavingsReport, PreviewAndPrinterDifferOnlyInTheTitlesLeadingSpaces) {
  ReportDocument preview;
  ReportDocument printer;
  BuildSavingsReport(preview, savingsForm("1000.00", "5"), kQuarterly, kQuarterlyYear, ReportDevice::Preview);
  BuildSavingsReport(printer, savingsForm("1000.00", "5"), kQuarterly, kQuarterlyYear, ReportDevice::Printer);
  // The loop below indexes both documents by the preview's length, so unequal lengths must end the
  // test here.
  ASSERT_EQ(preview.lines().size(), printer.lines().size());
  // The preview's title is indented by four spaces more than the printer's, 69 against 65. From
  // the second line on, text and format must be equal.
  EXPECT_EQ(preview.lines()[0].text, std::string(69, ' ') + "Interest Earned on Deposit");
  EXPECT_EQ(printer.lines()[0].text, std::string(65, ' ') + "Interest Earned on Deposit");
  EXPECT_EQ(preview.lines()[0].format, printer.lines()[0].format);
  for (std::size_t i = 1; i < preview.lines().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(preview.lines()[i], printer.lines()[i]);
  }
}

// Columns 27-33 of the period lines, which come right after the header.
std::vector<std::string> yearValues(Compounding compounding, std::size_t periods) {
  SavingsRows rows;
  // Equal zero amounts leave the period and its year as the parts of a row that change.
  for (std::size_t k = 0; k < periods; ++k) {
    rows.SavingsInterestRows.push_back("0.00");
    rows.SavingsBalanceRows.push_back("0.00");
  }
  ReportDocument doc;
  BuildSavingsReport(doc, savingsForm("0.00", "0"), compounding, rows, ReportDevice::Preview);
  std::vector<std::string> years;
  for (const ReportLine& line : doc.lines()) {
    // Period lines are told from titles, headers and totals by their length of 70 and a first
    // point at index 25. The year is the seven characters right after that point, at indexes 26 to
    // 32.
    if (line.text.size() == 70 && line.text.find('.') == 25) years.push_back(line.text.substr(26, 7));
  }
  return years;
}

// The value is the period number divided by the periods in a year, and it runs on past the first
// year: quarterly period 5 gives 1.25, monthly period 13 gives 1.08.
TEST(SavingsReport, YearValuesAreRoundedToHundredths) {
  EXPECT_EQ(yearValues(kQuarterly, 5),
            (std::vector<std::string>{"   0.25", "   0.50", "   0.75", "   1.00", "   1.25"}));
  const std::vector<std::string> monthly = yearValues(kMonthly, 13);
  // The indexed checks below need 13 entries, so a wrong count stops the test first.
  ASSERT_EQ(monthly.size(), 13u);
  EXPECT_EQ(monthly[0], "   0.08");
  EXPECT_EQ(monthly[1], "   0.17");  // 0.1666...
  EXPECT_EQ(monthly[5], "   0.50");
  EXPECT_EQ(monthly[7], "   0.67");  // 0.6666...
  EXPECT_EQ(monthly[11], "   1.00");
  EXPECT_EQ(monthly[12], "   1.08");
  // A position outside the four choices counts as Yearly.
  EXPECT_EQ(yearValues(CompoundingAt(9), 2), (std::vector<std::string>{"   1.00", "   2.00"}));
}

// The currency sign makes the stored text unreadable as a number, and the exception must leave the
// builder instead of being swallowed.
TEST(SavingsReport, ARowThatIsNotANumberEndsTheReport) {
  ReportDocument doc;
  EXPECT_THROW(
      BuildSavingsReport(doc, savingsForm("0.00", "0"), kYearly, makeRows({{"$5.00", "5.00"}}), ReportDevice::Preview),
      std::invalid_argument);
}

// Four interests now face three balances, so the fourth period has no balance and must raise
// out_of_range.
TEST(SavingsReport, ABalanceStoreShorterThanTheInterestsIsAnErrorNotARead) {
  SavingsRows rows = kQuarterlyYear;
  rows.SavingsBalanceRows.pop_back();
  ReportDocument doc;
  EXPECT_THROW(BuildSavingsReport(doc, savingsForm("1000.00", "5"), kQuarterly, rows, ReportDevice::Preview),
               std::out_of_range);
}

}  // namespace
}  // namespace accrua
