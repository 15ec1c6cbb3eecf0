#include "loan/loan_calc.h"

#include <cmath>
#include <optional>
#include <string>

#include "checks/refusal.h"
#include "loan/amortization.h"
#include "text/money.h"

namespace accrua {

Extended PowerBySquaring(Extended b, std::int32_t n) {
  if (n == 0) return 1;
  // The magnitude as unsigned, so that -2^31 has one too.
  std::uint32_t bits = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  Extended r = 1;
  Extended x = b;
  for (;;) {
    if (bits & 1u) r = xmul(r, x);
    bits >>= 1;
    if (bits == 0) break;
    x = xmul(x, x);  // only while higher bits remain, so no needless overflow
  }
  return n < 0 ? xdiv(1, r) : r;
}

Extended RoundToSignificand40(Extended v) {
  if (!std::isfinite(v)) throw ArithmeticFault(FaultKind::InvalidOperation);
  if (v == 0) return 0;
  int exponent = 0;
  const Extended fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
  // The 64 significand bits as an integer; exact, since fraction has at most 64.
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  std::uint64_t kept = significand >> 24;
  if ((significand >> 23) & 1u) ++kept;  // a carry to 2^40 is exact and raises the exponent
  const Extended magnitude = std::ldexp(static_cast<Extended>(kept), exponent - 40);
  if (magnitude >= std::ldexp(1.0L, 127)) throw ArithmeticFault(FaultKind::Overflow);
  if (magnitude < std::ldexp(1.0L, -128)) return 0;
  return v < 0 ? -magnitude : magnitude;
}

CalcEnd CalcPaymentAmount(Outcome& out, LoanState& state, LoanRows& rows) {
  // The texts as the checks rewrote them (the principal in MoneyText).
  state.Principal = passedMoney(out, Field::MaskEdit_Principle);
  state.AnnualRate = xmul(passedMoney(out, Field::MaskEdit_Interest), kCent);
  const std::int32_t years = passedCount(out, Field::MaskEdit_Years);
  state.LoanYears = years;
  const std::int32_t months = passedCount(out, Field::MaskEdit_Months);
  state.LoanMonths = addInt32(months, mulInt32(years, 12));
  state.MonthlyRate = xmul(state.AnnualRate, kTwelfth);

  const Extended discount = xdiv(1, xadd(state.MonthlyRate, 1));
  const Extended v = RoundToSignificand40(PowerBySquaring(discount, state.LoanMonths));
  state.AnnuityFactor = xdiv(xsub(1, v), state.MonthlyRate);
  state.Payment = xdiv(state.Principal, state.AnnuityFactor);
  state.RoundedPayment = RoundToCents(state.Payment);
  // The count runs on the rounded payment, read back from the field.
  out.setText(Field::MaskEdit_Payment, MoneyText(state.RoundedPayment));
  return CalcNumberOfPayments(out, state, rows);
}

CalcEnd CalcNumberOfPayments(Outcome& out, LoanState& state, LoanRows& rows) {
  // The texts as the checks (and, from CalcPaymentAmount, the payment found)
  // rewrote them.
  state.Principal = passedMoney(out, Field::MaskEdit_Principle);
  state.AnnualRate = xmul(passedMoney(out, Field::MaskEdit_Interest), kCent);
  state.Payment = passedMoney(out, Field::MaskEdit_Payment);
  state.MonthlyRate = xmul(state.AnnualRate, kTwelfth);
  state.FirstMonthBalance = xmul(xadd(state.MonthlyRate, 1), state.Principal);

  if (!(state.Principal > xsub(state.FirstMonthBalance, state.Payment))) {
    out.message(BoxKind::Plain, "A loan of " + CurrencyText(state.Principal) +
                                    " cannot be paid off with a payment of " + CurrencyText(state.Payment));
    return CalcEnd::Stopped;
  }

  const std::int32_t count = CountPayments(out, state, rows);
  if (count < 0) return CalcEnd::Stopped;
  out.setText(Field::MaskEdit_Years, IntegerText(state.LoanYears));
  out.setText(Field::MaskEdit_Months, IntegerText(state.LoanMonths));
  out.setText(Field::MaskEdit_TotalNumberPayments,
              IntegerText(addInt32(mulInt32(state.LoanYears, 12), state.LoanMonths)));
  return CalcEnd::Built;
}

std::int32_t CountPayments(Outcome& out, LoanState& state, LoanRows& rows) {
  const Extended monthlyRate = state.MonthlyRate;
  const Extended payment = state.Payment;
  const Extended principal = state.Principal;
  const Extended growth = xadd(monthlyRate, 1);
  Extended g = xmul(growth, principal);
  if (!(payment >= xsub(g, principal))) {
    out.message(BoxKind::Error, kPaymentTooSmallMessage);
    return -1;
  }

  // Counting stops at the bound: with a negative rate and a negative payment
  // the balance can settle where the loop's condition never fails.
  std::int32_t k = 0;
  Extended balance = principal;
  do {
    g = xmul(growth, balance);
    balance = xsub(g, payment);
    ++k;
    if (k > kMaxLoanMonths) {
      out.message(BoxKind::Error, kTooManyPaymentsMessage);
      return -1;
    }
  } while (!(payment > xmul(growth, balance)));

  // g / payment is 1 plus what is left after k payments, in payments: a
  // remainder above 0.05 % of a payment takes one more (part) payment.
  const Extended x = xadd(static_cast<Extended>(k), xdiv(g, payment));
  if (x > xadd(xtrunc(x), kHalfPermille)) ++k;
  if (k > kMaxLoanMonths) {
    out.message(BoxKind::Error, kTooManyPaymentsMessage);
    return -1;
  }

  state.LoanYears = k / 12;
  state.LoanMonths = k % 12;
  BuildAmortization(out, state, rows, k, monthlyRate, payment, principal);
  return k;
}

}  // namespace accrua
