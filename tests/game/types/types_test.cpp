/*
 * Checks how a LocalizedString is read from JSON, first alone through ParseJson and Decode, then
 * inside a ShopItem array through ParseArrayDocument. Plain text is stored under "ja", an object
 * gives one text per language, and one entry that is not text rejects the whole value.
 */
#include "game/types/types.h"

#include <gtest/gtest.h>

namespace velmora::types {
namespace {

TEST(LocalizedStringReadTest, EveryEntryMustBeText) {
  struct Case {
    const char* json;
    std::map<std::string, std::string> texts;  // when read
    const char* error;                         // when rejected
  };
  const Case cases[] = {
      {R"("abc")", {{"ja", "abc"}}, nullptr},
      {R"({"en": "Hello", "ja": ""})", {{"en", "Hello"}, {"ja", ""}}, nullptr},
      {R"({})", {}, nullptr},
      {R"(null)", {}, nullptr},  // an absent text, as for every field
      // A null entry would show as a blank message in that language.
      {R"({"ja": "やあ", "en": null})", {}, "json: cannot unmarshal null into field en of type string"},
      {R"({"en": 1})", {}, "json: cannot unmarshal number 1 into field en of type string"},
      {R"({"en": ["a"]})", {}, "json: cannot unmarshal array into field en of type string"},
      {R"(true)", {}, "json: cannot unmarshal bool into value of type localized string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Every row is well-formed JSON, so parsing must succeed even for rejected rows; the expected
    // error comes from Decode alone.
    const auto json = ParseJson(c.json);
    ASSERT_TRUE(json.has_value());
    const auto read = Decode<LocalizedString>(*json);
    if (c.error == nullptr) {
      ASSERT_TRUE(read.has_value()) << read.error().message;
      EXPECT_EQ(read->texts, c.texts);
    } else {
      ASSERT_FALSE(read.has_value());
      EXPECT_EQ(read.error().message, c.error);
    }
  }
}

TEST(LocalizedStringReadTest, ANullEntryFailsTheWholeContentFile) {
  // The first item is valid, yet no list is returned. The error path names the zero-based index,
  // the field and the language: [1].name.en.
  const auto items = ParseArrayDocument<ShopItem>(R"([{"name": {"ja": "パン"}}, {"name": {"ja": "水", "en": null}}])");
  ASSERT_FALSE(items.has_value());
  EXPECT_EQ(items.error().message, "json: cannot unmarshal null into field [1].name.en of type string");
}

}  // namespace
}  // namespace velmora::types
