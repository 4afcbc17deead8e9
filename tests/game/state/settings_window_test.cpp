// The window's settings beyond the first file's keys: full screen and smooth scaling.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/localization/localization.h"
#include "game/state/settings.h"
#include "platform/app.h"
#include "platform/input.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::state {
namespace {

TEST(SettingsWindowKeys, AreWrittenOnlyAwayFromTheirDefaultsAfterTheOtherKeys) {
  Settings settings;
  const std::string plain = SettingsToJSON(settings);
  EXPECT_EQ(plain.find("fullscreen"), std::string::npos);
  EXPECT_EQ(plain.find("smooth_scaling"), std::string::npos);

  settings.Fullscreen = true;
  settings.SmoothScaling = false;
  const std::string changed = SettingsToJSON(settings);
  EXPECT_TRUE(changed.ends_with("\"auto_play_speed\": 2,\n  \"fullscreen\": true,\n  \"smooth_scaling\": false\n}"))
      << changed;
  Settings read;
  ASSERT_TRUE(SettingsFromJSON(changed, read).has_value());
  EXPECT_EQ(read, settings);

  // An older file without them keeps the defaults; a wrong type is refused and keeps the field.
  Settings older;
  ASSERT_TRUE(SettingsFromJSON(R"({"text_speed": 1})", older).has_value());
  EXPECT_FALSE(older.Fullscreen);
  EXPECT_TRUE(older.SmoothScaling);
  EXPECT_FALSE(SettingsFromJSON(R"({"fullscreen": "yes"})", older).has_value());
  EXPECT_FALSE(older.Fullscreen);
}

TEST(SettingsWindowKeys, TheFullScreenKeyTogglesOnAnyScreenAndIsKept) {
  testing::TempWorkDir work;
  {
    testing::LogCapture quiet;
    InitSettings();
  }
  platform::SetFullscreen(false);
  game::Game game;  // no scene at all: the key is the game's, not a screen's
  platform::InputCollector input;
  const auto press = [&] {
    input.KeyDown(platform::Key::Fullscreen);
    platform::SetCurrentInput(input.NextTick());
    ASSERT_TRUE(game.Update().has_value());
    input.KeyUp(platform::Key::Fullscreen);
    platform::SetCurrentInput(input.NextTick());
    ASSERT_TRUE(game.Update().has_value());
  };
  testing::LogCapture log;
  press();
  EXPECT_TRUE(platform::IsFullscreen());
  EXPECT_NE(testing::ReadText("savedata/settings.json").find("\"fullscreen\": true"), std::string::npos);
  press();
  EXPECT_FALSE(platform::IsFullscreen());
  EXPECT_EQ(testing::ReadText("savedata/settings.json").find("fullscreen"), std::string::npos);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "Full screen: on"), log.lines.end());
  platform::SetCurrentInput({});
  ResetSettings();
  localization::ResetLocalization();
}

}  // namespace
}  // namespace velmora::state
