/*
 * Exercises the JSON readers from text to typed records. ParseJson turns text into a Json tree;
 * Decode and ParseArrayDocument then fill records through ReadJson overloads, which pair member
 * names with fields by way of ReadObject. The two record types and their overloads defined here
 * give those templates something to read, including nesting. Most tests are tables whose rows
 * print their own input on failure, and error rows match part of the message, so its wording and
 * the path inside it are part of what is checked.
 */
#include "game/types/json_read.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::types {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Inner {
  std::string Name;
  bool operator==(const Inner&) const = default;
};

// A record with one field of every kind the readers support.
struct Sample {
  std::string Text;
  // The initialisers are needed because With default-initialises a Sample; without them Count,
  // Ratio and Flag would be indeterminate and comparing them undefined.
  std::int64_t Count = 0;
  double Ratio = 0;
  bool Flag = false;
  std::optional<std::int64_t> Maybe;
  std::optional<bool> MaybeFlag;
  std::vector<std::int64_t> Numbers;
  std::map<std::string, double> Weights;
  std::vector<Inner> Items;
  // Compares all members, so a table row also checks that the fields it does not mention kept
  // their defaults. Doubles are compared exactly.
  bool operator==(const Sample&) const = default;
};

// The header's templates are defined before this overload, so they find it through
// argument-dependent lookup; it has to stay in the same namespace as Inner. Passing path on is
// what lets an error name a nested place such as items[1].name.
Result<> ReadJson(const Json& json, Inner& out, const JsonPath& path) {
  return ReadObject(json, path, Field("name", out.Name));
}

Result<> ReadJson(const Json& json, Sample& out, const JsonPath& path) {
  return ReadObject(json, path, Field("text", out.Text), Field("count", out.Count), Field("ratio", out.Ratio),
                    Field("flag", out.Flag), Field("maybe", out.Maybe), Field("maybe_flag", out.MaybeFlag),
                    Field("numbers", out.Numbers), Field("weights", out.Weights), Field("items", out.Items));
}

// Runs both stages and returns the first failure of either, so a caller sees syntax errors and
// type errors through the same error().
Result<Sample> ReadSample(std::string_view text) {
  auto json = ParseJson(text);
  if (!json) {
    return std::unexpected(json.error());
  }
  return Decode<Sample>(*json);
}

// Builds an expected value from a default Sample and a callable that edits it by reference, so a
// row spells out only the fields that differ.
Sample With(auto change) {
  Sample sample;
  change(sample);
  return sample;
}

TEST(ParseJsonTest, RejectsMalformedDocuments) {
  // Covers empty and blank text, truncation, content after a complete value, and forms JSON lacks,
  // such as single quotes, a leading zero and the \x escape. 1e400 is well-formed but exceeds the
  // largest double, about 1.8e308, and must fail rather than become infinity.
  for (const char* text : {"", "   ", "[1,", "{\"a\":1", "{'a':1}", "[] []", "{\"a\":1}x", "[01]", "[1.]", "[NaN]",
                           "[1e400]", "[\"\\x\"]"}) {
    auto json = ParseJson(text);
    // Has to be an ASSERT: calling error() on a result that holds a value is undefined behaviour.
    ASSERT_FALSE(json.has_value()) << text;
    EXPECT_THAT(json.error().message, StartsWith("json: ")) << text;
    // The JSON library starts its exception texts with this tag; messages must reach callers
    // without it.
    EXPECT_THAT(json.error().message, ::testing::Not(HasSubstr("[json.exception"))) << text;
  }
}

TEST(ParseJsonTest, ReportsWhereTheSyntaxBreaks) {
  auto json = ParseJson("[\n  {\"command\": \"text\",}\n]");
  ASSERT_FALSE(json.has_value());
  EXPECT_THAT(json.error().message, HasSubstr("line 2"));
}

TEST(ParseJsonTest, RepeatedKeyTakesThePlaceOfItsLastOccurrence) {
  // The first "a" gives up its slot, leaving B, a, c rather than a, B, c. Readers depend on this:
  // in {"text": "a", "TEXT": "b", "text": "c"} the last text must come after TEXT for "c" to win.
  auto json = ParseJson(R"({"a": 1, "B": 2, "a": 3, "c": {"x": 1, "x": 2}})");
  ASSERT_TRUE(json.has_value()) << json.error().message;
  std::vector<std::string> keys;
  // Uses iterators because key() belongs to the iterator; a range-based for would yield only the
  // values.
  for (auto member = json->begin(); member != json->end(); ++member) keys.push_back(member.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "c"}));
  EXPECT_EQ((*json)["a"], 3);
  EXPECT_EQ((*json)["c"].size(), 1u);
  EXPECT_EQ((*json)["c"]["x"], 2);
}

TEST(KeyMatchesTest, IgnoresOnlyAsciiLetterCase) {
  struct Case {
    std::string_view key;
    std::string_view name;
    bool matches;
  };
  // The length rows rule out prefix matches in either direction. Setting bit 0x20 on every byte
  // would wrongly equate '_' (0x5f) with 0x7f, '@' (0x40) with '`' (0x60), and '[' (0x5b) with '{'
  // (0x7b).
  const Case cases[] = {
      {"command", "command", true},
      {"COMMAND", "command", true},
      {"CoMmAnD", "command", true},
      {"Str_Value", "str_value", true},
      {"", "", true},
      {"commands", "command", false},
      {"comman", "command", false},
      {"str-value", "str_value", false},
      // Characters 0x20 apart that are not letters must not be folded together.
      {"str\x7fvalue", "str_value", false},
      {"@", "`", false},
      {"[", "{", false},
      {"\xef\xbc\xa3", "c", false},  // fullwidth C
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyMatches(c.key, c.name), c.matches) << c.key << " vs " << c.name;
  }
}

TEST(ReadObjectTest, ReadsGoodObjects) {
  struct Case {
    const char* json;
    Sample expected;
  };
  // Null puts a field back to its zero value instead of being skipped, so 5 followed by null gives
  // 0. A later array replaces the earlier one: [1, 2] then [3] leaves {3}, not {1, 2, 3}.
  const Case cases[] = {
      {"{}", {}},
      {R"({"text": null, "count": null, "ratio": null, "flag": null, "maybe": null,
           "maybe_flag": null, "numbers": null, "weights": null, "items": null})",
       {}},
      {R"({"unknown": [1, {"x": 1.5}], "other": "x", "text": "a"})", With([](Sample& s) { s.Text = "a"; })},
      {R"({"TEXT": "a", "Count": 3, "rAtIo": 0.5, "FLAG": true})", With([](Sample& s) {
         s.Text = "a";
         s.Count = 3;
         s.Ratio = 0.5;
         s.Flag = true;
       })},
      // Later members win, across letter-case variants and including null.
      {R"({"text": "a", "Text": "b"})", With([](Sample& s) { s.Text = "b"; })},
      {R"({"text": "a", "TEXT": "b", "text": "c"})", With([](Sample& s) { s.Text = "c"; })},
      {R"({"count": 5, "COUNT": null})", {}},
      {R"({"numbers": [1, 2], "Numbers": [3]})", With([](Sample& s) { s.Numbers = {3}; })},
      {R"({"weights": {"a": 1}, "weights": {"b": 2}})", With([](Sample& s) {
         s.Weights = {{"b", 2}};
       })},
      // The integer range.
      {R"({"count": -9223372036854775808})",
       With([](Sample& s) { s.Count = std::numeric_limits<std::int64_t>::min(); })},
      {R"({"count": 9223372036854775807})",
       With([](Sample& s) { s.Count = std::numeric_limits<std::int64_t>::max(); })},
      {R"({"count": -0})", {}},
      // Any number fits a double.
      {R"({"ratio": 1})", With([](Sample& s) { s.Ratio = 1; })},
      {R"({"ratio": -3})", With([](Sample& s) { s.Ratio = -3; })},
      {R"({"ratio": 2.5e2})", With([](Sample& s) { s.Ratio = 250; })},
      {R"({"ratio": 18446744073709551615})", With([](Sample& s) { s.Ratio = 18446744073709551615.0; })},
      // Optional values hold 0 and false, distinct from absent.
      {R"({"maybe": 0, "maybe_flag": false})", With([](Sample& s) {
         s.Maybe = 0;
         s.MaybeFlag = false;
       })},
      {R"({"maybe": -7, "maybe_flag": true})", With([](Sample& s) {
         s.Maybe = -7;
         s.MaybeFlag = true;
       })},
      {R"({"maybe": 4, "maybe": null})", {}},
      // Null elements and dictionary values are zero values.
      {R"({"numbers": [1, -2, null]})", With([](Sample& s) {
         // A null element keeps its position, so the result has three numbers, not two.
         s.Numbers = {1, -2, 0};
       })},
      {R"({"weights": {"b": 2, "a": 0.5, "c": null, "A": 3}})", With([](Sample& s) {
         // Dictionary keys are data, not field names, so "A" and "a" stay separate entries.
         s.Weights = {{"A", 3}, {"a", 0.5}, {"b", 2}, {"c", 0}};
       })},
      {R"({"items": [{"name": "x"}, null, {}, {"NAME": "y"}]})", With([](Sample& s) {
         // Null and {} both give a default Inner, and letter case is ignored for nested field
         // names too.
         s.Items = {{"x"}, {}, {}, {"y"}};
       })},
      {R"({"numbers": [], "weights": {}, "items": []})", {}},
  };
  for (const auto& c : cases) {
    auto sample = ReadSample(c.json);
    // Stops before a failed result is dereferenced, which also skips the remaining rows. The
    // streamed error() is evaluated only on failure, when there is an error to read.
    ASSERT_TRUE(sample.has_value()) << c.json << "\n" << sample.error().message;
    EXPECT_EQ(*sample, c.expected) << c.json;
  }
}

TEST(ReadObjectTest, OptionalValuesStayEmptyWhenAbsent) {
  auto sample = ReadSample(R"({"count": 0, "flag": false})");
  ASSERT_TRUE(sample.has_value());
  EXPECT_FALSE(sample->Maybe.has_value());
  EXPECT_FALSE(sample->MaybeFlag.has_value());
}

TEST(ReadObjectTest, RejectsWrongTypesNamingThePlace) {
  struct Case {
    const char* json;
    // Matched as a substring, so a row may give only the tail of the message and leave the printed
    // value open.
    const char* error;
  };
  // Notation decides whether a number is an integer: 1.0 and 1e2 are refused for int64 although
  // their values are whole, and 1e2 is printed from its parsed value as 100.0. 9223372036854775808
  // is one above the int64 maximum and must be rejected, not wrapped to a negative. Paths use the
  // key as the document spells it, hence COUNT, with [i] for array elements and a dot before
  // member names.
  const Case cases[] = {
      {R"({"count": "1"})", "json: cannot unmarshal string into field count of type int64"},
      {R"({"count": 1.5})", "json: cannot unmarshal number 1.5 into field count of type int64"},
      {R"({"count": 1.0})", "json: cannot unmarshal number 1.0 into field count of type int64"},
      {R"({"count": 1e2})", "json: cannot unmarshal number 100.0 into field count of type int64"},
      {R"({"count": 9223372036854775808})",
       "json: cannot unmarshal number 9223372036854775808 into field count of type int64"},
      {R"({"count": -9223372036854775809})", "into field count of type int64"},
      {R"({"count": 18446744073709551616})", "into field count of type int64"},
      {R"({"count": true})", "json: cannot unmarshal bool into field count of type int64"},
      {R"({"COUNT": [1]})", "json: cannot unmarshal array into field COUNT of type int64"},
      {R"({"flag": 1})", "json: cannot unmarshal number 1 into field flag of type bool"},
      {R"({"flag": 0})", "into field flag of type bool"},
      {R"({"flag": "true"})", "json: cannot unmarshal string into field flag of type bool"},
      {R"({"text": 5})", "json: cannot unmarshal number 5 into field text of type string"},
      {R"({"text": false})", "into field text of type string"},
      {R"({"text": ["a"]})", "json: cannot unmarshal array into field text of type string"},
      {R"({"text": {}})", "json: cannot unmarshal object into field text of type string"},
      {R"({"ratio": "0.5"})", "json: cannot unmarshal string into field ratio of type double"},
      {R"({"ratio": true})", "into field ratio of type double"},
      {R"({"maybe": 1.5})", "into field maybe of type int64"},
      {R"({"maybe_flag": 0})", "into field maybe_flag of type bool"},
      {R"({"numbers": 1})", "json: cannot unmarshal number 1 into field numbers of type array"},
      {R"({"numbers": {"0": 1}})", "json: cannot unmarshal object into field numbers of type array"},
      {R"({"numbers": "1,2"})", "into field numbers of type array"},
      {R"({"numbers": [1, 2.5]})", "json: cannot unmarshal number 2.5 into field numbers[1] of type int64"},
      {R"({"weights": [1]})", "json: cannot unmarshal array into field weights of type object"},
      {R"({"weights": {"a": "1"}})", "json: cannot unmarshal string into field weights.a of type double"},
      {R"({"items": [1]})", "json: cannot unmarshal number 1 into field items[0] of type object"},
      {R"({"items": [{}, {"name": 1}]})", "json: cannot unmarshal number 1 into field items[1].name of type string"},
      {R"({"items": {"name": "x"}})", "into field items of type array"},
      // A bad later member fails even after a good one, and a good later one does not hide a bad
      // earlier one.
      {R"({"count": 1, "Count": "x"})", "into field Count of type int64"},
      {R"({"count": "x", "Count": 1})", "into field count of type int64"},
  };
  for (const auto& c : cases) {
    auto sample = ReadSample(c.json);
    ASSERT_FALSE(sample.has_value()) << c.json;
    EXPECT_THAT(sample.error().message, HasSubstr(c.error)) << c.json;
  }
}

TEST(ReadObjectTest, NonObjectDocumentIsNotARecord) {
  // At the top level the path is empty, so the message says "into value" instead of naming a
  // field.
  for (const char* text : {"[]", "1", "\"x\"", "true"}) {
    auto sample = ReadSample(text);
    ASSERT_FALSE(sample.has_value()) << text;
    EXPECT_THAT(sample.error().message, HasSubstr("into value of type object")) << text;
  }
}

TEST(ParseArrayDocumentTest, TopLevelMustBeAnArray) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Null is refused as the whole document, although it is accepted as an element. An element's
  // path starts with its index, as in [1].items[0].name, and one bad element fails the entire call
  // even when those before it were good.
  const Case cases[] = {
      {"{}", "json: cannot unmarshal object into value of type array"},
      {R"({"text": "a"})", "json: cannot unmarshal object into value of type array"},
      {"1", "json: cannot unmarshal number 1 into value of type array"},
      {"null", "json: cannot unmarshal null into value of type array"},
      {"\"[]\"", "json: cannot unmarshal string into value of type array"},
      {"false", "json: cannot unmarshal bool into value of type array"},
      {R"([{"count": 1}, 2])", "json: cannot unmarshal number 2 into field [1] of type object"},
      {R"([{}, {"items": [{"name": []}]}])", "into field [1].items[0].name of type string"},
  };
  for (const auto& c : cases) {
    auto samples = ParseArrayDocument<Sample>(c.text);
    ASSERT_FALSE(samples.has_value()) << c.text;
    EXPECT_THAT(samples.error().message, HasSubstr(c.error)) << c.text;
  }
}

TEST(ParseArrayDocumentTest, NullElementsAreZeroRecords) {
  // The null keeps its place as a default record, so three elements give three records.
  auto samples = ParseArrayDocument<Sample>(R"([{"count": 2}, null, {}])");
  ASSERT_TRUE(samples.has_value()) << samples.error().message;
  EXPECT_EQ(*samples, (std::vector<Sample>{With([](Sample& s) { s.Count = 2; }), {}, {}}));

  // An empty array is a success with no records, and whitespace around it is allowed.
  auto empty = ParseArrayDocument<Sample>(" [ ] ");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace velmora::types
