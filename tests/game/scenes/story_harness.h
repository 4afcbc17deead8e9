#pragma once
// A story scene over a small content tree (the real fonts and window frame, fixture scripts
// and pictures), driven tick by tick with scripted input in a temporary work folder.
#include <memory>
#include <string>
#include <vector>

#include "game/assets/assets.h"
#include "game/game.h"
#include "game/localization/localization.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/router.h"
#include "game/state/read_history.h"
#include "game/state/settings.h"
#include "platform/input.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::testing {

class StoryTest : public HeadlessTest {
 protected:
  using Files = std::vector<std::pair<std::string, platform::Bytes>>;

  // Loads the tree (fixture files over the needed real content) and makes settings.
  void LoadContent(Files files, std::int64_t textSpeed = 3) {
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    for (const char* path : {"fonts/PixelMplus12-Regular.ttf", "ui/window.png", "locales/ja/ui.json"}) {
      files.emplace_back(path, content->Read(path).value());
    }
    if (std::none_of(files.begin(), files.end(), [](const auto& f) { return f.first == "scenarios/opening.json"; })) {
      files.emplace_back("scenarios/opening.json", ToBytes("[]"));
    }
    files.emplace_back("scenarios/recall_scenes.json", ToBytes("[]"));
    tree_ = platform::MakeMemoryTree(std::move(files));
    assets::SetFileTree(tree_.get());
    LogCapture quiet;
    state::InitSettings();
    state::CurrentSettings()->TextSpeed = textSpeed;
    ASSERT_TRUE(assets::Load().has_value());
  }

  // A story scene on a script of the tree, made current.
  std::shared_ptr<scenes::MainScene> Start(const std::string& script, const std::string& label = "") {
    scene_ = scenes::GoToStoryFile(script, std::make_shared<state::GameVariables>(state::NewGameVariables()), label);
    EXPECT_NE(scene_, nullptr) << script;
    return scene_;
  }

  // Runs ticks with no input; a tap (mouse press and release at x, y) on the given tick.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) Step(input_.NextTick());
  }
  void Tap(int x = 300, int y = 450) {
    input_.MouseButton(true, x, y);
    input_.MouseButton(false, x, y);
    Step(input_.NextTick());
  }
  // Ticks until the scene's message is finished; returns how many it took (or -1).
  int TicksUntilFinished(int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      Tick();
      if (scene_->IsMessageFinished()) return i;
    }
    return -1;
  }

  void TearDown() override {
    scenes::ResetSceneSlot();
    scene_.reset();
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    state::ResetSettings();
    state::ResetReadHistory();
    localization::ResetLocalization();
    platform::SetCurrentInput({});
    HeadlessTest::TearDown();
  }

  TempWorkDir work_;
  std::unique_ptr<platform::FileTree> tree_;
  std::shared_ptr<scenes::MainScene> scene_;
  platform::InputCollector input_;
  game::Game game_;

 private:
  void Step(const platform::InputState& state) { ASSERT_TRUE(runner_->Tick(game_, state).has_value()); }
};

// A script from JSON text.
inline std::pair<std::string, platform::Bytes> Script(const std::string& path, const std::string& json) {
  return {path, ToBytes(json)};
}

}  // namespace velmora::testing
