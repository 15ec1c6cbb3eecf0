// The working state of one run of a command: a fresh window's form, the
// tabs' stores and choices, and what the command asks for besides, which
// each command's parts (cli/command_frame.h) read and fill. A batch job
// keeps one and resets it for each of its lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/outcome.h"
#include "loan/extra_payments.h"
#include "loan/loan_state.h"
#include "report/amortization_report.h"
#include "savings/savings_calc.h"
#include "text/date.h"

namespace accrua::cli {

// What accrua-cli whatif asks for on top of the loan, read from the command
// line before any text is typed: the extras (the lumps still by month or by
// date, as typed) and the loan's date.
struct PlanRequest {
  ExtraPayments extras;  // its lumps come from `lumps` once the schedule is known
  std::vector<LumpRequest> lumps;
  std::vector<std::string> lumpTexts;  // each lump as typed, for a refusal to quote
  std::optional<Date> origination;
};

struct Scenario {
  Scenario() = default;
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  Form form;
  Outcome outcome{form};
  LoanMode mode = LoanMode::PaymentAmount;
  LoanState loan;
  LoanRows loanRows;
  Compounding compounding = kDefaultCompounding;
  SavingsRows savingsRows;
  // The loan information the report, the chart and the dated schedule take.
  std::optional<LoanInformation> info;
  // Whether anything after the calculation reads the schedule's rows (the
  // schedule, --csv, the report, the PDF, the chart, whatif's plan): where
  // nothing does, the loan's schedule keeps only its number of months and
  // its first and last lines.
  bool rowsRead = true;
  // whatif: what it asks for, and the plan over the loan's schedule (none
  // when the command ended without one).
  PlanRequest planRequest;
  std::optional<ExtraPaymentPlan> plan;

  // Today's date (cli::today()), read the first time a part asks for it.
  Date currentDay();

  // As a fresh one again, the room of its texts and stores kept (a batch
  // job runs one line after another in one scenario).
  void reset();

 private:
  std::optional<Date> today_;
};

}  // namespace accrua::cli
