// Saving from the town map's panel when the save cannot be written: the failure is logged as
// before and shown in the save window, which stays open on the unchanged list.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/scenes/map_scene.h"
#include "game/scenes/story_harness.h"
#include "game/state/save_folder_support.h"
#include "game/state/save_slots.h"

namespace velmora::scenes {
namespace {

using testing::LogCapture;
using testing::Script;
using testing::StoryTest;

constexpr int kSaveButtonX = 738, kSaveButtonY = 447;
constexpr int kSlot1X = 300, kSlot1Y = 257;  // the third row: the autosaves come first

class MapSaveTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    Files files{Script("scenarios/map.json", R"({"background_image": "", "locations": []})")};
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    for (const char* picture : {"ui/save.png", "ui/load.png", "ui/config.png", "ui/close.png"}) {
      files.emplace_back(picture, content->Read(picture).value());
    }
    LoadContent(std::move(files), 0);
    map_ = GoToMap("scenarios/map.json", std::make_shared<state::GameVariables>(state::NewGameVariables()), "");
  }

  std::shared_ptr<MapScene> map_;
};

TEST_F(MapSaveTest, ASaveThatFailsIsShownInTheWindowAndLogged) {
  Tap(kSaveButtonX, kSaveButtonY);
  ASSERT_TRUE(map_->SaveLoad().IsVisible());
  LogCapture log;
  {
    testing::FileSizeLimit diskFull(64);
    Tap(kSlot1X, kSlot1Y);
    Tick();
  }
  EXPECT_EQ(log.Count("Game saved to slot 1"), 0);
  ASSERT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) { return line.starts_with("Save failed: "); }),
            1);
  const ui::SaveLoadWindow& window = map_->SaveLoad();
  ASSERT_TRUE(window.Notice().Visible);
  EXPECT_EQ(window.Notice().Message, localization::UI("save_failed_disk_full"));
  EXPECT_TRUE(window.IsVisible());
  EXPECT_TRUE(window.Slots()[2].IsEmpty);
  EXPECT_FALSE(std::filesystem::exists(state::GetSaveFilePath(1)));
  // A tap closes the message; the next save, with room again, goes through.
  Tap(100, 500);
  EXPECT_FALSE(window.Notice().Visible);
  EXPECT_TRUE(window.IsVisible());
  Tap(kSlot1X, kSlot1Y);
  Tick();
  EXPECT_EQ(log.Count("Game saved to slot 1"), 1);
  EXPECT_FALSE(window.Notice().Visible);
  EXPECT_FALSE(window.Slots()[2].IsEmpty);
}

}  // namespace
}  // namespace velmora::scenes
