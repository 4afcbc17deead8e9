/*
 * Feeds JSON text to ParseMapData and compares the result with hand-built MapData values, then
 * looks up entries with FindLabeledMap. ParseMapData returns either a map or an error, so the
 * tests check has_value() before they read one or the other. Between them the cases fix which
 * input loads, which is rejected and with what message, and how a variant is picked by label. Each
 * test builds its own map and shares nothing with the others.
 */
#include "game/types/map_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::types {
namespace {

TEST(MapDataTest, ReadsEveryField) {
  const auto map = ParseMapData(R"({
    "background_image": "haikei_map",
    "conditional_backgrounds": [{"image": "haikei_map_y", "conditions": [{"type": "time_of_day", "str_value": "evening"}]}],
    "locations": [{"image": "map_home", "x": 24, "y": 16, "label": "home", "destination": "jitaku.json",
                   "target": "start", "conditions": [{"type": "flag", "name": "f", "bool_value": true}]}],
    "fade_in_on_start": true, "fade_out_on_exit": true, "fade_color": "#102030", "fade_duration": 1,
    "labeled_maps": [{"label": "night", "background_image": "dark", "conditional_backgrounds": [],
                      "locations": [{"image": "moon", "x": 248, "y": 141}], "fade_in_on_start": false,
                      "fade_out_on_exit": true, "fade_color": "000000", "fade_duration": 0.5}],
    "unknown_key": [1, 2, 3]
  })");
  ASSERT_TRUE(map.has_value()) << map.error().message;
  // Fields not set here or in the designated initializers keep their defaults, so the whole-struct
  // comparison below also proves that the parser leaves absent keys at those defaults.
  MapData expected;
  expected.BackgroundImage = "haikei_map";
  expected.ConditionalBackgrounds = {{"haikei_map_y", {MapCondition{.Type = "time_of_day", .StrValue = "evening"}}}};
  expected.Locations = {{"map_home",
                         24,
                         16,
                         "home",
                         "jitaku.json",
                         "start",
                         {MapCondition{.Type = "flag", .Name = "f", .BoolValue = true}}}};
  expected.FadeInOnStart = true;
  expected.FadeOutOnExit = true;
  expected.FadeColor = "#102030";
  expected.FadeDuration = 1.0;
  // The JSON gives this variant an empty conditional_backgrounds list and a false
  // fade_in_on_start. Neither is set here, so the test relies on both being the defaults of
  // LabeledMapData.
  LabeledMapData night;
  night.Label = "night";
  night.BackgroundImage = "dark";
  night.Locations = {MapLocationData{.Image = "moon", .X = 248, .Y = 141}};
  night.FadeOutOnExit = true;
  night.FadeColor = "000000";
  night.FadeDuration = 0.5;
  expected.LabeledMaps = {night};
  // Equality also shows that unknown_key was skipped without an error.
  EXPECT_EQ(*map, expected);
}

TEST(MapDataTest, StrictRules) {
  const struct {
    const char* json;
    const char* error;  // empty: loads
  } cases[] = {
      {"null", ""},
      {"[]", "json: cannot unmarshal array into value of type object"},
      {R"({"locations": [{"x": 1.5}]})", "json: cannot unmarshal number 1.5 into field locations[0].x of type int64"},
      {R"({"fade_in_on_start": 1})", "json: cannot unmarshal number 1 into field fade_in_on_start of type bool"},
      {R"({"fade_duration": "1"})", "json: cannot unmarshal string into field fade_duration of type double"},
      {R"({"labeled_maps": [{"locations": {}}]})",
       "json: cannot unmarshal object into field labeled_maps[0].locations of type array"},
      {R"({"background_image": "a"} x)", "json: "},
  };
  // Errors are compared by prefix, because the row with text after the closing brace fixes just
  // the "json: " part and leaves the parser's own wording free. A null document is no error: it
  // loads.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto map = ParseMapData(std::string_view(c.json));
    if (std::string_view(c.error).empty()) {
      EXPECT_TRUE(map.has_value()) << map.error().message;
    } else {
      // An assertion rather than an expectation, since error() may not be read when a map was
      // returned. A failure here also ends the loop, so later rows do not run.
      ASSERT_FALSE(map.has_value());
      EXPECT_THAT(map.error().message, ::testing::StartsWith(c.error));
    }
  }
}

TEST(MapDataTest, KeyCaseAndNullGiveTheUsualValues) {
  // Keys match whatever their case, a null list reads as an empty one, and the integer 2 is
  // accepted for a double field.
  const auto map = ParseMapData(R"({"Background_Image": "a", "locations": null, "FADE_DURATION": 2})");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->BackgroundImage, "a");
  EXPECT_TRUE(map->Locations.empty());
  EXPECT_EQ(map->FadeDuration, 2.0);
}

TEST(MapDataTest, FindLabeledMapTakesTheFirstExactMatch) {
  // Labels, unlike keys, are compared with case: "Night" finds entry 1, while "night" skips it and
  // stops at entry 2, so entry 3 is never returned.
  const auto map = ParseMapData(
      R"({"labeled_maps": [{"label": "Night", "background_image": "1"}, {"label": "night", "background_image": "2"},
                           {"label": "night", "background_image": "3"}]})");
  ASSERT_TRUE(map.has_value());
  const struct {
    const char* label;
    const char* background;  // null: no variant
  } cases[] = {{"night", "2"}, {"Night", "1"}, {"day", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The result is a pointer, null when no label matches, so it has to be checked before its
    // fields are read.
    const LabeledMapData* variant = FindLabeledMap(*map, c.label);
    if (c.background == nullptr) {
      EXPECT_EQ(variant, nullptr);
    } else {
      ASSERT_NE(variant, nullptr);
      EXPECT_EQ(variant->BackgroundImage, c.background);
    }
  }
}

}  // namespace
}  // namespace velmora::types
