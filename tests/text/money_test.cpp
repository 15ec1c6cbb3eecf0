/*
 * Checks how amounts in extended precision are read, rounded to cents and written as text, down to
 * the last bit. Tables of chosen values fix the rules at their edges; fixed-seed random values
 * then compare the functions with a second source: the library's correctly rounded conversions,
 * the rounding done step by step, or the general_path functions that the shortcuts must match.
 * randomValues, libraryDigits and digitsAsScientific serve several of these comparisons. The
 * locale test changes a setting of the whole process and has to put it back.
 */
#include "text/money.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace accrua {
namespace {

constexpr Extended kMax = std::numeric_limits<Extended>::max();
// Equal to 2^-16445, about 3.6e-4951. Half of it is the border for reading: 2e-4951 rounds up to
// it, while 1.8e-4951 is refused.
constexpr Extended kTrueMin = std::numeric_limits<Extended>::denorm_min();

// ---------------------------------------------------------------- ParseMoney

struct ParseCase {
  const char* name;
  const char* text;
  // Written as a literal of the same type, so the compiler's rounding is what the reader is
  // compared with.
  Extended expected;
};

// Digits may be missing where the grammar allows it: a lone point counts as zero, and an exponent
// without digits as exponent zero, so "7E-" is 7. Blanks are accepted on both sides of the number.
TEST(ParseMoney, ReadsTheNearestExtendedValue) {
  const ParseCase cases[] = {
      {"whole", "1500", 1500.0L},
      {"leading blank", " 12.5", 12.5L},
      {"trailing blanks", "12.5   ", 12.5L},
      {"plus sign", "+5", 5.0L},
      {"minus sign", "-5.25", -5.25L},
      {"point first", ".5", 0.5L},
      {"point last", "12.", 12.0L},
      {"lone point", ".", 0.0L},
      {"point and exponent", ".E7", 0.0L},
      {"leading zeros", "000012.50", 12.5L},
      {"exponent", "1e3", 1000.0L},
      {"upper-case exponent", "1E3", 1000.0L},
      {"negative exponent", "125E-3", 0.125L},
      {"signed exponent", "2.5e+2", 250.0L},
      {"exponent without digits", "1e", 1.0L},
      {"exponent sign without digits", "7E-", 7.0L},
      {"money text", "1234.56", 1234.56L},
      {"half cent below", "2.675", 2.675L},
      {"half cent just below", "1234.565", 1234.565L},
      {"cent", "0.01", kCent},
      {"zero", "0", 0.0L},
      {"long fraction", "0.1000000000000000000000000000000000001", 0.1L},
      {"far inside the range", "1e4000", 1e4000L},
      {"near the top", "1.18e4932", 1.18e4932L},
      {"subnormal", "1e-4940", 1e-4940L},
      {"smallest subnormal", "3.6451995318824746025e-4951", kTrueMin},
      {"rounds up to the smallest subnormal", "2e-4951", kTrueMin},
      {"negative subnormal", "-1e-4945", -1e-4945L},
      // 2^64 + 1 lies halfway between two extended values: ties to even.
      {"tie to even below", "18446744073709551617", 18446744073709551616.0L},
      {"tie to even above", "18446744073709551619", 18446744073709551620.0L},
      {"just above the tie", "18446744073709551617.000000000000000001", 18446744073709551618.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = ParseMoney(c.text);
    // Has to stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.expected) << c.text;
  }
  // Minus zero equals zero under ==, so the sign of a zero has to be looked at separately.
  EXPECT_TRUE(std::signbit(*ParseMoney("-.")));
  EXPECT_TRUE(std::signbit(*ParseMoney("-0")));
}

// Long texts are read through their significant digits and a power of ten;
// the value must be the C library's correctly rounded reading of the whole
// text, whatever the shape of the zeros around the digits.
TEST(ParseMoney, LongTextsReadAsTheWholeText) {
  // Enough zeros to make a text long while most values stay well inside the range. Zeros and
  // exponent can also cancel: 5, 1800 zeros and E-1790 together are 5e10.
  const std::string zeros(1800, '0');
  const std::string texts[] = {
      "123456789012345678" + zeros + ".00",
      "-123456789012345678" + zeros + ".00",
      "  9" + zeros + ".  ",
      zeros + "1.5" + zeros,
      "0." + zeros + "27" + zeros,
      "12345." + zeros + "6789" + zeros,
      "118973149535723176" + std::string(4915, '0') + ".00",  // the top of the range
      "5" + zeros + "E-1790",
      "5" + zeros + "e+12",
      "1234567890123456789012345678901234567890123" + zeros,  // more digits than the short form takes
      "3" + zeros + "1" + zeros,                              // zeros between the digits
      "0." + std::string(4940, '0') + "36451995318824746",    // a subnormal
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    std::string number = text;
    // strtold stops at the first character it can't use without reporting it, so the outer blanks
    // are cut off first and it gets just the number.
    number.erase(0, number.find_first_not_of(' '));
    number.erase(number.find_last_not_of(' ') + 1);
    // strtold follows the process locale, so the comparison needs the C locale with its decimal
    // point. LocaleGuard restores that after the locale test.
    const Extended expected = std::strtold(number.c_str(), nullptr);
    const std::optional<Extended> read = ParseMoney(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, expected);
    EXPECT_EQ(std::signbit(*read), std::signbit(expected));
  }
  EXPECT_EQ(ParseMoney("-" + zeros + "." + zeros), 0.0L);
  EXPECT_TRUE(std::signbit(*ParseMoney("-" + zeros + "." + zeros)));
  // Beyond the range: 18 digits of the top value, rounded up, already are.
  EXPECT_EQ(ParseMoney("118973149535723177" + std::string(4915, '0') + ".00"), std::nullopt);
  // This is 1.2e4941, beyond the largest value near 1.19e4932. The exponent in the next check
  // doesn't even fit in 32 bits and must count as out of range too, not wrap to a small one.
  EXPECT_EQ(ParseMoney("12" + std::string(4940, '0')), std::nullopt);
  EXPECT_EQ(ParseMoney("12" + zeros + "E99999999999"), std::nullopt);
  // Length does not loosen the grammar: a stray letter or a second point after 1800 zeros still
  // refuses the whole text.
  EXPECT_EQ(ParseMoney("12" + zeros + "x"), std::nullopt);
  EXPECT_EQ(ParseMoney("12" + zeros + ".0.0"), std::nullopt);
}

// Out-of-range numbers are refused like malformed ones: 1.2e4932 is just above the largest value
// and 1e-4952 lies below half the smallest. Of the white space characters, blanks alone are
// accepted around a number; a tab or a line end is not.
TEST(ParseMoney, RejectsEverythingOutsideTheGrammar) {
  const char* const cases[] = {
      "",        "   ",  "+",   "-",        "+-1",  "1,500", "$15",      "(12)",    "6%",       "1E3.00",
      "1e3e",    "e5",   "E",   "1e 5",     "1 2",  "1..2",  "1.2.3",    "\t1",     "1.5\n",    "1_000",
      "inf",     "-inf", "nan", "infinity", "0x10", "0x1p3", "1e5000",   "-1e5000", "1.2e4932", "1e-5000",
      "1e-4952", ". 5",  "- 5", "5-",       "++5",  "1e++5", "\xd9\xa1",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseMoney(text).has_value());
  }
}

// Below the normal range the nearest value is a whole number of the
// smallest subnormal, 2^-16445, found without the library's help.
TEST(ParseMoney, SubnormalsRoundToTheNearestQuantum) {
  // The engine's sequence is fixed by the C++ standard, so a failing value comes up again on the
  // next run.
  std::mt19937_64 rng(8);
  std::vector<Extended> values = {kTrueMin, 2 * kTrueMin, 3 * kTrueMin, std::numeric_limits<Extended>::min(),
                                  std::nextafter(std::numeric_limits<Extended>::min(), 0.0L)};
  for (int i = 0; i < 300; ++i) {
    // The second draw shortens the number by 0 to 63 bits. Without it nearly all values would have
    // about 64 bits, and the small multiples of the quantum, with few significant bits, would
    // hardly occur.
    const std::uint64_t k = rng() >> (rng() % 64);
    // Exact, since k has at most 64 bits. The longest ones reach just under 2^-16381, so the
    // values also cross the border to normal numbers at 2^-16382.
    if (k != 0) values.push_back(std::ldexp(static_cast<Extended>(k), -16445));
  }
  for (Extended x : values) {
    // The shortest text that the nearest rounding reads back as x, and a
    // longer one.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    const std::string shortest(buf, r.ptr);
    // Thirty places after the point give 31 significant digits, more than are needed to tell x
    // from its neighbours. to_chars writes no NUL, so the end it returns bounds the string.
    r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 30);
    const std::string longer(buf, r.ptr);
    ASSERT_EQ(ParseMoney(shortest), x) << shortest;
    ASSERT_EQ(ParseMoney(longer), x) << longer;
    ASSERT_EQ(ParseMoney("-" + shortest), -x) << shortest;
  }
  EXPECT_FALSE(ParseMoney("1.8e-4951").has_value());  // nearer to zero than to 2^-16445
}

// The decimal digits of n * 5^16446, so that digits + "e-16446" is exactly
// n * 2^-16446: the midpoint between two subnormals when n is odd.
std::string timesFivePower16446(std::uint32_t n) {
  // Works because 2^-16446 is 5^16446 / 10^16446. Keeping nine decimal digits in each word makes
  // the final conversion to text simple.
  std::vector<std::uint32_t> words{n};  // base 10^9, least significant first
  for (int i = 0; i < 16446; ++i) {
    std::uint64_t carry = 0;
    for (auto& w : words) {
      // Needs 64 bits: 999999999 * 5 + 4 is 4999999999, too large for 32. The carry is therefore
      // at most 4.
      const std::uint64_t t = std::uint64_t(w) * 5 + carry;
      w = static_cast<std::uint32_t>(t % 1000000000);
      carry = t / 1000000000;
    }
    // A zero carry adds no word, so the top word is never zero and the text gets no leading zeros.
    if (carry) words.push_back(static_cast<std::uint32_t>(carry));
  }
  std::string s = std::to_string(words.back());
  for (std::size_t i = words.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(words[i]);
    // Words below the top one keep their leading zeros: 42 has to be appended as 000000042, or the
    // digits after it would move up in value.
    s += std::string(9 - part.size(), '0') + part;
  }
  return s;
}

TEST(ParseMoney, SubnormalTiesGoToEven) {
  struct Case {
    const char* name;
    std::uint32_t odd;  // the midpoint odd * 2^-16446
    std::string (*alter)(std::string);
    // How many digits alter appended. The exponent falls by as much, so the original digits keep
    // their value: one for a single 1, 2001 for 2000 zeros and a 1.
    std::int64_t exponentShift;
    std::optional<Extended> expected;
  };
  const auto same = [](std::string d) { return d; };
  const auto above = [](std::string d) { return d + "1"; };
  const auto below = [](std::string d) {
    // Takes the last 5 to 4 without a borrow, which puts the text just below the midpoint at the
    // same length.
    d.back() = static_cast<char>(d.back() - 1);  // the digits end in 5
    return d;
  };
  // Beyond the digits the reading keeps: trailing zeros are still a tie, a
  // distant non-zero digit is not.
  const auto farZeros = [](std::string d) { return d + std::string(2000, '0'); };
  const auto farAbove = [](std::string d) { return d + std::string(2000, '0') + "1"; };
  const Case cases[] = {
      {"half the smallest: tie to zero", 1, same, 0, std::nullopt},
      {"just above half the smallest", 1, above, 1, kTrueMin},
      {"one and a half: tie to two", 3, same, 0, 2 * kTrueMin},
      {"just below one and a half", 3, below, 0, kTrueMin},
      {"two and a half: tie to two", 5, same, 0, 2 * kTrueMin},
      {"just above two and a half", 5, above, 1, 3 * kTrueMin},
      {"tie with far trailing zeros", 5, farZeros, 2000, 2 * kTrueMin},
      {"far non-zero digit above a tie", 5, farAbove, 2001, 3 * kTrueMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For odd = 3 the unaltered text is exactly 1.5 times the smallest subnormal and goes to 2 of
    // them, the even neighbour; with its last digit lowered it goes to 1. For odd = 1 the even
    // neighbour is zero, and the reader gives no value instead of 0.
    const std::string text = c.alter(timesFivePower16446(c.odd)) + "e-" + std::to_string(16446 + c.exponentShift);
    EXPECT_EQ(ParseMoney(text), c.expected);
  }
}

TEST(ParseMoney, TextAfterANulIsNotIgnored) {
  // Two literals, because a 5 directly after \0 would be taken into the octal escape. The length
  // is passed since the constructor would otherwise stop at the NUL; the string is 1, 2, NUL, 5.
  const std::string text(
      "12\0"
      "5",
      4);
  EXPECT_FALSE(ParseMoney(text).has_value());
}

// ---------------------------------------------------------- ParseWholeNumber

struct WholeCase {
  const char* name;
  const char* text;
  std::optional<std::int32_t> expected;
};

// A decimal must fit the signed range, but hexadecimal is taken as a 32-bit pattern: 2147483648 is
// refused while $80000000 is the smallest int32. Leading zeros do not count towards the eight
// hexadecimal digits. Unlike ParseMoney, this reader refuses trailing blanks.
TEST(ParseWholeNumber, DecimalAndHexadecimalCounts) {
  const WholeCase cases[] = {
      {"plain", "30", 30},
      {"leading blanks", "   7", 7},
      {"plus", "+12", 12},
      {"minus", "-12", -12},
      {"leading zeros", "0000000000012", 12},
      {"int32 max", "2147483647", 2147483647},
      {"int32 min", "-2147483648", -2147483647 - 1},
      {"hex", "$1F", 31},
      {"hex lower case", "$ff", 255},
      {"hex eight digits", "$7FFFFFFF", 2147483647},
      {"hex two's complement", "$FFFFFFFF", -1},
      {"hex top bit", "$80000000", -2147483647 - 1},
      {"hex leading zeros", "$000000001F", 31},
      {"above int32 max", "2147483648", std::nullopt},
      {"below int32 min", "-2147483649", std::nullopt},
      {"far out", "99999999999999999999999", std::nullopt},
      {"hex nine digits", "$100000000", std::nullopt},
      {"trailing blank", "12 ", std::nullopt},
      {"fraction", "2.5", std::nullopt},
      {"exponent", "1e3", std::nullopt},
      {"empty", "", std::nullopt},
      {"blanks", "  ", std::nullopt},
      {"sign alone", "-", std::nullopt},
      {"dollar alone", "$", std::nullopt},
      {"signed hex", "-$1F", std::nullopt},
      {"hex with sign", "$-1F", std::nullopt},
      {"not hex", "$1G", std::nullopt},
      {"hex without dollar", "1F", std::nullopt},
      {"blank after sign", "- 5", std::nullopt},
      {"blank after dollar", "$ 5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseWholeNumber(c.text), c.expected) << c.text;
  }
}

// ------------------------------------------------------------- RoundToCents

struct RoundCase {
  const char* name;
  Extended x;
  Extended expected;
};

TEST(RoundToCents, HalvesGoTowardPlusInfinity) {
  const RoundCase cases[] = {
      // 2.675 lies just below the half cent, but 2.675 * 100 rounds to 267.5.
      {"product rounds to the half", 2.675L, xmul(268.0L, kCent)},
      {"nearest value below the half cent", 1234.565L, xmul(123456.0L, kCent)},
      {"half up", 0.125L, xmul(13.0L, kCent)},
      {"negative half up", -0.125L, xmul(-12.0L, kCent)},
      {"another half", 0.375L, xmul(38.0L, kCent)},
      {"another negative half", -0.375L, xmul(-37.0L, kCent)},
      {"whole negative", -5.0L, xmul(-500.0L, kCent)},
      {"zero", 0.0L, 0.0L},
      {"tiny", 1e-20L, 0.0L},
      {"tiny negative", -1e-20L, 0.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundToCents(c.x), c.expected);
  }
  EXPECT_EQ(MoneyText(RoundToCents(2.675L)), "2.68");
  EXPECT_EQ(MoneyText(RoundToCents(1234.565L)), "1234.56");
}

TEST(RoundToCents, AWholeNumberOfCentsKeepsItsValue) {
  std::mt19937_64 rng(20241222);
  // Up to 10^14 cents either way. The product with kCent is rounded, so its hundredfold may miss
  // the whole number by a little; the added half keeps the floor from dropping to the cent below.
  // Rounding an already rounded amount therefore changes nothing.
  std::uniform_int_distribution<std::int64_t> cents(-100000000000000LL, 100000000000000LL);
  for (int i = 0; i < 20000; ++i) {
    const Extended x = xmul(static_cast<Extended>(cents(rng)), kCent);
    ASSERT_EQ(RoundToCents(x), x) << MoneyText(x);
  }
}

// The four steps one checked operation at a time, as the rounding is defined.
Extended stepByStep(Extended x) { return xmul(xfloor(xadd(xmul(x, 100.0L), 0.5L)), kCent); }

TEST(RoundToCents, GivesTheFourStepsExactly) {
  std::mt19937_64 rng(31337);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_int_distribution<int> exp2(-80, 80);
  std::vector<Extended> values;
  for (int i = 0; i < 100000; ++i) {
    // Setting the top bit gives a full 64-bit significand, so m lies between 0.5 and 1 and is
    // never zero. The exponent drawn below then alone decides the size.
    const Extended m = std::ldexp(static_cast<Extended>(bits(rng) | (std::uint64_t(1) << 63)), -64);
    values.push_back(std::ldexp(i % 2 ? -m : m, exp2(rng)));
  }
  // Half cents, and amounts whose hundredfold lies near 2^63, where the
  // whole-number step changes its way of working.
  const Extended two63 = 9223372036854775808.0L;
  const Extended edges[] = {0.005L,
                            -0.005L,
                            0.015L,
                            -0.015L,
                            two63 / 100,
                            -two63 / 100,
                            two63 / 100 * 2,
                            -two63 / 100 * 2,
                            (two63 - 1) / 100,
                            -(two63 - 1) / 100,
                            (two63 - 0.5L) / 100,
                            1e3999L,
                            -1e3999L,
                            1e4001L,
                            -1e4001L,
                            kTrueMin,
                            -kTrueMin,
                            std::numeric_limits<Extended>::min()};
  values.insert(values.end(), std::begin(edges), std::end(edges));
  // Steps of half a cent from -5 to 5, each at or next to a tie.
  for (int k = -1000; k <= 1000; ++k) values.push_back(static_cast<Extended>(k) / 200.0L);
  for (Extended x : values) {
    const Extended fast = RoundToCents(x);
    const Extended slow = stepByStep(x);
    // The sign bit is compared as well, because a zero of the wrong sign would pass ==.
    ASSERT_TRUE(fast == slow && std::signbit(fast) == std::signbit(slow)) << GeneralNumberText(x);
  }
}

TEST(RoundToCents, FaultsInsteadOfInfinity) {
  try {
    // The hundredfold of the largest value overflows. The fault is caught by hand because its kind
    // is examined too, which EXPECT_THROW does not do.
    RoundToCents(kMax);
    ADD_FAILURE() << "no fault";
  } catch (const ArithmeticFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::Overflow);
  }
  EXPECT_THROW(RoundToCents(std::numeric_limits<Extended>::infinity()), ArithmeticFault);
  EXPECT_THROW(RoundToCents(std::numeric_limits<Extended>::quiet_NaN()), ArithmeticFault);
}

// ---------------------------------------------------- CurrencyText, MoneyText

struct CurrencyCase {
  const char* name;
  Extended x;
  const char* currency;
  const char* money;
};

// Writing rounds twice: to 18 significant digits with ties to even, then to two places with halves
// up. 1234.565L lies just below the half cent, but its 18 digits are 1234.56500000000000, so the
// text is 1234.57 where RoundToCents gives 1234.56. A negative amount keeps its sign down to a
// tenth of a cent, even when the digits written are all zero.
TEST(CurrencyText, EighteenDigitsThenTwoPlacesHalfUp) {
  const CurrencyCase cases[] = {
      {"18 digits round up to the half", 1234.565L, "$1,234.57", "1234.57"},
      {"half cent", 2.675L, "$2.68", "2.68"},
      {"just below a half cent", 1.005L, "$1.01", "1.01"},
      {"negative", -1234.5L, "($1,234.50)", "-1234.50"},
      {"million", 1000000.0L, "$1,000,000.00", "1000000.00"},
      {"zero", 0.0L, "$0.00", "0.00"},
      {"negative zero", -0.0L, "$0.00", "0.00"},
      {"below one", 0.45L, "$0.45", "0.45"},
      {"three digits, no separator", 999.0L, "$999.00", "999.00"},
      {"four digits", 1000.0L, "$1,000.00", "1000.00"},
      {"carry into a new digit", 9.995L, "$10.00", "10.00"},
      {"carry into a new group", 999.995L, "$1,000.00", "1000.00"},
      {"half cent gives a cent", 0.005L, "$0.01", "0.01"},
      {"below half a cent", 0.0049L, "$0.00", "0.00"},
      {"negative to zero cents", -0.004L, "($0.00)", "-0.00"},
      {"negative tenth of a cent", -0.001L, "($0.00)", "-0.00"},
      {"negative below a tenth of a cent", -0.0009L, "$0.00", "0.00"},
      {"negative rounding to a cent", -0.005L, "($0.01)", "-0.01"},
      {"tiny negative", -kTrueMin, "$0.00", "0.00"},
      {"ten to the 18", 1e18L, "$1,000,000,000,000,000,000.00", "1000000000000000000.00"},
      {"ten to the 30", 1e30L, "$1,000,000,000,000,000,000,000,000,000,000.00", "1000000000000000000000000000000.00"},
      {"18 digits then zeros", 123456789012345678901234.0L, "$123,456,789,012,345,679,000,000.00",
       "123456789012345679000000.00"},
      {"negative huge", -1e25L, "($10,000,000,000,000,000,000,000,000.00)", "-10000000000000000000000000.00"},
      {"18 digits tie to even", 1000000000000000005.0L, "$1,000,000,000,000,000,000.00", "1000000000000000000.00"},
      {"18 digits tie to odd", 1000000000000000015.0L, "$1,000,000,000,000,000,020.00", "1000000000000000020.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CurrencyText(c.x), c.currency);
    EXPECT_EQ(MoneyText(c.x), c.money);
  }
}

TEST(CurrencyText, WritesEveryIntegerDigitUpToTheTopOfTheRange) {
  const std::string currency = CurrencyText(kMax);
  const std::string money = MoneyText(kMax);
  // kMax is 1.18973149535723176502e4932: 4933 integer digits.
  ASSERT_EQ(money.size(), 4933u + 3u);
  EXPECT_EQ(money.substr(0, 18), "118973149535723177");
  // Behind the 18 significant digits the next character that isn't a zero must be the point.
  EXPECT_EQ(money.find_first_not_of('0', 18), money.size() - 3);
  EXPECT_EQ(money.substr(money.size() - 3), ".00");
  // The dollar sign, the digits, the separators and the cents. 4933 digits are one leading digit
  // and 1644 groups of three, so there are 1644 separators.
  ASSERT_EQ(currency.size(), 1u + 4933u + 1644u + 3u);
  EXPECT_EQ(currency.substr(0, 25), "$1,189,731,495,357,231,77");
  EXPECT_EQ(StripCurrencyText(currency), money);
  EXPECT_EQ(CurrencyText(-kMax), "(" + currency + ")");
}

// Zeros beyond the 18 significant digits are held as a count, so the largest value needs no text
// of thousands of characters: 1e25 has 26 integer digits, 18 in the head and 8 counted.
TEST(MoneyTextInPieces, KeepsOnlyTheSignificantDigitsBesideTheZeros) {
  struct Case {
    const char* name;
    Extended x;
    const char* head;
    std::size_t zeros;
    const char* tail;
  };
  const Case cases[] = {
      {"small", 1234.565L, "1234", 0, ".57"},
      {"negative below one", -0.75L, "-0", 0, ".75"},
      {"zero", 0.0L, "0", 0, ".00"},
      {"eighteen integer digits", 123456789012345678.0L, "123456789012345678", 0, ".00"},
      {"beyond eighteen digits", 1e25L, "100000000000000000", 8, ".00"},
      {"top of the range", kMax, "118973149535723177", 4933 - 18, ".00"},
      {"negative top of the range", -kMax, "-118973149535723177", 4933 - 18, ".00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MoneyTextPieces p = MoneyTextInPieces(c.x);
    EXPECT_EQ(p.head(), c.head);
    EXPECT_EQ(p.zeros, c.zeros);
    EXPECT_EQ(p.tail(), c.tail);
  }
}

// Infinities and NaN must not end up as words in a text, so all three writers throw for them.
TEST(CurrencyText, NonFiniteIsAFault) {
  EXPECT_THROW(CurrencyText(std::numeric_limits<Extended>::infinity()), ArithmeticFault);
  EXPECT_THROW(MoneyText(std::numeric_limits<Extended>::quiet_NaN()), ArithmeticFault);
  EXPECT_THROW(GeneralNumberText(-std::numeric_limits<Extended>::infinity()), ArithmeticFault);
}

// Values spread over the range the calculations meet, and beyond it.
std::vector<Extended> randomValues(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<std::uint64_t> bits;
  // With m between 0.5 and 1 the sizes run from about 4e-43 to 1e27, far below a cent and far
  // above 18 integer digits.
  std::uniform_int_distribution<int> exp2(-140, 90);
  std::vector<Extended> v;
  v.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Extended m = std::ldexp(static_cast<Extended>(bits(rng) | (std::uint64_t(1) << 63)), -64);
    Extended x = std::ldexp(m, exp2(rng));
    if (i % 2) x = -x;
    v.push_back(x);
  }
  return v;
}

// Ties the two forms together: ($1,234.50) stripped is -1234.50. A change to rounding or sign in
// one writer has to be made in the other.
TEST(MoneyText, IsTheCurrencyTextStripped) {
  for (Extended x : randomValues(20000, 7)) {
    ASSERT_EQ(MoneyText(x), StripCurrencyText(CurrencyText(x))) << CurrencyText(x);
  }
}

TEST(MoneyText, ReadsBackAsTheSameCents) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> amount(-1e9, 1e9);
  for (int i = 0; i < 20000; ++i) {
    // A double carries 53 significant bits; dividing by 7 in extended precision fills the lower
    // bits as well.
    const Extended x = static_cast<Extended>(amount(rng)) / 7.0L;
    const Extended cents = RoundToCents(x);
    const auto back = ParseMoney(MoneyText(cents));
    ASSERT_TRUE(back.has_value()) << MoneyText(cents);
    // The value read need not have the same bits as cents: the text 2.68 reads as the nearest
    // value to 2.68, while cents is 268 * kCent. Rounding again brings both to the same product.
    ASSERT_EQ(RoundToCents(*back), cents) << MoneyText(cents);
  }
}

// --------------------------------------------------------- DecimalDigits18

// "1e0" to "1e4932", read by the library into the nearest extended values.
const std::vector<std::string> kPowerTexts = [] {
  std::vector<std::string> t;
  // The index is the power of ten, which valuesAtEveryExponent relies on when it looks texts up.
  for (int k = 0; k <= 4932; ++k) t.push_back("1e" + std::to_string(k));
  return t;
}();

// The library's own correctly rounded conversion, as the digits must come out.
std::string libraryDigits(Extended x) {
  char buf[64];
  // Seventeen places after the first digit make 18 significant digits. The sign is dropped because
  // digitsAsScientific writes none.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 17);
  return std::string(buf, r.ptr);
}

// Puts the digits into the exact form to_chars uses, so that the two can be compared as strings.
// DecimalDigits counts its exponent from a point before the first digit, hence the minus one:
// 599.55 has exponent 3 and is written with e+02.
std::string digitsAsScientific(const DecimalDigits& d) {
  std::string s;
  s += d.digits[0];
  s += '.';
  s.append(d.digits + 1, 17);
  char buf[16];
  const int power = d.exponent - 1;
  const auto r = std::to_chars(buf, buf + sizeof buf, power < 0 ? -power : power);
  s += power < 0 ? "e-" : "e+";
  // The library writes at least two exponent digits, so a single one gets a zero in front.
  if (r.ptr - buf < 2) s += '0';
  s.append(buf, r.ptr);
  return s;
}

TEST(DecimalDigits18, AgreesWithTheLibraryEverywhere) {
  std::vector<Extended> values = randomValues(200000, 12345);
  // Chosen where the digits are easily wrong: the ends of the range, values around 2^64, and exact
  // ties. 123456789012345678.5 and 123456789012345677.5 must both give 123456789012345678, the
  // even neighbour.
  const Extended edges[] = {kMax,
                            kTrueMin,
                            std::numeric_limits<Extended>::min(),
                            1.0L,
                            0.1L,
                            1e-19L,
                            1e38L,
                            18446744073709551615.0L,
                            18446744073709551616.0L,
                            123456789012345678.5L,
                            123456789012345677.5L,
                            0.5L,
                            std::ldexp(1.0L, -124),
                            std::ldexp(1.0L, -125)};
  values.insert(values.end(), std::begin(edges), std::end(edges));
  for (Extended x : values) {
    ASSERT_EQ(digitsAsScientific(DecimalDigits18(x)), libraryDigits(x));
  }
}

// Every binary exponent of the normal range, each with significands of both
// extremes and random ones, and the neighbours of every power of ten from 10^19
// up, where the count of digits changes.
std::vector<Extended> valuesAtEveryExponent(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::vector<Extended> v;
  // numeric_limits states these exponents one higher than the power of two of the leading bit, so
  // the loop starts one lower and stops before the maximum: -16382 to 16383.
  for (int e = std::numeric_limits<Extended>::min_exponent - 1; e < std::numeric_limits<Extended>::max_exponent; ++e) {
    for (std::uint64_t m : {std::uint64_t(1) << 63, ~std::uint64_t(0), bits(rng) | (std::uint64_t(1) << 63)}) {
      // m has its top bit set, so the result lies from 2^e up to just below 2^(e+1). The first two
      // significands are those two ends.
      v.push_back(std::ldexp(static_cast<Extended>(m), e - 63));
    }
  }
  for (int k = 19; k <= 4932; ++k) {
    Extended p = 0;
    std::from_chars(kPowerTexts[k].data(), kPowerTexts[k].data() + kPowerTexts[k].size(), p);
    v.push_back(p);
    // The value just below a power of ten has one integer digit fewer, yet may round up to the
    // power itself at 18 digits.
    v.push_back(std::nextafter(p, 0.0L));
    if (k < 4932) v.push_back(std::nextafter(p, kMax));
  }
  return v;
}

TEST(DecimalDigits18, AgreesWithTheLibraryAtEveryExponent) {
  for (Extended x : valuesAtEveryExponent(2718)) {
    ASSERT_EQ(digitsAsScientific(DecimalDigits18(x)), libraryDigits(x)) << libraryDigits(x);
  }
}

// Eighteen of twenty digits are kept, so a remainder of exactly 50 is a tie: ...0050 drops to the
// even 0 and ...0150 rises to the even 2.
TEST(DecimalDigits18, WholeNumbersAboveTwoToThe64TieToEven) {
  // Twenty-digit whole numbers exactly halfway between two 18-digit values
  // (exact in extended, and above 2^64 = 18446744073709551616).
  const struct {
    Extended x;
    const char* expected;
  } cases[] = {
      {20000000000000000050.0L, "2.00000000000000000e+19"},  // tie, even neighbour below
      {20000000000000000150.0L, "2.00000000000000002e+19"},  // tie, even neighbour above
      {20000000000000000151.0L, "2.00000000000000002e+19"},  // not representable: the nearest is above the tie
      {36893488147419103232.0L, "3.68934881474191032e+19"},  // 2^65
      {99999999999999999990.0L, "1.00000000000000000e+20"},  // nines carry into a new digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(digitsAsScientific(DecimalDigits18(c.x)), c.expected);
    // Holds the table itself to the library, so a mistyped expectation shows up as well.
    EXPECT_EQ(libraryDigits(c.x), c.expected);
  }
}

// Zero has no leading digit to scale by, so it is marked by a flag, whatever its sign. The
// smallest subnormal must not be taken for it.
TEST(DecimalDigits18, ZeroIsFlagged) {
  const DecimalDigits d = DecimalDigits18(-0.0L);
  EXPECT_TRUE(d.zero);
  EXPECT_EQ(d.exponent, 0);
  EXPECT_FALSE(DecimalDigits18(kTrueMin).zero);
}

// ---------------------------------------------------------- GeneralNumberText

struct GeneralCase {
  const char* name;
  Extended x;
  const char* expected;
};

// Which form is used depends on the digits after rounding to fifteen. Up to fifteen integer digits
// stay fixed, so 999999999999999 is written out but 1e15 becomes 1E15; at the small end 0.0001 is
// still fixed and 0.00001 becomes 1E-5. Trailing zeros are dropped.
TEST(GeneralNumberText, FifteenDigitsFixedOrExponentForm) {
  const GeneralCase cases[] = {
      {"payment", 599.55L, "599.55"},
      {"whole", 100000.0L, "100000"},
      {"below one", 0.45L, "0.45"},
      {"one decimal", 1234.5L, "1234.5"},
      {"negative", -4.99L, "-4.99"},
      {"zero", 0.0L, "0"},
      {"negative zero", -0.0L, "0"},
      {"cent product", xmul(59955.0L, kCent), "599.55"},
      {"third", 1.0L / 3.0L, "0.333333333333333"},
      {"two thirds", 2.0L / 3.0L, "0.666666666666667"},
      {"fifteen integer digits", 999999999999999.0L, "999999999999999"},
      {"fifteen digits rounded", 123456789012345.6L, "123456789012346"},
      {"sixteen nines carry", 9999999999999995.0L, "1E16"},
      {"first exponent form", 1e15L, "1E15"},
      {"sixteen digits", 1234567890123456.0L, "1.23456789012346E15"},
      {"large", 1e20L, "1E20"},
      {"negative large", -1.5e20L, "-1.5E20"},
      {"eighteen digits", 123456789012345678.0L, "1.23456789012346E17"},
      {"smallest fixed", 0.0001L, "0.0001"},
      {"small fixed digits", 0.000123L, "0.000123"},
      {"first small exponent form", 0.00001L, "1E-5"},
      {"small exponent form", -1.5e-7L, "-1.5E-7"},
      {"0.001", 0.001L, "0.001"},
      // 18 digits give 1.00000000000000500, which the second step rounds up.
      {"two steps of rounding", 1.000000000000004999999L, "1.00000000000001"},
      {"top of the range", kMax, "1.18973149535723E4932"},
      {"bottom of the range", kTrueMin, "3.64519953188247E-4951"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GeneralNumberText(c.x), c.expected);
  }
}

TEST(GeneralNumberText, CentAmountsReadBackUnchanged) {
  // The loan row stores keep cents as general number text and the reports
  // read them back: the text must give the same cents.
  std::mt19937_64 rng(4242);
  // At most fourteen digits of cents, within the fifteen the text keeps. Larger amounts can lose
  // their cents: 1234567890123456 cents is written 12345678901234.6.
  std::uniform_int_distribution<std::int64_t> cents(-99999999999999LL, 99999999999999LL);
  for (int i = 0; i < 20000; ++i) {
    const Extended x = xmul(static_cast<Extended>(cents(rng)), kCent);
    const auto back = ParseMoney(GeneralNumberText(x));
    ASSERT_TRUE(back.has_value()) << GeneralNumberText(x);
    ASSERT_EQ(RoundToCents(*back), x) << GeneralNumberText(x);
  }
}

// ------------------------------------------------ shortcuts and general paths

bool sameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Everything the shortcuts give for x against the general paths, and the
// values of the texts against ParseMoney of the texts.
void expectShortcutsAgree(Extended x) {
  // Beyond the cents' range the rounding faults (overflow), both ways alike.
  const auto rounding = [x](auto round) -> std::optional<Extended> {
    // Turns an overflow into an empty result, so that a fault on one path and a value on the other
    // can be told apart. A fault of another kind fails the test.
    try {
      return round(x);
    } catch (const ArithmeticFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::Overflow);
      return std::nullopt;
    }
  };
  const std::optional<Extended> rounded = rounding([](Extended v) { return RoundToCents(v); });
  const std::optional<Extended> general = rounding([](Extended v) { return general_path::RoundToCents(v); });
  ASSERT_EQ(rounded.has_value(), general.has_value());
  if (rounded) {
    // Compares the ten bytes that hold the value; the rest of the object is padding and may
    // differ. Unlike ==, this also tells minus zero from zero.
    EXPECT_TRUE(sameBits(*rounded, *general))
        << GeneralNumberText(*rounded) << " against " << GeneralNumberText(*general);
  }
  const std::string text = GeneralNumberText(x);
  const std::string money = MoneyText(x);
  EXPECT_EQ(text, general_path::GeneralNumberText(x));
  EXPECT_EQ(money, general_path::MoneyText(x));
  const MoneyTextPieces pieces = MoneyTextInPieces(x);
  const MoneyTextPieces generalPieces = general_path::MoneyTextInPieces(x);
  EXPECT_EQ(pieces.head(), generalPieces.head());
  EXPECT_EQ(pieces.zeros, generalPieces.zeros);
  EXPECT_EQ(pieces.tail(), generalPieces.tail());
  // Starts with a character already there, to show that the append functions add to the text and
  // do not replace it.
  std::string appended = "x";
  AppendGeneralNumberText(appended, x);
  EXPECT_EQ(appended, "x" + text);
  appended = "x";
  AppendMoneyText(appended, x);
  EXPECT_EQ(appended, "x" + money);
  const std::optional<Extended> read = ParseMoney(text);
  // This is the value of the text, not of x: for a third it is 0.333333333333333 read back, which
  // differs from x.
  const std::optional<Extended> value = GeneralNumberTextValue(x);
  ASSERT_EQ(read.has_value(), value.has_value()) << text;
  if (read) {
    EXPECT_TRUE(sameBits(*read, *value)) << text;
  }
  const std::optional<Extended> readMoney = ParseMoney(money);
  const std::optional<Extended> moneyValue = MoneyTextValue(x);
  // Both may be empty. The money text of the largest value is rounded up at its 18th digit, which
  // takes it out of range, so ParseMoney refuses it and MoneyTextValue must give nothing too. The
  // message is cut because such a text has thousands of characters.
  ASSERT_EQ(readMoney.has_value(), moneyValue.has_value()) << money.substr(0, 40);
  if (readMoney) {
    EXPECT_TRUE(sameBits(*readMoney, *moneyValue)) << money.substr(0, 40);
  }
}

// Steps toward plus infinity whatever the sign, so up(-0.005L) is the neighbour nearer to zero.
Extended up(Extended x) { return std::nextafter(x, std::numeric_limits<Extended>::infinity()); }
Extended down(Extended x) { return std::nextafter(x, -std::numeric_limits<Extended>::infinity()); }

struct EdgeCase {
  const char* name;
  Extended x;
};

TEST(MoneyShortcuts, AgreeWithTheGeneralPathsAtTheEdges) {
  const Extended two63 = 9223372036854775808.0L;
  const Extended topCents = two63 * kCent;  // where the shortcuts end
  // Borders of digit counts, rounding ties and the end of the shortcuts, mostly with the nearest
  // values on both sides. In the exact ties 12345678901234567.25 is 1234567890123456725 cents,
  // whose first 18 digits end in the even 2 and stay; with .75 they end in 7 and go up to 8.
  const EdgeCase cases[] = {
      {"zero", 0.0L},
      {"negative zero", -0.0L},
      {"a cent", kCent},
      {"minus a cent", -kCent},
      {"half a cent", 0.005L},
      {"just below half a cent", down(0.005L)},
      {"minus half a cent", -0.005L},
      {"just above minus half a cent", up(-0.005L)},
      {"below a cent, the last to be read as one", 0.0099999999999999999L},
      {"a rounding tie", 0.125L},
      {"a negative rounding tie", -0.125L},
      {"product rounding to a half", 2.675L},
      {"just below a half cent", 1234.565L},
      {"cents of a payment", xmul(59955.0L, kCent)},
      {"one unit above them", up(xmul(59955.0L, kCent))},
      {"one unit below them", down(xmul(59955.0L, kCent))},
      {"a cut payment", xadd(xmul(1510.0L, kCent), xmul(15.0L, kCent))},
      {"10^15 cents", xmul(1e15L, kCent)},
      {"just below 10^15 cents", down(xmul(1e15L, kCent))},
      {"10^17 cents", xmul(1e17L, kCent)},
      {"just below 10^17 cents", down(xmul(1e17L, kCent))},
      {"10^18 cents", xmul(1e18L, kCent)},
      {"just below 10^18 cents", down(xmul(1e18L, kCent))},
      {"just above 10^18 cents", up(xmul(1e18L, kCent))},
      {"19 digits ending in 5", xmul(1234567890123456785.0L, kCent)},
      {"the same one unit up", up(xmul(1234567890123456785.0L, kCent))},
      {"the same one unit down", down(xmul(1234567890123456785.0L, kCent))},
      // A quarter makes the hundredfold end in 5 exactly: ties of the 18
      // digits, to the even neighbour, below and above.
      {"an exact tie of 19 digits, even below", 12345678901234567.25L},
      {"an exact tie of 19 digits, odd below", 12345678901234567.75L},
      {"the last cent below 2^63 cents", xmul(two63 - 1, kCent)},
      {"2^63 cents", topCents},
      {"just below 2^63 cents", down(topCents)},
      {"just above 2^63 cents", up(topCents)},
      {"minus 2^63 cents", -topCents},
      {"just above minus 2^63 cents", up(-topCents)},
      {"2^63 cents over 100 less half a cent", (two63 - 0.5L) / 100},
      {"2^64 cents", 2 * topCents},
      {"not near cents", 1.0L / 3.0L},
      {"far from cents, large", 12345678901.2345678L},
      {"smallest subnormal", kTrueMin},
      {"negative subnormal", -kTrueMin},
      {"smallest normal", std::numeric_limits<Extended>::min()},
      {"huge", 1e4000L},
      {"negative huge", -1e4000L},
      {"largest", kMax},
      {"negative largest", -kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectShortcutsAgree(c.x);
  }
  // Every power of two and its neighbours across the shortcuts' range, and
  // half-cent steps from -10 to 10.
  for (int e = -12; e <= 66; ++e) {
    const Extended p = std::ldexp(1.0L, e);
    // The products with kCent put powers of two in the count of cents, while p itself puts them in
    // the amount; their borders lie at different places.
    for (const Extended x : {p, up(p), down(p), -p, xmul(p, kCent), up(xmul(p, kCent)), down(xmul(p, kCent))}) {
      SCOPED_TRACE(GeneralNumberText(x));
      expectShortcutsAgree(x);
    }
  }
  for (int k = -2000; k <= 2000; ++k) {
    SCOPED_TRACE(k);
    expectShortcutsAgree(static_cast<Extended>(k) * 0.005L);
  }
}

TEST(MoneyShortcuts, AgreeWithTheGeneralPathsOnWholeCentsOfEveryLength) {
  std::mt19937_64 rng(20260101);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_int_distribution<int> length(1, 64);
  std::uniform_int_distribution<int> nudge(-3, 3);
  for (int i = 0; i < 20000; ++i) {
    // Shifts by 0 to 63, never by 64, which would be undefined. Drawing the length first gives
    // short amounts as many turns as long ones, and the longest go past 2^63 cents, where the
    // shortcuts end.
    const std::uint64_t w = bits(rng) >> (64 - length(rng));
    Extended x = xmul(static_cast<Extended>(w), kCent);
    if (i % 2) x = -x;
    // Moves x by up to three neighbouring values away from the whole cents, or leaves it when the
    // draw is 0. Such near misses must not be taken for whole cents if the general path sees a
    // difference.
    for (int k = nudge(rng); k != 0; k += k < 0 ? 1 : -1) x = k < 0 ? down(x) : up(x);
    SCOPED_TRACE(GeneralNumberText(x));
    expectShortcutsAgree(x);
    // A failed assertion in the helper returns from the helper, not from this test, so the loop
    // has to stop itself or one mistake could be reported thousands of times.
    if (HasFailure()) break;
  }
  for (Extended x : randomValues(20000, 11)) {
    expectShortcutsAgree(x);
    if (HasFailure()) break;
  }
}

// The texts of whole cents up to 2^63, where the shortcuts write them; the
// expected texts are the reference model's (tests/reference/x87.py).
struct CentsCase {
  std::int64_t cents;
  const char* general;
  const char* money;
};

// General text keeps 15 digits and money text 18, so they part as amounts grow: 9999999999999999
// cents is 100000000000000 in the first and 99999999999999.99 in the second. At 19 digits money
// text loses one as well: 1234567890123456785 is a tie, goes to the even ...678 and ends in .80.
TEST(MoneyShortcuts, WriteWholeCentsAsTheRulesDo) {
  const CentsCase cases[] = {
      {1, "0.01", "0.01"},
      {10, "0.1", "0.10"},
      {100, "1", "1.00"},
      {-505, "-5.05", "-5.05"},
      {999999999999999, "9999999999999.99", "9999999999999.99"},
      {1234567890123456, "12345678901234.6", "12345678901234.56"},
      {9999999999999999, "100000000000000", "99999999999999.99"},
      {123456789012345678, "1.23456789012346E15", "1234567890123456.78"},
      {999999999999999999, "1E16", "9999999999999999.99"},
      {1000000000000000000, "1E16", "10000000000000000.00"},
      {1234567890123456785, "1.23456789012346E16", "12345678901234567.80"},
      {9223372036854775807, "9.22337203685478E16", "92233720368547758.10"},
      {-9223372036854775807, "-9.22337203685478E16", "-92233720368547758.10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cents);
    // Exact up to the product, since a 64-bit integer fits in the significand.
    const Extended x = xmul(static_cast<Extended>(c.cents), kCent);
    EXPECT_EQ(GeneralNumberText(x), c.general);
    EXPECT_EQ(MoneyText(x), c.money);
    EXPECT_EQ(RoundToCents(x), x);
  }
}

// ------------------------------------------------------ text-only operations

struct TextCase {
  const char* name;
  const char* text;
  const char* expected;
};

// An opening parenthesis in first place becomes a minus and takes the last character with it,
// unchecked, so "(12" gives -1. A dollar sign goes from the front or from just behind that
// parenthesis, not from behind a blank. Commas go wherever they stand.
TEST(StripCurrencyText, RemovesSeparatorsParenthesesAndSign) {
  const TextCase cases[] = {
      {"parentheses", "(12)", "-12"},
      {"separators anywhere", "1,2,3", "123"},
      {"plain", "12.5", "12.5"},
      {"currency", "$1,234.56", "1234.56"},
      {"negative currency", "($1,234.56)", "-1234.56"},
      {"empty", "", ""},
      {"lone parenthesis", "(", "-"},
      {"dollar inside parentheses only", "$(5)", "(5)"},
      {"last character goes whatever it is", "(12", "-1"},
      {"only the first dollar", "$$5", "$5"},
      {"blank stays", " $5", " $5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripCurrencyText(c.text), c.expected);
  }
}

struct PadCase {
  const char* name;
  const char* text;
  const char* padded;
  const char* paddedZero;
};

// What counts is the number of characters after the first point: no point adds .00, one character
// adds 0, and none or two and more add nothing. The text isn't checked as a number, so 1E3 becomes
// 1E3.00, which ParseMoney refuses. PadTwoDecimalsZero also puts 0 before a leading point, but
// judges the text as given: the empty text stays .00.
TEST(PadTwoDecimals, AppendsOnlyWhatIsMissing) {
  const PadCase cases[] = {
      {"whole", "1500", "1500.00", "1500.00"},
      {"one decimal", "1500.5", "1500.50", "1500.50"},
      {"three decimals", "1500.125", "1500.125", "1500.125"},
      {"point last", "12.", "12.", "12."},
      {"leading blank", " 12.5", " 12.50", " 12.50"},
      {"empty", "", ".00", ".00"},
      {"point first", ".5", ".50", "0.50"},
      {"lone point", ".", ".", "0."},
      {"two decimals", "5.25", "5.25", "5.25"},
      {"sign stays", "-3", "-3.00", "-3.00"},
      {"exponent", "1E3", "1E3.00", "1E3.00"},
      {"second point", "1.2.3", "1.2.3", "1.2.3"},
      {"one character after the first point", "x.y", "x.y0", "x.y0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PadTwoDecimals(c.text), c.padded);
    EXPECT_EQ(PadTwoDecimalsZero(c.text), c.paddedZero);
  }
}

TEST(IntegerText, PlainDecimal) {
  EXPECT_EQ(IntegerText(-12), "-12");
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(361), "361");
  // Its magnitude does not fit in an int64, so the digits can't be had by simply negating it.
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// ------------------------------------------------------------------- locale

// Restores the C locale however the test ends.
struct LocaleGuard {
  // The locale belongs to the whole process. Left German, it would change how strtold reads the
  // point in other tests.
  ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

struct TextResults {
  std::vector<std::optional<Extended>> parsed;
  std::vector<std::string> written;
  bool operator==(const TextResults&) const = default;
};

TextResults textResults() {
  // The sixth text is a number in the German style and must be refused under either locale; the
  // locale test picks it out by its index, 5.
  const char* const texts[] = {"2.5", "1234.565", " -0.75 ", "1e3", ".5", "2,5", "1.5e-3"};
  const Extended values[] = {2.5L, 1234.565L, -1234.5L, 0.45L, 1e20L, 1e-5L, 1e30L};
  TextResults r;
  for (const char* t : texts) r.parsed.push_back(ParseMoney(t));
  for (Extended x : values) {
    // Three texts for each value, in this order: index 0 is the currency text of 2.5 and index 2
    // its general number text, as the locale test expects.
    r.written.push_back(CurrencyText(x));
    r.written.push_back(MoneyText(x));
    r.written.push_back(GeneralNumberText(x));
  }
  return r;
}

TEST(MoneyTextLocale, AGermanProcessLocaleChangesNothing) {
  // Set up before any locale is changed, so that a skip or an early return restores it too.
  LocaleGuard guard;
  std::setlocale(LC_ALL, "C");
  const TextResults inC = textResults();
  EXPECT_EQ(inC.parsed[0], 2.5L);
  EXPECT_FALSE(inC.parsed[5].has_value());
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps.sh generates it)";
  }
  const TextResults inGerman = textResults();
  EXPECT_TRUE(inGerman == inC);
  // Fixed expectations beside the comparison, so that two results wrong in the same way don't
  // pass.
  EXPECT_EQ(inGerman.written[0], "$2.50");
  EXPECT_EQ(inGerman.written[2], "2.5");
}

}  // namespace
}  // namespace accrua
