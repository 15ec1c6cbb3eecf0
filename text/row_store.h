// A row store: one line per month or period, in order, as the schedules
// write them and the reports, the charts and accrua-cli read them.
//
// The schedules write amounts: a line holds the amount itself and the text
// form it is read as (GeneralNumberText for the loan stores, MoneyText for
// the savings stores), and its text is made only when something reads it. A
// batch of loans reads no row at all, and writing four texts a month was
// most of its time; the reports read each row's value, which for an amount
// near whole cents comes without writing or reading a text. Every text read
// is the one the form gives, character for character.
//
// A store may also be given its lines as texts, whole or as a head, a count
// of zeros and a tail (a savings balance over centuries at hundreds of
// percent has thousands of integer digits, nearly all zeros, which are kept
// only as their count). A store holds either kind; given the other kind, or
// an amount of another form, it keeps every line as text from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/extended.h"
#include "text/column_memory.h"

namespace accrua {

// The text an amount line reads as.
enum class AmountText : std::uint8_t { GeneralNumber, Money };

class RowStore {
 public:
  RowStore() = default;
  RowStore(std::initializer_list<std::string_view> lines);

  std::size_t size() const { return holdsCents_ ? cents_.size() : holdsAmounts_ ? amounts_.size() : lines_.size(); }
  bool empty() const { return size() == 0; }
  void clear();
  // Room for this many more text lines, each of about `charsPerLine`
  // characters held (zeros given by count not included).
  void reserve(std::size_t lines, std::size_t charsPerLine = 0);
  // Room for this many more amount lines.
  void reserveAmounts(std::size_t lines);

  // A line holding `amount`, read as its text of `form`.
  [[gnu::always_inline]] void pushAmount(Extended amount, AmountText form) {
    if (holdsAmounts_ && form == form_ && amounts_.size() < amounts_.capacity()) {
      amounts_.push_back(amount);  // every month of a schedule: inline
    } else {
      pushAmountSlowly(amount, form);
    }
  }
  // Makes an empty store hold `n` lines of whole cents, each the amount
  // cents * kCent (what RoundToCents gives for them) read as its
  // GeneralNumberText, 0 until written through the pointer it gives: a
  // schedule writes its months where they lie, eight bytes a line, and a
  // reader writes a line's text from its cents. keepFirst then drops the
  // lines after those written. Such a store takes further amounts as they
  // come, as whole cents where they are exactly that.
  std::int64_t* centsInPlace(std::size_t n);
  // The same, its lines holding nothing until written: for a schedule that
  // writes every line it keeps (keepFirst dropping the others) before any is
  // read, which saves writing zeros over them first.
  std::int64_t* centsToWrite(std::size_t n);
  void keepFirst(std::size_t n);
  void push_back(std::string_view line);
  // The line head + `zeros` zero digits + tail.
  void push_back(std::string_view head, std::size_t zeros, std::string_view tail);
  void pop_back();

  // The whole text of line k; at() throws std::out_of_range past the end.
  std::string operator[](std::size_t k) const;
  std::string at(std::size_t k) const;
  std::string front() const { return (*this)[0]; }
  std::string back() const { return (*this)[size() - 1]; }
  std::size_t length(std::size_t k) const;
  // Appends line k's text to `out`, without a string of its own; with
  // `value`, also what the text reads back as (value(k)), taken from the
  // same reading of the line.
  void appendTo(std::string& out, std::size_t k, std::optional<Extended>* value = nullptr) const;
  // At least length(k) and at most a few more, without the text: room to
  // reserve for lines of thousands of digits.
  std::size_t lengthBound(std::size_t k) const;
  // Writes line k's text to `out`, which has room for kShortLine characters,
  // and gives its length; std::string::npos, writing nothing, when it is
  // longer. Every loan line is this short, and every savings line below 10^28.
  // With `value`, also what the text reads back as (value(k)), taken from
  // the same reading of the line.
  static constexpr std::size_t kShortLine = 32;
  std::size_t writeShort(char* out, std::size_t k, std::optional<Extended>* value = nullptr) const;
  std::vector<std::string> lines() const;

  // Lines a and b hold the same amount, bit for bit (so the same text). A
  // schedule repeats its payment month after month, and its zeros after the
  // payoff: a reader can keep the text it made.
  bool sameAmount(std::size_t a, std::size_t b) const {
    if (holdsCents_) return cents_[a] == cents_[b] ? cents_[a] != kOddLine || sameOddAmount(a, b) : false;
    return holdsAmounts_ && __builtin_memcmp(&amounts_[a], &amounts_[b], 10) == 0;
  }

  // The amount line k holds, bit for bit; std::nullopt for a line held as
  // its text.
  std::optional<Extended> amount(std::size_t k) const {
    if (holdsCents_) return amountAt(k);
    return holdsAmounts_ ? std::optional<Extended>(amounts_[k]) : std::nullopt;
  }

  // Line k as whole cents below 10^15, where the store holds it so: its
  // text is then their own digits (GeneralNumberText of cents * kCent,
  // without trailing zeros) and its value cents / 100. False for any other
  // line, cents then left as they were.
  bool plainCents(std::size_t k, std::int64_t& cents) const {
    if (!holdsCents_) return false;
    const std::int64_t c = cents_[k];
    if (c == kOddLine || c <= -kPlainCents || c >= kPlainCents) return false;
    cents = c;
    return true;
  }
  // Whether every line is such.
  bool allPlainCents() const;

  // How many lines hold an amount that is not 0 (nor -0), for a store whose
  // lines are all amounts (or cents); std::nullopt for a store of texts.
  std::optional<std::size_t> nonZeroAmounts() const;

  // What line k's text reads back as: ParseMoney of it, std::nullopt where
  // it does not read as a number. An amount near whole cents gives it
  // without a text.
  std::optional<Extended> value(std::size_t k) const;

  // Equal when every line's text is equal, however the lines were written.
  friend bool operator==(const RowStore& a, const RowStore& b);

 private:
  struct Line {
    std::size_t start;   // of the head in chars_; the tail follows it
    std::uint32_t head;  // characters before the zeros
    std::uint32_t tail;  // characters after them
    std::size_t zeros;
  };
  void pushAmountSlowly(Extended amount, AmountText form);
  void pushText(std::string_view head, std::size_t zeros, std::string_view tail);
  void pushAsText(const Extended& amount, AmountText form);
  // Turns the amount lines into text lines.
  void keepAsText();

  // A line of cents_ whose amount is no whole number of cents: it is in odd_.
  static constexpr std::int64_t kOddLine = std::numeric_limits<std::int64_t>::min();
  // Below 10^15 cents a whole number of cents reads as its own digits:
  // GeneralNumberText writes 15 significant digits, all it has, and
  // ParseMoney of that text is the value nearest cents / 100.
  static constexpr std::int64_t kPlainCents = 1'000'000'000'000'000;
  // The amount of line k of a store of cents.
  Extended amountAt(std::size_t k) const;
  bool sameOddAmount(std::size_t a, std::size_t b) const;
  // Turns the lines of cents into amount lines.
  void keepAsAmounts();

  std::string chars_;
  std::vector<Line> lines_;
  std::vector<Extended> amounts_;
  std::vector<std::int64_t, ColumnAllocator<std::int64_t>> cents_;
  std::vector<std::pair<std::size_t, Extended>> odd_;  // the odd lines of cents_, by line
  AmountText form_ = AmountText::GeneralNumber;
  bool holdsAmounts_ = false;
  bool holdsCents_ = false;  // the lines are in cents_ (read as GeneralNumberText)
};

}  // namespace accrua
