#include "core/extended.h"

#include <cmath>

namespace accrua {

ArithmeticFault::ArithmeticFault(FaultKind kind) : std::runtime_error(faultText(kind)), kind_(kind) {}

const char* faultText(FaultKind kind) {
  switch (kind) {
    case FaultKind::DivisionByZero: return "Floating point division by zero";
    case FaultKind::InvalidOperation: return "Invalid floating point operation";
    case FaultKind::Overflow: return "Floating point overflow";
    case FaultKind::IntegerOverflow: return "Integer overflow";
  }
  return "Invalid floating point operation";
}

namespace {

void requireFinite(Extended a) {
  if (!std::isfinite(a)) raiseFault(FaultKind::InvalidOperation);
}

}  // namespace

void raiseFault(FaultKind kind) { throw ArithmeticFault(kind); }

void raiseNonFinite(Extended a, Extended b, Extended r) {
  // From finite operands, an infinity is a result beyond the range; a NaN, or
  // anything from a non-finite operand, is an invalid operation.
  const bool finiteOperands = std::isfinite(a) && std::isfinite(b);
  raiseFault(finiteOperands && std::isinf(r) ? FaultKind::Overflow : FaultKind::InvalidOperation);
}

Extended xfloor(Extended x) {
  requireFinite(x);
  return std::floor(x);
}

Extended xtrunc(Extended x) {
  requireFinite(x);
  return std::trunc(x);
}

std::int32_t roundHalfEvenToInt32(Extended x) {
  requireFinite(x);
  // nearbyint follows the current rounding mode, which the program never
  // changes from round-to-nearest-even.
  const Extended r = std::nearbyint(x);
  if (r < -2147483648.0L || r > 2147483647.0L) throw ArithmeticFault(FaultKind::InvalidOperation);
  return static_cast<std::int32_t>(r);
}

std::int32_t addInt32(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) throw ArithmeticFault(FaultKind::IntegerOverflow);
  return r;
}

std::int32_t mulInt32(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) throw ArithmeticFault(FaultKind::IntegerOverflow);
  return r;
}

}  // namespace accrua
