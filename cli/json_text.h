// The text forms JSON needs, written straight into a buffer: UTF-8 checked
// byte by byte, and JSON strings. The tool's JSON results and the batch's
// lines use them; they write what nlohmann-json's dump writes with
// error_handler_t::replace and without ensure_ascii, byte for byte, so a
// result keeps its bytes however it is made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace accrua::cli {

// What starts at one byte of a text: a well-formed UTF-8 sequence (1 to 4
// bytes, by the Unicode standard's table of well-formed sequences), or the
// bytes of an ill-formed one up to the first that cannot go on it (at least
// one), which one U+FFFD stands for.
struct Utf8Sequence {
  std::size_t length = 1;
  bool wellFormed = true;
};
Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at);

// Appends the text with each ill-formed part replaced by U+FFFD.
void appendUtf8Replacing(std::string& out, std::string_view text);

// Appends the text as a JSON string between double quotes: the quote, the
// backslash and the control characters escaped (\b \t \n \f \r, the others
// as \u00xx), every other character as it is, and each ill-formed UTF-8 part
// as U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace accrua::cli
