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
    rows.BalanceRows.reserve(n);
    rows.PrincipalRows.reserve(n);
    rows.InterestRows.reserve(n);
    rows.PaymentRows.reserve(n);
  }

  state.TotalPrincipal = 0;
  state.TotalInterest = 0;
  state.TotalPaid = 0;

  Extended a = RoundToCents(payment);
  Extended balance = RoundToCents(principal);
  for (std::int32_t month = 0; month < count; ++month) {
    state.RowInterest = RoundToCents(xmul(balance, monthlyRate));
    // The last payment is cut to what is owed, and the cut amount stays in
    // force: every month after the payoff is a row of zeros.
    if (a > xadd(state.RowInterest, balance)) a = xadd(balance, state.RowInterest);
    state.RowPrincipal = RoundToCents(xsub(a, state.RowInterest));
    balance = RoundToCents(xsub(balance, state.RowPrincipal));

    rows.BalanceRows.push_back(GeneralNumberText(balance));
    rows.PrincipalRows.push_back(GeneralNumberText(state.RowPrincipal));
    rows.InterestRows.push_back(GeneralNumberText(state.RowInterest));
    rows.PaymentRows.push_back(GeneralNumberText(a));

    state.TotalPrincipal = xadd(state.TotalPrincipal, state.RowPrincipal);
    state.TotalInterest = xadd(state.TotalInterest, state.RowInterest);
    state.TotalPaid = xadd(state.TotalPaid, a);
  }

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
