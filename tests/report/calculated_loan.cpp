/*
 * Fills in the loan form, runs the loan tab's own calculation on it and builds the amortization
 * report from the resulting rows, so the tests that use it work on computed schedules and not on
 * hand-written rows.
 */
#include "tests/report/calculated_loan.h"

#include <gtest/gtest.h>

#include "core/outcome.h"
#include "loan/loan_command.h"
#include "report/amortization_report.h"

namespace accrua::testing {

CalculatedLoan calculateLoan(int years, const char* principal, const char* rate) {
  CalculatedLoan loan;
  loan.form.set(Field::MaskEdit_Principle, principal);
  loan.form.set(Field::MaskEdit_Interest, rate);
  loan.form.set(Field::MaskEdit_Years, std::to_string(years));
  loan.form.set(Field::MaskEdit_Months, "0");
  Outcome out(loan.form);
  BitBtn_CalculateClick(out, loan.state, loan.rows, LoanMode::PaymentAmount);
  // A function that returns a value cannot use ASSERT_TRUE, so a failure is recorded and the loan
  // is still returned.
  EXPECT_TRUE(out.endsEnabled()) << "the loan calculation did not finish";
  return loan;
}

ReportDocument scheduleReport(int years) {
  const CalculatedLoan loan = calculateLoan(years);
  const Date made{2024, 3, 15};
  const auto info = LoanInformationFromAnswer("GENERAL", FormatDateText(made), made);
  ReportDocument doc;
  // Without loan information the document goes back with no lines.
  if (info) BuildAmortizationReport(doc, loan.form, LoanMode::PaymentAmount, loan.rows, *info);
  return doc;
}

}  // namespace accrua::testing
