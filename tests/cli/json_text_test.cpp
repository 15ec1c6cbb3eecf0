// The tool's JSON string writing against nlohmann-json's dump, which the
// results were first written with: over random byte strings, well-formed
// UTF-8 or not, both give the same bytes.
#include "cli/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace accrua::cli {
namespace {

using Json = nlohmann::ordered_json;

std::string dumped(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

TEST(JsonText, WritesStringsAsNlohmannJsonDumpsThem) {
  const std::string named[] = {
      "",
      "plain text 100000.00",
      std::string("\0\x01\x1f\x7f\b\t\n\f\r\"\\/", 13),
      "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",  // two, three and four bytes
      "\xc0\x80 \xe0\x80\x80 \xed\xa0\x80 \xf4\x90\x80\x80 \xf5 \xff",
      "\xe2\x82",  // cut short at the end
      "\xf0\x9f\x98 A \xe2\x41 \x80\x80",
  };
  for (const std::string& text : named) {
    std::string out;
    appendJsonString(out, text);
    EXPECT_EQ(out, dumped(text));
  }
  // Bytes drawn mostly from the lead and continuation ranges, where the
  // ill-formed sequences are.
  std::mt19937 random(20240305);
  for (int k = 0; k < 20000; ++k) {
    std::string text(random() % 12, ' ');
    for (char& c : text) {
      const unsigned r = random() % 4;
      c = static_cast<char>(r == 0 ? random() % 0x80 : r == 1 ? 0x80 + random() % 0x40 : 0xC0 + random() % 0x40);
    }
    std::string out;
    appendJsonString(out, text);
    ASSERT_EQ(out, dumped(text));
    std::string replaced;
    appendUtf8Replacing(replaced, text);
    ASSERT_EQ(replaced, Json::parse(out).get<std::string>());
  }
}

}  // namespace
}  // namespace accrua::cli
