/*
 * Checks one line against the JSON grammar and files its members in a batch record. The scanning
 * methods share the cursor at_ and its limit end_: each returns true with at_ just past what it
 * matched, and after a false the line is given up. read sets the cursor, object walks the members,
 * and member stores each one from name_, text_ and the raw text of its value. Faults of single
 * members are only noted on the way, since a grammar error further on takes precedence over them.
 */
#include "cli/batch_json_line.h"

#include <algorithm>
#include <optional>

#include "cli/json_text.h"

namespace accrua::cli {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes the code point as UTF-8, six bits to each trailing byte: 0x20AC becomes E2 82 AC. The
// caller has already ruled out lone surrogates, and a surrogate pair reaches 0x10FFFF at most, so
// four bytes suffice.
void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kNotAnObject = "the line is not a JSON object";

}  // namespace

void JsonLineReader::skipBlanks() {
  while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
}

// Expects at_ on the backslash. With a null `decoded` the escape is checked but its character is
// not kept.
bool JsonLineReader::escape(std::string* decoded) {
  ++at_;  // the backslash
  if (at_ == end_) return false;
  const char c = *at_++;
  char simple = 0;
  switch (c) {
    case '"': simple = '"'; break;
    case '\\': simple = '\\'; break;
    case '/': simple = '/'; break;
    case 'b': simple = '\b'; break;
    case 'f': simple = '\f'; break;
    case 'n': simple = '\n'; break;
    case 'r': simple = '\r'; break;
    case 't': simple = '\t'; break;
    case 'u': break;
    default: return false;
  }
  if (simple != 0) {
    if (decoded) *decoded += simple;
    return true;
  }
  const auto hex4 = [&]() -> std::optional<char32_t> {
    if (end_ - at_ < 4) return std::nullopt;
    char32_t value = 0;
    for (int k = 0; k < 4; ++k) {
      const int digit = hexDigit(*at_++);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
  };
  std::optional<char32_t> code = hex4();
  // A low surrogate with no high one before it is no character.
  if (!code || (*code >= 0xDC00 && *code <= 0xDFFF)) return false;
  if (*code >= 0xD800 && *code <= 0xDBFF) {
    // A character beyond the first plane, as its two surrogates.
    if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
    at_ += 2;
    const std::optional<char32_t> low = hex4();
    if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
    // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
  }
  if (decoded) appendCodePoint(*decoded, *code);
  return true;
}

bool JsonLineReader::string(std::string* decoded) {
  ++at_;  // the opening quote
  if (decoded) decoded->clear();
  for (;;) {
    // Plain ASCII is appended a run at a time; the run stops at a quote, a backslash, a control
    // character or a byte of 0x80 and above, each handled below.
    const char* run = at_;
    while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
           static_cast<unsigned char>(*at_) < 0x80) {
      ++at_;
    }
    if (decoded) decoded->append(run, static_cast<std::size_t>(at_ - run));
    if (at_ == end_) return false;
    if (*at_ == '"') {
      ++at_;
      return true;
    }
    if (*at_ == '\\') {
      if (!escape(decoded)) return false;
      continue;
    }
    if (static_cast<unsigned char>(*at_) < 0x20) return false;
    const Utf8Sequence sequence = utf8SequenceAt(std::string_view(at_, static_cast<std::size_t>(end_ - at_)), 0);
    if (!sequence.wellFormed) return false;
    if (decoded) decoded->append(at_, sequence.length);
    at_ += sequence.length;
  }
}

bool JsonLineReader::number() {
  const auto digits = [&] {
    const char* start = at_;
    while (at_ != end_ && isDigit(*at_)) ++at_;
    return at_ != start;
  };
  if (at_ != end_ && *at_ == '-') ++at_;
  if (at_ == end_) return false;
  // A leading zero stands alone: of "012" only the "0" is taken, and the caller then fails on the
  // "1", where it expects a comma or a closing bracket.
  if (*at_ == '0') {
    ++at_;
  } else if (!digits()) {
    return false;
  }
  if (at_ != end_ && *at_ == '.') {
    ++at_;
    if (!digits()) return false;
  }
  if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
    ++at_;
    if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
    if (!digits()) return false;
  }
  return true;
}

bool JsonLineReader::literal(std::string_view word) {
  if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
  at_ += word.size();
  return true;
}

// `kind` is set from the first character, before the value is checked, so it counts only when the
// result is true. `decoded` is written for a string alone and otherwise keeps its old text.
bool JsonLineReader::value(Kind& kind, std::string* decoded) {
  if (at_ == end_) return false;
  switch (*at_) {
    case '"': kind = Kind::String; return string(decoded);
    case '{': kind = Kind::Object; return nested();
    case '[': kind = Kind::Array; return nested();
    case 't': kind = Kind::True; return literal("true");
    case 'f': kind = Kind::False; return literal("false");
    case 'n': kind = Kind::Null; return literal("null");
    default: kind = Kind::Number; return number();
  }
}

// An object or array at any depth, checked without recursion so that no
// line can exhaust the stack.
bool JsonLineReader::nested() {
  // The state tells where a closing bracket may stand: "[]" closes at FirstOrClose, while "[1,]"
  // fails because Item follows a comma.
  enum class Next { FirstOrClose, Item, CommaOrClose };
  open_.assign(1, *at_++);
  Next next = Next::FirstOrClose;
  for (;;) {
    skipBlanks();
    if (at_ == end_) return false;
    const char close = open_.back() == '{' ? '}' : ']';
    if (next != Next::Item && *at_ == close) {
      ++at_;
      open_.pop_back();
      if (open_.empty()) return true;
      next = Next::CommaOrClose;
      continue;
    }
    if (next == Next::CommaOrClose) {
      if (*at_ != ',') return false;
      ++at_;
      next = Next::Item;
      continue;
    }
    // An item of an object has its name and colon first. Names are checked here but not kept, so a
    // name repeated inside a nested object goes unnoticed.
    if (open_.back() == '{') {
      if (*at_ != '"' || !string(nullptr)) return false;
      skipBlanks();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      skipBlanks();
      if (at_ == end_) return false;
    }
    if (*at_ == '{' || *at_ == '[') {
      open_ += *at_++;
      next = Next::FirstOrClose;
      continue;
    }
    Kind kind;
    // Brackets were handled above, so value cannot call nested again, which would overwrite open_.
    if (!value(kind, nullptr)) return false;
    next = Next::CommaOrClose;
  }
}

// Each item of an array already read, a text or a number, as one more option
// named name_; false at an item of another kind.
bool JsonLineReader::listItems(std::string_view array, BatchRecord& record) {
  // object is still in the middle of the line, so its cursor is put aside and restored however the
  // loop ends.
  const char* const at = at_;
  const char* const end = end_;
  at_ = array.data() + 1;  // after the "["
  end_ = array.data() + array.size();
  bool ok = true;
  for (;;) {
    skipBlanks();
    // No test against end_ is needed, because nested has already verified the array up to its
    // closing bracket.
    if (*at_ == ']') break;
    const char* start = at_;
    Kind kind;
    if (*at_ == '{' || *at_ == '[' || !value(kind, &text_) || (kind != Kind::String && kind != Kind::Number)) {
      ok = false;
      break;
    }
    // Items before a bad one stay in the options; the problem noted by member marks the record as
    // one that cannot run. An empty array adds no option.
    record.options.emplace_back(name_, kind == Kind::String
                                           ? std::string_view(text_)
                                           : std::string_view(start, static_cast<std::size_t>(at_ - start)));
    skipBlanks();
    if (*at_ == ',') ++at_;
  }
  at_ = at;
  end_ = end;
  return ok;
}

void JsonLineReader::member(Kind kind, std::string_view raw, BatchRecord& record) {
  if (!twice_ && std::find(names_.begin(), names_.end(), name_) != names_.end()) twice_ = name_;
  names_.push_back(name_);
  const bool isId = name_ == "id";
  if (kind == Kind::Array && std::find(lists_.begin(), lists_.end(), name_) != lists_.end()) {
    if (!listItems(raw, record) && !nestedValue_) {
      nestedValue_ = "the value of \"" + name_ + "\" must be a text or an array of texts";
    }
    return;
  }
  if ((kind == Kind::Object || kind == Kind::Array) && !isId) {
    if (!nestedValue_) {
      nestedValue_ = "the value of \"" + name_ + "\" must be a text, a number, true, false or null, not " +
                     (kind == Kind::Object ? "an object" : "an array");
    }
    return;
  }
  if (isId) {
    record.hasId = true;
    record.idJson.assign(raw);
    record.idText.assign(kind == Kind::String ? std::string_view(text_) : raw);
    return;
  }
  // The name is already in names_, so a null member followed by one of the same name is still
  // given twice.
  if (kind == Kind::Null) return;
  const std::string_view word = kind == Kind::String ? std::string_view(text_) : raw;
  if (name_ == "command") {
    record.command.assign(word);
  } else {
    record.options.emplace_back(name_, word);
  }
}

bool JsonLineReader::object(BatchRecord& record) {
  skipBlanks();
  if (at_ == end_ || *at_ != '{') return false;
  ++at_;
  skipBlanks();
  if (at_ != end_ && *at_ == '}') {
    ++at_;
  } else {
    for (;;) {
      // After a comma this demands another name, which refuses a comma before the closing brace.
      if (at_ == end_ || *at_ != '"' || !string(&name_)) return false;
      skipBlanks();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      skipBlanks();
      const char* start = at_;
      Kind kind;
      if (!value(kind, &text_)) return false;
      member(kind, std::string_view(start, static_cast<std::size_t>(at_ - start)), record);
      skipBlanks();
      if (at_ != end_ && *at_ == ',') {
        ++at_;
        skipBlanks();
        continue;
      }
      if (at_ == end_ || *at_ != '}') return false;
      ++at_;
      break;
    }
  }
  skipBlanks();
  // Anything but blanks after the closing brace fails the line, as in "{} x".
  return at_ == end_;
}

void JsonLineReader::read(std::string_view text, BatchRecord& record, std::span<const std::string_view> lists) {
  lists_ = lists;
  at_ = text.data();
  end_ = at_ + text.size();
  names_.clear();
  twice_.reset();
  nestedValue_.reset();
  if (!object(record)) {
    // Members before the error may have filled the record already; all of that goes, the id
    // included, and only the line number stays.
    record.reset(record.line);
    record.problem = kNotAnObject;
  } else if (twice_) {
    // As the command line refuses an option given twice, never settled by
    // taking one of the two values.
    if (*twice_ == "command") {
      record.command.clear();
      record.problem = "\"command\" given twice";
    } else if (*twice_ == "id") {
      // With two ids neither can be chosen, so the result carries none.
      record.hasId = false;
      record.problem = "\"id\" given twice";
    } else {
      record.problem = "option --" + *twice_ + " given twice";
    }
  } else if (nestedValue_) {
    record.problem = std::move(*nestedValue_);
  }
}

}  // namespace accrua::cli
