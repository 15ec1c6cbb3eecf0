/*
 * Keeps a column of lines in one of three forms at a time: whole cents with a side list for the
 * exceptions, extended amounts sharing one text form, or texts packed into one character buffer.
 * Two flags say which form holds, and the readers test them in that order, with text as what
 * remains. A push that does not suit the form held first converts the whole store, cents to
 * amounts and amounts to text; only a store emptied of its lines can go back. Texts and values are
 * made on demand from whichever form is held.
 */
#include "text/row_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "text/cent_grid.h"
#include "text/money.h"

namespace accrua {

namespace {

// Line keeps its two lengths in 32 bits, so a longer piece throws instead of being cut short.
// pushText calls this before it touches chars_ or lines_.
std::uint32_t pieceLength(std::string_view piece) {
  if (piece.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("A row store line is too long");
  return static_cast<std::uint32_t>(piece.size());
}

// The value occupies 10 bytes; what follows them in an Extended is padding with no defined
// content. Unlike ==, this tells -0 from 0 and finds a NaN equal to itself.
bool sameBits(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }

Extended centsAmount(std::int64_t cents) { return static_cast<Extended>(cents) * kCent; }

// The whole cents of an amount that is exactly cents * kCent, below 2^60
// cents: x * 100 then lies within 0.2 of them, whose nearest whole number
// adding and taking away 1.5 * 2^63 gives, and the product again is x bit
// for bit. False for any other amount (-0 among them).
bool wholeCentsOf(const Extended& x, std::int64_t& cents) {
  const Extended t = x * 100.0L;
  // Written as a negated "less than" so that a NaN is refused too. The bound also keeps t + kShift
  // between 2^63 and 2^64 and the final cast within 64 bits.
  if (!(__builtin_fabsl(t) < 1152921504606846976.0L)) return false;  // 2^60
  constexpr Extended kShift = 13835058055282163712.0L;               // 1.5 * 2^63
  // Between 2^63 and 2^64 neighbouring extended values are 1 apart, so the addition itself rounds
  // t to a whole number and the subtraction is exact. For x = 1234 * kCent, w is 1234 and the
  // product matches x; for 12.345, w is 1234 or 1235 and neither product does.
  const Extended w = (t + kShift) - kShift;
  if (!sameBits(w * kCent, x)) return false;
  cents = static_cast<std::int64_t>(w);
  return true;
}

// The text of whole cents written to out, which has room for it; its end.
char* writePlainCents(char* out, std::int64_t cents) {
  const bool negative = cents < 0;
  const auto r = static_cast<std::uint64_t>(negative ? -cents : cents);
  // writeCents is handed the end of the text, so the length has to be known first.
  char* const end = out + money_internal::centsLength(negative, r, true);
  money_internal::writeCents(end, negative, r, true);
  return end;
}

// A division, not centsAmount's product: kCent is itself a rounded 0.01, so the product can differ
// in its last bits from the value nearest cents / 100, which is what the text reads back as.
Extended plainCentsValue(std::int64_t cents) { return static_cast<Extended>(cents) / 100.0L; }

}  // namespace

RowStore::RowStore(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) push_back(line);
}

// form_ is left as it was: with both flags off nothing reads it until a push of an amount or
// centsToWrite sets it again.
void RowStore::clear() {
  chars_.clear();
  lines_.clear();
  amounts_.clear();
  cents_.clear();
  odd_.clear();
  holdsAmounts_ = false;
  holdsCents_ = false;
}

void RowStore::reserve(std::size_t lines, std::size_t charsPerLine) {
  lines_.reserve(lines_.size() + lines);
  chars_.reserve(chars_.size() + lines * charsPerLine);
}

// Spare capacity is what lets pushAmount take its inline path. The first amount still goes through
// pushAmountSlowly, which sets the flag and the form.
void RowStore::reserveAmounts(std::size_t lines) { amounts_.reserve(amounts_.size() + lines); }

std::int64_t* RowStore::centsInPlace(std::size_t n) {
  std::int64_t* const room = centsToWrite(n);
  std::fill_n(room, n, std::int64_t{0});
  return room;
}

std::int64_t* RowStore::centsToWrite(std::size_t n) {
  if (!empty()) throw std::logic_error("A row store takes its cents in place only when it is empty");
  // A store whose lines were all popped is empty but may still have holdsAmounts_ set; clearing it
  // keeps the two flags from being on together.
  clear();
  holdsCents_ = true;
  form_ = AmountText::GeneralNumber;
  cents_.resize(n);
  // The pointer is good only until cents_ reallocates, which a later push may cause.
  return cents_.data();
}

void RowStore::keepFirst(std::size_t n) {
  if (n >= size()) return;
  if (holdsCents_) {
    cents_.resize(n);
    while (!odd_.empty() && odd_.back().first >= n) odd_.pop_back();
    return;
  }
  if (holdsAmounts_) {
    amounts_.resize(n);
    return;
  }
  // The cut is read from lines_[n], so chars_ must shrink before lines_ does. With lines starting
  // at 0, 5 and 9, keepFirst(1) leaves 5 characters.
  chars_.resize(lines_[n].start);
  lines_.resize(n);
}

Extended RowStore::amountAt(std::size_t k) const {
  const std::int64_t cents = cents_[k];
  if (cents != kOddLine) return centsAmount(cents);
  // odd_ is sorted by line, since pushes append rising line numbers and removals come off the
  // back, so a binary search finds the entry. The result is used unchecked: every kOddLine in
  // cents_ must have its entry in odd_.
  const auto odd =
      std::lower_bound(odd_.begin(), odd_.end(), k,
                       [](const std::pair<std::size_t, Extended>& line, std::size_t at) { return line.first < at; });
  return odd->second;
}

bool RowStore::sameOddAmount(std::size_t a, std::size_t b) const { return sameBits(amountAt(a), amountAt(b)); }

bool RowStore::allPlainCents() const {
  return holdsCents_ && std::all_of(cents_.begin(), cents_.end(), [](std::int64_t c) {
           return c != kOddLine && c > -kPlainCents && c < kPlainCents;
         });
}

std::optional<std::size_t> RowStore::nonZeroAmounts() const {
  if (holdsCents_) {
    // Whole cents are 0 only as 0; an odd line's amount may be -0.
    std::size_t n = 0;
    // kOddLine is not 0, so each odd line is counted here and taken off again below if its amount
    // is zero. Cents of 0, 5 and kOddLine with an odd -0 count 2, then 1.
    for (const std::int64_t c : cents_) n += c != 0;
    for (const auto& line : odd_) n -= line.second == 0;
    return n;
  }
  if (holdsAmounts_) {
    return static_cast<std::size_t>(
        std::count_if(amounts_.begin(), amounts_.end(), [](const Extended& x) { return x != 0; }));
  }
  if (lines_.empty()) return 0;
  return std::nullopt;
}

void RowStore::keepAsAmounts() {
  std::vector<Extended> amounts;
  amounts.reserve(cents_.size());
  // amountAt reads cents_ and odd_, so the new column is built in full before either is cleared.
  // form_ is already GeneralNumber, set by centsToWrite.
  for (std::size_t k = 0; k < cents_.size(); ++k) amounts.push_back(amountAt(k));
  cents_.clear();
  odd_.clear();
  holdsCents_ = false;
  holdsAmounts_ = true;
  amounts_.swap(amounts);
}

// Takes what the inline path cannot: a first amount, a full vector, a change of form, or a store
// of cents or text. A Money amount pushed onto cents falls through two conversions, to amounts and
// then to text, unless the store has no lines, in which case it simply becomes a Money store.
void RowStore::pushAmountSlowly(Extended amount, AmountText form) {
  if (holdsCents_) {
    if (form == AmountText::GeneralNumber) {
      std::int64_t cents = 0;
      if (!wholeCentsOf(amount, cents)) {
        // The entry is added before cents_ grows, while cents_.size() is still the number of the
        // new line.
        odd_.emplace_back(cents_.size(), amount);
        cents = kOddLine;
      }
      cents_.push_back(cents);
      return;
    }
    keepAsAmounts();
  }
  if (holdsAmounts_ && form != form_) keepAsText();
  if (holdsAmounts_ || lines_.empty()) {
    holdsAmounts_ = true;
    form_ = form;
    amounts_.push_back(amount);
    return;
  }
  pushAsText(amount, form);
}

void RowStore::pushAsText(const Extended& amount, AmountText form) {
  if (form == AmountText::Money) {
    const MoneyTextPieces p = MoneyTextInPieces(amount);
    pushText(p.head(), p.zeros, p.tail());
  } else {
    pushText(GeneralNumberText(amount), 0, {});
  }
}

void RowStore::push_back(std::string_view line) { push_back(line, 0, {}); }

void RowStore::push_back(std::string_view head, std::size_t zeros, std::string_view tail) {
  if (holdsCents_) keepAsAmounts();
  if (holdsAmounts_) keepAsText();
  pushText(head, zeros, tail);
}

// The zeros are never stored: head "12", 3 zeros and tail ".00" put "12.00" in chars_, and the
// line reads "12000.00".
void RowStore::pushText(std::string_view head, std::size_t zeros, std::string_view tail) {
  const Line line{chars_.size(), pieceLength(head), pieceLength(tail), zeros};
  chars_.append(head);
  chars_.append(tail);
  lines_.push_back(line);
}

void RowStore::keepAsText() {
  std::vector<Extended> amounts;
  // The amounts are moved out and the flag dropped first, so that pushAsText fills a store already
  // in text form. lines_ is empty here, because amounts are held only while there are no text
  // lines.
  amounts.swap(amounts_);
  holdsAmounts_ = false;
  lines_.reserve(amounts.size());
  for (const Extended& amount : amounts) pushAsText(amount, form_);
}

// The store must not be empty. The last entry of odd_ belongs to the last line exactly when that
// line is kOddLine, so the two columns stay in step.
void RowStore::pop_back() {
  if (holdsCents_) {
    if (cents_.back() == kOddLine) odd_.pop_back();
    cents_.pop_back();
    return;
  }
  if (holdsAmounts_) {
    amounts_.pop_back();
    return;
  }
  chars_.resize(lines_.back().start);
  lines_.pop_back();
}

std::size_t RowStore::length(std::size_t k) const {
  if (holdsCents_) {
    std::int64_t cents = 0;
    if (!plainCents(k, cents)) return GeneralNumberText(amountAt(k)).size();
    const bool negative = cents < 0;
    return money_internal::centsLength(negative, static_cast<std::uint64_t>(negative ? -cents : cents), true);
  }
  if (holdsAmounts_) {
    if (form_ == AmountText::Money) {
      const MoneyTextPieces p = MoneyTextInPieces(amounts_[k]);
      return p.length + p.zeros;
    }
    return GeneralNumberText(amounts_[k]).size();
  }
  const Line& line = lines_[k];
  return line.head + line.zeros + line.tail;
}

void RowStore::appendTo(std::string& out, std::size_t k, std::optional<Extended>* value) const {
  if (holdsCents_) {
    std::int64_t cents = 0;
    if (plainCents(k, cents)) {
      char text[kGeneralNumberTextRoom];
      out.append(text, writePlainCents(text, cents));
      if (value) *value = plainCentsValue(cents);
      return;
    }
    const Extended x = amountAt(k);
    AppendGeneralNumberText(out, x);
    if (value) *value = GeneralNumberTextValue(x);
    return;
  }
  if (holdsAmounts_ && form_ == AmountText::Money) {
    if (value) {
      AppendMoneyText(out, amounts_[k], *value);
    } else {
      AppendMoneyText(out, amounts_[k]);
    }
    return;
  }
  // `out` may already hold other text; only what is appended from here on is parsed for the value.
  const std::size_t at = out.size();
  if (holdsAmounts_) {
    AppendGeneralNumberText(out, amounts_[k]);
  } else {
    const Line& line = lines_[k];
    const char* p = chars_.data() + line.start;
    out.append(p, line.head);
    out.append(line.zeros, '0');
    out.append(p + line.head, line.tail);
  }
  if (value)
    *value = holdsAmounts_ ? GeneralNumberTextValue(amounts_[k]) : ParseMoney(std::string_view(out).substr(at));
}

std::size_t RowStore::lengthBound(std::size_t k) const {
  if (holdsCents_) return kGeneralNumberTextRoom;
  if (!holdsAmounts_) return length(k);
  return form_ == AmountText::Money ? MoneyTextLengthBound(amounts_[k]) : kGeneralNumberTextRoom;
}

std::size_t RowStore::writeShort(char* out, std::size_t k, std::optional<Extended>* value) const {
  // The GeneralNumber paths below write without checking a length, relying on this.
  static_assert(kShortLine >= kGeneralNumberTextRoom);
  std::size_t length = 0;
  if (holdsCents_) {
    std::int64_t cents = 0;
    if (plainCents(k, cents)) {
      if (value) *value = plainCentsValue(cents);
      return static_cast<std::size_t>(writePlainCents(out, cents) - out);
    }
    const Extended x = amountAt(k);
    return static_cast<std::size_t>((value ? WriteGeneralNumberText(out, x, *value) : WriteGeneralNumberText(out, x)) -
                                    out);
  }
  if (holdsAmounts_ && form_ == AmountText::GeneralNumber) {
    char* const end =
        value ? WriteGeneralNumberText(out, amounts_[k], *value) : WriteGeneralNumberText(out, amounts_[k]);
    return static_cast<std::size_t>(end - out);
  }
  if (holdsAmounts_) {
    const MoneyTextPieces p = MoneyTextInPieces(amounts_[k]);
    // Tested before the first byte is written, as the zeros may run to thousands. `value` is left
    // untouched too.
    if (p.length + p.zeros > kShortLine) return std::string::npos;
    std::memcpy(out, p.head().data(), p.headLength);
    std::memset(out + p.headLength, '0', p.zeros);
    std::memcpy(out + p.headLength + p.zeros, p.tail().data(), p.tail().size());
    length = p.length + p.zeros;
  } else {
    const Line& line = lines_[k];
    if (line.head + line.zeros + line.tail > kShortLine) return std::string::npos;
    const char* p = chars_.data() + line.start;
    std::memcpy(out, p, line.head);
    std::memset(out + line.head, '0', line.zeros);
    std::memcpy(out + line.head + line.zeros, p + line.head, line.tail);
    length = line.head + line.zeros + line.tail;
  }
  if (value) *value = holdsAmounts_ ? MoneyTextValue(amounts_[k]) : ParseMoney(std::string_view(out, length));
  return length;
}

std::string RowStore::operator[](std::size_t k) const {
  if (holdsCents_) {
    std::int64_t cents = 0;
    if (!plainCents(k, cents)) return GeneralNumberText(amountAt(k));
    char text[kGeneralNumberTextRoom];
    return std::string(text, writePlainCents(text, cents));
  }
  if (holdsAmounts_) return form_ == AmountText::Money ? MoneyText(amounts_[k]) : GeneralNumberText(amounts_[k]);
  std::string s;
  // The length counts the zeros, so the string gets its room once even for a very long line.
  s.reserve(length(k));
  appendTo(s, k);
  return s;
}

std::string RowStore::at(std::size_t k) const {
  if (k >= size()) throw std::out_of_range("No such row");
  return (*this)[k];
}

std::vector<std::string> RowStore::lines() const {
  std::vector<std::string> all;
  all.reserve(size());
  for (std::size_t k = 0; k < size(); ++k) all.push_back((*this)[k]);
  return all;
}

std::optional<Extended> RowStore::value(std::size_t k) const {
  if (holdsCents_) {
    std::int64_t cents = 0;
    return plainCents(k, cents) ? plainCentsValue(cents) : GeneralNumberTextValue(amountAt(k));
  }
  if (holdsAmounts_) {
    return form_ == AmountText::Money ? MoneyTextValue(amounts_[k]) : GeneralNumberTextValue(amounts_[k]);
  }
  return ParseMoney((*this)[k]);
}

bool operator==(const RowStore& a, const RowStore& b) {
  if (a.size() != b.size()) return false;
  const bool sameForm = a.holdsAmounts_ && b.holdsAmounts_ && a.form_ == b.form_;
  std::string textA;
  std::string textB;
  const bool bothCents = a.holdsCents_ && b.holdsCents_;
  for (std::size_t k = 0; k < a.size(); ++k) {
    // Equal bits in the same form give equal texts, so none is made. Different bits prove nothing,
    // as two amounts can round to one text, and fall through to the comparison of texts.
    if (sameForm && sameBits(a.amounts_[k], b.amounts_[k])) continue;
    // Two odd lines both hold kOddLine whatever their amounts are, so that match does not count.
    if (bothCents && a.cents_[k] == b.cents_[k] && a.cents_[k] != RowStore::kOddLine) continue;
    if (a.length(k) != b.length(k)) return false;
    textA.clear();
    textB.clear();
    a.appendTo(textA, k);
    b.appendTo(textB, k);
    if (textA != textB) return false;
  }
  return true;
}

}  // namespace accrua
