#include "loan/amortization.h"

#include <algorithm>
#include <cstddef>

#include "loan/cent_months.h"
#include "text/money.h"

namespace accrua {

namespace {

using cent_months::kHalfF;
using cent_months::kHundredF;
using cent_months::kNearHalfF;
using cent_months::kShiftF;
using cent_months::kTwo45;
using cent_months::kTwo45F;

// What the months change: the parts of the month being built, the three
// totals, the payment in force and the balance. The loan state receives the
// first five at the end, or where a fault ends the schedule: it then holds
// what it held when the faulting step began.
struct Months {
  Extended rowInterest = 0;
  Extended rowPrincipal = 0;
  Extended totalPrincipal = 0;
  Extended totalInterest = 0;
  Extended totalPaid = 0;
  Extended a = 0;
  Extended balance = 0;
  std::int32_t built = 0;  // months whose lines are written (or counted)
};

void keep(LoanState& state, LoanRows& rows, const Months& m) {
  state.RowInterest = m.rowInterest;
  state.RowPrincipal = m.rowPrincipal;
  state.TotalPrincipal = m.totalPrincipal;
  state.TotalInterest = m.totalInterest;
  state.TotalPaid = m.totalPaid;
  rows.monthsWithoutLines = rows.linesKept ? 0 : static_cast<std::size_t>(m.built);
}

void startSchedule(LoanRows& rows) {
  rows.BalanceRows.clear();
  rows.PrincipalRows.clear();
  rows.InterestRows.clear();
  rows.PaymentRows.clear();
  rows.monthsWithoutLines = 0;
  rows.firstMonth = LoanLine();
  rows.lastMonth = LoanLine();
}

// Room for the lines of a schedule built by the checked steps.
void reserveLines(LoanRows& rows, std::int32_t count) {
  if (count <= 0 || !rows.linesKept) return;
  const auto n = static_cast<std::size_t>(count);
  for (RowStore* store : {&rows.BalanceRows, &rows.PrincipalRows, &rows.InterestRows, &rows.PaymentRows}) {
    store->reserveAmounts(n);
  }
}

// The months from `month` to `count` by the checked operations, each step
// as the schedule is written. The month's values and the totals stay in
// registers in the loop, where every line appended to a store would
// otherwise make the compiler store and load them again.
void checkedMonths(Months& kept, LoanRows& rows, std::int32_t month, std::int32_t count, Extended monthlyRate) {
  Months m = kept;
  const bool lines = rows.linesKept;
  try {
    for (; month < count; ++month) {
      m.rowInterest = RoundToCents(xmul(m.balance, monthlyRate));
      // The last payment is cut to what is owed, and the cut amount stays in
      // force: every month after the payoff is a row of zeros.
      if (m.a > xadd(m.rowInterest, m.balance)) m.a = xadd(m.balance, m.rowInterest);
      m.rowPrincipal = RoundToCents(xsub(m.a, m.rowInterest));
      m.balance = RoundToCents(xsub(m.balance, m.rowPrincipal));

      // Each line is the GeneralNumberText of its cent amount, made when the
      // line is read.
      if (lines) {
        rows.BalanceRows.pushAmount(m.balance, AmountText::GeneralNumber);
        rows.PrincipalRows.pushAmount(m.rowPrincipal, AmountText::GeneralNumber);
        rows.InterestRows.pushAmount(m.rowInterest, AmountText::GeneralNumber);
        rows.PaymentRows.pushAmount(m.a, AmountText::GeneralNumber);
      }
      ++m.built;

      m.totalPrincipal = xadd(m.totalPrincipal, m.rowPrincipal);
      m.totalInterest = xadd(m.totalInterest, m.rowInterest);
      m.totalPaid = xadd(m.totalPaid, m.a);
    }
  } catch (...) {
    kept = m;
    throw;
  }
  kept = m;
}

// The first month's line of a schedule that was built to its end, again
// from its start: the steps cannot fault here, as they did not in the
// schedule.
LoanLine firstMonthOf(const Months& start, Extended monthlyRate) {
  Months m = start;
  LoanRows none;
  none.linesKept = false;
  checkedMonths(m, none, 0, 1, monthlyRate);
  return {m.a, m.rowPrincipal, m.rowInterest, m.balance};
}

void keepEnds(LoanRows& rows, const Months& start, const Months& end, std::int32_t count, Extended monthlyRate) {
  if (count <= 0) return;
  rows.firstMonth = firstMonthOf(start, monthlyRate);
  rows.lastMonth = {end.a, end.rowPrincipal, end.rowInterest, end.balance};
}

// The months of the common case, worked in whole cents.
//
// Every amount of a month is cents * kCent for a whole number of cents (the
// floor of RoundToCents). While the balance is from 1 to 2^45 cents, the
// payment within 2^45 cents and the monthly rate within 16 either way, and
// the payment is not cut:
// - the principal part, RoundToCents(a - interest), is (payment cents -
//   interest cents) * kCent, and the new balance, RoundToCents(balance -
//   principal), is (balance cents - principal cents) * kCent. Both operands
//   are whole cents below 2^50 times kCent, whose relative errors (2^-64
//   each, and that of kCent) put the difference times 100 within 2^-11 of
//   the whole difference: + 0.5 and the floor give it exactly.
// - the interest's cents, the floor of t + 0.5 for t = balance * rate * 100,
//   are t rounded to the nearest whole number (adding and taking away
//   1.5 * 2^63) wherever t lies farther than 2^-14 from a half: t + 0.5 then
//   lies more than 2^-14 inside the unit between two whole numbers, and its
//   rounding (2^-15 at most, t being below 2^50) cannot leave it. Nearer
//   (once in some 8000 months) the inline steps of RoundToCents give them.
// - the payment is cut only where it exceeds the interest plus the balance,
//   that is where the new balance's cents (balance + interest - payment
//   cents) are below 1, or 0 and the three amounts' errors decide: a month
//   that would leave less than a cent is left to the checked steps, as is
//   one that would leave 2^45 cents or more.
// No checked operation can fault in such a month and RoundToCents takes its
// inline steps throughout, so the month gives what the checked steps give,
// bit for bit, its totals added in the same order. What remains of a month
// is the chain from one balance's cents to the next: three multiplications
// (by kCent, the rate, 100) and two additions, the rest of the month's work
// (the parts, the totals, the checks) beside it.
//
// Where the lines are kept, `lines` points at the room of three stores for
// the months' cents: balance, principal, interest; the payment's, the same
// every month here, the caller writes. Gives the months run (from 0); wb becomes the
// balance's cents at the start of the first month not run, and the totals
// and the last month's parts are those after the months run.
struct CentLines {
  std::int64_t* balance = nullptr;
  std::int64_t* principal = nullptr;
  std::int64_t* interest = nullptr;
};

bool fitsCentMonths(Extended monthlyRate, Extended wa, Extended wb) {
  return __builtin_fabsl(monthlyRate) <= 16 && __builtin_fabsl(wa) < kTwo45 && wb >= 1 && wb < kTwo45;
}

#if defined(__x86_64__)

std::int32_t centMonths(Months& m, std::int32_t count, Extended monthlyRate, Extended wa, Extended& wb,
                        const CentLines& lines) {
  static constexpr Extended kCentValue = kCent;
  const long long waInt = static_cast<long long>(wa);
  const Extended a = m.a;
  Extended wbAt = wb;
  Extended totalPrincipal = m.totalPrincipal;
  Extended totalInterest = m.totalInterest;
  Extended totalPaid = m.totalPaid;
  long long lastWi = 0;
  std::int32_t month = 0;
  long offset = 0;  // of the month's line in each store's room
  int tie = 0;      // the month is worked again for its interest's cents
  const long kept = lines.balance != nullptr;
  // The x87 stack at the top of a month: wb, kCent, the three totals. The
  // comments name the stack from its top after each step; "e" is t less its
  // nearest whole number, of either sign. Only forms with the top as their
  // destination subtract, except where the sign does not matter.
  // clang-format off
  asm volatile(
      "fldt %[tPaid]\n\t"
      "fldt %[tInterest]\n\t"
      "fldt %[tPrincipal]\n\t"
      "fldt %[cent]\n\t"
      "fldt %[wb]\n"
      "1:\n\t"
      "fld %%st(1)\n\t"
      "fmul %%st(1), %%st\n\t"      // balance wb c tP tI tA
      "fldt %[rate]\n\t"
      "fmulp %%st, %%st(1)\n\t"     // balance*rate wb c
      "fmuls %[hundred]\n\t"        // t wb c
      "fld %%st(0)\n\t"
      "fxch %%st(1)\n\t"            // t t wb c
      "fadds %[shift]\n\t"          // v=t+S t wb c tP tI tA
      "fildll %[wa]\n\t"
      "fsubr %%st(3), %%st\n\t"     // wb-wa v t wb
      "fsubs %[shift]\n\t"          // wb-wa-S v t wb (exact)
      "fadd %%st(1), %%st\n\t"      // wbN=wb-wa+wi v t wb c tP tI tA
      "fxch %%st(1)\n\t"
      "fsubs %[shift]\n\t"          // wi wbN t wb
      "fsub %%st, %%st(2)\n\t"      // wi wbN e wb
      "fxch %%st(3)\n\t"
      "fstp %%st(0)\n\t"            // wbN e wi c tP tI tA
      "fxch %%st(1)\n\t"
      "fabs\n\t"
      "flds %[nearHalf]\n\t"        // K |e| wbN wi c tP tI tA
      "fucomip %%st(1), %%st\n\t"
      "fstp %%st(0)\n\t"            // wbN wi c tP tI tA
      "jbe 5f\n"
      "2:\n\t"
      "flds %[limit]\n\t"
      "fucomip %%st(1), %%st\n\t"
      "jbe 6f\n\t"                  // wbN at 2^45 or more
      "fld1\n\t"
      "fucomip %%st(1), %%st\n\t"
      "ja 6f\n\t"                   // wbN below 1
      "fxch %%st(1)\n\t"            // wi wbN c tP tI tA
      "fld %%st(0)\n\t"
      "fistpll %[lastWi]\n\t"
      "fld %%st(0)\n\t"
      "fmul %%st(3), %%st\n\t"      // interest wi wbN c tP tI tA
      "test %[kept], %[kept]\n\t"
      "jz 3f\n\t"
      "fld %%st(1)\n\t"
      "fistpll (%[interest],%[offset])\n"
      "3:\n\t"
      "faddp %%st, %%st(5)\n\t"     // wi wbN c tP tI tA
      "fildll %[wa]\n\t"
      "fsub %%st(1), %%st\n\t"      // wa-wi wi wbN c
      "test %[kept], %[kept]\n\t"
      "jz 4f\n\t"
      "fld %%st(0)\n\t"
      "fistpll (%[principal],%[offset])\n"
      "4:\n\t"
      "fmul %%st(3), %%st\n\t"      // principal wi wbN c tP tI tA
      "faddp %%st, %%st(4)\n\t"     // wi wbN c tP tI tA
      "fstp %%st(0)\n\t"            // wbN c tP tI tA
      "fldt %[a]\n\t"
      "faddp %%st, %%st(5)\n\t"     // wbN c tP tI tA
      "test %[kept], %[kept]\n\t"
      "jz 7f\n\t"
      "fld %%st(0)\n\t"
      "fistpll (%[balance],%[offset])\n\t"
      "add $8, %[offset]\n"
      "7:\n\t"
      "inc %[month]\n\t"
      "cmp %[count], %[month]\n\t"
      "jl 1b\n\t"
      "jmp 8f\n"
      // t lies within 2^-14 of a half (5), or the month is left to the
      // checked steps (6): wb again as at the month's start, exactly.
      "5:\n\t"
      "mov $1, %k[tie]\n"
      "6:\n\t"
      "fsub %%st(1), %%st\n\t"      // wb-wa wi c
      "fildll %[wa]\n\t"
      "faddp %%st, %%st(1)\n\t"     // wb wi c
      "fstp %%st(1)\n\t"            // wb c tP tI tA
      "test %k[tie], %k[tie]\n\t"
      "jz 8f\n\t"
      "xor %k[tie], %k[tie]\n\t"
      // wi is the floor of t + 0.5 by the inline steps of RoundToCents.
      "fld %%st(1)\n\t"
      "fmul %%st(1), %%st\n\t"
      "fldt %[rate]\n\t"
      "fmulp %%st, %%st(1)\n\t"
      "fmuls %[hundred]\n\t"        // t wb c
      "fadds %[half]\n\t"           // u wb c
      "fld %%st(0)\n\t"
      "fadds %[shift]\n\t"
      "fsubs %[shift]\n\t"          // w u wb c tP tI tA
      "fld1\n\t"
      "fsubr %%st(1), %%st\n\t"     // w-1 w u wb c tP tI tA
      "fxch %%st(1)\n\t"
      "fucomi %%st(2), %%st\n\t"
      "fcmovnbe %%st(1), %%st\n\t"  // floor(u) w-1 u wb
      "fstp %%st(1)\n\t"
      "fstp %%st(1)\n\t"            // wi wb c tP tI tA
      "fildll %[wa]\n\t"
      "fsubr %%st(2), %%st\n\t"     // wb-wa wi wb c
      "fadd %%st(1), %%st\n\t"      // wbN wi wb c
      "fxch %%st(2)\n\t"
      "fstp %%st(0)\n\t"            // wi wbN c
      "fxch %%st(1)\n\t"            // wbN wi c tP tI tA
      "jmp 2b\n"
      "8:\n\t"
      "fstpt %[wb]\n\t"
      "fstp %%st(0)\n\t"
      "fstpt %[tPrincipal]\n\t"
      "fstpt %[tInterest]\n\t"
      "fstpt %[tPaid]\n\t"
      : [wb] "+m"(wbAt), [tPrincipal] "+m"(totalPrincipal), [tInterest] "+m"(totalInterest),
        [tPaid] "+m"(totalPaid), [lastWi] "=m"(lastWi), [month] "+r"(month), [offset] "+r"(offset), [tie] "+r"(tie)
      : [rate] "m"(monthlyRate), [a] "m"(a), [cent] "m"(kCentValue), [wa] "m"(waInt), [hundred] "m"(kHundredF),
        [shift] "m"(kShiftF), [nearHalf] "m"(kNearHalfF), [half] "m"(kHalfF), [limit] "m"(kTwo45F),
        [count] "r"(count), [kept] "r"(kept), [balance] "r"(lines.balance), [principal] "r"(lines.principal),
        [interest] "r"(lines.interest)
      : "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  // clang-format on
  if (month > 0) {
    const auto wi = static_cast<Extended>(lastWi);
    m.rowInterest = wi * kCent;
    m.rowPrincipal = (wa - wi) * kCent;
  }
  m.totalPrincipal = totalPrincipal;
  m.totalInterest = totalInterest;
  m.totalPaid = totalPaid;
  wb = wbAt;
  return month;
}

#else

// Elsewhere every month takes the checked steps.
std::int32_t centMonths(Months&, std::int32_t, Extended, Extended, Extended&, const CentLines&) { return 0; }

#endif

// A schedule's frame, the same for either route: fresh stores, the months
// that `work` builds from the state's last parts (setting `start` to the
// first month's amounts), the state given what the months changed (also
// where a fault ends them), the first and last lines, and the totals shown.
template <typename Work>
void buildSchedule(Outcome& out, LoanState& state, LoanRows& rows, std::int32_t count, Extended monthlyRate,
                   Work work) {
  startSchedule(rows);
  Months m{state.RowInterest, state.RowPrincipal};
  Months start;
  try {
    work(m, start);
  } catch (...) {
    keep(state, rows, m);
    throw;
  }
  keep(state, rows, m);
  keepEnds(rows, start, m, count, monthlyRate);
  ShowLoanTotals(out, state, rows);
}

}  // namespace

void BuildAmortization(Outcome& out, LoanState& state, LoanRows& rows, std::int32_t count, Extended monthlyRate,
                       Extended payment, Extended principal) {
  buildSchedule(out, state, rows, count, monthlyRate, [&](Months& m, Months& start) {
    std::int32_t month = 0;
    Extended wa = 0;
    Extended wb = 0;
    const bool paymentInCents = WholeCentsOf(payment, wa);
    m.a = paymentInCents ? wa * kCent : RoundToCents(payment);
    const bool principalInCents = WholeCentsOf(principal, wb);
    m.balance = principalInCents ? wb * kCent : RoundToCents(principal);
    start = m;
    if (count > 0 && paymentInCents && principalInCents && fitsCentMonths(monthlyRate, wa, wb)) {
      CentLines lines;
      std::int64_t* payments = nullptr;
      if (rows.linesKept) {
        const auto n = static_cast<std::size_t>(count);
        lines = {rows.BalanceRows.centsToWrite(n), rows.PrincipalRows.centsToWrite(n),
                 rows.InterestRows.centsToWrite(n)};
        payments = rows.PaymentRows.centsToWrite(n);
      }
      month = centMonths(m, count, monthlyRate, wa, wb, lines);
      m.built = month;
      m.balance = wb * kCent;
      if (rows.linesKept) {
        const auto done = static_cast<std::size_t>(month);
        std::fill_n(payments, done, static_cast<std::int64_t>(wa));
        for (RowStore* store : {&rows.BalanceRows, &rows.PrincipalRows, &rows.InterestRows, &rows.PaymentRows}) {
          store->keepFirst(done);
        }
      }
    } else {
      reserveLines(rows, count);
    }
    checkedMonths(m, rows, month, count, monthlyRate);
  });
}

void ShowLoanTotals(Outcome& out, const LoanState& state, const LoanRows& rows) {
  out.setText(Field::MaskEdit_TotalPayments, MoneyText(state.TotalPaid));
  out.setText(Field::MaskEdit_TotalPrinciple, MoneyText(state.TotalPrincipal));
  out.setText(Field::MaskEdit_TotalInterest, MoneyText(state.TotalInterest));
  out.setText(Field::MaskEdit_TotalNumberPayments, IntegerText(static_cast<std::int64_t>(rows.months())));
  out.setText(Field::MaskEdit_YearsAnswer, IntegerText(state.LoanYears));
  out.setText(Field::MaskEdit_MonthsAnswer, IntegerText(state.LoanMonths));
  out.setText(Field::MaskEdit_PaymentAnswer, MoneyText(state.Payment));
}

void general_path::BuildAmortization(Outcome& out, LoanState& state, LoanRows& rows, std::int32_t count,
                                     Extended monthlyRate, Extended payment, Extended principal) {
  buildSchedule(out, state, rows, count, monthlyRate, [&](Months& m, Months& start) {
    reserveLines(rows, count);
    m.a = RoundToCents(payment);
    m.balance = RoundToCents(principal);
    start = m;
    checkedMonths(m, rows, 0, count, monthlyRate);
  });
}

}  // namespace accrua
