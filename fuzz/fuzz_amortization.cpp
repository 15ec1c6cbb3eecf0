// The schedule's months in whole cents against the checked steps of every
// month (general_path::BuildAmortization): for any count, rate, payment and
// principal, the same fault or none, the same answers, the same totals and
// parts of the month in the loan state (bit for bit, also what a fault
// leaves there), and the same lines, each amount bit for bit; without its
// lines kept, the same schedule with only its number of months and its first
// and last lines.
//
// The values aim at where the cent months decide: balances and payments of
// whole cents up to and around 2^45 cents (among them 8 over a multiple of
// 16), half cents and a few units of the last place off, monthly rates that are small fractions of a power of two
// (whose interest lands exactly on half a cent) or near 16 either way, the
// rates the loan tab makes of a percentage, and any bit pattern at all.
//
// Over the same loan, a plan of extra payments (a recurring extra over a
// range of months, lumps in months around the schedule's) in whole cents
// against the checked steps of every month
// (general_path::BuildExtraPaymentPlan): the same fault or none, every line
// of its five stores bit for bit, every sum and answer bit for bit.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "core/outcome.h"
#include "fuzz/fuzz_check.h"
#include "loan/amortization.h"
#include "loan/extra_payments.h"
#include "loan/loan_state.h"

namespace accrua::fuzz {
namespace {

Extended anyBits(FuzzedDataProvider& p) {
  unsigned char raw[16] = {};
  for (int k = 0; k < 10; ++k) raw[k] = p.ConsumeIntegral<unsigned char>();
  Extended x;
  std::memcpy(&x, raw, sizeof x);
  return x;
}

// x moved by a few units of its last place either way.
Extended nudged(FuzzedDataProvider& p, Extended x) {
  const int steps = p.ConsumeIntegralInRange<int>(-3, 3);
  for (int k = 0; k < steps; ++k) x = std::nextafter(x, std::numeric_limits<Extended>::infinity());
  for (int k = 0; k > steps; --k) x = std::nextafter(x, -std::numeric_limits<Extended>::infinity());
  return x;
}

Extended amount(FuzzedDataProvider& p) {
  constexpr std::int64_t kTwo45 = std::int64_t{1} << 45;
  switch (p.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return anyBits(p);
    case 1: {  // whole cents, the amount the tab reads from a field of two decimals
      const auto cents = p.ConsumeIntegralInRange<std::int64_t>(-kTwo45 / 64, kTwo45 / 64);
      return static_cast<Extended>(cents) / 100;
    }
    case 2: {  // whole cents up to and beyond 2^45 cents
      const auto cents = p.ConsumeIntegralInRange<std::int64_t>(-4 * kTwo45, 4 * kTwo45);
      return nudged(p, static_cast<Extended>(cents) / 100);
    }
    case 3: {  // around 2^45 cents
      const auto cents = kTwo45 + p.ConsumeIntegralInRange<std::int64_t>(-3, 3);
      return nudged(p, static_cast<Extended>(cents) / 100);
    }
    case 4: {  // half cents
      const auto halves = 2 * p.ConsumeIntegralInRange<std::int64_t>(-1000000, 1000000) + 1;
      return nudged(p, static_cast<Extended>(halves) / 200);
    }
    case 5:
      return std::ldexp(static_cast<Extended>(p.ConsumeIntegral<std::int32_t>()),
                        p.ConsumeIntegralInRange<int>(-16500, 16400));
    case 6: {  // 8 cents over a multiple of 16 up to 2^45 cents: at a rate of
               // sixteenths, interest on half a cent, which a plan's one
               // multiplication and the three of the checked steps may put
               // on either side of the half
      const auto cents = 16 * p.ConsumeIntegralInRange<std::int64_t>(0, kTwo45 / 16 - 1) + 8;
      return static_cast<Extended>(p.ConsumeBool() ? cents : -cents) / 100;
    }
    default: {
      constexpr Extended kSpecial[] = {0,
                                       -0.0L,
                                       0.01L,
                                       -0.01L,
                                       1e4931L,
                                       -1e4931L,
                                       1e4900L,
                                       std::numeric_limits<Extended>::infinity(),
                                       std::numeric_limits<Extended>::quiet_NaN(),
                                       std::numeric_limits<Extended>::denorm_min(),
                                       std::numeric_limits<Extended>::max()};
      return kSpecial[p.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)];
    }
  }
}

Extended monthlyRate(FuzzedDataProvider& p) {
  switch (p.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: return anyBits(p);
    case 1: {  // a small fraction of a power of two: interest of exact half cents
      const auto m = p.ConsumeIntegralInRange<int>(-64, 64);
      return std::ldexp(static_cast<Extended>(m), -p.ConsumeIntegralInRange<int>(0, 14));
    }
    case 2: {  // a percentage as the loan tab makes its monthly rate
      const Extended percent = static_cast<Extended>(p.ConsumeIntegralInRange<int>(-150000, 150000)) / 100;
      return xmul(xmul(percent, kCent), kTwelfth);
    }
    case 3: return nudged(p, p.ConsumeBool() ? 16.0L : -16.0L);
    default: return nudged(p, static_cast<Extended>(p.ConsumeIntegralInRange<int>(-200, 200)) / 10);
  }
}

struct Built {
  std::string steps;
  std::optional<FaultKind> fault;
  LoanState state;
  LoanRows rows;
};

Built build(bool checked, bool linesKept, std::int32_t count, Extended rate, Extended payment, Extended principal,
            const LoanState& before) {
  Built b;
  b.state = before;
  b.rows.linesKept = linesKept;
  Form form;
  Outcome out(form);
  try {
    if (checked) {
      general_path::BuildAmortization(out, b.state, b.rows, count, rate, payment, principal);
    } else {
      BuildAmortization(out, b.state, b.rows, count, rate, payment, principal);
    }
  } catch (const ArithmeticFault& f) {
    b.fault = f.kind();
  }
  for (const Step& step : out.steps()) b.steps += step.text + "|";
  return b;
}

void checkSameStore(const RowStore& fast, const RowStore& checked, const std::string& detail) {
  FUZZ_CHECK(fast.size() == checked.size(), detail);
  for (std::size_t k = 0; k < fast.size(); ++k) {
    const std::optional<Extended> a = fast.amount(k);
    const std::optional<Extended> b = checked.amount(k);
    FUZZ_CHECK(a && b, detail);
    FUZZ_CHECK(sameBits(*a, *b),
               detail + ", line " + std::to_string(k + 1) + ": " + bitsOf(*a) + " against " + bitsOf(*b));
  }
}

void checkSame(const Built& fast, const Built& checked, bool linesKept, const std::string& detail) {
  FUZZ_CHECK(fast.fault == checked.fault, detail);
  FUZZ_CHECK(fast.steps == checked.steps, detail + ", answers " + fast.steps + " against " + checked.steps);
  const LoanState& a = fast.state;
  const LoanState& b = checked.state;
  FUZZ_CHECK(sameBits(a.RowInterest, b.RowInterest), detail + ", interest " + bitsOf(a.RowInterest));
  FUZZ_CHECK(sameBits(a.RowPrincipal, b.RowPrincipal), detail + ", principal " + bitsOf(a.RowPrincipal));
  FUZZ_CHECK(sameBits(a.TotalPrincipal, b.TotalPrincipal), detail + ", total principal " + bitsOf(a.TotalPrincipal));
  FUZZ_CHECK(sameBits(a.TotalInterest, b.TotalInterest), detail + ", total interest " + bitsOf(a.TotalInterest));
  FUZZ_CHECK(sameBits(a.TotalPaid, b.TotalPaid), detail + ", total paid " + bitsOf(a.TotalPaid));
  FUZZ_CHECK(fast.rows.months() == checked.rows.months(), detail);
  for (const auto& [x, y] : {std::pair(fast.rows.firstMonth, checked.rows.firstMonth),
                             std::pair(fast.rows.lastMonth, checked.rows.lastMonth)}) {
    FUZZ_CHECK(sameBits(x.payment, y.payment) && sameBits(x.principal, y.principal) &&
                   sameBits(x.interest, y.interest) && sameBits(x.balance, y.balance),
               detail + ", the first or the last month's line");
  }
  if (!linesKept) {
    FUZZ_CHECK(fast.rows.PaymentRows.empty() && fast.rows.PrincipalRows.empty() && fast.rows.InterestRows.empty() &&
                   fast.rows.BalanceRows.empty(),
               detail);
    return;
  }
  checkSameStore(fast.rows.PaymentRows, checked.rows.PaymentRows, detail + ", payments");
  checkSameStore(fast.rows.PrincipalRows, checked.rows.PrincipalRows, detail + ", principal parts");
  checkSameStore(fast.rows.InterestRows, checked.rows.InterestRows, detail + ", interest parts");
  checkSameStore(fast.rows.BalanceRows, checked.rows.BalanceRows, detail + ", balances");
}

// An extra as the tool reads one (whole cents, mostly small) or any amount.
Extended extraAmount(FuzzedDataProvider& p) {
  if (p.ConsumeBool()) return static_cast<Extended>(p.ConsumeIntegralInRange<std::int64_t>(1, 10000000)) / 100;
  return amount(p);
}

struct PlanBuilt {
  std::optional<FaultKind> fault;
  ExtraPaymentPlan plan;
};

PlanBuilt buildPlan(bool checked, const Baseline& baseline, const ExtraPayments& extras) {
  PlanBuilt b;
  try {
    b.plan = checked ? general_path::BuildExtraPaymentPlan(baseline, extras) : BuildExtraPaymentPlan(baseline, extras);
  } catch (const ArithmeticFault& f) {
    b.fault = f.kind();
  }
  return b;
}

void checkSamePlan(const PlanBuilt& fast, const PlanBuilt& checked, const std::string& detail) {
  FUZZ_CHECK(fast.fault == checked.fault, detail + ", plan fault");
  if (fast.fault) return;
  const ExtraPaymentPlan& a = fast.plan;
  const ExtraPaymentPlan& b = checked.plan;
  checkSameStore(a.rows.PaymentRows, b.rows.PaymentRows, detail + ", plan payments");
  checkSameStore(a.rows.ExtraRows, b.rows.ExtraRows, detail + ", plan extras");
  checkSameStore(a.rows.PrincipalRows, b.rows.PrincipalRows, detail + ", plan principal parts");
  checkSameStore(a.rows.InterestRows, b.rows.InterestRows, detail + ", plan interest parts");
  checkSameStore(a.rows.BalanceRows, b.rows.BalanceRows, detail + ", plan balances");
  FUZZ_CHECK(a.rows.PaymentRows == b.rows.PaymentRows && a.rows.ExtraRows == b.rows.ExtraRows &&
                 a.rows.BalanceRows == b.rows.BalanceRows,
             detail + ", plan texts");
  FUZZ_CHECK(sameBits(a.totalPaid, b.totalPaid), detail + ", plan total paid " + bitsOf(a.totalPaid));
  FUZZ_CHECK(sameBits(a.totalExtra, b.totalExtra), detail + ", plan total extra " + bitsOf(a.totalExtra));
  FUZZ_CHECK(sameBits(a.totalPrincipal, b.totalPrincipal), detail + ", plan total principal");
  FUZZ_CHECK(sameBits(a.totalInterest, b.totalInterest), detail + ", plan total interest");
  FUZZ_CHECK(sameBits(a.lastBalance, b.lastBalance), detail + ", plan last balance");
  FUZZ_CHECK(sameBits(a.interestSaved, b.interestSaved), detail + ", interest saved");
  FUZZ_CHECK(a.payments == b.payments && a.paymentsSaved == b.paymentsSaved, detail + ", plan payments counted");
}

// A plan over the loan: the extras drawn from what is left of the input.
void checkPlans(FuzzedDataProvider& p, std::int32_t count, Extended rate, Extended payment, Extended principal,
                const std::string& detail) {
  const Baseline baseline{count,     rate,       payment,
                          principal, anyBits(p), p.ConsumeIntegralInRange<std::int32_t>(-1, std::max(count, 0))};
  ExtraPayments extras;
  if (p.ConsumeBool()) extras.monthly = extraAmount(p);
  const std::int32_t edge = std::max(count, 1) + 2;
  if (p.ConsumeBool()) extras.from = p.ConsumeIntegralInRange<std::int32_t>(-1, edge);
  if (p.ConsumeBool()) extras.to = p.ConsumeIntegralInRange<std::int32_t>(-1, edge);
  const int lumps = p.ConsumeIntegralInRange<int>(0, 24);
  for (int n = 0; n < lumps; ++n) {
    const std::int32_t month = p.ConsumeIntegralInRange<std::int32_t>(-1, edge);
    extras.lumps.push_back({month, extraAmount(p)});
  }
  const std::string plan = detail + ", extra " + bitsOf(extras.monthly) + " from " + std::to_string(extras.from) +
                           " to " + std::to_string(extras.to) + ", " + std::to_string(lumps) + " lumps";
  checkSamePlan(buildPlan(false, baseline, extras), buildPlan(true, baseline, extras), plan);
}

}  // namespace
}  // namespace accrua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace accrua;
  using namespace accrua::fuzz;
  FuzzedDataProvider p(data, size);
  const std::int32_t count = p.ConsumeBool() ? p.ConsumeIntegralInRange<std::int32_t>(-2, 400)
                                             : p.ConsumeIntegralInRange<std::int32_t>(-2, kMaxLoanMonths);
  const Extended rate = monthlyRate(p);
  const Extended payment = amount(p);
  const Extended principal = amount(p);
  LoanState before;
  before.RowInterest = anyBits(p);
  before.RowPrincipal = anyBits(p);
  const std::string detail = "count " + std::to_string(count) + ", rate " + bitsOf(rate) + ", payment " +
                             bitsOf(payment) + ", principal " + bitsOf(principal);
  const Built checked = build(true, true, count, rate, payment, principal, before);
  for (const bool linesKept : {true, false}) {
    const Built fast = build(false, linesKept, count, rate, payment, principal, before);
    checkSame(fast, checked, linesKept, detail + (linesKept ? ", lines kept" : ", lines not kept"));
  }
  checkPlans(p, count, rate, payment, principal, detail);
  return 0;
}
