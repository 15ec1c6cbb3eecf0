// Plans of paying more, each against the figures the independent model
// computes for it (extra_payment_plans.json, written by
// tests/reference/extra_payment_cases.py and kept fresh by ctest
// extra_payment_cases_fresh), and the rules every plan keeps whatever its
// figures: the balance chain, each row's parts, no extra paid beyond what
// was asked for that month or counted twice.
#include "loan/extra_payments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "loan/payment_dates.h"
#include "loan_test_support.h"
#include "text/money.h"

namespace accrua {
namespace {

using Json = nlohmann::json;
using testing::amountBits;
using testing::bits;
using testing::LoanTab;

constexpr Date kToday{2024, 3, 5};

std::int64_t cents(const std::string& line) {
  const std::optional<Extended> v = ParseMoney(line);
  EXPECT_TRUE(v.has_value()) << line;
  return std::llround(v.value_or(0) * 100);
}

Extended centsOf(const std::string& amount) {
  const std::optional<Extended> v = ParseMoney(amount);
  EXPECT_TRUE(v.has_value()) << amount;
  return RoundToCents(v.value_or(0));
}

Date dateOf(const std::string& text) {
  const std::optional<Date> d = ParseDateText(text, kToday);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Date{});
}

LoanMode modeOf(const std::string& word) {
  if (word == "count") return LoanMode::NumberOfPayments;
  if (word == "schedule") return LoanMode::Amortization;
  return LoanMode::PaymentAmount;
}

// The loan of a case calculated as the loan tab does it.
void calculate(LoanTab& tab, const Json& loan) {
  const std::map<std::string, Field> fields{{"principal", Field::MaskEdit_Principle},
                                            {"rate", Field::MaskEdit_Interest},
                                            {"payment", Field::MaskEdit_Payment},
                                            {"years", Field::MaskEdit_Years},
                                            {"months", Field::MaskEdit_Months}};
  for (const auto& [key, field] : fields) {
    if (loan.contains(key)) tab.form.set(field, loan[key].get<std::string>());
  }
  tab.calculate(modeOf(loan["mode"]));
}

// "AMOUNT@MONTH" or "AMOUNT@mm/dd/yyyy", as the command line gives a lump.
LumpRequest lumpOf(const std::string& text) {
  const std::size_t at = text.find('@');
  LumpRequest r;
  r.amount = centsOf(text.substr(0, at));
  const std::string where = text.substr(at + 1);
  if (where.find('/') != std::string::npos) {
    r.date = dateOf(where);
  } else {
    r.month = ParseWholeNumber(where).value_or(-1);
  }
  return r;
}

std::vector<std::vector<std::string>> rowTexts(const PlanRows& r) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t k = 0; k < r.PaymentRows.size(); ++k) {
    rows.push_back({std::to_string(k + 1), r.PaymentRows.at(k), r.ExtraRows.at(k), r.PrincipalRows.at(k),
                    r.InterestRows.at(k), r.BalanceRows.at(k)});
  }
  return rows;
}

// The extra asked for month k: the recurring one in its range and the lumps
// of that month.
std::int64_t askedCents(const ExtraPayments& extras, std::int32_t k) {
  std::int64_t asked = extras.from <= k && k <= extras.to ? std::llround(extras.monthly * 100) : 0;
  for (const Lump& lump : extras.lumps) {
    if (lump.month == k) asked += std::llround(lump.amount * 100);
  }
  return asked;
}

// What holds for every plan, whatever its figures.
void expectPlanRules(const Baseline& baseline, const ExtraPayments& extras, const ExtraPaymentPlan& plan) {
  const PlanRows& r = plan.rows;
  const std::size_t n = r.PaymentRows.size();
  for (const RowStore* store : {&r.ExtraRows, &r.PrincipalRows, &r.InterestRows, &r.BalanceRows}) {
    ASSERT_EQ(store->size(), n);
  }
  ASSERT_LE(n, static_cast<std::size_t>(std::max(baseline.months, 0)));
  std::int64_t previous = std::llround(baseline.principal * 100);
  std::int64_t paid = 0, extra = 0, principal = 0, interest = 0, payments = 0;
  for (std::size_t k = 0; k < n; ++k) {
    SCOPED_TRACE("row " + std::to_string(k + 1));
    const std::int64_t balance = cents(r.BalanceRows[k]);
    const std::int64_t e = cents(r.ExtraRows[k]);
    ASSERT_EQ(balance, previous - cents(r.PrincipalRows[k]));
    EXPECT_EQ(cents(r.PaymentRows[k]) + e, cents(r.PrincipalRows[k]) + cents(r.InterestRows[k]));
    // The month's extras are paid once, and only cut where they would pay
    // more than is owed, which ends the plan.
    const std::int64_t asked = askedCents(extras, static_cast<std::int32_t>(k + 1));
    if (k + 1 < n) {
      EXPECT_EQ(e, asked);
    } else {
      EXPECT_LE(e, asked);
    }
    EXPECT_FALSE(balance == 0 && k + 1 < n) << "the plan goes on after its payoff";
    previous = balance;
    paid += cents(r.PaymentRows[k]) + e;
    extra += e;
    principal += cents(r.PrincipalRows[k]);
    interest += cents(r.InterestRows[k]);
    if (cents(r.PaymentRows[k]) + e != 0) ++payments;
  }
  EXPECT_TRUE(previous == 0 || n == static_cast<std::size_t>(baseline.months)) << "the plan stopped owing";
  EXPECT_EQ(std::llround(plan.totalPaid * 100), paid);
  EXPECT_EQ(std::llround(plan.totalExtra * 100), extra);
  EXPECT_EQ(std::llround(plan.totalPrincipal * 100), principal);
  EXPECT_EQ(std::llround(plan.totalInterest * 100), interest);
  EXPECT_EQ(plan.payments, payments);
  EXPECT_EQ(std::llround(plan.lastBalance * 100), n == 0 ? 0 : previous);
}

Date nextDay(Date d) {
  if (++d.day <= daysInMonth(d.year, d.month)) return d;
  return d.month == 12 ? Date{d.year + 1, 1, 1} : Date{d.year, d.month + 1, 1};
}

Json modelCases() {
  std::ifstream file(std::string(ACCRUA_SOURCE_DIR) + "/tests/loan/extra_payment_plans.json");
  EXPECT_TRUE(file.good());
  return Json::parse(file);
}

TEST(ExtraPaymentPlan, GivesTheModelsRowsAndAnswers) {
  const Json cases = modelCases();
  ASSERT_FALSE(cases.empty());
  for (const Json& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const Json& expect = c["expect"];
    LoanTab tab;
    calculate(tab, c["loan"]);
    ASSERT_FALSE(tab.rows.PaymentRows.empty());
    const Baseline baseline = BaselineOf(tab.form, tab.state, tab.rows);
    EXPECT_EQ(baseline.months, expect["baseline_months"].get<int>());
    EXPECT_EQ(baseline.payments, expect["baseline_payments"].get<int>());
    EXPECT_EQ(MoneyText(baseline.totalInterest), expect["baseline_interest"].get<std::string>());
    EXPECT_EQ(MoneyText(baseline.totalInterest), tab.text(Field::MaskEdit_TotalInterest));

    std::optional<Date> origination;
    if (c.contains("date")) origination = dateOf(c["date"]);
    std::vector<LumpRequest> requests;
    for (const Json& lump : c.value("lumps", Json::array())) requests.push_back(lumpOf(lump));
    const LumpMonths resolved = ResolveLumps(requests, baseline.months, origination);
    if (expect.contains("refused")) {
      const Json& refused = expect["refused"];
      ASSERT_TRUE(resolved.refused.has_value());
      EXPECT_EQ(resolved.refused->index, refused["lump"].get<std::size_t>());
      EXPECT_EQ(resolved.refused->lastMonth, refused["last_month"].get<int>());
      EXPECT_EQ(resolved.refused->lastDate ? Json(FormatDateText(*resolved.refused->lastDate)) : Json(),
                refused["last_date"]);
      continue;
    }
    ASSERT_FALSE(resolved.refused.has_value());
    std::vector<int> months;
    for (const Lump& lump : resolved.lumps) months.push_back(lump.month);
    EXPECT_EQ(months, expect["lump_months"].get<std::vector<int>>());

    ExtraPayments extras;
    extras.lumps = resolved.lumps;
    if (c.contains("extra")) extras.monthly = centsOf(c["extra"]);
    extras.from = c.value("extra_from", 1);
    if (c.contains("extra_to")) extras.to = c["extra_to"].get<int>();

    const ExtraPaymentPlan plan = BuildExtraPaymentPlan(baseline, extras);
    EXPECT_EQ(rowTexts(plan.rows), expect["rows"].get<std::vector<std::vector<std::string>>>());
    std::vector<std::vector<std::string>> answers;
    for (const PlanAnswer& a : PlanAnswers(plan, origination)) answers.push_back({std::string(a.name), a.text});
    EXPECT_EQ(answers, expect["answers"].get<std::vector<std::vector<std::string>>>());
    expectPlanRules(baseline, extras, plan);

    if (!c.contains("extra") && !c.contains("lumps")) {
      // The plan of the loan as it stands is the loan's own schedule, to the
      // character, up to the month that leaves nothing owed.
      const std::size_t n = plan.rows.PaymentRows.size();
      const LoanRows& loan = tab.rows;
      for (std::size_t k = 0; k < n; ++k) {
        SCOPED_TRACE("row " + std::to_string(k + 1));
        EXPECT_EQ(plan.rows.PaymentRows[k], loan.PaymentRows[k]);
        EXPECT_EQ(plan.rows.ExtraRows[k], "0");
        EXPECT_EQ(plan.rows.PrincipalRows[k], loan.PrincipalRows[k]);
        EXPECT_EQ(plan.rows.InterestRows[k], loan.InterestRows[k]);
        EXPECT_EQ(plan.rows.BalanceRows[k], loan.BalanceRows[k]);
      }
      // Where the loan pays nothing after that month, nothing is saved. (A
      // negative payment whose loan is paid off in its first month lends the
      // money out again the month after: the plan ends with the payoff, and
      // the model's figures above say what that saves.)
      bool paysAfter = false;
      for (std::size_t k = n; k < loan.PaymentRows.size(); ++k) paysAfter |= loan.PaymentRows[k] != "0";
      if (!paysAfter) {
        EXPECT_EQ(MoneyText(plan.interestSaved), "0.00");
        EXPECT_EQ(plan.paymentsSaved, 0);
      }
    }
  }
}

TEST(ExtraPaymentPlan, LeavesAnEmptyBaselineEmpty) {
  for (const std::int32_t months : {0, -3}) {
    SCOPED_TRACE(months);
    const Baseline baseline{months, xmul(xmul(6, kCent), kTwelfth), 599.55L, 100000, 0, 0};
    ExtraPayments extras;
    extras.monthly = 100;
    extras.lumps = {{1, 500}};
    const ExtraPaymentPlan plan = BuildExtraPaymentPlan(baseline, extras);
    EXPECT_TRUE(plan.rows.PaymentRows.empty());
    EXPECT_TRUE(plan.rows.BalanceRows.empty());
    EXPECT_EQ(plan.payments, 0);
    EXPECT_EQ(plan.lastBalance, 0);
    EXPECT_EQ(PlanAnswers(plan, Date{2024, 1, 31}).size(), 7u) << "no last payment date without a row";
  }
}

// ------------------------------------------------- cent months, checked months

// BuildExtraPaymentPlan works the months of the common case in whole cents
// and every other month by the checked steps; general_path:: takes the
// checked steps throughout. Both must give the same fault or none, every
// line's amount bit for bit (so its text), and every sum and answer bit for
// bit.
struct PlanPathCase {
  const char* name;
  Baseline baseline;
  ExtraPayments extras;
  std::optional<FaultKind> fault;
};

struct PlanBuilt {
  std::optional<FaultKind> fault;
  ExtraPaymentPlan plan;
};

PlanBuilt buildPlan(bool checked, const PlanPathCase& c) {
  PlanBuilt b;
  try {
    b.plan = checked ? general_path::BuildExtraPaymentPlan(c.baseline, c.extras)
                     : BuildExtraPaymentPlan(c.baseline, c.extras);
  } catch (const ArithmeticFault& f) {
    b.fault = f.kind();
  }
  return b;
}

void expectSamePlan(const PlanBuilt& fast, const PlanBuilt& checked) {
  ASSERT_EQ(fast.fault, checked.fault);
  const ExtraPaymentPlan& a = fast.plan;
  const ExtraPaymentPlan& b = checked.plan;
  EXPECT_EQ(amountBits(a.rows.PaymentRows), amountBits(b.rows.PaymentRows));
  EXPECT_EQ(amountBits(a.rows.ExtraRows), amountBits(b.rows.ExtraRows));
  EXPECT_EQ(amountBits(a.rows.PrincipalRows), amountBits(b.rows.PrincipalRows));
  EXPECT_EQ(amountBits(a.rows.InterestRows), amountBits(b.rows.InterestRows));
  EXPECT_EQ(amountBits(a.rows.BalanceRows), amountBits(b.rows.BalanceRows));
  EXPECT_EQ(rowTexts(a.rows), rowTexts(b.rows));
  for (const auto& [x, y] : {std::pair(a.totalPaid, b.totalPaid), std::pair(a.totalExtra, b.totalExtra),
                             std::pair(a.totalPrincipal, b.totalPrincipal), std::pair(a.totalInterest, b.totalInterest),
                             std::pair(a.lastBalance, b.lastBalance), std::pair(a.interestSaved, b.interestSaved)}) {
    EXPECT_EQ(bits(x), bits(y));
  }
  EXPECT_EQ(a.payments, b.payments);
  EXPECT_EQ(a.paymentsSaved, b.paymentsSaved);
}

ExtraPayments extrasOf(Extended monthly, std::int32_t from = 1,
                       std::int32_t to = std::numeric_limits<std::int32_t>::max(), std::vector<Lump> lumps = {}) {
  return {monthly, from, to, std::move(lumps)};
}
ExtraPayments lumpsOnly(std::vector<Lump> lumps) {
  return extrasOf(0, 1, std::numeric_limits<std::int32_t>::max(), std::move(lumps));
}

TEST(ExtraPaymentPaths, CentMonthsGiveWhatTheCheckedStepsGive) {
  using enum FaultKind;
  const Extended sixPercent = xmul(xmul(6, kCent), kTwelfth);
  const Extended halfPercent = xmul(xmul(0.5L, kCent), kTwelfth);
  constexpr Extended kTwo45Cents = 351843720888.32L;  // 2^45 cents
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended infinity = std::numeric_limits<Extended>::infinity();
  const Baseline loan{361, sixPercent, 599.55L, 100000, 115838.45L, 361};
  const Baseline longest{12000, halfPercent, 419.49L, 1000000, 0, 12000};
  const std::vector<PlanPathCase> cases = {
      {"no extras: the loan's own schedule", loan, {}, {}},
      {"an extra 100 every month", loan, extrasOf(100), {}},
      {"an extra of a cent on the longest schedule", longest, extrasOf(0.01L), {}},
      {"an extra for months 13 to 24", loan, extrasOf(250, 13, 24), {}},
      {"an extra from month 300 on: cut to what is owed", loan, extrasOf(5000, 300), {}},
      {"an extra until month 1", loan, extrasOf(40, 1, 1), {}},
      {"an extra from after to before", loan, extrasOf(40, 30, 20), {}},
      {"an extra from past the schedule", loan, extrasOf(40, 400), {}},
      {"a lump that pays the loan off at once", loan, lumpsOnly({{60, 91587.66L}}), {}},
      {"a lump larger than the balance", loan, lumpsOnly({{2, 250000}}), {}},
      {"a lump in the first month", loan, lumpsOnly({{1, 10000}}), {}},
      {"a lump in the last month", loan, lumpsOnly({{361, 10}}), {}},
      {"two lumps in one month and one the month after",
       loan,
       extrasOf(100, 1, 1000, {{12, 0.01L}, {13, 0.02L}, {12, 0.02L}}),
       {}},
      {"twenty lumps in one month", loan, lumpsOnly(std::vector<Lump>(20, Lump{100, 0.07L})), {}},
      {"lumps of months before the first and past the last", loan, lumpsOnly({{0, 500}, {-4, 7}, {400, 9}}), {}},
      {"paid off to the cent without a cut", {30, 0, 60, 1000, 0, 30}, extrasOf(40), {}},
      {"a payment cut while a negative extra leaves a balance", {4, 0, 400, 1000, 0, 4}, extrasOf(-300, 3, 3), {}},
      {"nothing paid: no payments", {12, 0, 0, 1000, 0, 0}, {}, {}},
      {"a payment cut in its last month", {5, xmul(12, kCent), 500, 1000, 0, 5}, extrasOf(1), {}},
      {"a payment below the interest: the balance grows", {24, xmul(12, kCent), 5, 1000, 0, 24}, extrasOf(2), {}},
      {"no payment: the balance passes 2^45 cents", {40, 0.5L, 0, 1e11L, 0, 0}, extrasOf(0.01L), {}},
      {"a balance one cent below 2^45 cents", {12, sixPercent, 5e9L, kTwo45Cents - 0.01L, 0, 12}, extrasOf(1e9L), {}},
      {"a balance of 2^45 cents", {12, sixPercent, 1e9L, kTwo45Cents, 0, 12}, extrasOf(3), {}},
      {"an extra of 2^45 cents", {12, sixPercent, 1e9L, kTwo45Cents - 0.01L, 0, 12}, extrasOf(kTwo45Cents), {}},
      {"an extra just below 2^45 cents",
       {12, sixPercent, 10, kTwo45Cents - 0.01L, 0, 12},
       extrasOf(kTwo45Cents - 0.01L),
       {}},
      {"a payment of 2^45 cents", {3, sixPercent, kTwo45Cents, 1e12L, 0, 3}, extrasOf(1), {}},
      {"a principal of one cent", {4, sixPercent, 0.01L, 0.01L, 0, 4}, extrasOf(0.01L), {}},
      {"no principal", {4, sixPercent, 10, 0, 0, 4}, extrasOf(5), {}},
      {"a negative principal", {6, sixPercent, -80.1L, -2500.55L, 0, 6}, extrasOf(3), {}},
      {"a negative payment", {6, sixPercent, -20, 1000, 0, 6}, extrasOf(30), {}},
      {"a negative extra", loan, extrasOf(-20, 1, 1000, {{3, -5}}), {}},
      {"an extra of -0", loan, extrasOf(-0.0L, 1, 1000, {{3, -0.0L}}), {}},
      {"extras that are no whole cents", loan, extrasOf(0.005L, 1, 1000, {{7, 1e-30L}, {8, 33.333L}}), {}},
      // A line that is no whole number of cents (a lump of half a cent, a
      // principal part of 10^30) ends its store's room of cents: the store
      // takes the months after it as they come.
      {"a lump of half a cent among whole cents", loan, extrasOf(100, 1, 1000, {{3, 0.005L}}), {}},
      {"a lump of -10^30", loan, extrasOf(100, 1, 1000, {{3, -1e30L}}), {}},
      {"a negative rate", {30, xmul(-3, kCent), 50, 1000, 0, 30}, extrasOf(4), {}},
      {"no interest", {30, 0, 40, 1000, 0, 30}, extrasOf(4, 3, 9), {}},
      // Half a cent of interest, exactly, for every odd balance of cents:
      // rounded up, where the nearest whole number would go to the even one.
      {"interest of exact halves: a monthly rate of 1/2", {40, 0.5L, 40000, 77777.77L, 0, 40}, extrasOf(0.03L), {}},
      {"interest of exact halves: a monthly rate of 1/4", {60, 0.25L, 30000, 123456.78L, 0, 60}, extrasOf(1.01L), {}},
      {"interest of exact halves: a monthly rate of -1/2", {30, -0.5L, 10, 99.99L, 0, 30}, extrasOf(0.01L), {}},
      {"interest of exact halves: a monthly rate of 3/2", {20, 1.5L, 9e6L, 6e6L + 0.03L, 0, 20}, extrasOf(7), {}},
      // A run multiplies the balance's cents by one rate made of kCent, the
      // monthly rate and 100 for its interest, and leaves a month whose
      // product lies within 2^-11 of a half to the three multiplications of
      // the checked steps: here the odd balances' interest lies about 2^-13
      // from half a cent (within that margin, outside the checked steps'
      // 2^-14), then 2^-10 from it (outside both), either way of 0.
      {"interest 2^-13 from half a cent", {40, 0.5L + 0x1p-41L, 1350000, 2684354.57L, 0, 40}, extrasOf(0.01L), {}},
      {"interest 2^-10 from half a cent", {40, 0.5L + 0x1p-41L, 10800000, 21474836.49L, 0, 40}, extrasOf(3), {}},
      {"interest 2^-13 from half a cent at a negative rate",
       {20, -0.5L - 0x1p-41L, -1350000, 2684354.57L, 0, 20},
       extrasOf(0.01L),
       {}},
      // At 5/16 a month, a balance of 8 cents more than a multiple of 16
      // (1000.08, 0.56) owes a whole number and a half of cents: the three
      // multiplications land on the half or above it, the one just below it.
      {"interest on half a cent that one multiplication puts below it",
       {30, 0.3125L, 400, 1000.08L, 0, 30},
       extrasOf(0.01L),
       {}},
      {"the same for a balance of 56 cents", {8, 0.3125L, 0.01L, 0.56L, 0, 8}, extrasOf(0.01L), {}},
      // Near 2^45 cents the two ways lie farther apart: at 15/16 a month the
      // one multiplication puts this balance's interest 2^-19 below half a
      // cent, the three on it or above.
      {"interest near 2^45 cents that one multiplication puts below half a cent",
       {3, 0.9375L, 329853038442.73L, 351843240888.24L, 0, 3},
       extrasOf(0.01L),
       {}},
      // Rates so near 0 that the product of kCent and the rate would lose
      // bits below the smallest normal amount take the three
      // multiplications.
      {"a rate of 2^-16100", {30, 0x1p-16100L, 50, 1000, 0, 30}, extrasOf(4), {}},
      {"a rate of -2^-16000", {30, -0x1p-16000L, 50, 1000, 0, 30}, extrasOf(4), {}},
      {"the smallest rate", {30, std::numeric_limits<Extended>::denorm_min(), 50, 1000, 0, 30}, extrasOf(4), {}},
      {"a monthly rate of 16", {10, 16, 1e7L, 1e5L, 0, 10}, extrasOf(1e6L), {}},
      {"a monthly rate of -16", {10, -16, 5, 1e5L, 0, 10}, extrasOf(1), {}},
      {"a monthly rate just above 16", {10, 16.000000000000000002L, 1e7L, 1e5L, 0, 10}, extrasOf(1e6L), {}},
      {"amounts of thousands of digits", {5, sixPercent, 1e4900L, 1e4900L, 0, 5}, extrasOf(1e4900L), {}},
      {"no months", {0, sixPercent, 599.55L, 100000, 0, 0}, extrasOf(100, 1, 1000, {{1, 5}}), {}},
      {"fewer than no months", {-3, sixPercent, 599.55L, 100000, 0, 0}, extrasOf(100), {}},
      // Faults: the kind, wherever in the plan the faulting step lies.
      {"two lumps whose sum overflows", loan, lumpsOnly({{100, 1e4932L}, {100, 1e4932L}}), Overflow},
      {"a lump that is not a number", loan, lumpsOnly({{100, nan}}), InvalidOperation},
      {"an infinite extra", loan, extrasOf(infinity, 50, 60), InvalidOperation},
      {"a principal whose cents overflow", {3, sixPercent, 100, 1e4931L, 0, 3}, extrasOf(1), Overflow},
      {"a payment that is not a number", {3, sixPercent, nan, 100, 0, 3}, extrasOf(1), InvalidOperation},
      {"a rate that is not a number", {3, nan, 100, 1000, 0, 3}, extrasOf(1), InvalidOperation},
      {"a balance growing 16-fold a month until it overflows",
       {12000, 15, 1, 1000, 0, 12000},
       extrasOf(0.01L),
       Overflow},
  };
  for (const PlanPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanBuilt checked = buildPlan(true, c);
    EXPECT_EQ(checked.fault, c.fault);
    expectSamePlan(buildPlan(false, c), checked);
  }
}

// A lump's month by its date, against the plain reading of the rule: the
// first month whose payment date is on or after the date, month 1 for a
// date on or before the first payment, none after the last. Every day of
// four years around loans made on the days the calendar treats apart.
TEST(LumpMonthOfDate, IsTheFirstMonthPaidOnOrAfterTheDate) {
  for (const Date origination : {Date{2023, 1, 31}, Date{2023, 1, 29}, Date{2023, 11, 30}, Date{2024, 2, 29},
                                 Date{2023, 12, 1}, Date{2023, 6, 15}}) {
    for (const std::int32_t months : {1, 2, 13, 30}) {
      for (Date date{2022, 1, 1}; date.year <= 2025; date = nextDay(date)) {
        std::optional<std::int32_t> plain;
        for (std::int32_t k = 1; k <= months && !plain; ++k) {
          if (PaymentDate(origination, static_cast<std::size_t>(k - 1)) >= date) plain = k;
        }
        ASSERT_EQ(LumpMonthOfDate(origination, months, date), plain)
            << FormatDateText(origination) << " over " << months << " months, lump on " << FormatDateText(date);
      }
    }
  }
  EXPECT_EQ(LumpMonthOfDate({2023, 1, 31}, 0, {2020, 1, 1}), std::nullopt) << "no month to pay it in";
}

}  // namespace
}  // namespace accrua
