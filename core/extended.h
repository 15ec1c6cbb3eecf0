// The one extended-precision number type of the program, and the checked
// arithmetic that turns the x87 faults the calculations can meet (division by
// zero, invalid operation, overflow) into an ArithmeticFault instead of a
// silent infinity or NaN. Underflow and inexact results are ordinary.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace accrua {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Accrua needs the 80-bit extended type with a 64-bit significand");

// Nearest extended values of the constants the calculations multiply by.
// Written as literals so the compiler rounds them once, correctly.
inline constexpr Extended kCent = 0.01L;            // 0.01
inline constexpr Extended kTwelfth = 1.0L / 12.0L;  // 1/12, slightly above
inline constexpr Extended kDay = 1.0L / 365.0L;     // 1/365
inline constexpr Extended kHalfPermille = 0.0005L;  // 0.0005

enum class FaultKind { DivisionByZero, InvalidOperation, Overflow, IntegerOverflow };

// A fault of extended arithmetic. It ends the command that met it; the
// application's general error handling shows what() with a full stop added.
class ArithmeticFault : public std::runtime_error {
 public:
  explicit ArithmeticFault(FaultKind kind);
  FaultKind kind() const { return kind_; }

 private:
  FaultKind kind_;
};

// "Floating point division by zero", "Invalid floating point operation",
// "Floating point overflow", "Integer overflow".
const char* faultText(FaultKind kind);

// Raises the fault that a non-finite result r of an operation on finite
// operands stands for (out of line: the calculations' hot loops stay small).
[[noreturn]] void raiseFault(FaultKind kind);
[[noreturn]] void raiseNonFinite(Extended a, Extended b, Extended r);

// Checked operations: each is one extended operation rounded to nearest.
// Operands are expected finite; a non-finite operand is an invalid operation.
// A non-finite operand always gives a non-finite result, so one test of the
// result covers the operands too.
inline Extended xadd(Extended a, Extended b) {
  const Extended r = a + b;
  if (__builtin_expect(!__builtin_isfinite(r), 0)) raiseNonFinite(a, b, r);
  return r;
}
inline Extended xsub(Extended a, Extended b) {
  const Extended r = a - b;
  if (__builtin_expect(!__builtin_isfinite(r), 0)) raiseNonFinite(a, b, r);
  return r;
}
inline Extended xmul(Extended a, Extended b) {
  const Extended r = a * b;
  if (__builtin_expect(!__builtin_isfinite(r), 0)) raiseNonFinite(a, b, r);
  return r;
}
inline Extended xdiv(Extended a, Extended b) {
  if (!__builtin_isfinite(a) || !__builtin_isfinite(b)) raiseFault(FaultKind::InvalidOperation);
  if (b == 0) raiseFault(a == 0 ? FaultKind::InvalidOperation : FaultKind::DivisionByZero);
  const Extended r = a / b;
  if (__builtin_expect(!__builtin_isfinite(r), 0)) raiseNonFinite(a, b, r);
  return r;
}

// Largest whole number not above x (exact, x finite).
Extended xfloor(Extended x);
// x with its fraction cut toward zero (exact, x finite).
Extended xtrunc(Extended x);

// The nearest signed 32-bit count, ties to even; a value outside the int32
// range is an invalid operation, as the x87 integer store reports it.
std::int32_t roundHalfEvenToInt32(Extended x);

// 32-bit count arithmetic with the overflow checked (no undefined behaviour):
// a result outside the int32 range is an ArithmeticFault of kind IntegerOverflow.
std::int32_t addInt32(std::int32_t a, std::int32_t b);
std::int32_t mulInt32(std::int32_t a, std::int32_t b);

}  // namespace accrua
