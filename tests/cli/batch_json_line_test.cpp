// The batch's JSON line reader against nlohmann-json, an independent JSON
// parser: over lines made by breaking valid ones byte by byte, both agree on
// which lines are JSON objects and on the texts their members hold; deep
// nesting is read without recursion.
#include "cli/batch_json_line.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace accrua::cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kNotAnObject = "the line is not a JSON object";

// What nlohmann-json makes of the line: the object, or nothing when the line
// is no JSON object. A number beyond a double's range, which that parser
// refuses though it is JSON, makes the line of no use for the comparison.
struct Reference {
  bool usable = true;
  std::optional<Json> object;
};
Reference reference(const std::string& line) {
  try {
    Json parsed = Json::parse(line);
    if (parsed.is_object()) return {true, std::move(parsed)};
    return {};
  } catch (const Json::out_of_range&) {
    return {false, std::nullopt};
  } catch (const Json::parse_error&) {
    return {};
  }
}

TEST(JsonLineReader, AgreesWithAnotherParserOnObjectsAndTheirTexts) {
  const std::vector<std::string> seeds = {
      R"({"command":"loan","principal":"100000","rate":6.5,"years":30,"schedule":true,"months":null})",
      R"( { "command" : "savings" , "deposit" : "1\u00e9\ud83d\ude00\n\"\\\/" , "id" : [1, {"a": [true, null]}] } )",
      R"({"id":{"k":"v","n":-0.5e+10},"command":"daily","days":"-12","rate":"8\t","start":"01/15/1998"})",
      R"({})",
      R"({"a":"\u0000\u001f","b":"\ud800","c":"é€😀","d":1E2,"e":-0,"f":[],"g":{}})",
  };
  // Bytes that change the grammar most: structure, escapes, digits, signs,
  // blanks, control and non-UTF-8 bytes.
  const std::string alphabet = "{}[]:,\"\\/ubfnrt0123456789.eE+-\t\n\r \x01\x1f\x7f\xc3\xa9\xed\xa0\x80\xf0\x9f\xff";
  std::mt19937 random(20240305);
  int objects = 0;
  int refused = 0;
  for (int k = 0; k < 40000; ++k) {
    std::string line = seeds[k % seeds.size()];
    const int edits = static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !line.empty(); ++e) {
      const std::size_t at = random() % line.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: line.insert(at, 1, c); break;
        case 1: line.erase(at, 1); break;
        default: line[at] = c;
      }
    }
    const Reference expected = reference(line);
    if (!expected.usable) continue;
    BatchRecord record;
    JsonLineReader reader;
    reader.read(line, record);
    SCOPED_TRACE(line);
    ASSERT_EQ(record.problem == kNotAnObject, !expected.object.has_value());
    if (!expected.object) {
      ++refused;
      continue;
    }
    ++objects;
    if (!record.problem.empty()) continue;  // a name twice, or a nested value
    // Each option's text: a string's own characters, a number's text as
    // written (so the same number), true or false.
    for (const auto& [name, text] : record.options) {
      const Json& value = (*expected.object)[name];
      if (value.is_string()) {
        EXPECT_EQ(text, value.get<std::string>());
      } else if (value.is_boolean()) {
        EXPECT_EQ(text, value.get<bool>() ? "true" : "false");
      } else {
        ASSERT_TRUE(value.is_number());
        EXPECT_EQ(Json::parse(text), value);
      }
    }
    if (record.hasId) {
      EXPECT_EQ(Json::parse(record.idJson), (*expected.object)["id"]);
    }
  }
  // The comparison saw both kinds of line in numbers.
  EXPECT_GT(objects, 5000);
  EXPECT_GT(refused, 5000);
}

TEST(JsonLineReader, ReadsDeepNestingWithoutRecursion) {
  const std::size_t depth = 1'000'000;
  const std::string open(depth, '[');
  const std::string close(depth, ']');
  BatchRecord record;
  JsonLineReader reader;
  reader.read(R"({"command":"loan","id":)" + open + close + "}", record);
  EXPECT_EQ(record.problem, "");
  EXPECT_EQ(record.idJson.size(), 2 * depth);
  record.reset(1);
  reader.read(R"({"command":"loan","id":)" + open + "}", record);
  EXPECT_EQ(record.problem, kNotAnObject);
}

}  // namespace
}  // namespace accrua::cli
