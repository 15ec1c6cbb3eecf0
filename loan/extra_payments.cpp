#include "loan/extra_payments.h"

#include <algorithm>
#include <numeric>

#include "checks/refusal.h"
#include "loan/payment_dates.h"
#include "text/money.h"

namespace accrua {

Baseline BaselineOf(const Form& form, const LoanState& state, const LoanRows& rows) {
  Baseline b;
  b.months = static_cast<std::int32_t>(rows.PaymentRows.size());
  // The texts the Calculate rewrote, which its schedule was built from.
  b.monthlyRate = xmul(xmul(passedMoney(form.text(Field::MaskEdit_Interest)), kCent), kTwelfth);
  b.payment = RoundToCents(passedMoney(form.text(Field::MaskEdit_Payment)));
  b.principal = RoundToCents(passedMoney(form.text(Field::MaskEdit_Principle)));
  b.totalInterest = state.TotalInterest;
  // A line is "0" exactly when its cents are 0: any other whole number of
  // cents has a digit that is not 0.
  for (std::size_t k = 0; k < rows.PaymentRows.size(); ++k) {
    if (rows.PaymentRows.length(k) != 1 || rows.PaymentRows[k] != "0") ++b.payments;
  }
  return b;
}

namespace {

// A row store's text of an amount that often repeats from one month to the
// next (the payment, the recurring extra): written again only when it changes.
class RepeatedText {
 public:
  const std::string& of(Extended x) {
    if (!valid_ || x != value_) {
      text_ = GeneralNumberText(x);
      value_ = x;
      valid_ = true;
    }
    return text_;
  }

 private:
  bool valid_ = false;
  Extended value_ = 0;
  std::string text_;
};

}  // namespace

ExtraPaymentPlan BuildExtraPaymentPlan(const Baseline& baseline, const ExtraPayments& extras) {
  ExtraPaymentPlan plan;
  PlanRows& rows = plan.rows;
  const std::int32_t months = std::max(baseline.months, 0);
  // Room for every month at once: growing a store copies its lines and
  // touches fresh memory each time, which costs more than the texts. No
  // amount is longer than the principal's or the payment's text and a few
  // more digits (a growing balance), and room not used is never touched.
  const std::size_t chars = 4 + std::max(GeneralNumberText(RoundToCents(baseline.principal)).size(),
                                         GeneralNumberText(RoundToCents(baseline.payment)).size());
  for (RowStore* store :
       {&rows.PaymentRows, &rows.ExtraRows, &rows.PrincipalRows, &rows.InterestRows, &rows.BalanceRows}) {
    store->reserve(static_cast<std::size_t>(months), chars);
  }

  // The lumps by month, those of one month in the order given, so each month
  // adds its own in that order with one pass over them all.
  std::vector<std::size_t> byMonth(extras.lumps.size());
  std::iota(byMonth.begin(), byMonth.end(), std::size_t{0});
  std::stable_sort(byMonth.begin(), byMonth.end(),
                   [&](std::size_t x, std::size_t y) { return extras.lumps[x].month < extras.lumps[y].month; });
  std::size_t nextLump = 0;

  RepeatedText paymentText;
  RepeatedText extraText;
  const Extended i = baseline.monthlyRate;
  Extended a = RoundToCents(baseline.payment);
  Extended balance = RoundToCents(baseline.principal);
  for (std::int32_t k = 1; k <= months; ++k) {
    const Extended interest = RoundToCents(xmul(balance, i));
    const Extended owed = xadd(balance, interest);
    // The payment is cut to what is owed and stays cut, as in the schedule.
    if (a > owed) a = owed;

    Extended e = 0;
    if (extras.from <= k && k <= extras.to) e = xadd(e, extras.monthly);
    while (nextLump < byMonth.size() && extras.lumps[byMonth[nextLump]].month < k) ++nextLump;
    for (; nextLump < byMonth.size() && extras.lumps[byMonth[nextLump]].month == k; ++nextLump) {
      e = xadd(e, extras.lumps[byMonth[nextLump]].amount);
    }
    // The extras pay at most what the payment leaves owed: nothing once the
    // payment alone pays the loan off.
    const Extended paid = xadd(a, e);
    Extended paidWithExtra = paid;
    if (paid > owed) {
      e = xsub(owed, a);
      paidWithExtra = xadd(a, e);
    }
    const Extended principal = RoundToCents(xsub(paidWithExtra, interest));
    balance = RoundToCents(xsub(balance, principal));

    rows.PaymentRows.push_back(paymentText.of(a));
    rows.ExtraRows.push_back(extraText.of(e));
    rows.PrincipalRows.push_back(GeneralNumberText(principal));
    rows.InterestRows.push_back(GeneralNumberText(interest));
    rows.BalanceRows.push_back(GeneralNumberText(balance));

    plan.totalPaid = xadd(plan.totalPaid, paidWithExtra);
    plan.totalExtra = xadd(plan.totalExtra, e);
    plan.totalPrincipal = xadd(plan.totalPrincipal, principal);
    plan.totalInterest = xadd(plan.totalInterest, interest);
    if (paidWithExtra != 0) ++plan.payments;
    if (balance == 0) break;
  }

  plan.lastBalance = balance;
  if (rows.BalanceRows.empty()) plan.lastBalance = 0;
  plan.interestSaved = xsub(baseline.totalInterest, plan.totalInterest);
  plan.paymentsSaved = baseline.payments - plan.payments;
  return plan;
}

std::vector<PlanAnswer> PlanAnswers(const ExtraPaymentPlan& plan, std::optional<Date> origination) {
  const auto& names = kPlanAnswerNames;
  std::vector<PlanAnswer> answers{
      {names[0], MoneyText(plan.totalPaid)},     {names[1], MoneyText(plan.totalExtra)},
      {names[2], MoneyText(plan.totalInterest)}, {names[3], IntegerText(plan.payments)},
      {names[4], MoneyText(plan.interestSaved)}, {names[5], IntegerText(plan.paymentsSaved)},
      {names[6], MoneyText(plan.lastBalance)},
  };
  if (origination && !plan.rows.PaymentRows.empty()) {
    answers.push_back({names[7], FormatDateText(PaymentDate(*origination, plan.rows.PaymentRows.size() - 1))});
  }
  return answers;
}

std::optional<std::int32_t> LumpMonthOfDate(Date origination, std::int32_t months, Date date) {
  if (months < 1) return std::nullopt;
  // Payment k falls in the k-th calendar month after the origination's, so
  // only the payment in the date's own month can fall on either side of it:
  // those before it are in earlier months, those after it in later ones.
  const std::int64_t sameMonth = (static_cast<std::int64_t>(date.year) - origination.year) * 12 +
                                 (static_cast<std::int64_t>(date.month) - origination.month);
  std::int64_t k = 1;
  if (sameMonth >= 1) {
    k = sameMonth;
    if (k <= months && PaymentDate(origination, static_cast<std::size_t>(k - 1)) < date) ++k;
  }
  if (k > months) return std::nullopt;
  return static_cast<std::int32_t>(k);
}

LumpMonths ResolveLumps(std::span<const LumpRequest> requests, std::int32_t months, std::optional<Date> origination) {
  LumpMonths result;
  result.lumps.reserve(requests.size());
  for (std::size_t n = 0; n < requests.size(); ++n) {
    const LumpRequest& r = requests[n];
    std::optional<std::int32_t> month = r.month;
    if (r.date) {
      month = origination ? LumpMonthOfDate(*origination, months, *r.date) : std::nullopt;
    } else if (r.month > months) {
      month = std::nullopt;
    }
    if (!month) {
      LumpPastSchedule refused{n, months, std::nullopt};
      if (origination && months >= 1)
        refused.lastDate = PaymentDate(*origination, static_cast<std::size_t>(months - 1));
      result.refused = refused;
      return result;
    }
    result.lumps.push_back({*month, r.amount});
  }
  return result;
}

}  // namespace accrua
