#pragma once
// The work minigame over a small content tree (the real fonts, UI texts and close picture, a
// made-up story as every set's novel text), driven tick by tick on the virtual clock.
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/scenes/work_minigame.h"
#include "game/state/settings.h"
#include "platform/input.h"
#include "platform/random.h"
#include "test_support.h"
#include "test_support_fs.h"

namespace velmora::scenes::work_test {

using Mode = WorkMinigameMode;
using Phase = WorkMinigame::GamePhase;

// Three segments: the first adds an empty line and two more, the second runs on in the last line.
constexpr const char* kStory = "||one|two\nthree\n|four";
constexpr int kCountdownTicks = 181;  // the update at exactly 3 s starts the game
constexpr int kPlayingTicks = 1800;
constexpr platform::Color kBlack{0, 0, 0, 255};

class WorkMinigameTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::GetRandom().Seed(7);
  }
  void TearDown() override {
    game_.reset();
    platform::SetCurrentInput({});
    config::SetCommandPanelRight(true);
    assets::ResetStore();
    assets::SetFileTree(nullptr);
    state::ResetSettings();
    localization::ResetLocalization();
    HeadlessTest::TearDown();
  }

  // The real fonts and UI texts, the story as every set's novel text, the close picture if asked.
  void Load(std::string_view story = kStory, bool withClose = true) {
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    std::vector<std::pair<std::string, platform::Bytes>> files;
    std::vector<std::string> paths{"fonts/PixelMplus12-Regular.ttf", "fonts/fusion-pixel-12px-monospaced-zh_hans.ttf",
                                   "fonts/fusion-pixel-12px-monospaced-zh_hant.ttf"};
    for (const char* code : localization::kLanguages) paths.push_back(std::string("locales/") + code + "/ui.json");
    if (withClose) paths.emplace_back("ui/close.png");
    for (const std::string& path : paths) files.emplace_back(path, content->Read(path).value());
    for (const char* key : {"work_novel_1", "work_novel_2", "work_novel_3"}) {
      files.emplace_back(std::string("locales/ja/novel/") + key + ".txt", testing::ToBytes(story));
    }
    files.emplace_back("scenarios/opening.json", testing::ToBytes("[]"));
    files.emplace_back("scenarios/recall_scenes.json", testing::ToBytes("[]"));
    tree_ = platform::MakeMemoryTree(std::move(files));
    assets::SetFileTree(tree_.get());
    testing::LogCapture quiet;
    state::InitSettings();
    ASSERT_TRUE(assets::Load().has_value());
    localization::SetLanguage("ja");
  }

  void Make(Mode mode, std::int64_t progress = 0) {
    game_ = NewWorkMinigame([this](std::int64_t clicks) { finished_.push_back(clicks); }, mode, progress);
  }
  // One tick with what the collector gathered, then 1/60 s passes.
  void Step() {
    platform::SetCurrentInput(input_.NextTick());
    if (game_) game_->Update();
    runner_->AdvanceClock();
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }
  void StepWith(const platform::InputState& state) {
    platform::SetCurrentInput(state);
    game_->Update();
    runner_->AdvanceClock();
  }
  // A press released within the same tick.
  void Click(int x, int y) {
    input_.MouseButton(true, x, y);
    input_.MouseButton(false, x, y);
    Step();
  }
  void ToPlaying() {
    Steps(kCountdownTicks);
    ASSERT_EQ(game_->Phase(), Phase::Playing);
  }

  static int PanelX() { return config::GetCommandWindowX(); }
  static int MainX() { return config::GetMainWindowX(); }
  static int Column(std::size_t cell) { return static_cast<int>(cell % 3); }
  static int Row(std::size_t cell) { return static_cast<int>(cell / 3); }
  static std::pair<int, int> Centre(std::size_t cell) {
    return {PanelX() + 85 * Column(cell) + 42, Row(cell) * 135 / 2 + 33};
  }
  [[nodiscard]] std::size_t CellOf(int number) const {
    const auto& numbers = game_->Numbers();
    return static_cast<std::size_t>(std::find(numbers.begin(), numbers.end(), number) - numbers.begin());
  }
  void PressNumber(int number) {
    const auto [x, y] = Centre(CellOf(number));
    Click(x, y);
  }
  void PressCorrect(int count) {
    for (int i = 0; i < count; ++i) PressNumber(game_->TargetNum());
  }
  // Presses correct numbers until the next one stands in a cell that `where` accepts.
  std::size_t PlayUntilTargetIn(const std::function<bool(std::size_t)>& where) {
    while (!where(CellOf(game_->TargetNum()))) PressNumber(game_->TargetNum());
    return CellOf(game_->TargetNum());
  }
  // The scroll thumb's centre.
  [[nodiscard]] std::pair<int, int> Thumb() const {
    return {MainX() + 693, game_->ThumbTop() + game_->ThumbHeight() / 2};
  }

  testing::TempWorkDir work_;
  std::unique_ptr<platform::FileTree> tree_;
  std::shared_ptr<WorkMinigame> game_;
  platform::InputCollector input_;
  std::vector<std::int64_t> finished_;
};

// Everything a press could change.
struct Snapshot {
  std::array<int, 24> numbers;
  std::array<bool, 24> visible;
  int target;
  std::int64_t clicks;
  std::deque<std::string> lines;
  bool operator==(const Snapshot&) const = default;
};
inline Snapshot Take(const WorkMinigame& game) {
  return {game.Numbers(), game.IsVisible(), game.TargetNum(), game.TotalClicks(), game.CodeLines()};
}

// Whether anything but black was drawn in the rectangle.
inline bool AnyInk(const platform::Image& image, int x, int y, int width, int height) {
  const auto pixels = image.ReadPixels();
  if (!pixels) return false;
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      const auto i =
          (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.Width()) + static_cast<std::size_t>(column)) *
          4;
      if ((*pixels)[i] != 0 || (*pixels)[i + 1] != 0 || (*pixels)[i + 2] != 0) return true;
    }
  }
  return false;
}
}  // namespace velmora::scenes::work_test
