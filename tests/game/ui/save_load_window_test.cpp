// The save/load window: scrolling by wheel, swipe and scroll bar, the overwrite question, which
// rows act in which mode, the close button's side, and the keys.
#include "game/ui/save_load_window.h"

#include <gtest/gtest.h>

#include "game/scenes/story_harness.h"
#include "game/state/save_slots.h"
#include "platform/input.h"

namespace velmora::ui {
namespace {

using testing::LogCapture;
using testing::StoryTest;

class SaveLoadWindowTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    Files files;
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    for (const char* picture : {"ui/close.png", "ui/heart.png", "ui/aya_save.png"}) {
      files.emplace_back(picture, content->Read(picture).value());
    }
    LoadContent(std::move(files), 0);
    window_ = std::make_unique<SaveLoadWindow>();
  }

  void Show(SaveLoadMode mode) {
    window_->Show(
        mode,
        [this](int slot) {
          saved_.push_back(slot);
          ASSERT_TRUE(state::SaveSlot(slot, state::NewGameVariables(), "map.json", "").has_value());
        },
        [this](int slot) { loaded_.push_back(slot); }, [this] { ++closed_; });
  }
  // One tick of the window with what the collector gathered.
  void Step() {
    platform::SetCurrentInput(collector_.NextTick());
    window_->Update();
  }
  void Press(int x, int y) {
    collector_.MouseButton(true, x, y);
    Step();
  }
  void Move(int x, int y) {
    collector_.MouseMove(x, y);
    Step();
  }
  void Release(int x, int y) {
    collector_.MouseButton(false, x, y);
    Step();
  }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  // The centre of shown row k.
  static std::pair<int, int> Row(int k) {
    return {400, SaveLoadWindow::kListTop + SaveLoadWindow::kRowHeight * k + 30};
  }

  std::unique_ptr<SaveLoadWindow> window_;
  platform::InputCollector collector_;
  std::vector<int> saved_, loaded_;
  int closed_ = 0;
};

TEST_F(SaveLoadWindowTest, TheWheelScrollsOneRowATickWithinTheList) {
  Show(SaveLoadMode::Load);
  ASSERT_EQ(window_->Slots().size(), 32u);
  for (int i = 0; i < 30; ++i) {
    collector_.Wheel(0, -1);
    Step();
  }
  EXPECT_EQ(window_->ScrollOffset(), 27);  // the last five: manual slots 26 ... 30
  EXPECT_EQ(window_->Slots()[27].SlotNumber, 26);
  collector_.Wheel(0, 2);
  Step();
  EXPECT_EQ(window_->ScrollOffset(), 26);
}

TEST_F(SaveLoadWindowTest, AUsedSlotIsWrittenOverOnlyAfterYes) {
  ASSERT_TRUE(state::SaveSlot(1, state::NewGameVariables(), "map.json", "").has_value());
  Show(SaveLoadMode::Save);
  const auto [x, y] = Row(2);  // autosave 91, autosave 92, then slot 1
  Click(x, y);
  ASSERT_TRUE(window_->IsDialogVisible());
  EXPECT_TRUE(saved_.empty());
  Click(580, 310);  // no
  EXPECT_FALSE(window_->IsDialogVisible());
  EXPECT_TRUE(saved_.empty());
  Click(x, y);
  Click(380, 310);  // yes
  EXPECT_EQ(saved_, std::vector<int>{1});
  EXPECT_TRUE(window_->IsVisible()) << "the window stays open after a save";

  // The keys answer too.
  Click(x, y);
  collector_.KeyDown(platform::Key::Enter);
  Step();
  collector_.KeyUp(platform::Key::Enter);
  EXPECT_EQ(saved_, (std::vector<int>{1, 1}));
}

TEST_F(SaveLoadWindowTest, RowsActByModeAndKind) {
  ASSERT_TRUE(state::AutoSave(state::NewGameVariables(), "map.json", "").has_value());
  Show(SaveLoadMode::Save);
  Click(Row(0).first, Row(0).second);  // a used autosave cannot be written by hand
  EXPECT_FALSE(window_->IsDialogVisible());
  Click(Row(3).first, Row(3).second);  // empty slot 2: saved at once
  EXPECT_EQ(saved_, std::vector<int>{2});
  EXPECT_FALSE(window_->Slots()[3].IsEmpty) << "the list shows the new save";

  Show(SaveLoadMode::Load);
  Click(Row(4).first, Row(4).second);  // empty slot 3: nothing
  EXPECT_TRUE(loaded_.empty());
  Click(Row(0).first, Row(0).second);  // a used autosave loads
  EXPECT_EQ(loaded_, std::vector<int>{91});
}

TEST_F(SaveLoadWindowTest, APressThatMovesScrollsAndOneThatBarelyMovesActivates) {
  ASSERT_TRUE(state::SaveSlot(4, state::NewGameVariables(), "map.json", "").has_value());
  Show(SaveLoadMode::Load);
  const auto [x, y] = Row(4);  // slot 3
  Press(x, y);
  Move(x, y - 25);
  Move(x, y - 85);
  Release(x, y - 85);
  EXPECT_EQ(window_->ScrollOffset(), 1) << "85 pixels up: one row";
  EXPECT_TRUE(loaded_.empty()) << "a swipe activates nothing";
  // Slot 4 now stands in row 4; a press moving 15 pixels is still a tap on it.
  Press(x, y);
  Move(x, y - 15);
  Release(x, y - 15);
  EXPECT_EQ(loaded_, std::vector<int>{4});
}

TEST_F(SaveLoadWindowTest, TheScrollBarJumpsAndDrags) {
  Show(SaveLoadMode::Load);
  EXPECT_EQ(window_->Thumb().Height, 61);
  Click(930, 450);  // low in the track: as far as the range allows
  EXPECT_EQ(window_->ScrollOffset(), 27);
  Click(930, 60);
  EXPECT_EQ(window_->ScrollOffset(), 0);
  const int free = window_->Track().Height - window_->Thumb().Height;
  Press(930, 70);
  ASSERT_TRUE(window_->IsDragging());
  Move(930, 70 + free);
  EXPECT_EQ(window_->ScrollOffset(), 27);
  Release(930, 70 + free);
  EXPECT_FALSE(window_->IsDragging());
}

TEST_F(SaveLoadWindowTest, TheCloseButtonStandsOnThePanelsSideAndEscapeCloses) {
  Show(SaveLoadMode::Load);
  EXPECT_EQ(window_->CloseButton().X, 940 - window_->CloseButton().Width);
  state::SetCommandPanelPosition(false);
  Show(SaveLoadMode::Load);
  EXPECT_EQ(window_->CloseButton().X, 20);
  const WindowRect close = window_->CloseButton();
  Click(close.X + 5, close.Y + 5);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(closed_, 1);
  Show(SaveLoadMode::Save);
  collector_.KeyDown(platform::Key::Escape);
  Step();
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(closed_, 2);
}

}  // namespace
}  // namespace velmora::ui
