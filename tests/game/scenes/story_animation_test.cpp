// Animation mode on the story scene: characters of layered sprite animations shown by the script,
// driven from the command panel's switches screen, and cleared by the next button.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/scenes/story_harness.h"
#include "game/ui/command_panel.h"

namespace velmora::scenes {
namespace {

using platform::Color;
using testing::LogCapture;
using testing::PixelAt;
using testing::Script;
using testing::SolidPng;
using testing::StoryTest;
using testing::StripPng;
using testing::ToBytes;

constexpr Color kRed{230, 20, 20, 255};
constexpr Color kBlue{20, 20, 230, 255};
constexpr Color kYellow{240, 230, 20, 255};
constexpr Color kGreen{20, 160, 40, 255};

// The panel on the right: its buttons' centres on the screen.
constexpr int kPanel = 704;
constexpr std::pair<int, int> kNext{kPanel + 32, 506};
constexpr std::pair<int, int> kSetSwitch{kPanel + 224, 506};
constexpr std::pair<int, int> kZoom{kPanel + 224, 450};
constexpr std::pair<int, int> kSwitch1{kPanel + 52, 64};
constexpr std::pair<int, int> kFps20{kPanel + 160, 394};
// k counts from 1 in steps of 64 pixels: Level(2) is (800, 450). Level(4) would be (928, 450), the
// same point as kZoom, so k has to stay within 1 to 3.
std::pair<int, int> Level(int k) { return {kPanel + 32 + 64 * (k - 1), 450}; }

// At 10 fps a frame lasts six of the 60 ticks in a second, so one loop of the two frames takes 12
// ticks; the tick counts in the tests rest on that.
constexpr const char* kSheetConfig = R"({"frame_width":20,"frame_height":20,"frame_count":2,"fps":10,"loop":true})";

// Group 1 has two plain sets and a composed one that names them by set_id with loop counts. Group
// 2 also has three sets, so a position kept from group 1 exists there too, and group 3 is empty.
// The text comes after the setup ends, so it is reached once the next button is tapped.
constexpr const char* kGroupedScene = R"([
  {"command":"bg","image":"bg_green"},
  {"command":"enter_animation_mode"},
  {"command":"show_char","id":"c","x":100,"y":100,"layer":10,"scale":1.0,"animation_groups":[
    {"group_id":1,"sets":[
      {"set_id":1,"animations":[{"name":"fx/red_blue"},{"name":"fx/top","switch":[1]}]},
      {"set_id":2,"animations":[{"name":"fx/blue_red"}]},
      {"set_id":3,"composed_of":[{"set_id":1,"loop_count":3},{"set_id":2,"loop_count":1}]}]},
    {"group_id":2,"sets":[
      {"set_id":1,"animations":[{"name":"fx/blue_red"}]},
      {"set_id":2,"animations":[{"name":"fx/red_blue"}]},
      {"set_id":3,"animations":[{"name":"fx/top"}]}]},
    {"group_id":3,"sets":[]}]},
  {"command":"end_animation_setup"},
  {"command":"text","message":"after"}
])";

// Puts a script over small generated sheets and reads the result back through the panel, the stage
// and single pixels. A test calls LoadScene, then Start; Panel, Drawn and Shown go through scene_,
// which Start sets.
class StoryAnimationTest : public StoryTest {
 protected:
  // Two-frame sheets (red then blue, blue then red) at 10 fps, a one-frame yellow square drawn
  // on top, a green background, and the real panel pictures.
  void LoadScene(const std::string& script, std::int64_t textSpeed = 0, Files extra = {}) {
    Files files = {Script("scenarios/s.json", script),
                   {"spritesheet/fx/red_blue.png", StripPng(20, 20, {kRed, kBlue})},
                   {"spritesheet/fx/red_blue.json", ToBytes(kSheetConfig)},
                   {"spritesheet/fx/blue_red.png", StripPng(20, 20, {kBlue, kRed})},
                   {"spritesheet/fx/blue_red.json", ToBytes(kSheetConfig)},
                   {"spritesheet/fx/top.png", SolidPng(10, 10, kYellow)},
                   {"spritesheet/fx/top.json",
                    ToBytes(R"({"frame_width":10,"frame_height":10,"frame_count":1,"fps":10,"loop":true})")},
                   {"backgrounds/bg_green.png", SolidPng(690, 382, kGreen)}};
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    const auto listed = content->List("ui");
    ASSERT_TRUE(listed.has_value());
    for (const auto& entry : *listed) {
      if (entry.name.ends_with(".png"))
        files.emplace_back("ui/" + entry.name, content->Read("ui/" + entry.name).value());
    }
    for (auto& file : extra) files.push_back(std::move(file));
    LoadContent(std::move(files), textSpeed);
  }

  void TapAt(std::pair<int, int> at) { Tap(at.first, at.second); }
  ui::CommandPanel& Panel() { return scene_->Panel(); }
  // Draws at once without running a tick, so several points can be compared while the animation
  // stands at the same step.
  Color Drawn(int x, int y) {
    scene_->Draw(Screen());
    return PixelAt(Screen(), x, y);
  }
  const character::Character& Shown() {
    // A static empty character gives the returned reference something lasting to refer to when c
    // is not on stage; the EXPECT below has then already marked the test as failed.
    static const character::Character none;
    const auto& all = scene_->Stage().GetAll();
    const auto it = all.find("c");
    EXPECT_NE(it, all.end());
    return it != all.end() ? it->second : none;
  }
};

TEST_F(StoryAnimationTest, LayersPlayAtTheirRateInTheNormalAndZoomViews) {
  LoadScene(kGroupedScene);
  Start("scenarios/s.json");
  ASSERT_EQ(scene_->CurrentState(), StateAnimation);
  EXPECT_EQ(Panel().GetState(), ui::CommandPanel::kSwitchesScreen);
  EXPECT_EQ(Panel().GetMaxGroupID(), 3);
  // Frame 0 (red) for six ticks at 10 fps, then frame 1 (blue); the yellow layer covers the corner.
  EXPECT_EQ(Drawn(115, 115), kRed);
  // The 20-pixel sheet covers 100 to 119 and the 10-pixel square 100 to 109, so (102, 102) lies in
  // both while (115, 115) lies in the sheet alone.
  EXPECT_EQ(Drawn(102, 102), kYellow);
  // Eight ticks lie between the change at six and the wrap at twelve, so frame 1 is showing.
  Tick(8);
  EXPECT_EQ(Drawn(115, 115), kBlue);
  EXPECT_EQ(Drawn(130, 130), kGreen);

  // Switch 1 off hides the layer that needs it.
  TapAt(kSwitch1);
  EXPECT_FALSE(Panel().IsSwitchOn(1));
  EXPECT_NE(Drawn(102, 102), kYellow);

  // Zoom: the middle of the playing layers (110, 110) lands on the picture area's centre, doubled.
  TapAt(kZoom);
  ASSERT_TRUE(Panel().IsZoomOn());
  EXPECT_EQ(scene_->ZoomFocus(), (std::pair<int, int>{110, 110}));
  const Color frame = Drawn(352 + 2, 198 + 2);
  EXPECT_TRUE(frame == kRed || frame == kBlue);
  // With switch 1 still on, the yellow square would cover this corner instead of the sheet, so the
  // zoom part relies on the tap above that turned it off.
  EXPECT_EQ(Drawn(352 - 19, 198 - 19), frame);  // buffer (100.5, 100.5): still the character
  EXPECT_EQ(Drawn(352 - 21, 198), kGreen);      // buffer (99.5, 110): the background
  EXPECT_EQ(Drawn(352 + 21, 198), kGreen);      // buffer (120.5, 110)
}

TEST_F(StoryAnimationTest, SetButtonStepsThroughTheSetsAndTheComposedCycle) {
  LoadScene(kGroupedScene);
  Start("scenarios/s.json");
  const auto animations = animation::GlobalManager();
  ASSERT_NE(animations, nullptr);
  EXPECT_EQ(Shown().CurrentSetIndex, 0);
  // A character with groups plays its own copies, named after the base animation with the group ID
  // appended; copies of a composed set carry the set ID as well, as in
  // fx/red_blue_composed3_group1.
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/red_blue_group1"));
  EXPECT_EQ(animations->GetAnimation("fx/top_group1")->SyncWith, "fx/red_blue_group1");

  TapAt(kSetSwitch);
  EXPECT_EQ(Shown().CurrentSetIndex, 1);
  EXPECT_FALSE(animations->IsAnimationPlaying("fx/red_blue_group1"));
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/blue_red_group1"));
  // CurrentSetIndex is the position in the group's list, while the button's index comes from
  // set_id - 1; both are 1 here because the IDs run in list order.
  ASSERT_NE(Panel().GetAnimeSwitchButton(), nullptr);
  EXPECT_EQ(Panel().GetAnimeSwitchButton()->CurrentIndex, 1);  // set_id 2 - 1

  TapAt(kSetSwitch);  // the composed set: set 1's copies for three cycles, then set 2's for one
  EXPECT_EQ(Shown().CurrentSetIndex, 2);
  EXPECT_EQ(Panel().GetAnimeSwitchButton()->CurrentIndex, 2);
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/red_blue_composed3_group1"));
  EXPECT_FALSE(animations->IsAnimationPlaying("fx/blue_red_composed3_group1"));
  // Three loops of 2 frames at 6 ticks make 36 ticks, after which set 1's copy stops and set 2's
  // copy starts.
  Tick(3 * 12);
  EXPECT_FALSE(animations->IsAnimationPlaying("fx/red_blue_composed3_group1"));
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/blue_red_composed3_group1"));
  // The single loop of set 2 adds 12, so at 48 ticks the composed cycle is over and begins again
  // with set 1.
  Tick(12);
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/red_blue_composed3_group1"));

  // From position 2, the last of three, the button wraps to 0. The plain copy and the composed
  // copy of fx/red_blue have different names, so one can stop while the other starts.
  TapAt(kSetSwitch);
  EXPECT_EQ(Shown().CurrentSetIndex, 0);
  EXPECT_FALSE(animations->IsAnimationPlaying("fx/red_blue_composed3_group1"));
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/red_blue_group1"));
}

TEST_F(StoryAnimationTest, LevelButtonsKeepTheSetPositionAndTheSwitchStates) {
  LoadScene(kGroupedScene);
  Start("scenarios/s.json");
  const auto animations = animation::GlobalManager();
  TapAt(kSetSwitch);
  TapAt(kSetSwitch);  // set position 2
  TapAt(kSwitch1);
  ASSERT_FALSE(Panel().IsSwitchOn(1));

  LogCapture log;
  TapAt(Level(2));
  EXPECT_TRUE(log.Contains("Switched to group 2"));
  EXPECT_EQ(Shown().CurrentGroupID, 2);
  EXPECT_EQ(Panel().GetCurrentGroupID(), 2);
  // Position 2 carries over, and in group 2 that is the set with fx/top, which is why its copy is
  // the one playing.
  EXPECT_EQ(Shown().CurrentSetIndex, 2);
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/top_group2"));
  EXPECT_FALSE(animations->IsAnimationPlaying("fx/red_blue_composed3_group1"));
  EXPECT_FALSE(Panel().IsSwitchOn(1));  // what the player set stays

  TapAt(Level(2));  // the current level: nothing happens
  EXPECT_EQ(log.Count("Switched to group 2"), 1);

  // A level without sets starts nothing and activates no switch.
  TapAt(Level(3));
  EXPECT_EQ(Shown().CurrentGroupID, 3);
  EXPECT_EQ(Shown().CurrentSetIndex, 0);
  EXPECT_FALSE(animations->IsAnimationPlaying("fx/top_group2"));
  EXPECT_FALSE(Panel().IsSwitchActive(1));
  TapAt(kSetSwitch);  // and a set switch there does nothing
  EXPECT_EQ(Shown().CurrentSetIndex, 0);
}

TEST_F(StoryAnimationTest, SpeedIsResetWhenAnimationModeEnds) {
  LoadScene(kGroupedScene);
  Start("scenarios/s.json");
  const auto animations = animation::GlobalManager();
  TapAt(kFps20);
  EXPECT_DOUBLE_EQ(animations->GetAnimation("fx/red_blue_group1")->FPS, 20);
  TapAt(Level(2));  // copies made earlier keep their own rate; the base rate is what doubles
  // The chosen speed also reaches copies made after the tap. It is worked out from BaseFPS: 10
  // doubled gives 20, while doubling an already raised rate would give 40.
  EXPECT_DOUBLE_EQ(animations->GetAnimation("fx/blue_red_group2")->FPS, 20);
  EXPECT_DOUBLE_EQ(animations->GetAnimation("fx/blue_red_group2")->BaseFPS, 10);

  LogCapture log;
  TapAt(kNext);
  EXPECT_EQ(scene_->CurrentState(), StateMessage);
  EXPECT_EQ(Panel().GetState(), ui::CommandPanel::kStatusScreen);
  EXPECT_EQ(Panel().GetSpeedIndex(), 0);
  EXPECT_TRUE(log.Contains("Unloaded animation temp images."));
  EXPECT_TRUE(scene_->Stage().GetAll().empty());
  EXPECT_TRUE(scene_->TempLoadedImages().empty());
  // The copies made for the character leave the manager with it, while the base animation they
  // were made from stays registered at its configured rate.
  EXPECT_FALSE(animations->HasAnimation("fx/red_blue_group1"));
  EXPECT_TRUE(animations->HasAnimation("fx/red_blue"));
  EXPECT_DOUBLE_EQ(animations->GetAnimation("fx/red_blue")->FPS, 10);
  EXPECT_FALSE(Panel().IsZoomOn());
  EXPECT_EQ(scene_->Message(), "after");
}

TEST_F(StoryAnimationTest, PlainFormCharactersShareBaseAnimationsWhichSurviveTheClear) {
  // The plain form has animation_sets directly, with no groups, so characters play the base
  // animation under its own name. The ID in capitals is a marker; the find is case-sensitive, so
  // the lower-case id key before it is not matched.
  const std::string plain = R"({"command":"show_char","id":"ID","x":50,"y":50,"animation_sets":[
      {"set_id":1,"animations":[{"name":"fx/red_blue"}]}]})";
  auto with = [&](const std::string& id) {
    std::string command = plain;
    command.replace(command.find("ID"), 2, id);
    return command;
  };
  LoadScene(
      "[" + std::string(R"({"command":"enter_animation_mode"},)") + with("a") + "," + with("b") +
      R"(,{"command":"end_animation_setup"},{"command":"hide_char","id":"a"},{"command":"enter_animation_mode"},)" +
      with("c") + R"(,{"command":"end_animation_setup"}])");
  Start("scenarios/s.json");
  const auto animations = animation::GlobalManager();
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/red_blue"));
  TapAt(kNext);  // clears a and b; the hide of a then finds nothing; c shows the same base set
  EXPECT_EQ(scene_->CurrentState(), StateAnimation);
  EXPECT_TRUE(animations->IsAnimationPlaying("fx/red_blue"));
  EXPECT_EQ(Drawn(55, 55), kRed);
}

TEST_F(StoryAnimationTest, HidingOneCharacterKeepsLayersAnotherStillUses) {
  LoadScene(R"([{"command":"enter_animation_mode"},
    {"command":"show_char","id":"a","x":50,"y":50,"animation_sets":[{"set_id":1,"animations":[{"name":"fx/red_blue"}]}]},
    {"command":"show_char","id":"b","x":200,"y":50,"animation_sets":[{"set_id":1,"animations":[{"name":"fx/red_blue"}]}]},
    {"command":"hide_char","id":"a"},
    {"command":"end_animation_setup"}])");
  Start("scenarios/s.json");
  // Both a and b play the same base animation, so hiding a must leave it running for b.
  EXPECT_TRUE(animation::GlobalManager()->IsAnimationPlaying("fx/red_blue"));
  EXPECT_EQ(scene_->Stage().GetAll().size(), 1u);
  EXPECT_EQ(Drawn(205, 55), kRed);
}

TEST_F(StoryAnimationTest, ACharacterThatWouldExpandPastTheLayerBudgetIsRefused) {
  std::string entries;
  // 5000 entries of one loop, each repeating set 1's single layer, expand to 5000 layers, above
  // the limit of 4096. The first entry gets no comma, to keep the JSON valid.
  for (int i = 0; i < 5000; ++i) entries += std::string(i ? "," : "") + R"({"set_id":1,"loop_count":1})";
  LoadScene(R"([{"command":"enter_animation_mode"},
    {"command":"show_char","id":"c","x":0,"y":0,"animation_sets":[
      {"set_id":1,"animations":[{"name":"fx/red_blue"}]},{"set_id":9,"composed_of":[)" +
            entries + R"(]}]},{"command":"end_animation_setup"}])");
  // The refusal is logged while Start runs the script, so capturing has to begin first.
  LogCapture log;
  Start("scenarios/s.json");
  // The character is refused as a whole: set 1 would fit on its own, yet it is not shown either.
  EXPECT_TRUE(scene_->Stage().GetAll().empty());
  EXPECT_TRUE(log.Contains("Warning: Animation set 9 of character c expands to more than 4096 layers; not shown"));
}

// A story that ends with characters on stage takes what they play with it: after the scene
// change nothing of theirs plays and no sheet of theirs is held.
TEST_F(StoryAnimationTest, CharactersOnStageLeaveWithTheScene) {
  std::string script = kGroupedScene;
  // p goes into the same setup as c. It has the plain form and holds the base fx/top, while c
  // holds group copies, so both kinds of cleanup are met.
  script.insert(script.find(R"(  {"command":"end_animation_setup"})"),
                R"(  {"command":"show_char","id":"p","x":300,"y":50,"animation_sets":[
      {"set_id":1,"animations":[{"name":"fx/top"}]}]},
)");
  LoadScene(script);
  Start("scenarios/s.json");
  const auto animations = animation::GlobalManager();
  ASSERT_TRUE(animations->IsAnimationPlaying("fx/red_blue_group1"));
  ASSERT_TRUE(animations->IsAnimationPlaying("fx/top"));
  const auto held = assets::HeldPictureNames();
  ASSERT_NE(std::find(held.begin(), held.end(), "fx/top"), held.end());
  // Both this pointer and the slot hold the scene, and it is destroyed once both have let go.
  scene_.reset();
  scenes::ResetSceneSlot();
  EXPECT_FALSE(animations->HasAnimation("fx/red_blue_group1")) << "the character's own layers go";
  ASSERT_TRUE(animations->HasAnimation("fx/top")) << "a base animation stays registered";
  EXPECT_FALSE(animations->IsAnimationPlaying("fx/top"));
  EXPECT_EQ(animations->GetAnimation("fx/top")->Spritesheet, nullptr);
  EXPECT_EQ(assets::HeldPictureNames(), std::vector<std::string>{});
}

// A sheet large enough to be kept packed is loaded with the character the way its layer draws it,
// never decoded whole, and goes when the character does.
TEST_F(StoryAnimationTest, ALargeSheetIsLoadedPackedWithItsCharacterAndGoesWithIt) {
  LoadScene(R"([{"command":"bg","image":"bg_green"},{"command":"enter_animation_mode"},
    {"command":"show_char","id":"c","x":0,"y":0,"animation_sets":[{"set_id":1,"animations":[{"name":"fx/big"}]}]},
    {"command":"end_animation_setup"},{"command":"text","message":"after"}])",
            0,
            {{"spritesheet/fx/big.png", StripPng(1024, 1024, {kRed, kBlue})},
             {"spritesheet/fx/big.json",
              ToBytes(R"({"frame_width":1024,"frame_height":1024,"frame_count":2,"fps":10,"loop":true})")}});
  Start("scenarios/s.json");
  ASSERT_EQ(scene_->CurrentState(), StateAnimation);
  const auto animations = animation::GlobalManager();
  // Two frames of 1024 by 1024 would take 8 MiB decoded at four bytes a pixel; the packed form is
  // held by the animation, and the image cache stays without an entry.
  EXPECT_NE(animations->GetAnimation("fx/big")->PackedSpritesheet, nullptr);
  EXPECT_FALSE(assets::IsImageCached("fx/big"));
  EXPECT_EQ(Drawn(20, 20), kRed);
  TapAt(kNext);
  EXPECT_EQ(scene_->Message(), "after");
  EXPECT_EQ(animations->GetAnimation("fx/big")->PackedSpritesheet, nullptr);
  EXPECT_FALSE(assets::IsImageCached("fx/big"));
}

}  // namespace
}  // namespace velmora::scenes
