// The loan tab's state, shared by the Calculate command, the two answering
// calculations and the schedule: what the last calculation read and worked
// out, its totals, and the four row stores the amortization report prints.
// The window keeps one LoanState and one LoanRows for its whole life; nothing
// clears them between commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "text/money.h"
#include "text/row_store.h"

namespace accrua {

// The three questions of the loan tab, one per mode button.
enum class LoanMode { PaymentAmount, NumberOfPayments, Amortization };

struct LoanState {
  std::int32_t LoanYears = 0;   // years of the loan's length
  std::int32_t LoanMonths = 0;  // total entered months, then the months beyond the years
  Extended AnnualRate = 0;      // entered percent * 0.01
  Extended MonthlyRate = 0;     // AnnualRate * (1/12)
  Extended AnnuityFactor = 0;   // present value of 1 a month over the term
  Extended Principal = 0;
  Extended FirstMonthBalance = 0;  // Principal with one month's interest
  Extended Payment = 0;            // computed, then read back from the payment field
  Extended RowPrincipal = 0;       // principal part of the month being built
  Extended RoundedPayment = 0;
  Extended RowInterest = 0;  // interest part of the month being built
  Extended TotalPrincipal = 0;
  Extended TotalInterest = 0;
  Extended TotalPaid = 0;
};

// A month's line of the four stores, as the amounts they hold.
struct LoanLine {
  Extended payment = 0;
  Extended principal = 0;
  Extended interest = 0;
  Extended balance = 0;
};

// The four loan row stores, one line per month in month order; they always hold the same number of lines.
struct LoanRows {
  RowStore PaymentRows;
  RowStore PrincipalRows;
  RowStore InterestRows;
  RowStore BalanceRows;
  // Whether a schedule writes its lines into the four stores. Where nothing
  // will read them (accrua-cli asked only for the answers) a schedule leaves
  // the stores empty and keeps only its number of months; the totals and
  // every answer are the same either way.
  bool linesKept = true;
  std::size_t monthsWithoutLines = 0;
  // The first and the last month's lines of the last schedule built to its
  // end, kept or not (the notes on a schedule read them); zeros for none.
  LoanLine firstMonth;
  LoanLine lastMonth;

  // The months of the last schedule: the lines of PaymentRows, or their
  // number alone where the lines were not kept.
  std::size_t months() const { return linesKept ? PaymentRows.size() : monthsWithoutLines; }
};

// No schedule is longer than this many months (1000 years): longer terms and
// counts are refused before a single row is built.
inline constexpr std::int32_t kMaxLoanMonths = 12000;
static_assert(kMaxLoanMonths % 12 == 0, "the bound's text gives it in whole years");

// The bound as the messages write it, made from the number: "12000 months
// (1000 years)" for the unit "months".
inline std::string MaxLoanTermText(std::string_view unit) {
  return IntegerText(kMaxLoanMonths) + " " + std::string(unit) + " (" + IntegerText(kMaxLoanMonths / 12) + " years)";
}

}  // namespace accrua
