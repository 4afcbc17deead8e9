/*
 * Checks who keeps a scene alive when the slot changes hands in the middle of an update, and what
 * the game does with no scene at all. Scenes append each call, and their own destruction, to a
 * shared list, so one comparison covers both call order and lifetime. The slot outlives a single
 * test body, so teardown empties it.
 */
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/scenes/scene.h"
#include "test_support.h"

namespace velmora::scenes {
namespace {

// Records its calls; may hand the slot to another scene in the middle of its Update.
class RecordingScene final : public Scene {
 public:
  explicit RecordingScene(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
  ~RecordingScene() override { calls_.push_back(name_ + ".destroyed"); }
  Result<> Update() override {
    calls_.push_back(name_ + ".update");
    if (next) SetScene(std::move(next));
    calls_.push_back(name_ + ".update-end");  // still running on this object
    return {};
  }
  void Draw(platform::Image& screen) override {
    calls_.push_back(name_ + ".draw");
    screen.FillRect(0, 0, 10, 10, {255, 255, 255, 255});
  }
  std::string_view Kind() const override { return "test"; }
  std::shared_ptr<Scene> next;

 private:
  // Held by reference and written even by the destructor, so the list must outlive the scene.
  std::vector<std::string>& calls_;
  std::string name_;
};

class SceneSlotTest : public testing::HeadlessTest {
 protected:
  void TearDown() override {
    ResetSceneSlot();
    HeadlessTest::TearDown();
  }
};

TEST_F(SceneSlotTest, ASceneReplacedDuringItsUpdateFinishesItFirst) {
  std::vector<std::string> calls;
  auto first = std::make_shared<RecordingScene>(calls, "a");
  first->next = std::make_shared<RecordingScene>(calls, "b");
  // Moved so that the test keeps no reference; otherwise "a.destroyed" could not appear before
  // "b.draw".
  SetScene(std::move(first));
  game::Game game;
  ASSERT_TRUE(game.Update().has_value());
  game.Draw(Screen());  // the new scene may be drawn before its first update
  ASSERT_TRUE(game.Update().has_value());
  ResetSceneSlot();  // the slot owned the last scene
  EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "a.update-end", "a.destroyed", "b.draw", "b.update",
                                             "b.update-end", "b.destroyed"}));
}

TEST_F(SceneSlotTest, AnEmptySlotUpdatesFineAndDrawsBlack) {
  ResetSceneSlot();
  game::Game game;
  EXPECT_TRUE(game.Update().has_value());
  // Starts from a colour other than black, so the black centre pixel proves that Draw painted over
  // it.
  Screen().Fill({200, 10, 10, 255});
  game.Draw(Screen());
  EXPECT_EQ(testing::PixelAt(Screen(), 480, 270), (platform::Color{0, 0, 0, 255}));
  EXPECT_EQ(game::Game::Layout(1920, 1080), (std::pair{960, 540}));
  // The size stays 960 by 540 even for a smaller 2:1 window.
  EXPECT_EQ(game::Game::Layout(100, 50), (std::pair{960, 540}));
}

}  // namespace
}  // namespace velmora::scenes
