// What --chart draws for each command, made from its run without Qt: the
// words of the report's heading, the curves from the row stores and the time
// the x axis spans (cli/chart_model.h lays them out).
#pragma once

#include "cli/chart_model.h"
#include "cli/scenario.h"

namespace accrua::cli {

// The loan: the balance from the principal down, and the interest and the
// principal paid so far, one point a month from the loan's date (s.info).
ChartData loanChart(const Scenario& s);

// Savings: the balance from the deposit up, one point a period.
ChartData savingsChart(const Scenario& s);

// whatif: the loan's chart (its words and time axis) with the schedule's
// balance and interest paid so far, dashed, under the plan's own two curves,
// and the month the plan pays the loan off marked.
ChartData planChart(const Scenario& s);

}  // namespace accrua::cli
