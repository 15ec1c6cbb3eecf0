#include "loan/loan_command.h"

#include <optional>

#include "loan/amortization.h"
#include "loan/loan_calc.h"
#include "text/money.h"
#include "text/refusal.h"

namespace accrua {

namespace {

// A check's refusal, which ends the checks.
std::optional<CalcEnd> refused(Outcome& out, const char* message, Field focus) {
  refuse(out, message, focus);
  return std::nullopt;
}

// Runs the checks and the calculation; returns how the calculation ended, or
// nothing when a check stopped the command (which then neither enables nor
// disables the report commands).
std::optional<CalcEnd> checkAndCalculate(Outcome& out, LoanState& state, LoanRows& rows, LoanMode mode) {
  const std::optional<Extended> principal = moneyOrRefuse(out, Field::MaskEdit_Principle);
  if (!principal) return std::nullopt;
  if (*principal == 0) return refused(out, kPrincipalMissingMessage, Field::MaskEdit_Principle);
  out.setText(Field::MaskEdit_Principle, MoneyText(*principal));

  const std::optional<Extended> rate = moneyOrRefuse(out, Field::MaskEdit_Interest);
  if (!rate) return std::nullopt;
  if (*rate == 0) return refused(out, kRateMissingMessage, Field::MaskEdit_Interest);

  const bool readsTerm = mode != LoanMode::NumberOfPayments;
  const bool readsPayment = mode != LoanMode::PaymentAmount;
  std::int32_t years = 0;
  std::int32_t months = 0;
  if (readsTerm) {
    const std::optional<std::int32_t> y = wholeNumberOrRefuse(out, Field::MaskEdit_Years);
    if (!y) return std::nullopt;
    const std::optional<std::int32_t> m = wholeNumberOrRefuse(out, Field::MaskEdit_Months);
    if (!m) return std::nullopt;
    if (*y == 0 && *m == 0) return refused(out, kTermMissingMessage, Field::MaskEdit_Years);
    years = *y;
    months = *m;
  }
  if (readsPayment) {
    const std::optional<Extended> payment = moneyOrRefuse(out, Field::MaskEdit_Payment);
    if (!payment) return std::nullopt;
    if (*payment == 0) return refused(out, kPaymentMissingMessage, Field::MaskEdit_Payment);
  }
  // Counted in 64 bits so that the bound sees every term; a negative total
  // too large for a count is left to the calculation, whose 32-bit
  // arithmetic reports it as a fault.
  if (readsTerm && static_cast<std::int64_t>(years) * 12 + months > kMaxLoanMonths) {
    refuse(out, kTermTooLongMessage, Field::MaskEdit_Years);
    return CalcEnd::Stopped;
  }

  switch (mode) {
    case LoanMode::NumberOfPayments: return CalcNumberOfPayments(out, state, rows);
    case LoanMode::PaymentAmount: return CalcPaymentAmount(out, state, rows);
    case LoanMode::Amortization: {
      // Read afresh from the fields; this mode leaves the loan's answers
      // (years, months, rates, principal, payment) as they were.
      const Extended p = passedMoney(out, Field::MaskEdit_Principle);
      const Extended a = passedMoney(out, Field::MaskEdit_Payment);
      const Extended r = passedMoney(out, Field::MaskEdit_Interest);
      const std::int32_t n = addInt32(mulInt32(years, 12), months);
      BuildAmortization(out, state, rows, n, xmul(xmul(r, kCent), kTwelfth), a, p);
      return CalcEnd::Built;
    }
  }
  return std::nullopt;
}

}  // namespace

void BitBtn_CalculateClick(Outcome& out, LoanState& state, LoanRows& rows, LoanMode mode) {
  try {
    const std::optional<CalcEnd> end = checkAndCalculate(out, state, rows, mode);
    if (!end) return;
    // Last, after every field the calculation wrote. A refused calculation
    // leaves the previous schedule in the stores, and no report may print it
    // under the new entries.
    if (*end == CalcEnd::Built && !rows.PaymentRows.empty()) {
      out.enableResults(Page::Loan);
    } else {
      out.disableResults();
    }
  } catch (const ArithmeticFault& fault) {
    out.fault(fault.what());
  }
}

}  // namespace accrua
