// A calculated loan and its amortization report, the input of the report,
// printing and preview tests.
#pragma once

#include "core/fields.h"
#include "loan/loan_state.h"
#include "report/report_document.h"

namespace accrua::testing {

// The loan tab after Calculate in Payment Amount mode: 100000.00 at 6% over
// the given years, its rows and answer fields.
struct CalculatedLoan {
  Form form;
  LoanState state;
  LoanRows rows;
};
CalculatedLoan calculateLoan(int years, const char* principal = "100000", const char* rate = "6");

// The amortization report of that loan for the purpose GENERAL, made on
// 03/15/2024: 30 years give the 361-payment schedule.
ReportDocument scheduleReport(int years);

}  // namespace accrua::testing
