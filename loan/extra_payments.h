// Paying more than the schedule asks: a fixed extra every month of a range
// and one-time lump sums, laid over the schedule a loan calculation built.
// The plan walks the same loan month by month in whole cents, as the
// schedule does, with the month's extras added to its payment, and stops in
// the month that leaves nothing owed; its answers say what that saves against
// the schedule. Nothing here changes the loan's own schedule or answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "core/fields.h"
#include "loan/loan_state.h"
#include "text/date.h"
#include "text/row_store.h"

namespace accrua {

// The schedule a loan calculation built, as a plan starts from it: what
// BuildAmortization was given and the two figures of its rows a plan is
// measured against.
struct Baseline {
  std::int32_t months = 0;  // the schedule's rows
  Extended monthlyRate = 0;
  Extended payment = 0;    // rounded to cents
  Extended principal = 0;  // rounded to cents
  Extended totalInterest = 0;
  std::int32_t payments = 0;  // rows whose payment is not 0
};

// The baseline of the schedule a successful loan Calculate left: in every
// mode the schedule was built from the principal, payment and rate texts as
// the Calculate rewrote them (the monthly rate is rate x 0.01 x 1/12), over
// as many months as it has rows.
Baseline BaselineOf(const Form& form, const LoanState& state, const LoanRows& rows);

// A one-time extra paid in one month (from 1), in cents.
struct Lump {
  std::int32_t month = 1;
  Extended amount = 0;
};

// What is paid on top of the payment. The recurring extra (0: none) goes into
// every month from `from` to `to`; the lumps, in the order given, into their
// months (several in one month add up). All amounts already in cents.
struct ExtraPayments {
  Extended monthly = 0;
  std::int32_t from = 1;
  std::int32_t to = std::numeric_limits<std::int32_t>::max();
  std::vector<Lump> lumps;
};

// The plan's rows, one line per month in each store, in the row stores' text
// form (GeneralNumberText of cents).
struct PlanRows {
  RowStore PaymentRows;
  RowStore ExtraRows;
  RowStore PrincipalRows;
  RowStore InterestRows;
  RowStore BalanceRows;
};

struct ExtraPaymentPlan {
  PlanRows rows;
  // Extended sums of the rows' cent amounts; paid is payment plus extra.
  Extended totalPaid = 0;
  Extended totalExtra = 0;
  Extended totalPrincipal = 0;
  Extended totalInterest = 0;
  std::int32_t payments = 0;       // rows whose payment plus extra is not 0
  Extended lastBalance = 0;        // after the last row; 0 when paid off
  Extended interestSaved = 0;      // the baseline's total interest less the plan's
  std::int32_t paymentsSaved = 0;  // the baseline's payments less the plan's
};

// The plan over the baseline's months. Each month, every step one extended
// operation rounded to nearest: the interest on the balance; the payment cut
// to what is owed, the cut payment kept for the months after; the month's
// extras added up (the recurring one first, then the month's lumps in their
// order) and cut so that payment and extras pay no more than is owed; the
// principal part is payment plus extras less the interest. The plan ends
// after the first month whose balance is 0, else after the baseline's last
// month; a lump in a month it does not reach is neither paid nor counted.
// A fault of extended arithmetic (amounts near the top of its range) is an
// ArithmeticFault. The months of the common case (a balance of 1 to 2^45
// cents, a payment and extras of whole cents within 2^45 cents, a month that
// leaves a cent or more owed) are worked in whole cents, by a shorter exact
// route than the checked steps of every other month.
ExtraPaymentPlan BuildExtraPaymentPlan(const Baseline& baseline, const ExtraPayments& extras);

// BuildExtraPaymentPlan with every month by the checked steps, which the cent
// months must equal bit for bit: every line's amount, every sum and answer,
// and the fault (fuzz_amortization and the ExtraPaymentPaths tests hold
// them to it).
namespace general_path {
ExtraPaymentPlan BuildExtraPaymentPlan(const Baseline& baseline, const ExtraPayments& extras);
}  // namespace general_path

// One answer of a plan, as the user reads it.
struct PlanAnswer {
  std::string_view name;
  std::string text;
};

// The names of the plan's answers, in their order; the last only for a dated
// loan.
inline constexpr std::array<std::string_view, 8> kPlanAnswerNames{
    "Plan Total Paid", "Plan Total Extra", "Plan Total Interest", "Plan Number of Payments",
    "Interest Saved",  "Payments Saved",   "Plan Last Balance",   "Plan Last Payment Date"};

// The plan's answers in the order they are shown: total paid, total extra and
// total interest (MoneyText), the number of payments, the interest saved
// (MoneyText) and the payments saved, the last balance (MoneyText) and, for a
// dated loan, the date of the plan's last row (the payoff date when the
// balance is 0).
std::vector<PlanAnswer> PlanAnswers(const ExtraPaymentPlan& plan, std::optional<Date> origination = std::nullopt);

// A lump as asked for: its amount in cents and its month (from 1), or the
// date it is paid by.
struct LumpRequest {
  Extended amount = 0;
  std::int32_t month = 1;
  std::optional<Date> date;
};

// The month a lump dated `date` goes into, for a loan made on `origination`:
// the first month whose payment date (PaymentDate) is on or after it, so a
// date on or before the first payment gives month 1. std::nullopt when the
// date is after the payment date of month `months`.
std::optional<std::int32_t> LumpMonthOfDate(Date origination, std::int32_t months, Date date);

// The first lump that falls after the baseline's last month: which one it is,
// and that last month with its payment date when the loan is dated.
struct LumpPastSchedule {
  std::size_t index = 0;
  std::int32_t lastMonth = 0;
  std::optional<Date> lastDate;
};

// The lumps with their months, in the order asked, or the first one after the
// baseline's `months` (a dated lump needs `origination`, which the command
// makes sure of).
struct LumpMonths {
  std::vector<Lump> lumps;
  std::optional<LumpPastSchedule> refused;
};
LumpMonths ResolveLumps(std::span<const LumpRequest> requests, std::int32_t months,
                        std::optional<Date> origination = std::nullopt);

}  // namespace accrua
