#include "text/row_store.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "text/money.h"

namespace accrua {

namespace {

std::uint32_t pieceLength(std::string_view piece) {
  if (piece.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("A row store line is too long");
  return static_cast<std::uint32_t>(piece.size());
}

bool sameBits(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace

RowStore::RowStore(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) push_back(line);
}

void RowStore::clear() {
  chars_.clear();
  lines_.clear();
  amounts_.clear();
  holdsAmounts_ = false;
}

void RowStore::reserve(std::size_t lines, std::size_t charsPerLine) {
  lines_.reserve(lines_.size() + lines);
  chars_.reserve(chars_.size() + lines * charsPerLine);
}

void RowStore::reserveAmounts(std::size_t lines) { amounts_.reserve(amounts_.size() + lines); }

Extended* RowStore::amountsInPlace(std::size_t n, AmountText form) {
  if (!empty()) throw std::logic_error("A row store takes its amounts in place only when it is empty");
  clear();
  holdsAmounts_ = true;
  form_ = form;
  amounts_.resize(n);
  return amounts_.data();
}

void RowStore::keepFirst(std::size_t n) {
  if (n >= size()) return;
  if (holdsAmounts_) {
    amounts_.resize(n);
    return;
  }
  chars_.resize(lines_[n].start);
  lines_.resize(n);
}

void RowStore::pushAmountSlowly(Extended amount, AmountText form) {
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
  if (holdsAmounts_) keepAsText();
  pushText(head, zeros, tail);
}

void RowStore::pushText(std::string_view head, std::size_t zeros, std::string_view tail) {
  const Line line{chars_.size(), pieceLength(head), pieceLength(tail), zeros};
  chars_.append(head);
  chars_.append(tail);
  lines_.push_back(line);
}

void RowStore::keepAsText() {
  std::vector<Extended> amounts;
  amounts.swap(amounts_);
  holdsAmounts_ = false;
  lines_.reserve(amounts.size());
  for (const Extended& amount : amounts) pushAsText(amount, form_);
}

void RowStore::pop_back() {
  if (holdsAmounts_) {
    amounts_.pop_back();
    return;
  }
  chars_.resize(lines_.back().start);
  lines_.pop_back();
}

std::size_t RowStore::length(std::size_t k) const {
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
  if (holdsAmounts_ && form_ == AmountText::Money) {
    if (value) {
      AppendMoneyText(out, amounts_[k], *value);
    } else {
      AppendMoneyText(out, amounts_[k]);
    }
    return;
  }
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
  if (!holdsAmounts_) return length(k);
  return form_ == AmountText::Money ? MoneyTextLengthBound(amounts_[k]) : kGeneralNumberTextRoom;
}

std::size_t RowStore::writeShort(char* out, std::size_t k, std::optional<Extended>* value) const {
  static_assert(kShortLine >= kGeneralNumberTextRoom);
  std::size_t length = 0;
  if (holdsAmounts_ && form_ == AmountText::GeneralNumber) {
    char* const end =
        value ? WriteGeneralNumberText(out, amounts_[k], *value) : WriteGeneralNumberText(out, amounts_[k]);
    return static_cast<std::size_t>(end - out);
  }
  if (holdsAmounts_) {
    const MoneyTextPieces p = MoneyTextInPieces(amounts_[k]);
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
  if (holdsAmounts_) return form_ == AmountText::Money ? MoneyText(amounts_[k]) : GeneralNumberText(amounts_[k]);
  std::string s;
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
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (sameForm && sameBits(a.amounts_[k], b.amounts_[k])) continue;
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
