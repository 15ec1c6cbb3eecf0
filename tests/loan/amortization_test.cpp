/*
 * Checks amortization schedules in whole cents, row by row and against their totals, then compares
 * two ways of building the same schedule bit for bit. Some tests type a loan into a LoanTab and
 * calculate it; others call BuildAmortization directly with a form, a state and row stores. For
 * the comparison, build runs one PathCase down a chosen path and gathers steps, fault, state and
 * rows in a Built, and expectSameSchedule compares two of these. Listed faults are also checked on
 * the checked path itself, so two paths that go wrong alike do not pass unnoticed. The last test
 * gives ShowLoanTotals a handmade state and reads back the recorded steps.
 */
#include "loan/amortization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "loan/loan_command.h"
#include "loan_test_support.h"
#include "text/money.h"

namespace accrua {
namespace {

using testing::amountBits;
using testing::bits;
using testing::LoanTab;

// Turns a displayed amount into an integer, so that sums and differences of lines compare exactly.
// Text that does not parse is reported as a failure and then counts as 0, which lets the test go
// on.
std::int64_t cents(const std::string& line) {
  const std::optional<Extended> v = ParseMoney(line);
  EXPECT_TRUE(v.has_value()) << line;
  // Rounding absorbs the error of a binary fraction: 100.01 times 100 may land just beside 10001,
  // and truncation could then lose a cent.
  return std::llround(v.value_or(0) * 100);
}

// Follows the printed lines the way a reader with a calculator would, since each row must agree
// with the rounded amounts shown and not just with hidden, more exact ones.
TEST(BuildAmortization, EachBalanceIsThePreviousLessThePrincipalPart) {
  struct Case {
    const char* name;
    LoanMode mode;
    const char* principal;
    const char* rate;
    const char* payment;
    const char* years;
    const char* months;
  };
  // The first case enters 0 as its payment and the second 0 years and 0 months, the figures their
  // modes have to find. The others give payment and term as they stand, including signs and sizes
  // that never pay the loan off.
  const std::vector<Case> cases = {
      {"100000 at 6 % over 30 years", LoanMode::PaymentAmount, "100000", "6", "0", "30", "0"},
      {"count 500.01 on 100000 at 6 %", LoanMode::NumberOfPayments, "100000", "6", "500.01", "0", "0"},
      {"payment below the interest", LoanMode::Amortization, "1000", "12", "5", "2", "0"},
      {"negative principal and payment", LoanMode::Amortization, "-2500.55", "7.25", "-80.1", "3", "1"},
      {"negative rate", LoanMode::Amortization, "1000", "-3", "50", "2", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTab tab;
    tab.type({{Field::MaskEdit_Principle, c.principal},
              {Field::MaskEdit_Interest, c.rate},
              {Field::MaskEdit_Payment, c.payment},
              {Field::MaskEdit_Years, c.years},
              {Field::MaskEdit_Months, c.months}});
    tab.calculate(c.mode);
    const LoanRows& r = tab.rows;
    // These are assertions because the loop below uses one index for all four stores; going on
    // with unequal sizes would read past the end of one of them.
    ASSERT_FALSE(r.PaymentRows.empty());
    ASSERT_EQ(r.PrincipalRows.size(), r.PaymentRows.size());
    ASSERT_EQ(r.InterestRows.size(), r.PaymentRows.size());
    ASSERT_EQ(r.BalanceRows.size(), r.PaymentRows.size());

    // The chain starts from the principal as the form shows it after the calculation, so row 1 is
    // checked by the same rule as the rest.
    std::int64_t previous = cents(tab.text(Field::MaskEdit_Principle));
    std::int64_t paid = 0, principal = 0, interest = 0;
    for (std::size_t k = 0; k < r.BalanceRows.size(); ++k) {
      SCOPED_TRACE("row " + std::to_string(k + 1));
      const std::int64_t balance = cents(r.BalanceRows[k]);
      // A broken link stops the test here, as every later row would build on the wrong balance.
      // For 1000 at 12 % with a payment of 5, the first interest is 10, the principal part is -5
      // and the balance grows to 1005.
      ASSERT_EQ(balance, previous - cents(r.PrincipalRows[k]));
      EXPECT_EQ(cents(r.PaymentRows[k]), cents(r.PrincipalRows[k]) + cents(r.InterestRows[k]));
      // Every line reads back as the same whole cents.
      EXPECT_EQ(GeneralNumberText(ParseMoney(r.BalanceRows[k]).value()), r.BalanceRows[k]);
      previous = balance;
      paid += cents(r.PaymentRows[k]);
      principal += cents(r.PrincipalRows[k]);
      interest += cents(r.InterestRows[k]);
    }
    // The totals must be sums of the rounded lines. Rounding only at the end could differ: three
    // interests of 0.334 show as 0.33 each and add up to 0.99, while their raw sum of 1.002 would
    // show as 1.00.
    EXPECT_EQ(cents(tab.text(Field::MaskEdit_TotalPayments)), paid);
    EXPECT_EQ(cents(tab.text(Field::MaskEdit_TotalPrinciple)), principal);
    EXPECT_EQ(cents(tab.text(Field::MaskEdit_TotalInterest)), interest);
  }
}

TEST(BuildAmortization, ClearsTheStoresAndBuildsExactlyCountRows) {
  struct Case {
    const char* name;
    std::int32_t count;
  };
  for (const Case& c : std::vector<Case>{{"none for zero", 0}, {"none for negative", -4}, {"seven", 7}}) {
    SCOPED_TRACE(c.name);
    Form form;
    Outcome out(form);
    LoanState state;
    // The total and the stores start out filled, so a build that appended to old lines or kept an
    // old total would be noticed, even when it has no month to work.
    state.TotalPaid = 999;
    LoanRows rows;
    rows.PaymentRows = {"1", "2"};
    rows.BalanceRows = {"3", "4"};
    BuildAmortization(out, state, rows, c.count, xmul(xmul(6, kCent), kTwelfth), 100, 1000);
    // The sign is tested before the cast, because -4 converted to an unsigned size would become a
    // huge row count.
    const std::size_t n = c.count > 0 ? static_cast<std::size_t>(c.count) : 0;
    EXPECT_EQ(rows.PaymentRows.size(), n);
    EXPECT_EQ(rows.PrincipalRows.size(), n);
    EXPECT_EQ(rows.InterestRows.size(), n);
    EXPECT_EQ(rows.BalanceRows.size(), n);
    EXPECT_EQ(form.text(Field::MaskEdit_TotalNumberPayments), std::to_string(n));
    // Only an empty schedule has a total of 0; seven months of 100 against 1000 do pay something.
    // Here the 999 from before must be gone.
    if (n == 0) {
      EXPECT_EQ(state.TotalPaid, 0);
    }
  }
}

// Both amounts are rounded before the first month: 100.006 becomes 100.01 and 1000.004 becomes
// 1000.00. At 1 % a month the interest is 10, the principal part 90.01 and the balance 909.99.
// Unrounded amounts would leave 909.998, which shows as 910.
TEST(BuildAmortization, RoundsPaymentAndPrincipalToCentsFirst) {
  Form form;
  Outcome out(form);
  LoanState state;
  LoanRows rows;
  BuildAmortization(out, state, rows, 1, xmul(xmul(12, kCent), kTwelfth), 100.006L, 1000.004L);
  EXPECT_EQ(rows.PaymentRows.lines(), std::vector<std::string>{"100.01"});
  EXPECT_EQ(rows.InterestRows.lines(), std::vector<std::string>{"10"});
  EXPECT_EQ(rows.BalanceRows.lines(), std::vector<std::string>{"909.99"});
}

// ---------------------------------------------- cent months, checked months

// BuildAmortization works the months of the common case in whole cents and
// every other month by the checked steps; general_path::BuildAmortization
// takes the checked steps throughout. Both must give the same lines (each
// amount bit for bit), totals, parts of the month kept in the state,
// answers, and fault with what it leaves, whether the lines are kept or not.
struct Built {
  std::vector<std::string> steps;
  // Empty when the build ran to its end.
  std::optional<FaultKind> fault;
  LoanState state;
  LoanRows rows;
};

// One direct call of the builder. The rate is a monthly fraction, not a yearly percentage, and
// payment and principal may carry parts of a cent. An empty fault means the schedule must
// complete.
struct PathCase {
  const char* name;
  std::int32_t count;
  Extended rate;
  Extended payment;
  Extended principal;
  std::optional<FaultKind> fault;
};

enum class Path { CentMonths, Checked };

// Runs one case from the same starting point on either path. The two parts of the month start at
// unlike, nonzero values, so a path that clears or overwrites them before a fault differs from one
// that leaves them alone.
Built build(Path path, bool linesKept, const PathCase& c) {
  Built b;
  Form form;
  Outcome out(form);
  // What a fault before the first month leaves in the state.
  b.state.RowInterest = 3.25L;
  b.state.RowPrincipal = -7.5L;
  b.rows.linesKept = linesKept;
  try {
    if (path == Path::CentMonths) {
      BuildAmortization(out, b.state, b.rows, c.count, c.rate, c.payment, c.principal);
    } else {
      general_path::BuildAmortization(out, b.state, b.rows, c.count, c.rate, c.payment, c.principal);
    }
  } catch (const ArithmeticFault& f) {
    // Only the kind is kept. The state and rows already hold whatever the months before the fault
    // wrote, and they are returned with it for comparison.
    b.fault = f.kind();
  }
  // Read after the handler, so the steps recorded before a fault are compared too.
  b.steps = testing::describe(out.steps());
  return b;
}

// Bits are stricter than ==: they tell -0 from 0, and a difference in the last place shows up.
std::vector<std::string> lineBits(const LoanLine& line) {
  return {bits(line.payment), bits(line.principal), bits(line.interest), bits(line.balance)};
}

// Line k of the four stores, as the amounts they hold.
LoanLine storedLine(const LoanRows& rows, std::size_t k) {
  // The amounts are dereferenced unchecked, so k must be a line that all four stores hold.
  return {*rows.PaymentRows.amount(k), *rows.PrincipalRows.amount(k), *rows.InterestRows.amount(k),
          *rows.BalanceRows.amount(k)};
}

// Works for kept and for merely counted lines: in the second case the stores on both sides are
// empty, and the month count and the first and last month carry the comparison.
void expectSameSchedule(const Built& fast, const Built& checked) {
  EXPECT_EQ(fast.fault, checked.fault);
  EXPECT_EQ(fast.steps, checked.steps);
  EXPECT_EQ(bits(fast.state.RowInterest), bits(checked.state.RowInterest));
  EXPECT_EQ(bits(fast.state.RowPrincipal), bits(checked.state.RowPrincipal));
  EXPECT_EQ(bits(fast.state.TotalPrincipal), bits(checked.state.TotalPrincipal));
  EXPECT_EQ(bits(fast.state.TotalInterest), bits(checked.state.TotalInterest));
  EXPECT_EQ(bits(fast.state.TotalPaid), bits(checked.state.TotalPaid));
  EXPECT_EQ(fast.rows.months(), checked.rows.months());
  for (const auto& [a, b] : {std::pair(fast.rows.firstMonth, checked.rows.firstMonth),
                             std::pair(fast.rows.lastMonth, checked.rows.lastMonth)}) {
    EXPECT_EQ(lineBits(a), lineBits(b));
  }
  EXPECT_EQ(amountBits(fast.rows.PaymentRows), amountBits(checked.rows.PaymentRows));
  EXPECT_EQ(amountBits(fast.rows.PrincipalRows), amountBits(checked.rows.PrincipalRows));
  EXPECT_EQ(amountBits(fast.rows.InterestRows), amountBits(checked.rows.InterestRows));
  EXPECT_EQ(amountBits(fast.rows.BalanceRows), amountBits(checked.rows.BalanceRows));
}

// 6 % a year as a monthly rate: 6 times 0.01 times 1/12, about 0.005.
const Extended kSixPercent = xmul(xmul(6, kCent), kTwelfth);
// Cases below put the principal and the payment just under this amount and exactly on it, and let
// a balance grow past it in the middle of a schedule.
constexpr Extended kTwo45Cents = 351843720888.32L;  // 2^45 cents
const Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
const Extended kInfinity = std::numeric_limits<Extended>::infinity();

TEST(AmortizationPaths, CentMonthsGiveWhatTheCheckedStepsGive) {
  using enum FaultKind;
  // Some cases change course on the way. With 1000 at 1 % and a payment of 500, the balances are
  // 510 and 15.10, the third payment is cut to 15.25, and two months of zeros follow. Without a
  // payment, 1e11 at 1/2 a month grows to 3.375e11 in month three and passes 2^45 cents in month
  // four. For the exact halves, 7777777 cents at 1/2 owe 3888888.5, which must become 3888889 and
  // not the even 3888888.
  const std::vector<PathCase> cases = {
      {"30 years at 6 %, the last balance left over", 360, kSixPercent, 599.55L, 100000, {}},
      {"30 years at 6 %, the last payment cut", 360, kSixPercent, 599.56L, 100000, {}},
      {"a count from unrounded arithmetic: 2170 months", 2170, kSixPercent, 500.01L, 100000, {}},
      {"paid off in the third month, zeros after", 5, xmul(12, kCent), 500, 1000, {}},
      {"the longest schedule", 12000, xmul(xmul(0.5L, kCent), kTwelfth), 41.95L, 100000, {}},
      {"payment below the interest", 24, xmul(12, kCent), 5, 1000, {}},
      {"no payment: the balance passes 2^45 cents", 40, 0.5L, 0, 1e11L, {}},
      {"a balance one cent below 2^45 cents", 12, kSixPercent, 5e9L, kTwo45Cents - 0.01L, {}},
      {"a balance of 2^45 cents", 12, kSixPercent, 1e9L, kTwo45Cents, {}},
      {"a payment of 2^45 cents", 3, kSixPercent, kTwo45Cents, 1e12L, {}},
      {"a payment just below 2^45 cents", 3, kSixPercent, kTwo45Cents - 10, kTwo45Cents - 0.01L, {}},
      {"a principal of one cent", 4, kSixPercent, 0.01L, 0.01L, {}},
      {"a principal of half a cent, rounded up", 4, kSixPercent, 0.01L, 0.005L, {}},
      {"no principal", 4, kSixPercent, 10, 0, {}},
      {"a negative principal", 6, kSixPercent, -80.1L, -2500.55L, {}},
      {"a negative payment", 6, kSixPercent, -20, 1000, {}},
      {"a negative rate", 30, xmul(-3, kCent), 50, 1000, {}},
      {"no interest", 30, 0, 40, 1000, {}},
      // Half a cent of interest, exactly, for every odd balance of cents:
      // rounded up, where the nearest whole number would go to the even one.
      {"interest of exact halves: a monthly rate of 1/2", 40, 0.5L, 40000, 77777.77L, {}},
      {"interest of exact halves: a monthly rate of 1/4", 60, 0.25L, 30000, 123456.78L, {}},
      {"interest of exact halves: a monthly rate of -1/2", 30, -0.5L, 10, 99.99L, {}},
      {"interest of exact halves: a monthly rate of 3/2", 20, 1.5L, 9e6L, 6e6L + 0.03L, {}},
      {"a monthly rate of 16", 10, 16, 1e7L, 1e5L, {}},
      {"a monthly rate of -16", 10, -16, 5, 1e5L, {}},
      {"a monthly rate just above 16", 10, 16.000000000000000002L, 1e7L, 1e5L, {}},
      {"amounts of thousands of digits", 5, kSixPercent, 1e4900L, 1e4900L, {}},
      // Faults: the kind, and the state and lines as the faulting step found them.
      {"a principal whose cents overflow", 3, kSixPercent, 100, 1e4931L, Overflow},
      {"a payment whose cents overflow", 3, kSixPercent, 1e4931L, 100, Overflow},
      {"a payment that is not a number", 3, kSixPercent, kNaN, 100, InvalidOperation},
      {"an infinite principal", 3, kSixPercent, 100, kInfinity, InvalidOperation},
      {"a rate that is not a number", 3, kNaN, 100, 1000, InvalidOperation},
      {"an infinite rate", 3, kInfinity, 100, 1000, InvalidOperation},
      {"a rate whose first interest overflows", 3, 1e4000L, 100, 1000, Overflow},
      {"a balance growing 16-fold a month until it overflows", 12000, 15, 1, 1000, Overflow},
      {"a balance falling 16-fold a month until its interest overflows", 12000, -17, 1, 1000, Overflow},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Built checked = build(Path::Checked, true, c);
    // Checked against the table first, since comparing the paths with each other would not show a
    // fault that both miss.
    EXPECT_EQ(checked.fault, c.fault);
    if (!c.fault) {
      // A loan paid off early still fills its whole count, so the number of months is the count
      // asked for.
      EXPECT_EQ(checked.rows.months(), static_cast<std::size_t>(c.count));
      // The first and the last month's lines, kept with the schedule.
      const std::size_t n = checked.rows.months();
      EXPECT_EQ(lineBits(checked.rows.firstMonth), lineBits(storedLine(checked.rows, 0)));
      EXPECT_EQ(lineBits(checked.rows.lastMonth), lineBits(storedLine(checked.rows, n - 1)));
    }
    // The checked schedule is built once with its lines and serves as the reference for both runs
    // of the other path.
    for (const bool linesKept : {true, false}) {
      SCOPED_TRACE(linesKept ? "lines kept" : "lines not kept");
      const Built fast = build(Path::CentMonths, linesKept, c);
      if (linesKept) {
        expectSameSchedule(fast, checked);
        continue;
      }
      // The same schedule with its lines counted only.
      EXPECT_TRUE(fast.rows.PaymentRows.empty());
      EXPECT_TRUE(fast.rows.BalanceRows.empty());
      // The expected result without lines is derived from the checked one: steps, fault and state
      // stay as they are, and only the rows are replaced by a count and the two months kept apart.
      // After a fault, the count is that of the months the checked path had stored.
      Built counted = checked;
      counted.rows = LoanRows();
      counted.rows.linesKept = false;
      counted.rows.monthsWithoutLines = checked.rows.months();
      counted.rows.firstMonth = checked.rows.firstMonth;
      counted.rows.lastMonth = checked.rows.lastMonth;
      expectSameSchedule(fast, counted);
    }
  }
}

// The amounts deliberately do not add up (1000 less 66.186 is not 1066.19), so each field has to
// come from its own value in the state. Amounts are shown with two decimals, -66.186 as -66.19,
// while -2 years and 11 months are written unchanged.
TEST(ShowLoanTotals, WritesTheSevenAnswerFieldsInOrder) {
  Form form;
  Outcome out(form);
  LoanState state;
  state.TotalPaid = 1066.19L;
  state.TotalPrincipal = 1000;
  state.TotalInterest = -66.186L;
  state.LoanYears = -2;
  state.LoanMonths = 11;
  state.Payment = 88.8487L;
  LoanRows rows;
  // The lines are no amounts at all; only their number, 3, reaches the answers.
  rows.PaymentRows = {"a", "b", "c"};
  ShowLoanTotals(out, state, rows);
  // Comparing the whole list fixes the order of the fields and rules out an extra step.
  EXPECT_EQ(testing::describe(out.steps()),
            (std::vector<std::string>{"set MaskEdit_TotalPayments=1066.19", "set MaskEdit_TotalPrinciple=1000.00",
                                      "set MaskEdit_TotalInterest=-66.19", "set MaskEdit_TotalNumberPayments=3",
                                      "set MaskEdit_YearsAnswer=-2", "set MaskEdit_MonthsAnswer=11",
                                      "set MaskEdit_PaymentAnswer=88.85"}));
}

}  // namespace
}  // namespace accrua
