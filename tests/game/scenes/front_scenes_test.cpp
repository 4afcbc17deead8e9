// The way into the game: the logo's timing and skip, the first start's language choice, the
// title's continue through the load window, and the config window opened from the story and
// the map, with its return to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/audio/manager.h"
#include "game/scenes/language_select_scene.h"
#include "game/scenes/logo_scene.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/story_harness.h"
#include "game/scenes/title_scene.h"
#include "game/state/files.h"
#include "game/state/save_slots.h"
#include "game/ui/config_window.h"
#include "game/ui/save_load_window.h"
#include "platform/app.h"

namespace velmora::scenes {
namespace {

using testing::LogCapture;
using testing::ReadText;
using testing::Script;
using testing::SolidPng;
using testing::StoryTest;

// A background and an empty list of locations: enough for a map scene to open, with no place on it
// to tap by accident.
constexpr const char* kMap = R"({"background_image": "bg", "locations": []})";

class FrontScenesTest : public StoryTest {
 protected:
  // The base fixture is set up first, then the content goes in. Each script shows a message equal
  // to its own name, so a test can tell from the text which one is running.
  void SetUp() override {
    StoryTest::SetUp();
    LoadContent({Script("scenarios/map.json", kMap),
                 Script("scenarios/opening.json", R"([{"command":"text","message":"opening"}])"),
                 Script("scenarios/home.json", R"([{"command":"play_bgm","file":"town"},
                                                   {"command":"text","message":"home"}])"),
                 {"backgrounds/bg.png", SolidPng(690, 382, {10, 120, 200, 255})},
                 {"ui/config.png", SolidPng(48, 48, {200, 200, 200, 255})}},
                0);
  }
  // Returns its own string, so the value stays valid when a later tick replaces the scene.
  std::string SceneKind() const { return std::string(GetScene()->Kind()); }
  // The panel's config button on the right-hand side.
  static constexpr int kConfigX = 704 + 198 + 24, kConfigY = 482 + 24;
};

// The logo leaves on tick 211 if left alone, and 31 ticks after a tap: 5 + 31 = 36, 200 + 31 =
// 231. The language setting decides which scene follows, and the two early exits cover both
// outcomes.
TEST_F(FrontScenesTest, TheLogoLeadsOnAfterItsFadesOrThirtyOneTicksAfterATap) {
  const struct {
    const char* what;
    bool languageChosen;
    int tapTick;  // 0: none
    int leavesOnTick;
    const char* next;
  } cases[] = {
      {"first start, no tap", false, 0, 211, "language_select"},
      {"chosen before, no tap", true, 0, 211, "title"},
      {"a tap in the first second", true, 5, 36, "title"},
      {"a tap during the fade-out restarts it", false, 200, 231, "language_select"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the first scene starts, and for each case, because the settings outlive a single
    // pass of the loop.
    state::CurrentSettings()->LanguageSelected = c.languageChosen;
    StartFirstScene();
    // This pointer keeps the logo alive after the switch, so Skipped() can still be read once
    // another scene is current.
    const auto logo = std::dynamic_pointer_cast<LogoScene>(GetScene());
    ASSERT_NE(logo, nullptr);
    // Runs up to the tick before the change; the Tick after the loop is the one that leaves. A tap
    // takes the place of a plain tick, so it counts as one.
    for (int tick = 1; tick < c.leavesOnTick; ++tick) {
      if (tick == c.tapTick) {
        Tap(10, 10);
      } else {
        Tick();
      }
      ASSERT_EQ(SceneKind(), "logo") << "tick " << tick;
      if (c.tapTick == 0 && tick == 30) {
        EXPECT_DOUBLE_EQ(logo->Alpha(), 0.5);
      }
      if (c.tapTick == 0 && tick == 100) {
        EXPECT_DOUBLE_EQ(logo->Alpha(), 1.0);
      }
      // Sixteen ticks before leaving, the last fade is half done in all four cases: tick 195
      // untouched, 20 after a tap on 5, and 215 after a tap on 200. The last shows that the fade
      // begins again from the tap.
      if (tick == c.leavesOnTick - 16) {
        EXPECT_DOUBLE_EQ(logo->Alpha(), 0.5);
      }
    }
    Tick();
    EXPECT_EQ(SceneKind(), c.next);
    EXPECT_EQ(logo->Skipped(), c.tapTick != 0);
  }
}

TEST_F(FrontScenesTest, PickingALanguageWritesItAtOnceAndShowsTheTitle) {
  SetScene(LanguageSelectScene::NewLanguageSelectScene());
  // A miss must leave the scene open, otherwise the next tap would land on the title.
  Tap(480, 255);  // between two names: nothing
  EXPECT_EQ(SceneKind(), "language_select");
  Tap(630, 310);  // the bottom right corner of English, edges included
  EXPECT_EQ(SceneKind(), "title");
  EXPECT_EQ(localization::GetLanguage(), "en");
  EXPECT_EQ(platform::WindowTitle(), "Velmora");
  // Read straight after the tap, with no further tick or shutdown, so the file can only hold this
  // if the choice itself wrote it.
  const std::string file = ReadText("savedata/settings.json");
  EXPECT_NE(file.find(R"("language": "en")"), std::string::npos) << file;
  EXPECT_NE(file.find(R"("language_selected": true)"), std::string::npos) << file;
}

TEST_F(FrontScenesTest, AFailedSettingsWriteOnTheLanguageChoiceIsLoggedAndTheChoiceHoldsForTheRun) {
  std::filesystem::remove("savedata/settings.json");
  // A directory under the file's own name makes the write fail. The plain file has to be removed
  // first, since a directory cannot be created over it.
  std::filesystem::create_directory("savedata/settings.json");  // nothing can be written there
  SetScene(LanguageSelectScene::NewLanguageSelectScene());
  // Must exist before the tap, because the failure is logged while the tap is handled.
  LogCapture log;
  Tap(480, 395);  // traditional Chinese
  EXPECT_EQ(SceneKind(), "title");
  EXPECT_EQ(localization::GetLanguage(), "zh-TW");
  // Only the start of the line is compared; what follows it is the cause of the failure, which
  // this test does not fix.
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) { return line.starts_with("Failed to save settings: "); }));
}

TEST_F(FrontScenesTest, ContinueLoadsASaveOntoItsMapAndASaveWithoutVariablesKeepsTheWindow) {
  // Written by hand as raw JSON, because SaveSlot takes real variables and this slot needs null in
  // their place.
  ASSERT_TRUE(state::WriteFileAtomic(state::SavePath("save01.json"),
                                     R"({"game_variables": null, "save_time": "2026-12-15T10:00:00+09:00",
                                           "map_file": "map.json"})"));
  auto vars = state::NewGameVariables();
  // An amount picked to be recognisable, so finding it in the map's dump proves that slot 2 was
  // loaded and not a fresh set of variables.
  vars.Money = 4321;
  ASSERT_TRUE(state::SaveSlot(2, vars, "map.json", "").has_value());
  GoToTitle();
  const auto title = std::dynamic_pointer_cast<TitleScene>(GetScene());
  Tap(480, 430);  // Continue
  ASSERT_TRUE(title->SaveLoad().IsVisible());
  {
    // The inner block limits the capture to the one tap that fails.
    LogCapture log;
    Tap(300, 257);  // slot 1: no variables
    EXPECT_TRUE(log.Contains("Load failed: save data has no game variables: slot 1"));
  }
  EXPECT_EQ(SceneKind(), "title");
  // The window has to stay open: the next tap picks slot 2 in it without pressing Continue again.
  EXPECT_TRUE(title->SaveLoad().IsVisible());
  Tap(300, 337);  // slot 2
  ASSERT_EQ(SceneKind(), "map");
  const auto map = std::dynamic_pointer_cast<MapScene>(GetScene());
  nlohmann::ordered_json dump;
  map->DumpState(dump);
  EXPECT_EQ(dump["game_variables"]["money"], 4321);
}

TEST_F(FrontScenesTest, TheStorysConfigWindowReturnsToWhereItWasAndSavesOnClose) {
  Start("scenarios/home.json");
  ASSERT_EQ(scene_->CurrentState(), StateMessage);
  Tap(kConfigX, kConfigY);
  ASSERT_EQ(scene_->CurrentState(), StateConfig);
  EXPECT_TRUE(scene_->Config().IsVisible());
  // Kept to compare after closing: an equal message shows that no tap in the window reached the
  // story beneath.
  const std::string before = scene_->Message();
  Tap(300, 450);  // inside the window, over the message area: the story does not advance
  Tap(430, 230);  // music bar at its middle
  // The volume is checked twice, in the settings and in the running sound manager, because a
  // change has to be heard at once and not only stored.
  EXPECT_DOUBLE_EQ(state::CurrentSettings()->BGMVolume, 0.5);
  const auto sound = audio::GlobalManager();
  ASSERT_NE(sound, nullptr);
  EXPECT_DOUBLE_EQ(sound->MasterVolume(), 0.5);
  Tap(290, 330);  // the panel to the left
  EXPECT_FALSE(state::CurrentSettings()->CommandPanelOnRight);
  Tap(900, 480);  // close
  EXPECT_EQ(scene_->CurrentState(), StateMessage);
  EXPECT_EQ(scene_->Message(), before);
  // Read after the close tap, which is the step that saves; both changes made in the window have
  // to be in the file.
  const std::string file = ReadText("savedata/settings.json");
  EXPECT_NE(file.find(R"("bgm_volume": 0.5)"), std::string::npos) << file;
  EXPECT_NE(file.find(R"("command_panel_right": false)"), std::string::npos) << file;
  // The config button now stands at the outer edge of the left-hand panel.
  Tap(10 + 24, kConfigY);
  // With the panel on the left the button's centre is at x = 34 instead of 926, at the same
  // height, so this tap also proves that the new side is in use without a restart.
  EXPECT_EQ(scene_->CurrentState(), StateConfig);
}

TEST_F(FrontScenesTest, ReturnToTitleFromTheMapStopsTheMusicAndNewGamePlaysTheOpening) {
  // The story runs first so that its play_bgm command comes before the map, and so that home.json
  // is the scenario read last.
  Start("scenarios/home.json");
  auto vars = std::make_shared<state::GameVariables>(state::NewGameVariables());
  const auto map = GoToMap("scenarios/map.json", vars, "");
  ASSERT_EQ(SceneKind(), "map");
  Tap(kConfigX, kConfigY);
  ASSERT_TRUE(map->Config().IsVisible());
  Tap(300, 480);  // return to title
  EXPECT_EQ(SceneKind(), "title");
  const auto sound = audio::GlobalManager();
  ASSERT_NE(sound, nullptr);
  // Checked on the title, after the return, for both the music and the ambient sound.
  EXPECT_FALSE(sound->HasBGM());
  EXPECT_FALSE(sound->HasAmbient());
  EXPECT_NE(ReadText("savedata/settings.json"), "");
  // The last script read was home.json; a new game still begins with the opening.
  Tap(480, 380);
  ASSERT_EQ(SceneKind(), "name_input");
  // Press and release are both queued before one Tick, which accepts the name as it stands.
  input_.KeyDown(platform::Key::Enter);
  input_.KeyUp(platform::Key::Enter);
  Tick();
  ASSERT_EQ(SceneKind(), "story");
  const auto story = std::dynamic_pointer_cast<MainScene>(GetScene());
  // The text and the current file are checked separately: "home" here would mean that the last
  // script was reused.
  EXPECT_EQ(story->Message(), "opening");
  EXPECT_EQ(assets::CurrentScenarioFile(), "opening.json");
}

}  // namespace
}  // namespace velmora::scenes
