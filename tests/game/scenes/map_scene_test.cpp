// The town map: which locations and background show for the variables, the occupied-position
// rule, labelled variants, and departing to a location's story with an autosave.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/scenes/map_scene.h"
#include "game/scenes/story_harness.h"
#include "game/state/save_slots.h"

namespace velmora::scenes {
namespace {

using testing::LogCapture;
using testing::Script;
using testing::SolidPng;
using testing::StoryTest;
using testing::ToBytes;

// The first three locations share position 24,16, so their order in the list decides which one
// takes it. The variants differ from the top level in what they leave out: "night" sets no
// fade_in_on_start, and its fade_out_on_exit is false.
constexpr const char* kMap = R"({
  "background_image": "bg_day",
  "conditional_backgrounds": [{"image": "bg_night", "conditions": [{"type": "time_of_day", "str_value": "evening"}]}],
  "fade_in_on_start": true, "fade_out_on_exit": true, "fade_color": "#000000", "fade_duration": 0.5,
  "locations": [
    {"image": "loc_a", "x": 24, "y": 16, "label": "home", "destination": "home.json", "target": "evening",
     "conditions": [{"type": "time_of_day", "str_value": "evening"}]},
    {"image": "loc_missing", "x": 24, "y": 16, "label": "ghost", "destination": "home.json"},
    {"image": "loc_b", "x": 24, "y": 16, "label": "cafe", "destination": "cafe.json"},
    {"image": "loc_a", "x": 248, "y": 16, "label": "shop", "destination": "missing.json"},
    {"image": "loc_a", "x": 99999, "y": 16, "label": "far", "destination": "cafe.json"}
  ],
  "labeled_maps": [
    {"label": "empty", "locations": [], "fade_in_on_start": false},
    {"label": "night", "background_image": "bg_night", "fade_out_on_exit": false,
     "locations": [{"image": "loc_a", "x": 472, "y": 141, "label": "pier", "destination": "cafe.json"}]}
  ]
})";

class MapSceneTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    // No picture is loaded for loc_missing and no script for missing.json; the "ghost" and "shop"
    // tests rely on that. Location pictures are 100 by 80, so adding 50 and 40 to a position taps
    // the centre.
    LoadContent({Script("scenarios/map.json", kMap),
                 Script("scenarios/cafe.json", R"([{"command":"text","message":"cafe"}])"),
                 Script("scenarios/home.json", R"([{"command":"text","message":"start"},
                                                   {"command":"label","name":"evening"},
                                                   {"command":"text","message":"evening"}])"),
                 {"backgrounds/bg_day.png", SolidPng(690, 382, {10, 120, 200, 255})},
                 {"backgrounds/bg_night.png", SolidPng(690, 382, {10, 10, 60, 255})},
                 {"ui/loc_a.png", SolidPng(100, 80, {200, 50, 50, 255})},
                 {"ui/loc_b.png", SolidPng(100, 80, {50, 200, 50, 255})}},
                0);
  }

  // Each call opens the map with new variables, so nothing carries over from an earlier call in
  // the same test. The time is set before the map opens because tests read the locations straight
  // afterwards, without a tick.
  std::shared_ptr<MapScene> OpenMap(const std::string& label = "", const std::string& timeOfDay = "morning") {
    auto vars = std::make_shared<state::GameVariables>(state::NewGameVariables());
    vars->TimeOfDay = timeOfDay;
    map_ = GoToMap("scenarios/map.json", vars, label);
    return map_;
  }
  // Lists the shown locations in the map's own order. OpenMap must have run first, since map_ is
  // dereferenced unchecked.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const MapLocation& location : map_->Locations()) labels.push_back(location.button.Label);
    return labels;
  }

  // The map opened last. It keeps that scene alive after a departure, so tests ask GetScene() for
  // what is running now.
  std::shared_ptr<MapScene> map_;
};

TEST_F(MapSceneTest, TheFirstShownLocationHoldsItsPositionAndTheBackgroundFollowsTheTime) {
  LogCapture log;
  OpenMap("", "morning");
  // "home" is hidden by its condition, "ghost" has no picture and leaves the place free, "far" is off the map.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"cafe", "shop"}));
  EXPECT_TRUE(log.Contains("Location 'home' hidden by conditions"));
  EXPECT_TRUE(log.Contains("Warning: Location image not found: loc_missing"));
  // Of the five, "home", "ghost" and "far" drop out, which leaves 2.
  EXPECT_TRUE(log.Contains("Loaded map with 2/5 locations visible (label: )"));
  EXPECT_TRUE(log.Contains("Warning: Location 'far' skipped (position 99999,16 is off the map)"));
  nlohmann::ordered_json dump;
  map_->DumpState(dump);
  EXPECT_EQ(dump["background"], "bg_day");

  // A second capture, begun after the morning map was opened, so the line about "cafe" has to come
  // from the evening one.
  LogCapture evening;
  OpenMap("", "evening");
  // "home" now meets its condition and precedes "cafe" in the list, so it takes 24,16; "shop" at
  // 248,16 is unaffected.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"home", "shop"}));
  EXPECT_TRUE(evening.Contains("Location 'cafe' skipped (position 24,16 already occupied)"));
  map_->DumpState(dump);
  EXPECT_EQ(dump["background"], "bg_night");
}

TEST_F(MapSceneTest, LabelledVariantsUseTheirOwnLocationsAndFades) {
  LogCapture log;
  OpenMap("night");
  EXPECT_TRUE(log.Contains("Found labeled map: night"));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"pier"}));
  // The top level sets fade_in_on_start to true and "night" omits it, so a mode of None means the
  // omitted value counts as false.
  EXPECT_EQ(map_->SceneFader().Mode(), effects::FadeMode::None) << "fade_in_on_start is never inherited";

  OpenMap("empty");
  // An empty list in a variant is kept as it is; the top-level locations do not fill in for it.
  EXPECT_TRUE(Labels().empty());
  OpenMap("nowhere");
  EXPECT_TRUE(log.Contains("Warning: Label 'nowhere' not found in map data, using default"));
  // The fallback is the top-level map in the morning: "cafe" and "shop".
  EXPECT_EQ(Labels().size(), 2u);
}

TEST_F(MapSceneTest, ATapFadesOutThenSavesAndStartsTheStoryAtItsTarget) {
  OpenMap("", "evening");
  LogCapture log;
  Tap(24 + 50, 16 + 40);  // home
  EXPECT_TRUE(map_->IsTransitioning());
  EXPECT_TRUE(log.Contains("Button clicked, moving to scenario: home.json (target: evening)"));
  Tap(248 + 50, 16 + 40);  // a second tap during the fade changes nothing
  EXPECT_EQ(log.Count("Button clicked, moving to scenario: shop.json (target: )"), 0);
  Tick(40);  // the half-second fade
  const auto story = std::dynamic_pointer_cast<MainScene>(GetScene());
  ASSERT_NE(story, nullptr);
  // home.json begins with the message "start"; seeing "evening" proves that the story jumped to
  // the label named by the location's target.
  EXPECT_EQ(story->Message(), "evening");
  EXPECT_EQ(log.Count("AutoSave completed"), 1);
  // Reads the autosave back from its slot. The map was opened as scenarios/map.json but is stored
  // without the folder, as SavedMapFile does.
  auto saved = state::LoadSlot(91);
  ASSERT_TRUE(saved.has_value()) << saved.error().message;
  EXPECT_EQ(saved->MapFile, "map.json");
  EXPECT_EQ(saved->GameVariables->TimeOfDay, "evening");
}

// "night" turns the fade out off, so no Tick follows the tap: the story must already be the
// current scene.
TEST_F(MapSceneTest, WithoutAFadeTheStoryStartsInTheTickOfTheTap) {
  OpenMap("night");
  Tap(472 + 10, 141 + 10);
  const auto story = std::dynamic_pointer_cast<MainScene>(GetScene());
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->Message(), "cafe");
}

TEST_F(MapSceneTest, ADestinationThatDoesNotLoadLeadsToTheTitle) {
  OpenMap();
  LogCapture log;
  // The script is missing, yet the tap is accepted like any other; the failure shows only after
  // the fade, hence the ticks before the checks.
  Tap(248 + 50, 16 + 40);  // shop -> missing.json
  Tick(40);
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
    return line.starts_with("Failed to load destination scenario: ");
  }));
  EXPECT_EQ(GetScene()->Kind(), "title");
}

TEST_F(MapSceneTest, TapsFollowThePanelSide) {
  // Set before the map opens. With false the map area starts 256 pixels further right, so the
  // pier's left edge moves from 472 to 728.
  state::SetCommandPanelPosition(false);
  OpenMap("night");
  // 482 on screen is now 226 on the map, left of the pier, which is the only location in this
  // variant.
  Tap(472 + 10, 141 + 10);  // where the location stood with the panel on the right: nothing
  EXPECT_EQ(GetScene()->Kind(), "map");
  Tap(256 + 472 + 10, 141 + 10);
  EXPECT_EQ(GetScene()->Kind(), "story");
}

TEST_F(MapSceneTest, EscapeOpensTheConfigWindowAndClosesItAgain) {
  OpenMap("night");
  const auto inConfig = [&] {
    nlohmann::ordered_json out;
    map_->DumpState(out);
    return out["in_config"].get<bool>();
  };
  // The first press must open the window and the second close it. Releasing the key and running a
  // tick in between makes the second a new press, not a continued hold.
  for (const bool open : {true, false}) {
    input_.KeyDown(platform::Key::Escape);
    Tick();
    input_.KeyUp(platform::Key::Escape);
    Tick();
    EXPECT_EQ(inConfig(), open);
  }
  EXPECT_EQ(GetScene()->Kind(), "map");
}

// A fade colour with a bad pair keeps the channels read before it, at the top level and in a
// labelled variant.
TEST_F(MapSceneTest, AFadeColourWithABadPairKeepsTheChannelsBeforeIt) {
  LoadContent({Script("scenarios/red.json", R"({
    "background_image": "", "locations": [], "fade_in_on_start": true, "fade_color": "#ff00zz",
    "labeled_maps": [{"label": "dusk", "locations": [], "fade_in_on_start": true, "fade_color": "12zz00"}]})")},
              0);
  // "#ff00zz" gives 255 and 0 before the bad pair, and blue stays 0. "12zz00", without the hash
  // sign, gives 0x12 and then zeros.
  const struct {
    const char* label;
    platform::Color color;
  } cases[] = {{"", {255, 0, 0, 255}}, {"dusk", {0x12, 0, 0, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Calls GoToMap directly because OpenMap is tied to scenarios/map.json.
    map_ = GoToMap("scenarios/red.json", std::make_shared<state::GameVariables>(state::NewGameVariables()), c.label);
    ASSERT_NE(map_, nullptr);
    EXPECT_EQ(map_->SceneFader().Mode(), effects::FadeMode::FadeIn);
    EXPECT_EQ(map_->SceneFader().FadeColor(), c.color);
    nlohmann::ordered_json dump;
    map_->DumpState(dump);
    EXPECT_EQ(dump["fade_color"], nlohmann::ordered_json({c.color.r, c.color.g, c.color.b, c.color.a}));
  }
}

// One leading hash sign is optional, and exactly six characters must remain. Reading stops at the
// first bad pair: "zz8000" is black although 80 is a valid pair. Alpha is 255 in every case.
TEST(MapFadeColourTest, ReadsPairByPairAndAnyOtherLengthIsBlack) {
  // A pair counts only if both characters are hex digits: in "#12345g" the 5 is lost along with
  // the g. Spaces, signs and "0x" are not skipped, so "#ff 000" keeps only red and "#-12345" is
  // black. The short form "#FFF" is not expanded.
  const struct {
    const char* text;
    platform::Color color;
  } cases[] = {
      {"#FF8000", {255, 128, 0, 255}}, {"ff8000", {255, 128, 0, 255}}, {"#abcdef", {0xab, 0xcd, 0xef, 255}},
      {"#ff00zz", {255, 0, 0, 255}},   {"#ff8z00", {255, 0, 0, 255}},  {"#12345g", {0x12, 0x34, 0, 255}},
      {"zz8000", {0, 0, 0, 255}},      {"#ff 000", {255, 0, 0, 255}},  {"#0x1234", {0, 0, 0, 255}},
      {"#-12345", {0, 0, 0, 255}},     {"##ff800", {0, 0, 0, 255}},    {"#ff800", {0, 0, 0, 255}},
      {"ff80001", {0, 0, 0, 255}},     {"#FFF", {0, 0, 0, 255}},       {"", {0, 0, 0, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseHexColor(c.text), c.color) << c.text;
}

// Only a leading "scenarios/" is removed, and only when something follows it; the bare folder
// would otherwise become an empty name. Other folders stay in the path.
TEST(MapFilesTest, SavesHoldTheMapWithoutTheScenarioFolder) {
  EXPECT_EQ(SavedMapFile("scenarios/map.json"), "map.json");
  EXPECT_EQ(SavedMapFile("scenarios/"), "scenarios/");
  EXPECT_EQ(SavedMapFile("other/map.json"), "other/map.json");
}

}  // namespace
}  // namespace velmora::scenes
