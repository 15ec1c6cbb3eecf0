/*
 * Checks the arithmetic under the loan schedule: integer powers, rounding to a 40-bit significand
 * and the count of payments. Tables of cases run in loops, with SCOPED_TRACE putting the case name
 * into a failure. The first two functions signal trouble by throwing ArithmeticFault, so the fault
 * tests add a failure when the call returns; CountPayments instead returns -1 and leaves a message
 * box in the Outcome. Results are compared exactly, without a tolerance.
 */
#include "loan/loan_calc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "loan_test_support.h"
#include "text/money.h"

namespace accrua {
namespace {

// ldexp changes just the exponent, so these powers are exact and the expected values can be
// compared with EXPECT_EQ.
Extended pow2(int e) { return std::ldexp(1.0L, e); }

TEST(PowerBySquaring, WalksTheBitsOfTheMagnitude) {
  struct Case {
    const char* name;
    Extended base;
    std::int32_t n;
    Extended expected;
  };
  // For n = 13, binary 1101, the factors are 3, 3^4 and 3^8: 3 * 81 * 6561 = 1594323. INT_MIN is a
  // case because its magnitude, 2^31, does not fit in a signed 32-bit count.
  const std::vector<Case> cases = {
      {"n = 0 is one whatever the base", 12345.678L, 0, 1},
      {"one bit", 3, 1, 3},
      {"several bits", 3, 13, 1594323},
      {"a power of two", 2, 64, pow2(64)},
      {"negative n is the reciprocal", 2, -10, 1.0L / 1024},
      {"negative base keeps the sign of odd powers", -2, 5, -32},
      {"the most negative count has a magnitude too", 1, INT_MIN, 1},
      {"a product that underflows is an ordinary zero", 0.5L, 20000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PowerBySquaring(c.base, c.n), c.expected);
  }
}

TEST(PowerBySquaring, FaultsWhereTheArithmeticDoes) {
  struct Case {
    const char* name;
    Extended base;
    std::int32_t n;
    FaultKind kind;
  };
  // A negative n takes the reciprocal of the positive power. 0.5^20000 underflows to 0, so the
  // second case divides one by zero instead of reporting an overflow.
  const std::vector<Case> cases = {
      {"overflow of a square", 2, 20000, FaultKind::Overflow},
      {"reciprocal of an underflowed product", 0.5L, -20000, FaultKind::DivisionByZero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      PowerBySquaring(c.base, c.n);
      ADD_FAILURE() << "no fault";
    } catch (const ArithmeticFault& f) {
      EXPECT_EQ(f.kind(), c.kind);
    }
  }
}

TEST(PowerBySquaring, SquaresOnlyWhileHigherBitsRemain) {
  // 8192 = 2^13: x is squared 13 times up to 2^8192; one square more would
  // overflow although no bit needs it.
  EXPECT_EQ(PowerBySquaring(2, 8192), pow2(8192));
}

TEST(RoundToSignificand40, CutsRoundsAndBoundsTheRange) {
  struct Case {
    const char* name;
    Extended v;
    Extended expected;
  };
  // Between 1 and 2 the 40th bit is worth 2^-39, so 1 + 2^-40 is an exact half and goes up. The
  // range is tested after rounding: 2^-128 * (1 - 2^-41) rounds up to 2^-128 and is kept, while
  // 2^-128 * (1 - 2^-40) already fits in 40 bits, stays below the limit and becomes 0.
  const std::vector<Case> cases = {
      {"zero", 0, 0},
      {"exactly 40 bits stay", 1 + pow2(-39), 1 + pow2(-39)},
      {"a half rounds up, not to even", 1 + pow2(-40), 1 + pow2(-39)},
      {"first cut bit 1 rounds up", 1 + pow2(-40) + pow2(-63), 1 + pow2(-39)},
      {"first cut bit 0 is cut", 1 + pow2(-41) + pow2(-63), 1},
      {"negative values round in magnitude", -(1 + pow2(-40)), -(1 + pow2(-39))},
      {"the carry raises the exponent", 2 - pow2(-41), 2},
      {"the smallest magnitude kept", pow2(-128), pow2(-128)},
      {"rounded up to the smallest magnitude", pow2(-128) * (1 - pow2(-41)), pow2(-128)},
      {"just below the smallest magnitude", pow2(-128) * (1 - pow2(-40)), 0},
      {"far below", pow2(-200), 0},
      {"an extended denormal", pow2(-16440), 0},
      {"the largest magnitude kept", pow2(127) * (1 - pow2(-40)), pow2(127) * (1 - pow2(-40))},
      // In [1/8, 1/4) the 40th bit is worth 2^-42.
      {"a typical discount factor", 0.166041928701837L,
       std::ldexp(std::round(std::ldexp(0.166041928701837L, 42)), -42)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundToSignificand40(c.v), c.expected);
  }
}

TEST(RoundToSignificand40, TwoToThe127IsAnOverflow) {
  // The third value is below 2^127 but needs 41 bits; its half rounds up to 2^127 and so
  // overflows.
  for (Extended v : {pow2(127), -pow2(127), pow2(127) * (1 - pow2(-41)), pow2(200)}) {
    SCOPED_TRACE(static_cast<double>(v));
    try {
      RoundToSignificand40(v);
      ADD_FAILURE() << "no fault";
    } catch (const ArithmeticFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::Overflow);
    }
  }
}

// CountPayments on its own, with a zero rate so the counts are plain.
struct CountCase {
  const char* name;
  Extended monthlyRate;
  Extended payment;
  Extended principal;
  std::int32_t count;  // -1: refused
  std::string message;
};

TEST(CountPayments, CountsThePartPaymentAndRefusesBeyondTheBound) {
  // The part-payment limit is relative to the payment: 0.05 % of 100 is 0.05, so a rest of 0.06
  // adds an eleventh payment and 0.04 does not. In the last case the interest is 10 against a
  // payment of 9.99.
  const std::vector<CountCase> cases = {
      {"exact payoff", 0, 100, 1000, 10, ""},
      {"a remainder above 0.05 % takes a part payment", 0, 100, 1000.06L, 11, ""},
      {"a remainder below 0.05 % is dropped", 0, 100, 1000.04L, 10, ""},
      {"the longest count", 0, 1, 12000, 12000, ""},
      {"one part payment beyond the bound", 0, 1, 12000.5L, -1, kTooManyPaymentsMessage},
      {"a full payment beyond the bound", 0, 1, 12001, -1, kTooManyPaymentsMessage},
      {"payment below the interest", 0.01L, 9.99L, 1000, -1, kPaymentTooSmallMessage},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    Outcome out(form);
    LoanState state;
    // Marker values: a refused count must leave 7, 5 and the row "kept" as they are.
    state.LoanYears = 7;
    state.LoanMonths = 5;
    state.MonthlyRate = c.monthlyRate;
    state.Payment = c.payment;
    state.Principal = c.principal;
    LoanRows rows;
    rows.PaymentRows = {"kept"};
    const std::int32_t count = CountPayments(out, state, rows);
    EXPECT_EQ(count, c.count);
    if (c.count < 0) {
      EXPECT_EQ(testing::describe(out.steps()), std::vector<std::string>{"box Error: " + c.message});
      EXPECT_EQ(state.LoanYears, 7);
      EXPECT_EQ(state.LoanMonths, 5);
      EXPECT_EQ(rows.PaymentRows.lines(), std::vector<std::string>{"kept"});
    } else {
      EXPECT_EQ(state.LoanYears, c.count / 12);
      EXPECT_EQ(state.LoanMonths, c.count % 12);
      EXPECT_EQ(rows.PaymentRows.size(), static_cast<std::size_t>(c.count));
    }
  }
}

}  // namespace
}  // namespace accrua
