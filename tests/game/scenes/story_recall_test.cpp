// Closing the recall gallery puts the story's screen back as it was when the gallery opened,
// whatever the replayed scenes changed: background, characters and their layers, message and
// face, rain, faders, ambient sound, the panel's screen and the scene's state.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/audio/fake_backend.h"
#include "game/audio/manager.h"
#include "game/scenes/story_harness.h"
#include "game/ui/command_panel.h"

namespace velmora::scenes {
namespace {

using platform::Color;
using testing::Script;
using testing::SolidPng;
using testing::StoryTest;
using testing::ToBytes;

// The gallery with the panel on the right: the first entry of the list, play and close.
constexpr int kEntryX = 100, kEntryY = 78;
constexpr int kPlayX = 588, kCloseX = 852, kButtonY = 508;
// The panel's next button, which ends animation mode.
constexpr int kNextX = 736, kNextY = 506;

// What the story shows, as far as it can be read back.
struct Shown {
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> characters;  // id -> (x, y)
  std::vector<std::string> playingLayers;
  std::string message;
  bool continueMark = false;
  int state = 0;
  int panelScreen = 0;
  std::pair<effects::FadeMode, Color> sceneFader, screenFader;
  std::uint8_t sceneAlpha = 0, screenAlpha = 0;
  bool raining = false;
  int rainIntensity = 0;  // while it rains
  std::size_t rainDrops = 0;
  std::optional<audio::AudioManager::AmbientSound> ambient;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
  *out << "characters " << s.characters.size() << ", layers playing " << s.playingLayers.size() << ", message '"
       << s.message << "', mark " << s.continueMark << ", state " << s.state << ", panel " << s.panelScreen
       << ", scene fader " << static_cast<int>(s.sceneFader.first) << "/" << static_cast<int>(s.sceneAlpha)
       << ", screen fader " << static_cast<int>(s.screenFader.first) << "/" << static_cast<int>(s.screenAlpha)
       << ", rain " << s.raining << " " << s.rainIntensity << " (" << s.rainDrops << " drops), ambient "
       << (s.ambient ? s.ambient->name : "none");
}

class StoryRecallTest : public StoryTest {
 protected:
  void TearDown() override {
    audio::ResetGlobalManager();
    StoryTest::TearDown();
  }

  // The story runs `story` (which opens the gallery); the gallery's one scene runs `playback`,
  // shows "Replayed" and ends.
  void Load(const std::string& story, const std::string& playback) {
    Files files = {
        Script("scenarios/story.json", story),
        Script("scenarios/replay.json", R"([{"command":"label","name":"go"},)" + playback +
                                            R"({"command":"text","message":"Replayed"},
            {"command":"recall_scene_end"}])"),
        Script("scenarios/gallery.json",
               R"([{"id":"r","name":"Replay","file":"replay.json","start_target":"go","conditions":[]}])"),
        {"backgrounds/bg_home.png", SolidPng(690, 382, {30, 120, 60, 255})},
        {"backgrounds/bg_replay.png", SolidPng(690, 382, {200, 40, 40, 255})},
        {"characters_scene/girl.png", SolidPng(100, 200, {40, 60, 220, 255})},
        {"characters_scene/stranger.png", SolidPng(80, 150, {240, 220, 30, 255})},
        {"characters_face/face.png", SolidPng(112, 112, {250, 130, 200, 255})},
        {"spritesheet/fx/glow.png", SolidPng(30, 30, {250, 250, 250, 255})},
        {"spritesheet/fx/glow.json",
         ToBytes(R"({"frame_width":30,"frame_height":30,"frame_count":1,"fps":10,"loop":true})")},
    };
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    const std::vector<platform::DirEntry> pictures = content->List("ui").value();
    for (const auto& entry : pictures) {
      if (entry.name.ends_with(".png"))
        files.emplace_back("ui/" + entry.name, content->Read("ui/" + entry.name).value());
    }
    LoadContent(std::move(files), 0);
    ASSERT_TRUE(assets::LoadRecallScenes("scenarios/gallery.json").has_value());
    audio::SetGlobalManager(audio::NewAudioManager(
        sound_, [](const std::string&) { return std::make_shared<const platform::Bytes>(ToBytes("400")); }));
    Start("scenarios/story.json");
  }

  // Queues the scene, plays it through and closes the gallery.
  void PlayTheSceneAndClose() {
    ASSERT_EQ(scene_->CurrentState(), StateRecallGallery);
    Tap(kEntryX, kEntryY);
    Tap(kPlayX, kButtonY);
    Tick(10);  // its fades end
    ASSERT_EQ(scene_->Message(), "Replayed");
    Tap();  // its end: back to the gallery
    ASSERT_EQ(scene_->CurrentState(), StateRecallGallery);
    Tap(kCloseX, kButtonY);
    ASSERT_FALSE(scene_->InRecallMode());
  }

  // A tick with the pointer away from every button, so that both pictures compared see it alike.
  void RestThePointer() {
    input_.MouseMove(300, 200);
    Tick();
  }

  // The player of the looping sound that plays (the fixtures' only one is the ambient sound).
  [[nodiscard]] std::shared_ptr<audio::testing::FakePlayerRecord> PlayingLoop() const {
    for (const auto& player : sound_->players) {
      if (player->looping && player->IsPlaying()) return player;
    }
    return nullptr;
  }

  [[nodiscard]] Shown Now() const {
    Shown s;
    const auto animations = animation::GlobalManager();
    for (const auto& [id, shown] : scene_->Stage().GetAll()) {
      s.characters[id] = {shown.RelativeX, shown.Y};
      for (const types::AnimationInfo& layer : shown.getCurrentAnimInfos()) {
        if (animations && animations->IsAnimationPlaying(layer.Name)) s.playingLayers.push_back(layer.Name);
      }
    }
    s.message = scene_->Message();
    s.continueMark = scene_->WaitsForPlayer();
    s.state = scene_->CurrentState();
    s.panelScreen = scene_->Panel().GetState();
    s.sceneFader = {scene_->SceneFader().Mode(), scene_->SceneFader().FadeColor()};
    s.screenFader = {scene_->ScreenFader().Mode(), scene_->ScreenFader().FadeColor()};
    s.sceneAlpha = scene_->SceneFader().CurrentAlpha();
    s.screenAlpha = scene_->ScreenFader().CurrentAlpha();
    s.raining = scene_->Rain().IsActive();
    s.rainIntensity = s.raining ? scene_->Rain().Intensity() : 0;
    s.rainDrops = scene_->Rain().Drops().size();
    s.ambient = audio::GlobalManager()->PlayingAmbient();
    return s;
  }

  std::shared_ptr<audio::testing::FakeBackend> sound_ = std::make_shared<audio::testing::FakeBackend>();
};

TEST_F(StoryRecallTest, ClosingTheGalleryBringsBackTheScreenItOpenedOver) {
  // The story's stage: a background, "girl" as a picture, a layered character and a face.
  const std::string stage = R"(
      {"command":"bg","image":"bg_home"},
      {"command":"show_char","id":"girl","image":"girl","x":100,"y":100,"layer":10,"scale":1.0},
      {"command":"show_char","id":"light","x":300,"y":60,"layer":12,"scale":1.0,
       "animation_sets":[{"set_id":1,"animations":[{"name":"fx/glow"}]}]},)";
  const std::string before = R"({"command":"text","message":"Before","face_image":"face"},
      {"command":"enter_recall_mode"}])";
  // The replayed scene moves "girl", brings a stranger, its own background, rain, sound and fades.
  const std::string playback = R"(
      {"command":"bg","image":"bg_replay"},
      {"command":"show_char","id":"girl","image":"girl","x":400,"y":150,"layer":10,"scale":1.0},
      {"command":"show_char","id":"stranger","image":"stranger","x":50,"y":50,"layer":5,"scale":1.0},
      {"command":"start_rain","state":"heavy"},
      {"command":"play_ambient","file":"amb_sea","volume":0.9,"loop":true},
      {"command":"set_panel_state","state":"switches"},
      {"command":"fade_out","target":"screen","color":"#ffffff","duration":0.05},
      {"command":"fade_in","target":"scene","duration":0.05},)";
  struct Case {
    const char* name;
    std::string story;
    std::string playback;
    bool samePicture;  // without rain, which falls a tick further before the gallery opens
    bool ambientLeftAlone;
  };
  const Case cases[] = {
      {"a stage with ambient sound the scene replaces",
       "[" + stage + R"({"command":"play_ambient","file":"amb_rain","volume":0.4,"loop":true},)" + before, playback,
       true, false},
      {"the panel's switches screen and the picture faded out to a colour",
       "[" + stage + R"(
          {"command":"set_panel_state","state":"switches"},
          {"command":"fade_out","target":"scene","color":"#203040","duration":0.05},)" +
           before,
       playback, true, false},
      {"ambient sound the scene leaves alone",
       "[" + stage + R"({"command":"play_ambient","file":"amb_rain","volume":0.4,"loop":true},)" + before,
       R"({"command":"bg","image":"bg_replay"},{"command":"hide_char","id":"light"},)", true, true},
      {"light rain that the scene makes heavy", "[" + stage + R"({"command":"start_rain","state":"light"},)" + before,
       playback, false, false},
      {"rain and ambient sound that the scene stops",
       "[" + stage + R"(
          {"command":"start_rain","state":"light"},
          {"command":"play_ambient","file":"amb_rain","volume":0.4,"loop":true},)" +
           before,
       R"({"command":"stop_rain"},{"command":"stop_ambient"},{"command":"hide_char","id":"girl"},)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.story, c.playback);
    Tick(10);  // a fade of the story ends
    ASSERT_EQ(scene_->Message(), "Before");
    RestThePointer();
    const Shown shown = Now();
    const std::vector<std::uint8_t> picture = Screen().ReadPixels().value();
    const auto ambient = PlayingLoop();

    Tap();  // on to the gallery
    PlayTheSceneAndClose();
    if (c.ambientLeftAlone) {
      EXPECT_EQ(PlayingLoop(), ambient) << "the same sound plays on, not started again";
    }
    RestThePointer();
    EXPECT_EQ(Now(), shown);
    if (c.samePicture) {
      EXPECT_TRUE(Screen().ReadPixels().value() == picture) << "the picture differs";
    }
    TearDown();
    SetUp();
  }
}

// A gallery opened while animation mode is being set up returns to it, with its character, the
// panel's switches screen and no message.
TEST_F(StoryRecallTest, AGalleryOpenedInAnimationModeReturnsToIt) {
  Load(R"([{"command":"bg","image":"bg_home"},
      {"command":"text","message":"Before"},
      {"command":"enter_animation_mode"},
      {"command":"show_char","id":"light","x":300,"y":60,"layer":12,"scale":1.0,"animation_sets":[{"set_id":1,"animations":[{"name":"fx/glow"}]}]},
      {"command":"enter_recall_mode"},
      {"command":"end_animation_setup"}])",
       R"({"command":"enter_animation_mode"},{"command":"end_animation_setup"},)");
  Tick();
  Tap();
  ASSERT_EQ(scene_->CurrentState(), StateRecallGallery);
  Tap(kEntryX, kEntryY);
  Tap(kPlayX, kButtonY);
  ASSERT_EQ(scene_->CurrentState(), StateAnimation);
  Tap(kNextX, kNextY);  // the replayed scene's animation ends
  ASSERT_EQ(scene_->Message(), "Replayed");
  Tick();
  Tap();
  ASSERT_EQ(scene_->CurrentState(), StateRecallGallery);
  Tap(kCloseX, kButtonY);

  EXPECT_EQ(scene_->CurrentState(), StateAnimation);
  EXPECT_EQ(scene_->Panel().GetState(), ui::CommandPanel::kSwitchesScreen);
  EXPECT_EQ(scene_->Message(), "");
  Shown expected;
  expected.characters = {{"light", {300, 60}}};
  expected.playingLayers = {"fx/glow"};
  const Shown now = Now();
  EXPECT_EQ(now.characters, expected.characters);
  EXPECT_EQ(now.playingLayers, expected.playingLayers);
  // Still animation mode: the next button ends it and the story goes on.
  Tap(kNextX, kNextY);
  EXPECT_EQ(scene_->CurrentState(), StateMessage);
  EXPECT_TRUE(scene_->Stage().GetAll().empty());
}

}  // namespace
}  // namespace velmora::scenes
