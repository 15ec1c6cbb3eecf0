#include "loan/loan_command.h"

#include <optional>

#include "checks/refusal.h"
#include "loan/amortization.h"
#include "loan/loan_calc.h"
#include "text/money.h"

namespace accrua {

namespace {

// Runs the checks and the calculation; returns how the calculation ended, or
// nothing when a check stopped the command (which then neither enables nor
// disables the report commands).
std::optional<CalcEnd> checkAndCalculate(Outcome& out, LoanState& state, LoanRows& rows, LoanMode mode) {
  const std::optional<Extended> principal =
      nonZeroMoneyOrRefuse(out, Field::MaskEdit_Principle, kPrincipalMissingMessage);
  if (!principal) return std::nullopt;
  out.setText(Field::MaskEdit_Principle, MoneyText(*principal));

  if (!nonZeroMoneyOrRefuse(out, Field::MaskEdit_Interest, kRateMissingMessage)) return std::nullopt;

  const bool readsTerm = mode != LoanMode::NumberOfPayments;
  const bool readsPayment = mode != LoanMode::PaymentAmount;
  Term term;
  if (readsTerm) {
    const std::optional<Term> typed = termOrRefuse(out, Field::MaskEdit_Years, Field::MaskEdit_Months);
    if (!typed) return std::nullopt;
    term = *typed;
  }
  if (readsPayment && !nonZeroMoneyOrRefuse(out, Field::MaskEdit_Payment, kPaymentMissingMessage)) {
    return std::nullopt;
  }
  // Counted in 64 bits so that the bound sees every term; a negative total
  // too large for a count is left to the calculation, whose 32-bit
  // arithmetic reports it as a fault.
  if (readsTerm && static_cast<std::int64_t>(term.years) * 12 + term.months > kMaxLoanMonths) {
    refuse(out, kTermTooLongMessage, Field::MaskEdit_Years);
    return CalcEnd::Stopped;
  }

  switch (mode) {
    case LoanMode::NumberOfPayments: return CalcNumberOfPayments(out, state, rows);
    case LoanMode::PaymentAmount: return CalcPaymentAmount(out, state, rows);
    case LoanMode::Amortization: {
      // Read afresh from the fields, as the checks rewrote them; this mode
      // leaves the loan's answers (years, months, rates, principal, payment)
      // as they were.
      const Extended p = passedMoney(out, Field::MaskEdit_Principle);
      const Extended a = passedMoney(out, Field::MaskEdit_Payment);
      const Extended r = passedMoney(out, Field::MaskEdit_Interest);
      const std::int32_t n = addInt32(mulInt32(term.years, 12), term.months);
      BuildAmortization(out, state, rows, n, xmul(xmul(r, kCent), kTwelfth), a, p);
      return CalcEnd::Built;
    }
  }
  return std::nullopt;
}

}  // namespace

void BitBtn_CalculateClick(Outcome& out, LoanState& state, LoanRows& rows, LoanMode mode) {
  withFaultsRecorded(out, [&] {
    const std::optional<CalcEnd> end = checkAndCalculate(out, state, rows, mode);
    if (!end) return;
    // Last, after every field the calculation wrote. A refused calculation
    // leaves the previous schedule in the stores, and no report may print it
    // under the new entries.
    if (*end == CalcEnd::Built && rows.months() > 0) {
      out.enableResults(Page::Loan);
    } else {
      out.disableResults();
    }
  });
}

}  // namespace accrua
