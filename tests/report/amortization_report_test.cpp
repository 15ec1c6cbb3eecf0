#include "report/amortization_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/outcome.h"
#include "loan/loan_command.h"
#include "loan/loan_state.h"
#include "report_golden.h"

namespace accrua {
namespace {

struct Row {
  const char* payment;
  const char* principal;
  const char* interest;
  const char* balance;
};

LoanRows makeRows(const std::vector<Row>& rows) {
  LoanRows out;
  for (const Row& r : rows) {
    out.PaymentRows.push_back(r.payment);
    out.PrincipalRows.push_back(r.principal);
    out.InterestRows.push_back(r.interest);
    out.BalanceRows.push_back(r.balance);
  }
  return out;
}

// 1000.00 at 12% paid 500 a month over five months: the payment is cut to
// what is owed in month 3 and the loan stays paid off after that.
// clang-format off
const std::vector<Row> kPaidOffInThree = {
    {"500", "490", "10", "510"},     {"500", "494.9", "5.1", "15.1"}, {"15.25", "15.1", "0.15", "0"},
    {"0", "0", "0", "0"},            {"0", "0", "0", "0"},
};
// clang-format on
// 1000.00 at 12% paid 5 a month: the payment is below the interest.
const std::vector<Row> kGrowing = {{"5", "-5", "10", "1005"}, {"5", "-5.05", "10.05", "1010.05"}};
// Four equal months of a 400.00 loan at 0%.
const std::vector<Row> kFourEqual = {
    {"100", "100", "0", "300"}, {"100", "100", "0", "200"}, {"100", "100", "0", "100"}, {"100", "100", "0", "0"}};

Form loanForm(const char* principal, const char* rate, const char* count, const char* payment,
              const char* paymentAnswer) {
  Form form;
  form.set(Field::MaskEdit_Principle, principal);
  form.set(Field::MaskEdit_Interest, rate);
  form.set(Field::MaskEdit_TotalNumberPayments, count);
  form.set(Field::MaskEdit_Payment, payment);
  form.set(Field::MaskEdit_PaymentAnswer, paymentAnswer);
  return form;
}

struct GoldenCase {
  const char* name;  // also the golden file's name
  Form form;
  LoanMode mode;
  std::vector<Row> rows;
  LoanInformation info;
};

TEST(AmortizationReport, MatchesItsGoldenFiles) {
  const Form amortizationMode = loanForm("1000.00", "12", "5", "500.00", "0.00");
  // clang-format off
  const GoldenCase cases[] = {
      // A 30th through February of a leap year and over a year end.
      {"amortization_from_11_30_2023", amortizationMode, LoanMode::Amortization, kPaidOffInThree,
       {"CAR", "11/30/2023", {2023, 11, 30}}},
      // A 31st falls back to February's last day and to the 30th of 30-day months;
      // an empty purpose leaves just " LOAN".
      {"amortization_from_01_31_2023", amortizationMode, LoanMode::Amortization, kPaidOffInThree,
       {"", "01/31/2023", {2023, 1, 31}}},
      // 2100 is no leap year; negative principal parts print with their sign.
      {"amortization_from_01_29_2100", loanForm("1000.00", "12", "2", "5.00", "0.00"), LoanMode::Amortization, kGrowing,
       {"HOUSE", "01/29/2100", {2100, 1, 29}}},
      // The first payment is in January: no year-end block comes before it. In
      // Payment Amount mode the heading shows the payment answer, not the entry.
      {"amortization_december_origination", loanForm("400.00", "0", "4", "7.77", "100.00"), LoanMode::PaymentAmount, kFourEqual,
       {"BOAT", "12/15/2023", {2023, 12, 15}}},
      // The last payment alone in its year: the final yearly total holds it only.
      {"amortization_last_payment_in_january", loanForm("400.00", "0", "4", "100.00", "0.00"), LoanMode::Amortization, kFourEqual,
       {"GENERAL", "09/10/2023", {2023, 9, 10}}},
      // No rows: the heading and the header only. Texts without two decimals
      // get them; the date text is printed exactly as the dialog held it.
      {"amortization_empty_stores", loanForm("100000", "6", "0", "0.00", "599.5"), LoanMode::PaymentAmount, {},
       {"GENERAL", " 3/ 7/1998", {1998, 3, 7}}},
  };
  // clang-format on
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportDocument doc;
    BuildAmortizationReport(doc, c.form, c.mode, makeRows(c.rows), c.info);
    EXPECT_TRUE(testing::MatchesGolden(doc, c.name));
  }
}

// The loan of the typical session, calculated by the loan tab itself:
// 100000 at 6% over 30 years gives 599.55 and 361 payments.
TEST(AmortizationReport, ThirtyYearScheduleFromTheLoanTab) {
  Form form;
  form.set(Field::MaskEdit_Principle, "100000");
  form.set(Field::MaskEdit_Interest, "6");
  form.set(Field::MaskEdit_Years, "30");
  form.set(Field::MaskEdit_Months, "0");
  Outcome out(form);
  LoanState state;
  LoanRows rows;
  BitBtn_CalculateClick(out, state, rows, LoanMode::PaymentAmount);
  ASSERT_TRUE(out.endsEnabled());
  ASSERT_EQ(form.text(Field::MaskEdit_PaymentAnswer), "599.55");
  ASSERT_EQ(rows.PaymentRows.size(), 361u);

  ReportDocument doc;
  BuildAmortizationReport(doc, form, LoanMode::PaymentAmount, rows, {"HOME", "01/15/2024", {2024, 1, 15}});
  EXPECT_TRUE(testing::MatchesGolden(doc, "amortization_30_years_599_55"));
}

// The date column (9-23) of every payment line, read back from the document.
std::vector<std::string> paymentDates(const ReportDocument& doc) {
  std::vector<std::string> dates;
  for (const ReportLine& line : doc.lines()) {
    const bool paymentLine =
        line.text.size() == 92 && line.text.compare(0, 5, "     ") == 0 && line.text[7] >= '0' && line.text[7] <= '9';
    if (paymentLine) dates.push_back(line.text.substr(8, 15));
  }
  return dates;
}

TEST(AmortizationReport, PaymentDatesFollowTheDayOfTheLoan) {
  struct Case {
    const char* name;
    Date origination;
    std::size_t payments;
    std::vector<std::string> dates;
  };
  // clang-format off
  const Case cases[] = {
      {"30th over a leap February", {2023, 11, 30}, 5,
       {"12/30/2023", "01/30/2024", "02/29/2024", "03/30/2024", "04/30/2024"}},
      {"31st keeps coming back", {2023, 1, 31}, 8,
       {"02/28/2023", "03/31/2023", "04/30/2023", "05/31/2023", "06/30/2023", "07/31/2023", "08/31/2023",
        "09/30/2023"}},
      {"29th in a century year", {2100, 1, 29}, 2, {"02/28/2100", "03/29/2100"}},
      {"29th in a 400th year", {2000, 1, 29}, 1, {"02/29/2000"}},
      {"28th is never moved", {2023, 1, 28}, 2, {"02/28/2023", "03/28/2023"}},
      {"30th in a 30-day month", {2023, 3, 30}, 2, {"04/30/2023", "05/30/2023"}},
      {"December to January", {2023, 12, 31}, 3, {"01/31/2024", "02/29/2024", "03/31/2024"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Row> zero(c.payments, Row{"0", "0", "0", "0"});
    ReportDocument doc;
    BuildAmortizationReport(doc, loanForm("0.00", "0", "0", "0.00", "0.00"), LoanMode::Amortization, makeRows(zero),
                            {"X", "", c.origination});
    std::vector<std::string> expected;
    for (const std::string& d : c.dates) expected.push_back("     " + d);
    EXPECT_EQ(paymentDates(doc), expected);
    // The rule on its own, as the dated schedule of accrua-cli takes it.
    std::vector<std::string> direct;
    for (std::size_t k = 0; k < c.payments; ++k)
      direct.push_back("     " + FormatDateText(PaymentDate(c.origination, k)));
    EXPECT_EQ(direct, expected);
  }
}

TEST(AmortizationReport, OverLongValuesPushTheRestOfTheLineRight) {
  ReportDocument doc;
  const std::vector<Row> rows = {{"123456789012345.67", "1", "2", "3"}};
  BuildAmortizationReport(doc, loanForm("0.00", "0", "1", "0.00", "0.00"), LoanMode::Amortization, makeRows(rows),
                          {"X", "01/01/2024", {2024, 1, 1}});
  // The payment field is 15 wide; an 18-character payment takes 18 and moves
  // the principal, interest and balance three columns to the right.
  const std::string_view line = doc.lines().at(8).text;
  const std::string expected = std::string(7, ' ') + "1" + std::string(5, ' ') + "02/01/2024" + "123456789012345.67" +
                               std::string(15, ' ') + "1.00" + std::string(13, ' ') + "2.00" + std::string(14, ' ') +
                               "3.00";
  EXPECT_EQ(line, expected);
  EXPECT_EQ(line.size(), 95u);
}

TEST(AmortizationReport, TextsLongerThanALinesRoomArePrintedWhole) {
  ReportDocument doc;
  const std::string payment = "1" + std::string(35, '0') + ".5";
  const std::vector<Row> rows = {{"1", "2", "3", "4"}, {payment.c_str(), "1", "2", "3"}};
  BuildAmortizationReport(doc, loanForm("0.00", "0", "2", "0.00", "0.00"), LoanMode::Amortization, makeRows(rows),
                          {"X", "01/01/2024", {2024, 1, 1}});
  const std::string expected = std::string(7, ' ') + "2" + std::string(5, ' ') + "03/01/2024" + payment + "0" +
                               std::string(15, ' ') + "1.00" + std::string(13, ' ') + "2.00" + std::string(14, ' ') +
                               "3.00";
  EXPECT_EQ(doc.lines().at(9).text, expected);
  // The overall total reads the long payment too: 10^35 + 1, which the
  // extended sum cannot tell from 10^35.
  const std::string_view totals = doc.lines().at(11).text;
  EXPECT_EQ(totals.substr(0, 21), "     OVERALL TOTALS  ");
  EXPECT_EQ(totals.substr(21, 39), "1" + std::string(35, '0') + ".00");
}

// The rows of real schedules, as the loan tab keeps them (whole cents, or
// amounts, their texts made as they are read), and as amounts and as texts:
// the same report, every total included, from any day of the loan (a year
// end in every position, the last day of months and February, years past
// 9999). Among them a schedule of amounts past 10^13, whose texts are
// rounded to 15 digits and whose totals add what those texts read as.
TEST(AmortizationReport, AmountsPrintAndAddUpAsTheirTexts) {
  struct Loan {
    const char* principal;
    const char* rate;
    const char* years;
  };
  const Loan loans[] = {{"100000", "6", "30"}, {"100000", "0.1", "999"},
                        {"1000", "-12", "2"},  {"123456789012345678", "7.25", "3"},
                        {"0.07", "3", "1"},    {"9999999999999", "12", "1"}};
  const LoanInformation days[] = {{"HOME", "01/31/2024", {2024, 1, 31}}, {"CAR", "12/15/2023", {2023, 12, 15}},
                                  {"", "02/29/2024", {2024, 2, 29}},     {"X", "11/30/9200", {9200, 11, 30}},
                                  {"X", "06/30/0001", {1, 6, 30}},       {"X", "08/31/2024", {2024, 8, 31}}};
  for (const Loan& loan : loans) {
    SCOPED_TRACE(loan.principal);
    Form form;
    form.set(Field::MaskEdit_Principle, loan.principal);
    form.set(Field::MaskEdit_Interest, loan.rate);
    form.set(Field::MaskEdit_Years, loan.years);
    form.set(Field::MaskEdit_Months, "0");
    Outcome out(form);
    LoanState state;
    LoanRows rows;
    BitBtn_CalculateClick(out, state, rows, LoanMode::PaymentAmount);
    ASSERT_FALSE(rows.PaymentRows.empty());
    LoanRows texts;
    LoanRows amounts;
    const auto copy = [](const RowStore& from, RowStore& toTexts, RowStore& toAmounts) {
      for (std::size_t k = 0; k < from.size(); ++k) {
        toTexts.push_back(from[k]);
        toAmounts.pushAmount(*from.amount(k), AmountText::GeneralNumber);
      }
    };
    copy(rows.PaymentRows, texts.PaymentRows, amounts.PaymentRows);
    copy(rows.PrincipalRows, texts.PrincipalRows, amounts.PrincipalRows);
    copy(rows.InterestRows, texts.InterestRows, amounts.InterestRows);
    copy(rows.BalanceRows, texts.BalanceRows, amounts.BalanceRows);
    for (const LoanInformation& info : days) {
      SCOPED_TRACE(info.dateText);
      ReportDocument fromRows;
      BuildAmortizationReport(fromRows, form, LoanMode::PaymentAmount, rows, info);
      ReportDocument fromAmounts;
      BuildAmortizationReport(fromAmounts, form, LoanMode::PaymentAmount, amounts, info);
      ReportDocument fromTexts;
      BuildAmortizationReport(fromTexts, form, LoanMode::PaymentAmount, texts, info);
      ASSERT_EQ(fromRows.lines().size(), fromTexts.lines().size());
      ASSERT_EQ(fromAmounts.lines().size(), fromTexts.lines().size());
      for (std::size_t i = 0; i < fromTexts.lines().size(); ++i) {
        ASSERT_EQ(fromRows.lines()[i], fromTexts.lines()[i]) << "line " << i;
        ASSERT_EQ(fromAmounts.lines()[i], fromTexts.lines()[i]) << "line " << i;
      }
    }
  }
}

// Rows of whole cents written as a schedule writes them, and the same rows
// as texts: the same report. The totals of the texts add what each reads
// back as, in extended arithmetic; where the amounts are large and many,
// those sums stray from the exact sums of the cents by more than half a
// cent, and the report prints what the additions give, not the exact sums.
TEST(AmortizationReport, RowsOfCentsAddUpAsTheirTexts) {
  struct Schedule {
    std::int64_t payment;    // cents, every row
    std::int64_t principal;  // cents, every row; the interest is the rest
    std::size_t rows;
  };
  const Schedule schedules[] = {{4195, 3700, 12000},
                                {-505, -1005, 25},
                                {1, 0, 7},
                                {99999999999999, 99999999999998, 12000},
                                {999999999999999, 333333333333333, 12000},
                                {999999999999999, -999999999999999, 100},
                                {333333333333333, 1, 1200}};
  for (const Schedule& schedule : schedules) {
    SCOPED_TRACE(schedule.payment);
    LoanRows rows;
    std::int64_t* payment = rows.PaymentRows.centsInPlace(schedule.rows);
    std::int64_t* principal = rows.PrincipalRows.centsInPlace(schedule.rows);
    std::int64_t* interest = rows.InterestRows.centsInPlace(schedule.rows);
    std::int64_t* balance = rows.BalanceRows.centsInPlace(schedule.rows);
    for (std::size_t k = 0; k < schedule.rows; ++k) {
      payment[k] = schedule.payment;
      principal[k] = schedule.principal;
      interest[k] = schedule.payment - schedule.principal;
      balance[k] = static_cast<std::int64_t>(schedule.rows - k) * 3;
    }
    LoanRows texts;
    for (const auto& [from, to] :
         {std::pair(&rows.PaymentRows, &texts.PaymentRows), std::pair(&rows.PrincipalRows, &texts.PrincipalRows),
          std::pair(&rows.InterestRows, &texts.InterestRows), std::pair(&rows.BalanceRows, &texts.BalanceRows)}) {
      for (std::size_t k = 0; k < from->size(); ++k) to->push_back((*from)[k]);
    }
    const Form form = loanForm("1000.00", "5", "12000", "41.95", "41.95");
    const LoanInformation info{"HOME", "05/31/2024", {2024, 5, 31}};
    ReportDocument fromCents;
    BuildAmortizationReport(fromCents, form, LoanMode::Amortization, rows, info);
    ReportDocument fromTexts;
    BuildAmortizationReport(fromTexts, form, LoanMode::Amortization, texts, info);
    ASSERT_EQ(fromCents.lines().size(), fromTexts.lines().size());
    for (std::size_t i = 0; i < fromTexts.lines().size(); ++i) {
      ASSERT_EQ(fromCents.lines()[i], fromTexts.lines()[i]) << "line " << i;
    }
  }
}

TEST(AmortizationReport, AStoreShorterThanThePaymentsIsAnErrorNotARead) {
  LoanRows rows = makeRows(kGrowing);
  rows.BalanceRows.pop_back();
  ReportDocument doc;
  EXPECT_THROW(BuildAmortizationReport(doc, loanForm("0.00", "0", "2", "0.00", "0.00"), LoanMode::Amortization, rows,
                                       {"X", "01/01/2024", {2024, 1, 1}}),
               std::out_of_range);
}

TEST(AmortizationReport, ARowThatIsNotANumberEndsTheReport) {
  const std::vector<Row> rows = {{"5", "x5", "10", "1005"}};
  ReportDocument doc;
  try {
    BuildAmortizationReport(doc, loanForm("0.00", "0", "1", "0.00", "0.00"), LoanMode::Amortization, makeRows(rows),
                            {"X", "01/01/2024", {2024, 1, 1}});
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'x5' is not a valid floating point value");
  }
}

}  // namespace
}  // namespace accrua
