// What every fuzz target shares: a property check that stops the run with a
// message and a trap (so libFuzzer keeps the input as a crash), and the
// independent small helpers the targets compare the program's answers with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace accrua::fuzz {

[[noreturn]] inline void violated(const char* what, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "\n*** property violated at %s:%d: %s\n", file, line, what);
  if (!detail.empty()) std::fprintf(stderr, "    %s\n", detail.c_str());
  std::fflush(stderr);
  __builtin_trap();
}

// Printable form of a text for the messages: control bytes as \xNN.
inline std::string shown(std::string_view text) {
  std::string s = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      s.push_back(static_cast<char>(c));
    } else {
      static const char kHex[] = "0123456789abcdef";
      s += "\\x";
      s.push_back(kHex[c >> 4]);
      s.push_back(kHex[c & 15]);
    }
  }
  s.push_back('"');
  return s;
}

// The ten bytes of an extended value, equal; and in hexadecimal, sign and
// exponent first, for the messages.
inline bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

inline std::string bitsOf(long double x) {
  unsigned char raw[10];
  std::memcpy(raw, &x, 10);
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (int i = 9; i >= 0; --i) {
    s.push_back(kHex[raw[i] >> 4]);
    s.push_back(kHex[raw[i] & 15]);
  }
  return s;
}

// Exact whole cents of a plain decimal text ("-12.5", "1234.56", "0"), when
// it is one with at most two decimals and fits comfortably in 64 bits. The
// row stores and answer fields are compared in cents through this reading,
// which shares nothing with the program's own text code.
inline std::optional<std::int64_t> textCents(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  std::int64_t whole = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (++digits > 16) return std::nullopt;
    whole = whole * 10 + (text[i] - '0');
    ++i;
  }
  if (digits == 0) return std::nullopt;
  std::int64_t cents = whole * 100;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int places = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (++places > 2) return std::nullopt;
      cents += (text[i] - '0') * (places == 1 ? 10 : 1);
      ++i;
    }
    if (places == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return negative ? -cents : cents;
}

}  // namespace accrua::fuzz

#define FUZZ_CHECK(cond, detail)                                                \
  do {                                                                          \
    if (!(cond)) ::accrua::fuzz::violated(#cond, __FILE__, __LINE__, (detail)); \
  } while (0)
