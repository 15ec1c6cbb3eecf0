#include "cli/json_text.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool between(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The characters a JSON string writes as they are, in runs.
bool plainInJson(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// Appends the well-formed sequences of text as they are and each ill-formed
// part as U+FFFD; `ascii(out, c)` appends a byte below 0x80.
template <typename Ascii>
void appendUtf8(std::string& out, std::string_view text, Ascii ascii) {
  std::size_t k = 0;
  while (k < text.size()) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x80) {
      ascii(out, c);
      ++k;
      continue;
    }
    const Utf8Sequence sequence = utf8SequenceAt(text, k);
    if (sequence.wellFormed) {
      out.append(text.substr(k, sequence.length));
    } else {
      out.append(kReplacement);
    }
    k += sequence.length;
  }
}

}  // namespace

Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {1, true};
  // The bytes that may follow the lead byte second; third and fourth are
  // always 80..BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  std::size_t length = 0;
  if (between(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (between(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (between(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return {1, false};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k == text.size()) return {k, false};
    const auto c = static_cast<unsigned char>(text[at + k]);
    if (k == 1 ? !between(c, low, high) : !between(c, 0x80, 0xBF)) return {k, false};
  }
  return {length, true};
}

void appendUtf8Replacing(std::string& out, std::string_view text) {
  appendUtf8(out, text, [](std::string& o, unsigned char c) { o += static_cast<char>(c); });
}

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // Runs of plain characters go in at once; the rest byte by byte.
  std::size_t k = 0;
  while (k < text.size()) {
    std::size_t end = k;
    while (end < text.size() && plainInJson(static_cast<unsigned char>(text[end]))) ++end;
    out.append(text.substr(k, end - k));
    if (end == text.size()) break;
    std::size_t next = end + 1;
    while (next < text.size() && !plainInJson(static_cast<unsigned char>(text[next]))) ++next;
    appendUtf8(out, text.substr(end, next - end), [](std::string& o, unsigned char c) {
      switch (c) {
        case '"': o += "\\\""; return;
        case '\\': o += "\\\\"; return;
        case '\b': o += "\\b"; return;
        case '\t': o += "\\t"; return;
        case '\n': o += "\\n"; return;
        case '\f': o += "\\f"; return;
        case '\r': o += "\\r"; return;
        default: break;
      }
      if (c >= 0x20) {
        o += static_cast<char>(c);
        return;
      }
      constexpr std::string_view kHex = "0123456789abcdef";
      o += "\\u00";
      o += kHex[c >> 4];
      o += kHex[c & 0xF];
    });
    k = next;
  }
  out += '"';
}

}  // namespace accrua::cli
