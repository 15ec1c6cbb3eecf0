#include "loan/amortization.h"

#include "text/money.h"

namespace accrua {

void BuildAmortization(Outcome& out, LoanState& state, LoanRows& rows, std::int32_t count, Extended monthlyRate,
                       Extended payment, Extended principal) {
  rows.BalanceRows.clear();
  rows.PrincipalRows.clear();
  rows.InterestRows.clear();
  rows.PaymentRows.clear();
  if (count > 0) {
    const auto n = static_cast<std::size_t>(count);
    rows.BalanceRows.reserveAmounts(n);
    rows.PrincipalRows.reserveAmounts(n);
    rows.InterestRows.reserveAmounts(n);
    rows.PaymentRows.reserveAmounts(n);
  }

  // The month's values and the totals are worked on here and kept in the
  // loan state at the end, or where a fault ends the schedule: the state
  // then holds what it held when the faulting step began. In the loop they
  // stay in registers, where every line appended to a store would otherwise
  // make the compiler store and load them again.
  Extended rowInterest = state.RowInterest;
  Extended rowPrincipal = state.RowPrincipal;
  Extended totalPrincipal = 0;
  Extended totalInterest = 0;
  Extended totalPaid = 0;
  const auto keep = [&] {
    state.RowInterest = rowInterest;
    state.RowPrincipal = rowPrincipal;
    state.TotalPrincipal = totalPrincipal;
    state.TotalInterest = totalInterest;
    state.TotalPaid = totalPaid;
  };
  try {
    Extended a = RoundToCents(payment);
    Extended balance = RoundToCents(principal);
    for (std::int32_t month = 0; month < count; ++month) {
      rowInterest = RoundToCents(xmul(balance, monthlyRate));
      // The last payment is cut to what is owed, and the cut amount stays in
      // force: every month after the payoff is a row of zeros.
      if (a > xadd(rowInterest, balance)) a = xadd(balance, rowInterest);
      rowPrincipal = RoundToCents(xsub(a, rowInterest));
      balance = RoundToCents(xsub(balance, rowPrincipal));

      // Each line is the GeneralNumberText of its cent amount, made when the
      // line is read.
      rows.BalanceRows.pushAmount(balance, AmountText::GeneralNumber);
      rows.PrincipalRows.pushAmount(rowPrincipal, AmountText::GeneralNumber);
      rows.InterestRows.pushAmount(rowInterest, AmountText::GeneralNumber);
      rows.PaymentRows.pushAmount(a, AmountText::GeneralNumber);

      totalPrincipal = xadd(totalPrincipal, rowPrincipal);
      totalInterest = xadd(totalInterest, rowInterest);
      totalPaid = xadd(totalPaid, a);
    }
  } catch (...) {
    keep();
    throw;
  }
  keep();

  ShowLoanTotals(out, state, rows);
}

void ShowLoanTotals(Outcome& out, const LoanState& state, const LoanRows& rows) {
  out.setText(Field::MaskEdit_TotalPayments, MoneyText(state.TotalPaid));
  out.setText(Field::MaskEdit_TotalPrinciple, MoneyText(state.TotalPrincipal));
  out.setText(Field::MaskEdit_TotalInterest, MoneyText(state.TotalInterest));
  out.setText(Field::MaskEdit_TotalNumberPayments, IntegerText(static_cast<std::int64_t>(rows.PaymentRows.size())));
  out.setText(Field::MaskEdit_YearsAnswer, IntegerText(state.LoanYears));
  out.setText(Field::MaskEdit_MonthsAnswer, IntegerText(state.LoanMonths));
  out.setText(Field::MaskEdit_PaymentAnswer, MoneyText(state.Payment));
}

}  // namespace accrua
