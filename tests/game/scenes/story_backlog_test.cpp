// The backlog over the story: what it keeps, how it scrolls and closes, and that the story
// waits beneath it.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/story_harness.h"
#include "game/ui/backlog_window.h"
#include "game/ui/config_window.h"

namespace velmora::scenes {
namespace {

using platform::Key;
using testing::Script;
using testing::StoryTest;
using ui::BacklogWindow;

class StoryBacklogTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    ui::ClearBacklog();
  }
  void TearDown() override {
    ui::ClearBacklog();
    StoryTest::TearDown();
  }
  void Wheel(double dy) {
    input_.Wheel(0, dy);
    Tick();
  }
  void Press(Key key) {
    input_.KeyDown(key);
    Tick();
    input_.KeyUp(key);
  }
  // A script of `count` messages "message 1", "message 2", ..., read to the last one.
  void ReadMessages(int count) {
    std::string script = "[";
    for (int i = 1; i <= count; ++i) {
      script += std::string(i > 1 ? "," : "") + R"({"command":"text","message":"message )" + std::to_string(i) + "\"}";
    }
    LoadContent({Script("scenarios/s.json", script + "]")}, 0);
    Start("scenarios/s.json");
    for (int i = 1; i < count; ++i) {
      Tick();
      Tap();
    }
    Tick();
  }
  [[nodiscard]] const BacklogWindow& Backlog() const { return scene_->Backlog(); }
};

TEST_F(StoryBacklogTest, KeepsTheMessagesInOrderAndOnlyTheLastTwoHundred) {
  for (int i = 0; i < 250; ++i) ui::RecordInBacklog("m" + std::to_string(i), i % 2 == 0 ? "face" : "");
  const auto& entries = ui::BacklogEntries();
  ASSERT_EQ(entries.size(), ui::kBacklogSize);
  EXPECT_EQ(entries.front().text, "m50");
  EXPECT_EQ(entries.front().face, "face");
  EXPECT_EQ(entries.back().text, "m249");
  EXPECT_EQ(entries.back().face, "");
}

TEST_F(StoryBacklogTest, WheelUpOpensItAtTheNewestAndItScrollsAndClosesPastTheEnd) {
  ReadMessages(30);
  ASSERT_EQ(scene_->Message(), "message 30");
  EXPECT_EQ(ui::BacklogEntries().size(), 30U);
  Wheel(1);
  ASSERT_TRUE(Backlog().IsVisible());
  EXPECT_EQ(Backlog().EntryCount(), 30U);
  ASSERT_GT(Backlog().MaxScroll(), 0);
  EXPECT_EQ(Backlog().Scroll(), Backlog().MaxScroll()) << "opened at the newest";
  Wheel(2);
  EXPECT_EQ(Backlog().Scroll(), Backlog().MaxScroll() - 2 * BacklogWindow::kWheelStep);
  Wheel(-1);
  Wheel(-1);
  EXPECT_TRUE(Backlog().IsVisible());
  Wheel(-1);  // at the newest: down once more closes it
  EXPECT_FALSE(Backlog().IsVisible());
  EXPECT_EQ(scene_->Message(), "message 30");
}

TEST_F(StoryBacklogTest, DragsAndTheScrollBarScroll) {
  ReadMessages(30);
  Press(Key::PageUp);
  ASSERT_TRUE(Backlog().IsVisible());
  const int max = Backlog().MaxScroll();
  // Dragging the list down shows older messages: the scroll follows the pointer.
  input_.MouseButton(true, 400, 200);
  Tick();
  input_.MouseMove(400, 300);
  Tick();
  EXPECT_EQ(Backlog().Scroll(), max - 100);
  input_.MouseButton(false, 400, 300);
  Tick();
  // A tap at the top of the track goes to the oldest.
  Tap(BacklogWindow::kTrack.X + 4, BacklogWindow::kTrack.Y + 1);
  EXPECT_EQ(Backlog().Scroll(), 0);
  Tap(BacklogWindow::kTrack.X + 4, BacklogWindow::kTrack.Y + BacklogWindow::kTrack.Height - 1);
  EXPECT_EQ(Backlog().Scroll(), max);
}

TEST_F(StoryBacklogTest, EscapeARightClickOrTheCloseButtonCloseItAndTheStoryWaitsMeanwhile) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"first"},
      {"command":"text","message":"a second message that types slowly"}])")},
              3);
  Start("scenarios/s.json");
  ASSERT_GT(TicksUntilFinished(), 0);
  Tap();
  Tick(3);
  const std::string typed = scene_->DisplayedText();
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Wheel(1);
    ASSERT_TRUE(Backlog().IsVisible());
    EXPECT_EQ(Backlog().EntryCount(), 2U);
    Tick(20);
    Tap(300, 450);  // a tap in the backlog is not a tap on the message
    EXPECT_EQ(scene_->DisplayedText(), typed) << "the story waits";
    if (way == 0) Press(Key::Escape);
    if (way == 1) {
      input_.RightButton(300, 300);
      Tick();
    }
    if (way == 2) Tap(BacklogWindow::kClose.X + 10, BacklogWindow::kClose.Y + 10);
    EXPECT_FALSE(Backlog().IsVisible());
    EXPECT_FALSE(scene_->Config().IsVisible()) << "the Escape that closed it opens nothing";
    EXPECT_FALSE(scene_->IsWindowHidden()) << "nor does the right click hide the windows";
  }
}

// A backlog row shows its message on the lines the message window showed: one text, pauses
// gone without a trace, at the window's width (narrower beside a face), size spans at the size
// the window draws them.
TEST_F(StoryBacklogTest, ARowHasTheLinesTheMessageWindowShowed) {
  struct Case {
    const char* name;
    const char* message;  // JSON string contents
    const char* face;
  };
  const Case cases[] = {
      {"a pause mid-sentence",
       R"(Hello there.{wait:0.6} This sentence goes on long enough to wrap past the end of the first line.)", ""},
      {"the same beside a face",
       R"(Hello there.{wait:0.6} This sentence goes on long enough to wrap past the end of the first line.)", "face"},
      {"pauses in Japanese",
       R"(一通目は、丸い字で『次のお祭りも、いちばん前で！』。{wait:0.5}二通目には、小さな港の絵。{wait:0.5}三通目には、波の模様の封蝋。)",
       ""},
      {"a pause at the start and after a line feed", R"({wait:0.3}First line.\n{wait:0.3}Second line.)", ""},
      {"a size span holding a pause", R"(Small {size:32}and {wait:0.4}big{/size} words.)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::ClearBacklog();
    LoadContent({Script("scenarios/s.json", std::string(R"([{"command":"text","message":")") + c.message +
                                                R"(","face_image":")" + c.face + R"("}])"),
                 {"characters_face/face.png", testing::SolidPng(112, 112, {255, 0, 0, 255})}},
                0);
    Start("scenarios/s.json");
    Tap();  // the whole message at once
    ASSERT_TRUE(scene_->IsMessageFinished());
    const std::vector<std::string> shown = scene_->MessageLines();
    ASSERT_FALSE(shown.empty());
    Wheel(1);
    ASSERT_TRUE(Backlog().IsVisible());
    ASSERT_EQ(Backlog().EntryCount(), 1U);
    std::vector<std::string> row;
    for (const ui::TextLine& line : Backlog().EntryLayout(0).Lines) {
      EXPECT_EQ(line.FontSize, 24) << line.Text;
      EXPECT_FALSE(line.Text.starts_with(' ')) << line.Text;
      if (!line.Text.empty()) row.push_back(line.Text);
    }
    EXPECT_EQ(row, shown);
    Press(Key::Escape);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace velmora::scenes
