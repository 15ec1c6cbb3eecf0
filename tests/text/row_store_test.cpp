/*
 * Checks that a store of lines gives back the same text however a line came in: as a whole text,
 * as pieces around a run of zeros, as an extended-precision amount with a text form, or as whole
 * cents written straight into the store. Expected texts come from GeneralNumberText and MoneyText,
 * and expected values from ParseMoney of those texts, compared bit by bit. Cents in place follow
 * an order: take the room while the store is empty, write, cut off the unused lines, then push
 * further lines.
 */
#include "text/row_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/money.h"

namespace accrua {
namespace {

// The three-part push_back takes a head, a count of zeros and a tail: "18", 2000, ".00" is a line
// of 2005 characters. The count may be 0, and the head and tail may be empty, so "", 3, "" reads
// as "000". An empty line still counts as a line.
TEST(RowStore, GivesBackEveryLineAsWrittenWhicheverWay) {
  RowStore store;
  store.push_back("12.50");
  store.push_back("18", 2000, ".00");
  store.push_back("", 3, "");
  store.push_back("-7", 0, ".25");
  store.push_back("");
  const std::vector<std::string> expected{"12.50", "18" + std::string(2000, '0') + ".00", "000", "-7.25", ""};
  ASSERT_EQ(store.size(), expected.size());
  EXPECT_EQ(store.lines(), expected);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(store.length(k), expected[k].size());
    EXPECT_EQ(store.at(k), expected[k]);
    // Starting from "x" shows that appendTo adds to what the string already holds and does not
    // replace it.
    std::string appended = "x";
    store.appendTo(appended, k);
    EXPECT_EQ(appended, "x" + expected[k]);
  }
  EXPECT_EQ(store.front(), "12.50");
  EXPECT_EQ(store.back(), "");
  // The index one past the last line is the first that at() must refuse.
  EXPECT_THROW(store.at(expected.size()), std::out_of_range);
}

// "1", 3, ".00" and "1000.00" are the same line here. Equality also needs the same number of
// lines, and a difference in the last character is enough to break it.
TEST(RowStore, EqualByTextNotByHowTheLinesWereWritten) {
  RowStore whole{"1000.00", "5.00"};
  RowStore pieces;
  pieces.push_back("1", 3, ".00");
  pieces.push_back("5", 0, ".00");
  EXPECT_TRUE(whole == pieces);
  pieces.pop_back();
  EXPECT_FALSE(whole == pieces);
  pieces.push_back("5", 0, ".01");
  EXPECT_FALSE(whole == pieces);
}

TEST(RowStore, DroppingAndClearingLeaveTheOtherLinesWhole) {
  RowStore store;
  store.push_back("9", 40, ".00");
  store.push_back("123.45");
  store.pop_back();
  store.push_back("6.78");
  EXPECT_EQ(store.lines(), (std::vector<std::string>{"9" + std::string(40, '0') + ".00", "6.78"}));
  store.clear();
  EXPECT_TRUE(store.empty());
  store.push_back("1.00");
  EXPECT_EQ(store.lines(), std::vector<std::string>{"1.00"});
}

// ------------------------------------------------------------- amount lines

bool sameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Amounts of both forms: cents as the schedules make them, sums of cents, a
// value far from whole cents, huge and tiny ones, negatives and zeros.
std::vector<Extended> amountsOfEveryKind() {
  std::vector<Extended> v = {0.0L,
                             -0.0L,
                             xmul(59955.0L, kCent),
                             xmul(-505.0L, kCent),
                             xadd(xmul(1510.0L, kCent), xmul(15.0L, kCent)),
                             1.0L / 3.0L,
                             xmul(123456789012345678.0L, kCent),
                             1e20L,
                             -1.5e-7L,
                             std::numeric_limits<Extended>::max(),
                             std::numeric_limits<Extended>::denorm_min()};
  // Ten more values, from 2^30 up to 2^4413 in size, so that the money texts run from short ones
  // to more than a thousand digits.
  for (int e = 30; e < 4900; e += 487) v.push_back(std::ldexp(1.2345678L, e));
  return v;
}

// Pairs a form the store is told to use with the free function that makes the same text on its
// own, which serves as the expected result.
struct FormCase {
  const char* name;
  AmountText form;
  std::string (*text)(Extended);
};

TEST(RowStore, AmountLinesReadAsTheirTextsAndValues) {
  const FormCase forms[] = {{"general number", AmountText::GeneralNumber, GeneralNumberText},
                            {"money", AmountText::Money, MoneyText}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    RowStore store;
    // Fewer than the lines that follow, so the reserve is a hint and not a limit: the store has to
    // grow past it without harm to the lines already pushed.
    store.reserveAmounts(4);
    const std::vector<Extended> amounts = amountsOfEveryKind();
    for (Extended x : amounts) store.pushAmount(x, f.form);
    ASSERT_EQ(store.size(), amounts.size());
    for (std::size_t k = 0; k < amounts.size(); ++k) {
      const std::string text = f.text(amounts[k]);
      // Only the start of the text goes into the trace, as the largest amounts have thousands of
      // digits in the money form.
      SCOPED_TRACE(text.substr(0, 40));
      EXPECT_EQ(store[k], text);
      EXPECT_EQ(store.length(k), text.size());
      std::string appended = "x";
      store.appendTo(appended, k);
      EXPECT_EQ(appended, "x" + text);
      // The bound may be too large but never too small, so a caller can size a buffer by it. For
      // money it is also close, at most 3 characters over.
      EXPECT_GE(store.lengthBound(k), text.size());
      if (f.form == AmountText::Money) {
        EXPECT_LE(store.lengthBound(k), text.size() + 3);
      }
      std::optional<Extended> appendedValue;
      appended = "x";
      // The same append with a place for the value: the text must not change, and the value handed
      // out must be the one that value(k) gives.
      store.appendTo(appended, k, &appendedValue);
      EXPECT_EQ(appended, "x" + text);
      char room[RowStore::kShortLine + 1];
      std::optional<Extended> written;
      const std::size_t length = store.writeShort(room, k, &written);
      // The expected value is what the text reads as, not the amount pushed: digits lost in making
      // the text are lost in the value too. Some texts may give no value, so has_value is compared
      // before anything is dereferenced.
      const std::optional<Extended> read = ParseMoney(text);
      if (text.size() <= RowStore::kShortLine) {
        ASSERT_EQ(length, text.size());
        EXPECT_EQ(std::string(room, length), text);
        ASSERT_EQ(written.has_value(), read.has_value());
        if (read) {
          EXPECT_TRUE(sameBits(*written, *read));
        }
      } else {
        // A text longer than kShortLine is not cut short: writeShort reports npos, and the caller
        // has to take another way, such as appendTo.
        EXPECT_EQ(length, std::string::npos);
      }
      const std::optional<Extended> value = store.value(k);
      ASSERT_EQ(value.has_value(), read.has_value());
      ASSERT_EQ(appendedValue.has_value(), read.has_value());
      if (read) {
        EXPECT_TRUE(sameBits(*value, *read));
        EXPECT_TRUE(sameBits(*appendedValue, *read));
      }
    }
    EXPECT_EQ(store.lines().back(), f.text(amounts.back()));
  }
}

// For text lines the value comes from reading the text, so "kept" has none. The third line has 44
// characters, too many for writeShort although its value can still be read.
TEST(RowStore, TextLinesGiveTheirValuesAndShortTexts) {
  RowStore store{"599.55", "kept", "1" + std::string(40, '0') + ".00"};
  EXPECT_TRUE(sameBits(*store.value(0), *ParseMoney("599.55")));
  EXPECT_FALSE(store.value(1).has_value());
  EXPECT_TRUE(sameBits(*store.value(2), *ParseMoney(store[2])));
  // The returned length tells where the text ends, so the buffer has no space for a terminator.
  char room[RowStore::kShortLine];
  EXPECT_EQ(store.writeShort(room, 0), 6u);
  EXPECT_EQ(std::string(room, 6), "599.55");
  EXPECT_EQ(store.writeShort(room, 2), std::string::npos);
  // sameAmount compares stored amounts, and text lines hold none, so a line is not even the same
  // as itself.
  EXPECT_FALSE(store.sameAmount(0, 0));
}

// sameAmount is a shortcut that may say no for equal texts but must not say yes for different
// ones: 599.55 twice is the same, 599.55 and 599.56 are not.
TEST(RowStore, RepeatedAmountsAreKnownAsTheSame) {
  RowStore store;
  const Extended payment = xmul(59955.0L, kCent);
  store.pushAmount(payment, AmountText::GeneralNumber);
  store.pushAmount(payment, AmountText::GeneralNumber);
  store.pushAmount(xmul(59956.0L, kCent), AmountText::GeneralNumber);
  store.pushAmount(0.0L, AmountText::GeneralNumber);
  store.pushAmount(-0.0L, AmountText::GeneralNumber);
  EXPECT_TRUE(store.sameAmount(0, 1));
  EXPECT_FALSE(store.sameAmount(1, 2));
  // The same text, not the same bits: a reader makes the text again.
  EXPECT_FALSE(store.sameAmount(3, 4));
  EXPECT_EQ(store[3], store[4]);
}

// A schedule writes its months' cents where they lie, keeps those it wrote,
// and appends the rest as amounts: each line reads, and holds, what it would
// as the amount cents * kCent pushed, and an amount that is no whole number
// of cents (a sum, -0, one beyond the cents' range) keeps its own bits.
TEST(RowStore, CentsWrittenInPlaceReadAsTheirAmounts) {
  const std::vector<std::int64_t> cents = {0,
                                           1,
                                           -1,
                                           5,
                                           10,
                                           99,
                                           -505,
                                           59955,
                                           12345678901,
                                           99999999999999,
                                           -999999999999999,
                                           1000000000000000,
                                           -1000000000000001,
                                           4611686018427387,
                                           1152921504606846975};
  std::vector<Extended> amounts;
  for (std::int64_t c : cents) amounts.push_back(static_cast<Extended>(c) * kCent);
  for (Extended x : amountsOfEveryKind()) amounts.push_back(x);
  amounts.push_back(xadd(xmul(1510.0L, kCent), xmul(15.0L, kCent)));
  // The reference store: every amount goes through pushAmount, and the store filled in place is
  // compared with it line by line.
  RowStore pushed;
  for (Extended x : amounts) pushed.pushAmount(x, AmountText::GeneralNumber);

  RowStore store;
  // Asks for 5 lines more than will be written. They count in size() at once, and a line not yet
  // written reads as "0".
  std::int64_t* room = store.centsInPlace(cents.size() + 5);
  EXPECT_EQ(store.size(), cents.size() + 5);
  EXPECT_EQ(store[cents.size() + 4], "0");
  for (std::size_t k = 0; k < cents.size(); ++k) room[k] = cents[k];
  // Drops the 5 surplus lines before the pushes; otherwise the amounts would land after five zeros
  // and every later index would be off by 5.
  store.keepFirst(cents.size());
  for (std::size_t k = cents.size(); k < amounts.size(); ++k) store.pushAmount(amounts[k], AmountText::GeneralNumber);
  ASSERT_EQ(store.size(), amounts.size());
  EXPECT_TRUE(store == pushed);
  for (std::size_t k = 0; k < amounts.size(); ++k) {
    SCOPED_TRACE(pushed[k]);
    ASSERT_TRUE(store.amount(k).has_value());
    // amount(k) gives the bits that were pushed, so -0 stays -0, while value(k) below is checked
    // against the reading of the text.
    EXPECT_TRUE(sameBits(*store.amount(k), amounts[k]));
    EXPECT_EQ(store[k], pushed[k]);
    EXPECT_EQ(store.length(k), pushed[k].size());
    std::string appended = "x";
    std::optional<Extended> appendedValue;
    store.appendTo(appended, k, &appendedValue);
    EXPECT_EQ(appended, "x" + pushed[k]);
    char text[RowStore::kShortLine];
    std::optional<Extended> written;
    const std::size_t length = store.writeShort(text, k, &written);
    // No npos branch is needed here: in the general-number form even the largest and smallest
    // amounts fit in kShortLine.
    ASSERT_EQ(length, pushed[k].size());
    EXPECT_EQ(std::string(text, length), pushed[k]);
    const std::optional<Extended> read = ParseMoney(pushed[k]);
    ASSERT_EQ(store.value(k).has_value(), read.has_value());
    ASSERT_EQ(written.has_value(), read.has_value());
    ASSERT_EQ(appendedValue.has_value(), read.has_value());
    if (read) {
      EXPECT_TRUE(sameBits(*store.value(k), *read));
      EXPECT_TRUE(sameBits(*written, *read));
      EXPECT_TRUE(sameBits(*appendedValue, *read));
    }
    EXPECT_GE(store.lengthBound(k), pushed[k].size());
    if (k > 0) {
      // The two stores must agree on neighbours as well, including pairs where one line was
      // written as cents and the next was pushed.
      EXPECT_EQ(store.sameAmount(k - 1, k), pushed.sameAmount(k - 1, k));
    }
  }
  // Lines dropped from the end, odd ones among them, and texts after cents.
  store.pop_back();
  pushed.pop_back();
  // Keeps the 15 cents lines and the first three pushed amounts, 0, -0 and 599.55, so the cut
  // falls among the pushed lines and a -0 stays in.
  store.keepFirst(cents.size() + 3);
  pushed.keepFirst(cents.size() + 3);
  EXPECT_TRUE(store == pushed);
  // A text after cents changes how the whole store answers: the earlier lines still read the same,
  // as "0.01" shows, but amount(0) below is now empty.
  store.push_back("kept");
  EXPECT_EQ(store.back(), "kept");
  EXPECT_EQ(store[1], "0.01");
  // Only an empty store takes cents in place; a text line has no amount.
  EXPECT_THROW(store.centsInPlace(1), std::logic_error);
  EXPECT_FALSE(store.amount(0).has_value());
  RowStore texts{"12.5", "kept"};
  texts.keepFirst(1);
  EXPECT_EQ(texts.lines(), std::vector<std::string>{"12.5"});
}

// A schedule counts its payments as the lines whose amount is not 0: for a
// store of general-number lines, those whose text is not "0". However the
// lines were written (cents in place, cents and amounts after them, amounts
// of either form), -0 and 0 are not counted and every other amount is; a
// store of texts leaves the count to its reader.
TEST(RowStore, CountsTheLinesThatAreNotZero) {
  std::vector<Extended> amounts = amountsOfEveryKind();
  for (Extended x : {0.0L, -0.0L, xmul(-1.0L, kCent), 0.0L, -0.0L, xmul(5e-3L, 1.0L)}) amounts.push_back(x);
  // Comparing with 0 treats -0 as zero too, while half a cent and the smallest denormal count as
  // not zero, whatever their text looks like.
  const std::size_t notZero =
      static_cast<std::size_t>(std::count_if(amounts.begin(), amounts.end(), [](Extended x) { return x != 0; }));
  const std::int64_t placedCents[] = {0, 5, 0, -7, 0, 0, 99999999999999};

  RowStore placed;
  // Takes four lines too many; keepFirst cuts them off before any line is read or counted, so
  // their contents do not matter.
  std::int64_t* room = placed.centsToWrite(std::size(placedCents) + 4);
  std::copy(std::begin(placedCents), std::end(placedCents), room);
  placed.keepFirst(std::size(placedCents));
  for (Extended x : amounts) placed.pushAmount(x, AmountText::GeneralNumber);
  // Of the seven placed cents, 5, -7 and 99999999999999 are not zero, hence the 3 added to the
  // count of the pushed amounts.
  const std::size_t placedNotZero = notZero + 3;
  RowStore general;
  RowStore money;
  for (Extended x : amounts) {
    general.pushAmount(x, AmountText::GeneralNumber);
    money.pushAmount(x, AmountText::Money);
  }
  struct Case {
    const char* name;
    const RowStore& store;
    std::size_t expected;
  };
  for (const Case& c : {Case{"cents in place, then amounts", placed, placedNotZero},
                        Case{"general-number amounts", general, notZero}, Case{"money amounts", money, notZero}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.store.nonZeroAmounts(), std::optional<std::size_t>(c.expected));
  }
  for (const RowStore* store : {&placed, &general}) {
    std::size_t notZeroTexts = 0;
    for (std::size_t k = 0; k < store->size(); ++k) notZeroTexts += (*store)[k] != "0";
    EXPECT_EQ(store->nonZeroAmounts(), std::optional<std::size_t>(notZeroTexts));
  }
  // A line that is not a number (it has no text) is not 0.
  RowStore nan;
  // Asking for no lines still gets the store ready for cents, so the NaN is pushed as an amount
  // after cents. NaN != 0 holds, and it is counted.
  nan.centsToWrite(0);
  nan.pushAmount(std::numeric_limits<Extended>::quiet_NaN(), AmountText::GeneralNumber);
  EXPECT_EQ(nan.nonZeroAmounts(), std::optional<std::size_t>(1));
  EXPECT_EQ(RowStore().nonZeroAmounts(), std::optional<std::size_t>(0));
  // Texts give no count at all, even when they look like numbers, whereas a store with no lines
  // gives a count of 0.
  EXPECT_EQ((RowStore{"0", "12.5"}).nonZeroAmounts(), std::nullopt);
}

// A store given texts and amounts, or amounts of two forms, keeps every line
// as the text it reads as.
TEST(RowStore, MixedLinesKeepTheirTexts) {
  RowStore store;
  store.pushAmount(xmul(1250.0L, kCent), AmountText::GeneralNumber);
  store.push_back("kept");
  store.pushAmount(xmul(1250.0L, kCent), AmountText::Money);
  store.push_back("18", 30, ".00");
  EXPECT_EQ(store.lines(), (std::vector<std::string>{"12.5", "kept", "12.50", "18" + std::string(30, '0') + ".00"}));
  // The second push brings in another form and is then dropped; the money line must stay "12.50"
  // through that and through the general-number line pushed next. After clear no trace of the
  // money form may remain, so the same amount reads "12.5".
  RowStore forms;
  forms.pushAmount(xmul(1250.0L, kCent), AmountText::Money);
  forms.pushAmount(xmul(1250.0L, kCent), AmountText::GeneralNumber);
  forms.pop_back();
  forms.pushAmount(xmul(-7.0L, kCent), AmountText::GeneralNumber);
  EXPECT_EQ(forms.lines(), (std::vector<std::string>{"12.50", "-0.07"}));
  forms.clear();
  EXPECT_TRUE(forms.empty());
  forms.pushAmount(xmul(1250.0L, kCent), AmountText::GeneralNumber);
  EXPECT_EQ(forms.lines(), std::vector<std::string>{"12.5"});
}

TEST(RowStore, AmountsAndTextsCompareByText) {
  RowStore amounts;
  amounts.pushAmount(xmul(50000.0L, kCent), AmountText::GeneralNumber);
  amounts.pushAmount(xmul(49.0L, kCent), AmountText::GeneralNumber);
  EXPECT_TRUE(amounts == (RowStore{"500", "0.49"}));
  // 0.49 and 0.490 are equal in value but not in text, and the text decides.
  EXPECT_FALSE(amounts == (RowStore{"500", "0.490"}));
  // The copy has lines of its own: if changing its last line also changed the original, the two
  // would still compare equal below.
  RowStore again = amounts;
  EXPECT_TRUE(amounts == again);
  again.pop_back();
  again.pushAmount(xmul(48.0L, kCent), AmountText::GeneralNumber);
  EXPECT_FALSE(amounts == again);
  RowStore money;
  money.pushAmount(xmul(50000.0L, kCent), AmountText::Money);
  money.pushAmount(xmul(49.0L, kCent), AmountText::Money);
  EXPECT_FALSE(amounts == money);  // "500" against "500.00"
}

}  // namespace
}  // namespace accrua
