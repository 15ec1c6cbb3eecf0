// Typed UTF-8 into the report's Latin-1, as the window's fields make it.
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
       true, "STRASSE"},                       // full case mapping
      {"\xc4\xb1\xc5\xbf", true, "IS"},        // dotless i, long s
      {"\xc3\xbf\xc2\xb5", true, "??"},        // ÿ and µ have capitals beyond Latin-1
      {"\xc3\xb7\xc3\x97", true, "\xf7\xd7"},  // ÷ and × are no letters
      {"\xef\xac\x81", true, "FI"},            // the fi ligature
      {"\xf0\x9f\x92\xb0", false, "??"},       // beyond the BMP: two UTF-16 units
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

TEST(TypedText, Latin1ComesBackAsUtf8) {
  EXPECT_EQ(utf8FromLatin1("\xc7\xc7 I? \xc9 LOAN"), "\xc3\x87\xc3\x87 I? \xc3\x89 LOAN");
  EXPECT_EQ(utf8FromLatin1(std::string("\x00\x7f\x80\xff", 4)), std::string("\x00\x7f\xc2\x80\xc3\xbf", 6));
}

}  // namespace
}  // namespace accrua::cli
