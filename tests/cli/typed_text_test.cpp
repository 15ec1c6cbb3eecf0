// Typed UTF-8 into the report's Latin-1 and into the calculator fields' UTF-8, as the window's fields make them.
#include "cli/typed_text.h"

#include <gtest/gtest.h>

namespace accrua::cli {
namespace {

TEST(TypedText, TheWindowsConversionOfTypedTexts) {
  const struct {
    const char* typed;
    bool upper;
    const char* latin1;
  } rows[] = {
      {"boat", true, "BOAT"},
      {"\xc3\xa7\xc3\x87 i\xc4\xb0 \xc3\xa9", true, "\xc7\xc7 I? \xc9"},  // İ is beyond Latin-1
      {"\xc3\xa7\xc3\x87 i\xc4\xb0 \xc3\xa9", false, "\xe7\xc7 i? \xe9"},
      {"stra\xc3\x9f"
       "e",
       true, "STRASSE"},                                         // full case mapping
      {"\xc4\xb1\xc5\xbf", true, "IS"},                          // dotless i, long s
      {"\xc3\xbf\xc2\xb5", true, "??"},                          // ÿ and µ have capitals beyond Latin-1
      {"\xd0\xb6 \xce\x90 \xf0\x90\x90\xa8", true, "? ??? ??"},  // Ж, Ϊ́ and 𐐀: one "?" per UTF-16 unit
      {"\xc3\xb7\xc3\x97", true, "\xf7\xd7"},                    // ÷ and × are no letters
      {"\xef\xac\x81", true, "FI"},                              // the fi ligature
      {"\xf0\x9f\x92\xb0", false, "??"},                         // beyond the BMP: two UTF-16 units
      {"a\xff\xfe"
       "b",
       false, "a??b"},                 // bytes that are no UTF-8
      {"\xc0\xaf", false, "??"},       // an overlong form
      {"\xed\xa0\x80", false, "???"},  // a surrogate
      {"\xe2\x82", false, "??"},       // cut short
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(latin1FromTyped(row.typed, row.upper), row.latin1);
  }
}

TEST(TypedText, TheCalculatorFieldsUtf8AsTheWindowHandsItToTheCore) {
  const struct {
    const char* typed;
    bool upper;
    const char* utf8;
  } rows[] = {
      {"boat 1e3", true, "BOAT 1E3"},
      {"\xc3\xa7\xc3\x87 \xc3\xa9\xc3\xbe \xc3\xb7\xc3\x97", true,
       "\xc3\x87\xc3\x87 \xc3\x89\xc3\x9e \xc3\xb7\xc3\x97"},  // ÷ and × are no letters
      {"stra\xc3\x9f"
       "e \xc4\xb1\xc5\xbf",
       true, "STRASSE IS"},                              // full case mapping
      {"\xc3\xbf\xc2\xb5", true, "\xc5\xb8\xce\x9c"},    // ÿ -> Ÿ, µ -> Greek Μ
      {"\xc5\x89\xc7\xb0", true, "\xca\xbcNJ\xcc\x8c"},  // ŉ -> ʼN, ǰ -> J̌
      {"\xe1\xba\x96\xe1\xba\x9a", true,
       "H\xcc\xb1"
       "A\xca\xbe"},                                                             // ẖ -> H̱, ẚ -> Aʾ
      {"\xef\xac\x83\xef\xac\x86", true, "FFIST"},                               // the ligatures
      {"\xe2\x82\xac \xf0\x9d\x92\x9c", true, "\xe2\x82\xac \xf0\x9d\x92\x9c"},  // no letters with capitals
      {"\xd0\xb6\xce\xb1\xe1\x83\x90", true, "\xd0\x96\xce\x91\xe1\xb2\x90"},    // Cyrillic, Greek, Georgian
      {"\xc7\x86\xc7\x85 \xe2\x93\x90 \xf0\x90\x90\xa8", true,
       "\xc7\x84\xc7\x84 \xe2\x92\xb6 \xf0\x90\x90\x80"},  // title case, circled, Deseret
      {"\xce\x90\xd6\x87", true,
       "\xce\x99\xcc\x88\xcc\x81\xd4\xb5\xd5\x92"},     // ΐ -> three code points, Armenian և -> ԵՒ
      {"\xc3\xa9\xc3\x9f", false, "\xc3\xa9\xc3\x9f"},  // no capitals
      {"a\xff\xfe"
       "b",
       true,
       "A\xef\xbf\xbd\xef\xbf\xbd"
       "B"},                                                                            // bytes that are no UTF-8
      {"\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},                                  // an overlong form
      {"\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},                  // a surrogate
      {"\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // past U+10FFFF
      {"\xe2\x82x", true, "\xef\xbf\xbd\xef\xbf\xbdX"},                                 // cut short
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(utf8FromTyped(row.typed, row.upper), row.utf8);
  }
}

TEST(TypedText, Latin1ComesBackAsUtf8) {
  EXPECT_EQ(utf8FromLatin1("\xc7\xc7 I? \xc9 LOAN"), "\xc3\x87\xc3\x87 I? \xc3\x89 LOAN");
  EXPECT_EQ(utf8FromLatin1(std::string("\x00\x7f\x80\xff", 4)), std::string("\x00\x7f\xc2\x80\xc3\xbf", 6));
  // Letters before, between and after long runs of ASCII, at every place
  // within and across eight-byte words.
  for (std::size_t at = 0; at < 20; ++at) {
    std::string latin1(24, '7');
    latin1[at] = '\xe9';
    latin1[at + 3] = '\xc7';
    std::string utf8(24, '7');
    utf8.replace(at + 3, 1, "\xc3\x87");
    utf8.replace(at, 1, "\xc3\xa9");
    EXPECT_EQ(utf8FromLatin1(latin1), utf8) << at;
  }
}

}  // namespace
}  // namespace accrua::cli
