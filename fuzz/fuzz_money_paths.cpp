// The shortcuts of RoundToCents, GeneralNumberText and MoneyText against
// their general paths, over the whole extended range: the same value bit for
// bit (the sign of a zero included), the same text character for character,
// the same fault; and the values the texts read back as, which the row stores
// give without the texts, against ParseMoney of the texts themselves.
//
// The input is read in records of eleven bytes: a kind, then ten bytes that
// make one value of that kind. Besides any bit pattern, the kinds aim at
// where a shortcut decides: whole cents of every length up to 2^64, half
// cents, the neighbours of 2^63 cents and of the powers of ten, sums of two
// cent amounts, each moved by a few units of the last place either way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/extended.h"
#include "fuzz/fuzz_check.h"
#include "text/money.h"

namespace accrua::fuzz {
namespace {

// A value, or the fault that stood in for it.
template <typename T>
struct Result {
  std::optional<T> value;
  std::optional<FaultKind> fault;
};

template <typename F>
auto attempt(F f) -> Result<decltype(f())> {
  Result<decltype(f())> r;
  try {
    r.value = f();
  } catch (const ArithmeticFault& e) {
    r.fault = e.kind();
  }
  return r;
}

std::string piecesText(const MoneyTextPieces& p) {
  return std::string(p.head()) + "|" + std::to_string(p.zeros) + "|" + std::string(p.tail());
}

void check(Extended x) {
  const std::string detail = "x bits " + bitsOf(x);

  const auto fast = attempt([&] { return RoundToCents(x); });
  const auto general = attempt([&] { return general_path::RoundToCents(x); });
  FUZZ_CHECK(fast.fault == general.fault, detail);
  if (fast.value) FUZZ_CHECK(sameBits(*fast.value, *general.value), detail + ", rounded " + bitsOf(*fast.value));

  const auto text = attempt([&] { return GeneralNumberText(x); });
  const auto generalText = attempt([&] { return general_path::GeneralNumberText(x); });
  FUZZ_CHECK(text.fault == generalText.fault, detail);
  const auto money = attempt([&] { return MoneyText(x); });
  const auto generalMoney = attempt([&] { return general_path::MoneyText(x); });
  FUZZ_CHECK(money.fault == generalMoney.fault, detail);
  const auto pieces = attempt([&] { return piecesText(MoneyTextInPieces(x)); });
  const auto generalPieces = attempt([&] { return piecesText(general_path::MoneyTextInPieces(x)); });
  FUZZ_CHECK(pieces.fault == generalPieces.fault, detail);
  if (!text.value) return;  // not finite: every form faulted alike

  FUZZ_CHECK(*text.value == *generalText.value, detail + ", " + *text.value + " against " + *generalText.value);
  FUZZ_CHECK(*money.value == *generalMoney.value,
             detail + ", " + money.value->substr(0, 40) + " against " + generalMoney.value->substr(0, 40));
  FUZZ_CHECK(*pieces.value == *generalPieces.value, detail + ", " + *pieces.value + " against " + *generalPieces.value);

  std::string appended = "x";
  AppendGeneralNumberText(appended, x);
  FUZZ_CHECK(appended == "x" + *text.value, detail);
  appended = "x";
  AppendMoneyText(appended, x);
  FUZZ_CHECK(appended == "x" + *money.value, detail);
  const std::size_t bound = MoneyTextLengthBound(x);
  FUZZ_CHECK(bound >= money.value->size() && bound <= money.value->size() + 3,
             detail + ", bound " + std::to_string(bound) + " of " + std::to_string(money.value->size()));

  // Texts of the smallest magnitudes read back through long division, far
  // slower than the rest together; no shortcut reaches down there (half a
  // cent is the least), so the values are ParseMoney's own anyway.
  if (std::fabs(x) < 1e-4900L) return;
  const std::optional<Extended> read = ParseMoney(*text.value);
  const std::optional<Extended> value = GeneralNumberTextValue(x);
  FUZZ_CHECK(read.has_value() == value.has_value(), detail + ", " + *text.value);
  if (read) FUZZ_CHECK(sameBits(*read, *value), detail + ", " + *text.value + " read as " + bitsOf(*value));
  const std::optional<Extended> readMoney = ParseMoney(*money.value);
  const std::optional<Extended> moneyValue = MoneyTextValue(x);
  FUZZ_CHECK(readMoney.has_value() == moneyValue.has_value(), detail + ", " + money.value->substr(0, 40));
  std::optional<Extended> appendedValue;
  appended.clear();
  AppendMoneyText(appended, x, appendedValue);
  FUZZ_CHECK(appended == *money.value && readMoney.has_value() == appendedValue.has_value(), detail);
  std::optional<Extended> writtenValue;
  char room[kGeneralNumberTextRoom];
  const char* end = WriteGeneralNumberText(room, x, writtenValue);
  FUZZ_CHECK(std::string_view(room, static_cast<std::size_t>(end - room)) == *text.value &&
                 read.has_value() == writtenValue.has_value(),
             detail);
  if (read) FUZZ_CHECK(sameBits(*read, *writtenValue), detail + ", " + *text.value);
  if (readMoney) {
    FUZZ_CHECK(sameBits(*readMoney, *moneyValue),
               detail + ", " + money.value->substr(0, 40) + " read as " + bitsOf(*moneyValue));
    FUZZ_CHECK(sameBits(*readMoney, *appendedValue), detail + ", " + money.value->substr(0, 40));
  }
}

std::uint64_t word(const std::uint8_t* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// v moved by `steps` units of its last place (either way).
Extended moved(Extended v, int steps) {
  const Extended toward = steps < 0 ? -INFINITY : INFINITY;
  for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) v = std::nextafter(v, toward);
  return v;
}

// A whole number of `bits` bits at most from the word, with its sign.
Extended wholeOf(std::uint64_t w, unsigned bits, bool negative) {
  const std::uint64_t magnitude = bits >= 64 ? w : (w & ((std::uint64_t(1) << bits) - 1));
  const Extended v = static_cast<Extended>(magnitude);
  return negative ? -v : v;
}

// The value of one record: kind, then ten bytes.
Extended valueOf(const std::uint8_t* r) {
  const std::uint8_t* p = r + 1;
  const unsigned control = p[8];
  const int steps = static_cast<int>(p[9] % 17) - 8;
  const bool negative = (control & 0x80) != 0;
  const unsigned bits = control % 65;
  switch (r[0] % 6) {
    case 0: {  // any value at all, infinities and NaNs included
      unsigned char raw[16] = {};
      std::memcpy(raw, p, 10);
      // The integer bit follows the exponent: the patterns without it are
      // no value the program can hold.
      if (((raw[8] | (raw[9] << 8)) & 0x7FFF) == 0) {
        raw[7] &= 0x7F;
      } else {
        raw[7] |= 0x80;
      }
      Extended x;
      std::memcpy(&x, raw, sizeof x < 16 ? sizeof x : 16);
      return x;
    }
    case 1:  // whole cents, as the rounding makes them
      return moved(wholeOf(word(p), bits, negative) * kCent, steps);
    case 2:  // half cents, where the rounding and the texts break ties
      return moved((wholeOf(word(p), bits, negative) + 0.5L) * kCent, steps);
    case 3: {  // around 2^63 cents, where the shortcuts end
      const Extended edge = 9223372036854775808.0L * kCent;
      const Extended near = edge + wholeOf(word(p), control % 24, false) * kCent;
      return moved(negative ? -near : near, steps + static_cast<int>(control % 5) - 2);
    }
    case 4: {  // around powers of ten cents, where the digits change in count
      Extended power = 1;
      for (unsigned k = 0; k < control % 21; ++k) power *= 10;
      return moved((negative ? -power : power) * kCent, steps);
    }
    default:  // sums of two cent amounts, as a cut payment is
      return moved(wholeOf(word(p), bits, negative) * kCent + wholeOf(word(p) >> 17, bits / 2, false) * kCent, steps);
  }
}

}  // namespace
}  // namespace accrua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 11 <= size; at += 11) accrua::fuzz::check(accrua::fuzz::valueOf(data + at));
  return 0;
}
