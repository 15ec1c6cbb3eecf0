#include "cli/typed_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "cli/upper_case_table.h"

namespace accrua::cli {

namespace {

// The next code point of utf8 at i, or -1 for a byte that starts no valid
// sequence (it is then skipped alone).
long nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  int length = 0;
  long cp = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    length = 2, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, cp = b & 0x07;
  } else {
    ++i;
    return -1;
  }
  if (i + length > s.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
  const long least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return -1;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

// Hands on the capital form of cp as the window's toUpper gives it (full
// case mapping, so a capital can be longer than its letter: "ß" gives "SS",
// "ΐ" three code points), a code point at a time. The tables hold every code
// point whose capital differs; ASCII, nearly all of what the fields are
// given, is found without them.
template <typename Put>
void putUpper(char32_t cp, Put put) {
  if (cp < 0x80) {
    put(cp >= U'a' && cp <= U'z' ? cp - U'a' + U'A' : cp);
    return;
  }
  const auto* const range = std::lower_bound(std::begin(upper_case::kRanges), std::end(upper_case::kRanges), cp,
                                             [](const upper_case::Range& r, char32_t c) { return r.last < c; });
  if (range != std::end(upper_case::kRanges) && cp >= range->first && (cp - range->first) % range->step == 0) {
    put(static_cast<char32_t>(static_cast<std::int32_t>(cp) + range->delta));
    return;
  }
  const auto* const special = std::lower_bound(std::begin(upper_case::kLongs), std::end(upper_case::kLongs), cp,
                                               [](const upper_case::Long& l, char32_t c) { return l.codePoint < c; });
  if (special != std::end(upper_case::kLongs) && special->codePoint == cp) {
    for (const char32_t c : special->upper) {
      if (c != 0) put(c);
    }
    return;
  }
  put(cp);
}

// Hands on the typed characters of utf8 one by one, each byte that starts
// no valid sequence becoming U+FFFD as the window's conversion from UTF-8
// makes it; nothing is held between them.
template <typename Put>
void putTyped(std::string_view utf8, bool upperCase, Put put) {
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = nextCodePoint(utf8, i);
    if (cp < 0) {
      put(U'\uFFFD');
    } else if (upperCase) {
      putUpper(static_cast<char32_t>(cp), put);
    } else {
      put(static_cast<char32_t>(cp));
    }
  }
}

void appendUtf8(std::string& text, char32_t c) {
  const auto unit = [&](unsigned bits) { text += static_cast<char>(bits); };
  if (c < 0x80) {
    unit(c);
  } else if (c < 0x800) {
    unit(0xC0 | (c >> 6)), unit(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    unit(0xE0 | (c >> 12)), unit(0x80 | ((c >> 6) & 0x3F)), unit(0x80 | (c & 0x3F));
  } else {
    unit(0xF0 | (c >> 18)), unit(0x80 | ((c >> 12) & 0x3F)), unit(0x80 | ((c >> 6) & 0x3F)), unit(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string latin1FromTyped(std::string_view utf8, bool upperCase) {
  std::string text;
  text.reserve(utf8.size());
  // "?" for every character beyond Latin-1, one per UTF-16 unit as the
  // window's conversion counts them.
  putTyped(utf8, upperCase, [&](char32_t c) {
    if (c <= 0xFF) {
      text += static_cast<char>(c);
    } else {
      text += c > 0xFFFF ? "??" : "?";
    }
  });
  return text;
}

std::string utf8FromTyped(std::string_view utf8, bool upperCase) {
  std::string text;
  text.reserve(utf8.size());
  putTyped(utf8, upperCase, [&](char32_t c) { appendUtf8(text, c); });
  return text;
}

std::string utf8FromLatin1(std::string_view latin1) {
  std::string text;
  text.reserve(latin1.size());
  appendUtf8FromLatin1(text, latin1);
  return text;
}

void appendUtf8FromLatin1(std::string& text, std::string_view latin1) {
  // Report lines are ASCII but for a rare letter, and a savings report can
  // hold tens of megabytes of digits: runs of ASCII are found eight bytes at
  // a time and copied whole.
  const char* p = latin1.data();
  const char* const end = p + latin1.size();
  while (p != end) {
    const char* run = p;
    std::uint64_t word;
    while (end - run >= 8 && (std::memcpy(&word, run, 8), (word & 0x8080808080808080ULL) == 0)) run += 8;
    while (run != end && static_cast<unsigned char>(*run) < 0x80) ++run;
    text.append(p, static_cast<std::size_t>(run - p));
    if (run == end) break;
    appendUtf8(text, static_cast<unsigned char>(*run));
    p = run + 1;
  }
}

}  // namespace accrua::cli
