/*
 * Pins the extended-precision arithmetic to exact results: the constants by their printed digits,
 * the checked operations by the fault they throw, and the integer helpers at the edges of the
 * 32-bit range. The fault cases sit in a table of function pointers, so one loop serves xdiv,
 * xmul, xadd and xsub.
 */
#include "core/extended.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace accrua {
namespace {

// One digit before the point and 20 after it give 21 significant digits, enough to tell
// neighbouring values with a 64-bit mantissa apart. to_chars writes no terminating zero, so the
// length comes from r.ptr.
std::string digits21(Extended x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 20);
  return std::string(buf, r.ptr);
}

TEST(Extended, ConstantsAreTheNearestExtendedValues) {
  EXPECT_EQ(digits21(kTwelfth), "8.33333333333333333356e-02");  // just above 1/12
  EXPECT_EQ(digits21(kCent), "9.99999999999999999980e-03");     // just below 0.01
  EXPECT_EQ(digits21(kDay), "2.73972602739726027397e-03");
  EXPECT_EQ(digits21(kHalfPermille), "4.99999999999999999979e-04");
}

struct FaultCase {
  const char* name;
  Extended (*op)(Extended, Extended);
  Extended a, b;
  FaultKind kind;
  const char* text;
};

TEST(Extended, CheckedOperationsRaiseNamedFaults) {
  const Extended big = std::numeric_limits<Extended>::max();
  const FaultCase cases[] = {
      {"x/0", xdiv, 1.0L, 0.0L, FaultKind::DivisionByZero, "Floating point division by zero"},
      {"-x/0", xdiv, -3.0L, 0.0L, FaultKind::DivisionByZero, "Floating point division by zero"},
      {"0/0", xdiv, 0.0L, 0.0L, FaultKind::InvalidOperation, "Invalid floating point operation"},
      {"max*2", xmul, big, 2.0L, FaultKind::Overflow, "Floating point overflow"},
      {"max+max", xadd, big, big, FaultKind::Overflow, "Floating point overflow"},
      {"-max-max", xsub, -big, big, FaultKind::Overflow, "Floating point overflow"},
      {"1/tiny", xdiv, 1.0L, std::numeric_limits<Extended>::denorm_min(), FaultKind::Overflow,
       "Floating point overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op(c.a, c.b);
      // Reached when the operation returns normally; without it a missing fault would pass
      // unnoticed.
      ADD_FAILURE() << "no fault";
    } catch (const ArithmeticFault& f) {
      EXPECT_EQ(f.kind(), c.kind);
      EXPECT_STREQ(f.what(), c.text);
    }
  }
}

TEST(Extended, UnderflowAndInexactAreOrdinary) {
  // min() is the smallest normal value, so its square lies far below the smallest denormal and
  // rounds to zero.
  const Extended tiny = std::numeric_limits<Extended>::min();
  EXPECT_EQ(xmul(tiny, tiny), 0.0L);
  EXPECT_EQ(xdiv(1.0L, 3.0L), 1.0L / 3.0L);
}

TEST(Extended, IntegerStepsNeverWrap) {
  EXPECT_EQ(mulInt32(178956970, 12), 2147483640);
  // 178956971 x 12 = 2147483652, five above the largest 32-bit value; the product before it stays
  // seven below.
  EXPECT_THROW(mulInt32(178956971, 12), ArithmeticFault);
  EXPECT_THROW(addInt32(2147483647, 1), ArithmeticFault);
  EXPECT_EQ(addInt32(-2147483647, -1), -2147483647 - 1);
  EXPECT_EQ(roundHalfEvenToInt32(2.5L), 2);
  EXPECT_EQ(roundHalfEvenToInt32(3.5L), 4);
  EXPECT_EQ(roundHalfEvenToInt32(-0.5L), 0);
}

}  // namespace
}  // namespace accrua
