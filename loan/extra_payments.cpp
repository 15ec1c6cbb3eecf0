#include "loan/extra_payments.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "checks/refusal.h"
#include "loan/cent_months.h"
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
  // A line is "0" exactly when it holds 0 (or -0, which reads the same): any
  // other amount has a digit that is not 0 among its 15.
  const RowStore& payments = rows.PaymentRows;
  if (const std::optional<std::size_t> n = payments.nonZeroAmounts()) {
    b.payments = static_cast<std::int32_t>(*n);
    return b;
  }
  for (std::size_t k = 0; k < payments.size(); ++k) {
    if (payments.length(k) != 1 || payments[k] != "0") ++b.payments;
  }
  return b;
}

namespace {

using cent_months::kNearHalf;
using cent_months::kShift;
using cent_months::kShiftF;
using cent_months::kTwo45;
using cent_months::kTwo45F;

// The lumps of each month in the order given, for months taken in
// increasing order: one pass over the lumps sorted by month (stably).
class LumpsByMonth {
 public:
  explicit LumpsByMonth(std::span<const Lump> lumps) : lumps_(lumps), order_(lumps.size()) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t x, std::size_t y) { return lumps_[x].month < lumps_[y].month; });
  }

  // The lumps of month k, those of earlier months passed over.
  std::span<const std::size_t> take(std::int32_t k) {
    const std::size_t from = next(k);
    while (next_ < order_.size() && lumps_[order_[next_]].month == k) ++next_;
    return {order_.data() + from, next_ - from};
  }
  // The first month from k on that has a lump; none past the last.
  std::int32_t nextMonth(std::int32_t k) {
    const std::size_t n = next(k);
    return n < order_.size() ? lumps_[order_[n]].month : std::numeric_limits<std::int32_t>::max();
  }
  const Lump& operator[](std::size_t n) const { return lumps_[n]; }

 private:
  std::size_t next(std::int32_t k) {
    while (next_ < order_.size() && lumps_[order_[next_]].month < k) ++next_;
    return next_;
  }
  std::span<const Lump> lumps_;
  std::vector<std::size_t> order_;
  std::size_t next_ = 0;
};

// What the months change: the payment in force, the balance, the sums and
// the months built.
struct PlanMonths {
  Extended a = 0;
  Extended balance = 0;
  Extended totalPaid = 0;
  Extended totalExtra = 0;
  Extended totalPrincipal = 0;
  Extended totalInterest = 0;
  std::int32_t payments = 0;
  std::int32_t built = 0;

  void add(Extended paid, Extended e, Extended principal, Extended interest) {
    totalPaid = totalPaid + paid;
    totalExtra = totalExtra + e;
    totalPrincipal = xadd(totalPrincipal, principal);
    totalInterest = xadd(totalInterest, interest);
    if (paid != 0) ++payments;
    ++built;
  }
};

std::array<RowStore*, 5> storesOf(PlanRows& rows) {
  return {&rows.PaymentRows, &rows.ExtraRows, &rows.PrincipalRows, &rows.InterestRows, &rows.BalanceRows};
}

// The plan's lines pushed as amounts, each read as its GeneralNumberText.
class PushedLines {
 public:
  PushedLines(PlanRows& rows, std::int32_t months) : rows_(rows) {
    for (RowStore* store : storesOf(rows_)) store->reserveAmounts(static_cast<std::size_t>(months));
  }
  void push(Extended a, Extended e, Extended principal, Extended interest, Extended balance) {
    const std::array<Extended, 5> line{a, e, principal, interest, balance};
    const std::array<RowStore*, 5> stores = storesOf(rows_);
    for (std::size_t s = 0; s < stores.size(); ++s) stores[s]->pushAmount(line[s], AmountText::GeneralNumber);
  }

 private:
  PlanRows& rows_;
};

// Month k by the checked steps, every one an extended operation rounded to
// nearest.
template <class Lines>
void checkedMonth(PlanMonths& m, Lines& lines, Extended i, const ExtraPayments& extras, LumpsByMonth& lumps,
                  std::int32_t k) {
  const Extended interest = RoundToCents(xmul(m.balance, i));
  const Extended owed = xadd(m.balance, interest);
  // The payment is cut to what is owed and stays cut, as in the schedule.
  if (m.a > owed) m.a = owed;

  Extended e = 0;
  if (extras.from <= k && k <= extras.to) e = xadd(e, extras.monthly);
  for (const std::size_t n : lumps.take(k)) e = xadd(e, lumps[n].amount);
  // The extras pay at most what the payment leaves owed: nothing once the
  // payment alone pays the loan off.
  const Extended paid = xadd(m.a, e);
  Extended paidWithExtra = paid;
  if (paid > owed) {
    e = xsub(owed, m.a);
    paidWithExtra = xadd(m.a, e);
  }
  const Extended principal = RoundToCents(xsub(paidWithExtra, interest));
  m.balance = RoundToCents(xsub(m.balance, principal));
  lines.push(m.a, e, principal, interest, m.balance);
  m.add(paidWithExtra, e, principal, interest);
}

// The months of the common case, worked in whole cents.
//
// Every amount of a month is cents * kCent for a whole number of cents
// (RoundToCents's floor), and so are the extras. Over months without a lump
// and with the same extras, while the balance is from 1 to 2^45 cents, the
// payment and the extras within 2^45 cents (the extras not below 0) and the
// monthly rate within 16 either way, a month that leaves a cent or more owed
// goes as follows:
// - nothing is cut: payment plus extras are a whole cent or more below what
//   is owed, and the amounts' errors (a few 2^-64 of amounts below 2^50
//   cents) are far too small to turn the comparisons;
// - the interest's cents are those RoundToCents finds (WholeCentsOf of
//   balance x rate), so its amount is the same, bit for bit;
// - the principal part, RoundToCents(payment + extras - interest), is
//   (payment cents + extra cents - interest cents) * kCent: the difference
//   times 100 lies within 2^-10 of that whole number, so + 0.5 and the floor
//   give it; and the new balance is (balance cents - principal cents) *
//   kCent the same way;
// - the amount paid and the sums are the same operations on the same values
//   as in the checked steps.
// No checked operation can fault in such a month. What remains of a month is
// the chain from one balance's cents to the next; the sums are added after
// the months, in their order. A month that would leave less than a cent (the
// payoff, a cut payment or extra) or 2^45 cents or more, a month with a lump,
// and every month while the payment, the extras or the balance is no amount
// of whole cents within the range take the checked steps.

bool sameBits(Extended x, Extended y) { return __builtin_memcmp(&x, &y, 10) == 0; }

// A whole number below 2^63 in magnitude, as the x87 unit stores it
// (rounding to nearest, here exact), without the two changes of its control
// word that a conversion in C++ makes around the store.
std::int64_t wholeNumber(Extended x) {
  std::int64_t n;
  asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
  return n;
}

// The whole cents of an amount that is exactly cents * kCent, bit for bit,
// below 2^62 cents in magnitude.
bool exactCents(Extended x, Extended& cents) {
  Extended c = 0;
  if (!WholeCentsOf(x, c) || !sameBits(c * kCent, x)) return false;
  cents = c;
  return true;
}

// One store of a plan whose lines are written where they lie as whole cents,
// read as the amounts cents * kCent; from a line that is no such amount on,
// the store takes its lines as they come.
class PlacedStore {
 public:
  PlacedStore(RowStore& store, std::size_t n) : store_(store), room_(store.centsToWrite(n)), size_(n) {}

  void put(std::size_t k, Extended x) {
    Extended c = 0;
    if (room_ && k < size_ && exactCents(x, c)) {
      room_[k] = wholeNumber(c);
      return;
    }
    leaveRoom(k);
    store_.pushAmount(x, AmountText::GeneralNumber);
  }
  // Room for the lines from k on, nullptr once the store takes its lines as
  // they come.
  std::int64_t* room(std::size_t k) const { return room_ ? room_ + k : nullptr; }
  // Lines k to k + n - 1 holding these cents, unless they were written in
  // the store's room already.
  void fill(std::size_t k, std::size_t n, const std::int64_t* cents) {
    if (room_ && cents == room_ + k) return;
    for (std::size_t j = 0; j < n; ++j) put(k + j, static_cast<Extended>(cents[j]) * kCent);
  }
  void finish(std::size_t lines) { leaveRoom(lines); }

 private:
  void leaveRoom(std::size_t k) {
    if (!room_) return;
    store_.keepFirst(k);
    room_ = nullptr;
  }
  RowStore& store_;
  std::int64_t* room_;
  std::size_t size_;
};

// The plan's five stores, each written where its lines lie.
struct PlacedLines {
  PlacedLines(PlanRows& rows, std::int32_t months)
      : payment(rows.PaymentRows, count(months)),
        extra(rows.ExtraRows, count(months)),
        principal(rows.PrincipalRows, count(months)),
        interest(rows.InterestRows, count(months)),
        balance(rows.BalanceRows, count(months)) {}

  void push(Extended a, Extended e, Extended p, Extended i, Extended b) {
    payment.put(built, a);
    extra.put(built, e);
    principal.put(built, p);
    interest.put(built, i);
    balance.put(built, b);
    ++built;
  }
  void finish() {
    for (PlacedStore* s : {&payment, &extra, &principal, &interest, &balance}) s->finish(built);
  }

  static std::size_t count(std::int32_t months) { return static_cast<std::size_t>(std::max(months, 0)); }

  PlacedStore payment, extra, principal, interest, balance;
  std::size_t built = 0;
};

// The state of a run of cent months: the balance's cents and the four sums,
// which the months add as they go.
struct CentRun {
  Extended b = 0;
  Extended totalPrincipal = 0;
  Extended totalInterest = 0;
  Extended totalPaid = 0;
  Extended totalExtra = 0;
};

// Where the run's months write their lines' cents, and what they pay.
struct CentParts {
  Extended paidCents = 0;    // payment plus extras, below 2^46 cents
  Extended paidAmount = 0;   // as the checked steps add it up
  Extended extraAmount = 0;  // the extras' amount
  std::int64_t paymentCents = 0;
  std::int64_t extraCents = 0;
  std::int64_t* payment = nullptr;
  std::int64_t* extra = nullptr;
  std::int64_t* principal = nullptr;
  std::int64_t* interest = nullptr;
  std::int64_t* balance = nullptr;
};

// Month j of a run. The interest's cents are the floor of t + 0.5
// (RoundToCents of x). Where t lies farther than 2^-14 from a half they are
// t rounded to the nearest whole number (adding and taking away
// 1.5 * 2^63): t + 0.5 then lies more than 2^-14 inside the unit between two
// whole numbers, and its rounding (2^-15 at most, t being below 2^49) cannot
// leave it. False, changing nothing, for a month that would leave less than
// a cent or 2^45 cents or more.
bool centMonth(CentRun& r, Extended i, const CentParts& parts, std::size_t j) {
  const Extended x = r.b * kCent * i;
  const Extended t = x * 100.0L;
  Extended wi = (t + kShift) - kShift;
  if (__builtin_expect(!(__builtin_fabsl(t - wi) < kNearHalf), 0)) WholeCentsOf(x, wi);
  const Extended left = (r.b - parts.paidCents) + wi;
  if (!(left >= 1 && left < kTwo45)) return false;
  const Extended principal = parts.paidCents - wi;
  parts.payment[j] = parts.paymentCents;
  parts.extra[j] = parts.extraCents;
  parts.interest[j] = wholeNumber(wi);
  parts.principal[j] = wholeNumber(principal);
  parts.balance[j] = wholeNumber(left);
  r.totalInterest = r.totalInterest + wi * kCent;
  r.totalPrincipal = r.totalPrincipal + principal * kCent;
  r.totalPaid = r.totalPaid + parts.paidAmount;
  r.totalExtra = r.totalExtra + parts.extraAmount;
  r.b = left;
  return true;
}

// The rate a run's months multiply a balance's cents by at once, for t:
// (kCent x i) x 100, each step rounded to nearest, then b x that rounded
// again. Against t as centMonth and the checked steps make it,
// ((b x kCent) x i) x 100, both are the same exact product with three
// roundings, each of a relative error of 2^-64 at most: for |t| below 2^49
// they lie within 6 x 2^-15 < 2^-12 of each other. So where the one
// multiplication's t lies farther than 2^-11 from a half, the checked t
// lies farther than 2^-12 from it (more than the 2^-14 centMonth needs),
// on the same side: the nearest whole number is the same, and so is the
// floor of t + 0.5. The bound holds only while no product loses bits below
// the smallest normal amount: false for a rate so near 0 (yet not 0) that
// one could.
bool runRate(Extended i, Extended& rate) {
  if (i != 0 && !(__builtin_fabsl(i) >= 0x1p-16000L)) return false;
  rate = kCent * i * 100.0L;
  return true;
}

#if defined(__x86_64__)

// Months j to n - 1 of a run, while t (the balance's cents times the run's
// rate) lies farther than 2^-11 from a half and the month leaves a cent to
// 2^45 cents; gives the first month not run. The chain from one balance's
// cents to the next is one multiplication and two additions: the new
// balance's cents, b - paid + wi, are taken from t + 1.5 * 2^63 directly
// (from 2^63 on every whole number is exact), beside the interest's cents.
std::size_t centMonthsInline(CentRun& r, Extended runRate, const CentParts& parts, std::size_t j, std::size_t n) {
  static constexpr Extended kCentValue = kCent;
  static constexpr std::uint32_t kNearHalfBits = 0x3EFFC000;  // 0.5 - 2^-11 as a float
  static_assert(std::bit_cast<float>(kNearHalfBits) == 0.5f - 1.0f / 2048);
  const double paid = static_cast<double>(parts.paidCents);  // exact: below 2^53
  Extended b = r.b;
  Extended totalPrincipal = r.totalPrincipal;
  Extended totalInterest = r.totalInterest;
  Extended totalPaid = r.totalPaid;
  Extended totalExtra = r.totalExtra;
  long offset = static_cast<long>(j * sizeof(std::int64_t));
  const long end = static_cast<long>(n * sizeof(std::int64_t));
  if (offset >= end) return j;
  float e = 0;
  // The x87 stack at the top of a month: b, kCent, the four sums. The
  // comments name the stack from its top after each step; "e" is t less its
  // nearest whole number, of either sign, which is stored as a float for
  // its test: rounding cannot take it below 0.5 - 2^-11, a float. Only forms
  // with the top as their destination subtract, except where the sign does
  // not matter.
  // clang-format off
  asm volatile(
      "fldt %[tExtra]\n\t"
      "fldt %[tPaid]\n\t"
      "fldt %[tInterest]\n\t"
      "fldt %[tPrincipal]\n\t"
      "fldt %[cent]\n\t"
      "fldt %[b]\n"
      "1:\n\t"
      "fldt %[rate]\n\t"
      "fmul %%st(1), %%st\n\t"      // t b c P I A X
      "fxch %%st(1)\n\t"
      "fsubs %[shift]\n\t"
      "fsubl %[paid]\n\t"           // b-S-paid t c P I A X (exact)
      "fld %%st(1)\n\t"
      "fadds %[shift]\n\t"          // v=t+S b-S-paid t c P I A X
      "fadd %%st, %%st(1)\n\t"      // v left t c P I A X
      "fsubs %[shift]\n\t"          // wi left t c P I A X
      "fsub %%st, %%st(2)\n\t"      // wi left e c P I A X
      "fxch %%st(2)\n\t"
      "fstps %[e]\n\t"              // left wi c P I A X
      "movl %[e], %%eax\n\t"
      "andl $0x7fffffff, %%eax\n\t"
      "cmpl %[nearHalf], %%eax\n\t"
      "jae 2f\n\t"                  // t within 2^-11 of a half
      "flds %[limit]\n\t"
      "fucomip %%st(1), %%st\n\t"
      "jbe 2f\n\t"                  // left at 2^45 or more
      "fld1\n\t"
      "fucomip %%st(1), %%st\n\t"
      "ja 2f\n\t"                   // left below 1
      "fxch %%st(1)\n\t"            // wi left c P I A X
      "movq %[paymentCents], (%[payment],%[offset])\n\t"
      "movq %[extraCents], (%[extra],%[offset])\n\t"
      "fld %%st(0)\n\t"
      "fistpll (%[interest],%[offset])\n\t"
      "fld %%st(0)\n\t"
      "fmul %%st(3), %%st\n\t"      // interest wi left c P I A X
      "faddp %%st, %%st(5)\n\t"     // wi left c P I A X
      "fsubrl %[paid]\n\t"          // paid-wi left c P I A X
      "fld %%st(0)\n\t"
      "fistpll (%[principal],%[offset])\n\t"
      "fmul %%st(2), %%st\n\t"      // principal left c P I A X
      "faddp %%st, %%st(3)\n\t"     // left c P I A X
      "fld %%st(0)\n\t"
      "fistpll (%[balance],%[offset])\n\t"
      "fldt %[paidAmount]\n\t"
      "faddp %%st, %%st(5)\n\t"     // left c P I A X
      "fldt %[extraAmount]\n\t"
      "faddp %%st, %%st(6)\n\t"     // left c P I A X
      "add $8, %[offset]\n\t"
      "cmp %[end], %[offset]\n\t"
      "jl 1b\n\t"
      "jmp 3f\n"
      // The month is left to centMonth: b again at the top, b = left - wi +
      // paid exactly.
      "2:\n\t"
      "fsub %%st(1), %%st\n\t"      // left-wi wi c P I A X
      "faddl %[paid]\n\t"           // b wi c P I A X
      "fstp %%st(1)\n"              // b c P I A X
      "3:\n\t"
      "fstpt %[b]\n\t"
      "fstp %%st(0)\n\t"
      "fstpt %[tPrincipal]\n\t"
      "fstpt %[tInterest]\n\t"
      "fstpt %[tPaid]\n\t"
      "fstpt %[tExtra]\n\t"
      : [b] "+m"(b), [tPrincipal] "+m"(totalPrincipal), [tInterest] "+m"(totalInterest), [tPaid] "+m"(totalPaid),
        [tExtra] "+m"(totalExtra), [offset] "+r"(offset), [e] "=m"(e)
      : [rate] "m"(runRate), [cent] "m"(kCentValue), [paid] "m"(paid), [paidAmount] "m"(parts.paidAmount),
        [extraAmount] "m"(parts.extraAmount), [shift] "m"(kShiftF), [nearHalf] "i"(kNearHalfBits), [limit] "m"(kTwo45F),
        [end] "m"(end), [paymentCents] "x"(parts.paymentCents), [extraCents] "x"(parts.extraCents),
        [payment] "r"(parts.payment), [extra] "r"(parts.extra), [principal] "r"(parts.principal),
        [interest] "r"(parts.interest), [balance] "r"(parts.balance)
      : "cc", "memory", "eax", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  // clang-format on
  r.b = b;
  r.totalPrincipal = totalPrincipal;
  r.totalInterest = totalInterest;
  r.totalPaid = totalPaid;
  r.totalExtra = totalExtra;
  return static_cast<std::size_t>(offset) / sizeof(std::int64_t);
}

#else

// Elsewhere every month of a run goes through centMonth.
std::size_t centMonthsInline(CentRun&, Extended, const CentParts&, std::size_t j, std::size_t) { return j; }

#endif

// The cent months from k to before `end`, all with the extra e, while each is
// of the common case; gives the first month not run.
std::int32_t centMonths(PlanMonths& m, PlacedLines& lines, Extended i, Extended e, std::int32_t k, std::int32_t end,
                        std::vector<std::int64_t>& spare) {
  Extended wa = 0;
  Extended b = 0;
  Extended we = 0;
  if (!(__builtin_fabsl(i) <= 16) || !exactCents(m.a, wa) || !(__builtin_fabsl(wa) < kTwo45) ||
      !exactCents(m.balance, b) || !(b >= 1 && b < kTwo45) || !exactCents(e, we) || !(we >= 0 && we < kTwo45)) {
    return k;
  }
  const auto first = static_cast<std::size_t>(m.built);
  const auto n = static_cast<std::size_t>(end - k);
  // The lines' cents go where they lie, or to spare room first.
  std::array<std::int64_t*, 5> at{lines.payment.room(first), lines.extra.room(first), lines.principal.room(first),
                                  lines.interest.room(first), lines.balance.room(first)};
  if (std::find(at.begin(), at.end(), nullptr) != at.end()) {
    spare.resize(at.size() * n);
    for (std::size_t s = 0; s < at.size(); ++s) at[s] = spare.data() + s * n;
  }
  const auto [pay, ext, p, in, bal] = at;
  // The sums are added as the checked steps add them but without their
  // test: adding an amount below 2^51 cents to a finite sum cannot overflow
  // (the largest finite value is half a unit of its last place, 2^16319,
  // from overflowing), and the sums are finite, each made by checked
  // additions or these.
  const Extended paid = m.a + e;
  const CentParts parts{wa + we, paid, e, wholeNumber(wa), wholeNumber(we), pay, ext, p, in, bal};
  CentRun r{b, m.totalPrincipal, m.totalInterest, m.totalPaid, m.totalExtra};
  Extended rate = 0;
  const bool oneMultiplication = runRate(i, rate);
  std::size_t run = 0;
  while (run < n) {
    if (oneMultiplication) run = centMonthsInline(r, rate, parts, run, n);
    if (run == n || !centMonth(r, i, parts, run)) break;
    ++run;
  }
  // The lines of the months run.
  if (run == 0) return k;
  lines.payment.fill(first, run, pay);
  lines.extra.fill(first, run, ext);
  lines.principal.fill(first, run, p);
  lines.interest.fill(first, run, in);
  lines.balance.fill(first, run, bal);
  lines.built += run;
  m.totalPaid = r.totalPaid;
  m.totalExtra = r.totalExtra;
  m.totalPrincipal = r.totalPrincipal;
  m.totalInterest = r.totalInterest;
  const auto months = static_cast<std::int32_t>(run);
  if (paid != 0) m.payments += months;
  m.built += months;
  m.balance = r.b * kCent;
  return k + months;
}

// The answers of the months built.
void finish(ExtraPaymentPlan& plan, const PlanMonths& m, const Baseline& baseline) {
  plan.totalPaid = m.totalPaid;
  plan.totalExtra = m.totalExtra;
  plan.totalPrincipal = m.totalPrincipal;
  plan.totalInterest = m.totalInterest;
  plan.payments = m.payments;
  plan.lastBalance = m.built > 0 ? m.balance : 0;
  plan.interestSaved = xsub(baseline.totalInterest, plan.totalInterest);
  plan.paymentsSaved = baseline.payments - plan.payments;
}

PlanMonths startOf(const Baseline& baseline) {
  PlanMonths m;
  m.a = RoundToCents(baseline.payment);
  m.balance = RoundToCents(baseline.principal);
  return m;
}

}  // namespace

ExtraPaymentPlan BuildExtraPaymentPlan(const Baseline& baseline, const ExtraPayments& extras) {
  ExtraPaymentPlan plan;
  const std::int32_t months = std::max(baseline.months, 0);
  PlanMonths m = startOf(baseline);
  PlacedLines lines(plan.rows, months);
  LumpsByMonth lumps(extras.lumps);
  const Extended i = baseline.monthlyRate;
  const Extended monthly = Extended(0) + extras.monthly;  // a month's extras as the checked steps add them
  std::vector<std::int64_t> spare;
  for (std::int32_t k = 1; k <= months;) {
    // The months up to the next that has a lump or where the recurring
    // extra starts or ends share their extras.
    const bool inRange = extras.from <= k && k <= extras.to;
    std::int32_t end = std::min(lumps.nextMonth(k), months + 1);
    if (inRange && extras.to < end) end = extras.to + 1;
    if (!inRange && k < extras.from && extras.from < end && extras.from <= extras.to) end = extras.from;
    if (k < end) k = centMonths(m, lines, i, inRange ? monthly : Extended(0), k, end, spare);
    if (k < end || k == lumps.nextMonth(k)) {
      if (k > months) break;
      checkedMonth(m, lines, i, extras, lumps, k);
      if (m.balance == 0) break;
      ++k;
    }
  }
  lines.finish();
  finish(plan, m, baseline);
  return plan;
}

ExtraPaymentPlan general_path::BuildExtraPaymentPlan(const Baseline& baseline, const ExtraPayments& extras) {
  ExtraPaymentPlan plan;
  const std::int32_t months = std::max(baseline.months, 0);
  PlanMonths m = startOf(baseline);
  PushedLines lines(plan.rows, months);
  LumpsByMonth lumps(extras.lumps);
  for (std::int32_t k = 1; k <= months; ++k) {
    checkedMonth(m, lines, baseline.monthlyRate, extras, lumps, k);
    if (m.balance == 0) break;
  }
  finish(plan, m, baseline);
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
