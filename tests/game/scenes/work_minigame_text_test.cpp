// The work minigame's text: segments that run on and wrap, the language's texts, scrolling by
// wheel, swipe and scroll bar, and what stays bounded in a game that never ends.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "game/animation/allocation_counter.h"

#include "game/scenes/work_minigame_fixture.h"

namespace velmora::scenes::work_test {
namespace {

// Text without a bar runs on in the current line, a bar starts a new one, a finished story
// starts again, and long parts wrap to 658 px in the face of the language.
TEST_F(WorkMinigameTest, SegmentsRunOnAndWrap) {
  std::string longPart;
  for (int i = 0; i < 40; ++i) longPart += "あいうえおabc";
  Load(std::string(kStory) + "\n" + longPart);
  Make(Mode::Normal);
  ToPlaying();
  const std::string title = localization::UI(game_->SelectedTextSetKey());
  using Lines = std::deque<std::string>;
  PressCorrect(1);
  EXPECT_EQ(game_->CodeLines(), (Lines{title, "", "one", "two"}));
  PressCorrect(1);
  EXPECT_EQ(game_->CodeLines(), (Lines{title, "", "one", "twothree"}));
  PressCorrect(1);
  EXPECT_EQ(game_->CodeLines(), (Lines{title, "", "one", "twothree", "four"}));
  PressCorrect(1);  // the long part runs on after "four" and wraps
  Lines lines = game_->CodeLines();
  ASSERT_GT(lines.size(), 6u);
  std::string joined;
  for (std::size_t i = 4; i < lines.size(); ++i) {
    EXPECT_LE(assets::GetFontFace()->Advance(lines[i]), WorkMinigame::kWrapWidth) << lines[i];
    joined += lines[i];
  }
  EXPECT_EQ(joined, "four" + longPart);
  PressCorrect(1);  // the story starts again
  EXPECT_EQ(game_->CodeLines().size(), lines.size() + 3);
  EXPECT_EQ(game_->CodeLines().back(), "two");
}

// Every language shows its own title and status texts.
TEST_F(WorkMinigameTest, TextsFollowTheLanguage) {
  Load();
  for (const char* code : localization::kLanguages) {
    localization::SetLanguage(code);
    Make(Mode::Progress, 10);
    EXPECT_EQ(game_->StatusText(), localization::UI("work_status_booting")) << code;
    ToPlaying();
    PressCorrect(1);
    EXPECT_EQ(game_->CodeLines().front(), localization::UI(game_->SelectedTextSetKey())) << code;
    EXPECT_EQ(game_->StatusText(), localization::UIF("work_status_progress", {30, 11})) << code;
    Screen().Fill(kBlack);
    game_->Draw(Screen());
    const std::size_t five = CellOf(5);
    EXPECT_TRUE(AnyInk(Screen(), PanelX() + 85 * Column(five) + 30, Row(five) * 135 / 2 + 21, 24, 28)) << code;
    const std::size_t one = CellOf(1);  // pressed: no longer drawn
    EXPECT_FALSE(AnyInk(Screen(), PanelX() + 85 * Column(one) + 30, Row(one) * 135 / 2 + 21, 24, 28)) << code;
  }
}

TEST_F(WorkMinigameTest, ShortTextsHaveNoScrollBar) {
  Load();
  Make(Mode::Normal);
  ToPlaying();
  PressCorrect(9);
  ASSERT_EQ(game_->CodeLines().size(), 13u);
  for (const double wheel : {1.0, -1.0}) {
    platform::InputState state;
    state.wheelY = wheel;
    StepWith(state);
    EXPECT_EQ(game_->ScrollOffset(), 0);
  }
  Click(MainX() + 693, 380);  // the track's place
  EXPECT_EQ(game_->ScrollOffset(), 0);
  EXPECT_EQ(game_->TotalClicks(), 9);
  Screen().Fill(kBlack);
  game_->Draw(Screen());
  EXPECT_FALSE(AnyInk(Screen(), MainX() + 690, 10, 8, 376));
  PressCorrect(1);
  ASSERT_EQ(game_->CodeLines().size(), 16u);
  Screen().Fill(kBlack);
  game_->Draw(Screen());
  EXPECT_TRUE(AnyInk(Screen(), MainX() + 690, 10, 8, 376));
}

// Wheel, track, thumb and swipe move the window of lines within 0..(lines - 13).
TEST_F(WorkMinigameTest, ScrollingStaysWithinTheLines) {
  Load();
  Make(Mode::Normal);
  ToPlaying();
  PressCorrect(10);
  ASSERT_EQ(game_->CodeLines().size(), 16u);
  ASSERT_EQ(game_->ScrollOffset(), 3);
  const auto wheel = [&](double y) {
    platform::InputState state;
    state.wheelY = y;
    StepWith(state);
  };
  wheel(-1);
  EXPECT_EQ(game_->ScrollOffset(), 3);
  wheel(1);
  EXPECT_EQ(game_->ScrollOffset(), 2);
  Click(MainX() + 690, 10);
  EXPECT_EQ(game_->ScrollOffset(), 0);
  Click(MainX() + 697, 385);
  EXPECT_EQ(game_->ScrollOffset(), 3);

  // The thumb follows a held press up the track and lets go on release.
  auto [x, y] = Thumb();
  input_.MouseButton(true, x, y);
  Step();
  EXPECT_TRUE(game_->IsDraggingScrollBar());
  input_.MouseMove(x, y - 400);
  Step();
  EXPECT_EQ(game_->ScrollOffset(), 0);
  input_.MouseButton(false, x, y - 400);
  Step();
  EXPECT_FALSE(game_->IsDraggingScrollBar());

  // A finger moving down 100 px scrolls back three lines' worth.
  Click(MainX() + 697, 385);
  input_.MouseButton(true, MainX() + 300, 100);
  Step();
  input_.MouseMove(MainX() + 300, 105);
  Step();
  EXPECT_EQ(game_->ScrollOffset(), 3);  // within the 10 px a press is still a tap
  input_.MouseMove(MainX() + 300, 200);
  Step();
  EXPECT_EQ(game_->ScrollOffset(), 0);
  input_.MouseButton(false, MainX() + 300, 200);
  Step();
  EXPECT_FALSE(game_->IsSwipeTracking());
  EXPECT_EQ(game_->TotalClicks(), 10);
}

// A click on the thumb within one tick, or a release the game never saw, leaves nothing that
// follows the cursor or swallows the next press.
TEST_F(WorkMinigameTest, ThumbLetsGoWhenNothingIsHeld) {
  Load();
  Make(Mode::Normal);
  ToPlaying();
  PressCorrect(10);
  Click(MainX() + 693, 10);
  ASSERT_EQ(game_->ScrollOffset(), 0);

  auto [x, y] = Thumb();
  Click(x, y);
  EXPECT_FALSE(game_->IsDraggingScrollBar());
  input_.MouseMove(x, 380);
  Steps(3);
  EXPECT_EQ(game_->ScrollOffset(), 0);
  PressCorrect(1);
  EXPECT_EQ(game_->TotalClicks(), 11);

  Click(MainX() + 693, 10);
  std::tie(x, y) = Thumb();
  input_.MouseButton(true, x, y);
  Step();
  ASSERT_TRUE(game_->IsDraggingScrollBar());
  StepWith({});  // the button is up, but no release arrived
  EXPECT_FALSE(game_->IsDraggingScrollBar());
  platform::InputState moved;
  moved.cursorX = x, moved.cursorY = 380;
  StepWith(moved);
  EXPECT_EQ(game_->ScrollOffset(), 0);
  input_.MouseButton(false, x, 380);  // the collector still holds the button
  const std::int64_t clicks = game_->TotalClicks();
  PressCorrect(1);
  EXPECT_EQ(game_->TotalClicks(), clicks + 1);
}

// Only the last 1000 lines are kept; the newest stays shown and the bar stays on its track.
TEST_F(WorkMinigameTest, UnlimitedTextKeepsTheLastThousandLines) {
  std::string story;
  for (int segment = 0; segment <= 10; ++segment) {
    if (segment > 0) story += '\n';
    for (int line = 0; line < 100; ++line) story += "|" + std::to_string(segment) + "." + std::to_string(line);
  }
  Load(story);
  Make(Mode::Unlimited);
  ToPlaying();
  PressCorrect(10);  // the title and 1000 lines
  EXPECT_EQ(game_->CodeLines().size(), 1000u);
  EXPECT_EQ(game_->CodeLines().front(), "0.0");
  PressCorrect(2);  // the last segment, then the story again from its start
  const auto& lines = game_->CodeLines();
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "2.0");
  EXPECT_EQ(lines[899], "10.99");
  EXPECT_EQ(lines.back(), "0.99");
  EXPECT_EQ(game_->ScrollOffset(), 987);
  EXPECT_LE(game_->ThumbTop() + game_->ThumbHeight(), 386);
  Click(MainX() + 693, 10);
  EXPECT_EQ(game_->ScrollOffset(), 0);
  EXPECT_EQ(game_->ThumbTop(), 10);
}

// Once its texts and glyphs exist, a tick and a frame in which nothing changes allocate nothing.
TEST_F(WorkMinigameTest, SteadyTicksAllocateNothing) {
  Load();
  for (const Mode mode : {Mode::Normal, Mode::Unlimited}) {
    Make(mode);
    ToPlaying();
    PressCorrect(10);
    game_->Draw(Screen());
    testing::AllocationCounter counter;
    for (int frame = 0; frame < 3; ++frame) {
      Step();
      game_->Draw(Screen());
    }
    EXPECT_EQ(counter.Count(), 0) << static_cast<int>(mode);
  }
}

}  // namespace
}  // namespace velmora::scenes::work_test
