#include "cli/typed_text.h"

#include <cstdint>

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

// The capital form as Latin-1 text, for the code points whose capital form
// holds Latin-1 letters; "?" stands for every character beyond Latin-1, one
// per UTF-16 unit as the window's conversion counts them.
std::string upperLatin1(long cp) {
  if (cp >= 'a' && cp <= 'z') return std::string(1, static_cast<char>(cp - 'a' + 'A'));
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return std::string(1, static_cast<char>(cp - 0x20));
  switch (cp) {
    case 0xDF: return "SS";    // sharp s
    case 0xB5: return "?";     // micro sign: Greek capital mu
    case 0xFF: return "?";     // y with diaeresis: its capital is beyond Latin-1
    case 0x131: return "I";    // dotless i
    case 0x17F: return "S";    // long s
    case 0x149: return "?N";   // n preceded by apostrophe
    case 0x1F0: return "J?";   // j with caron
    case 0x1E96: return "H?";  // h with line below
    case 0x1E97: return "T?";  // t with diaeresis
    case 0x1E98: return "W?";  // w with ring above
    case 0x1E99: return "Y?";  // y with ring above
    case 0x1E9A: return "A?";  // a with right half ring
    case 0xFB00: return "FF";  // the Latin ligatures
    case 0xFB01: return "FI";
    case 0xFB02: return "FL";
    case 0xFB03: return "FFI";
    case 0xFB04: return "FFL";
    case 0xFB05: return "ST";
    case 0xFB06: return "ST";
    default: break;
  }
  if (cp <= 0xFF) return std::string(1, static_cast<char>(cp));
  return cp > 0xFFFF ? "??" : "?";
}

}  // namespace

std::string latin1FromTyped(std::string_view utf8, bool upperCase) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = nextCodePoint(utf8, i);
    if (cp < 0) {
      text += '?';
    } else if (upperCase) {
      text += upperLatin1(cp);
    } else if (cp <= 0xFF) {
      text += static_cast<char>(cp);
    } else {
      text += cp > 0xFFFF ? "??" : "?";
    }
  }
  return text;
}

std::string utf8FromLatin1(std::string_view latin1) {
  std::string text;
  text.reserve(latin1.size());
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

}  // namespace accrua::cli
