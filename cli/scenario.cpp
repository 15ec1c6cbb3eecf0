/*
 * Keeps one reading of today's date for a whole run, and puts a scenario back to its starting
 * values for the next.
 */
#include "cli/scenario.h"

#include "cli/cli_common.h"

namespace accrua::cli {

Date Scenario::currentDay() {
  if (!today_) today_ = today();
  return *today_;
}

void Scenario::reset() {
  form = Form();
  outcome.clear();
  mode = LoanMode::PaymentAmount;
  loan = LoanState();
  for (RowStore* store : {&loanRows.PaymentRows, &loanRows.PrincipalRows, &loanRows.InterestRows, &loanRows.BalanceRows,
                          &savingsRows.SavingsBalanceRows, &savingsRows.SavingsInterestRows}) {
    store->clear();
  }
  compounding = kDefaultCompounding;
  info.reset();
  rowsRead = true;
  loanRows.linesKept = true;
  planRequest = PlanRequest();
  plan.reset();
  // The next currentDay() asks today() again, so a batch running past midnight does not keep the
  // old day.
  today_.reset();
}

}  // namespace accrua::cli
