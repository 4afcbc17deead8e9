/*
 * Runs the story scene without a window: small JSON scripts are loaded as content, one of them is
 * started, and ticks and taps then drive it. The tests read the scene back through its message,
 * displayed text, index and state, and the last one reads the drawn pixels. LoadContent comes
 * before Start, and its last argument sets the text speed, which decides how many ticks a message
 * needs. Tick counts are compared exactly where the timing is fixed, so a change in the order of
 * work within a tick shows up here.
 */
#include <gtest/gtest.h>

#include "game/scenes/story_harness.h"
#include "game/ui/command_panel.h"

namespace velmora::scenes {
namespace {

using testing::LogCapture;
using testing::PixelAt;
using testing::Script;
using testing::SolidPng;
using testing::StoryTest;

// Must stay equal to the message written out in the scripts below, which repeat it inside raw
// string literals.
constexpr const char* kTenCharacters = "0123456789";

class StorySceneTest : public StoryTest {};

// Ten characters have nine gaps of three ticks, 27 in all, and the first character takes one to
// three ticks more depending on where the running counter stands. That gives the range 28 to 30
// instead of one number.
TEST_F(StorySceneTest, TypesTenCharactersInTwentyEightToThirtyTicksAtSpeedThree) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"0123456789"},
                                              {"command":"text","message":"0123456789"}])")});
  Start("scenarios/s.json");
  EXPECT_EQ(scene_->Message(), kTenCharacters);
  const int first = TicksUntilFinished();
  EXPECT_GE(first, 28);
  EXPECT_LE(first, 30);
  EXPECT_EQ(scene_->DisplayedText(), kTenCharacters);
  // Five is no multiple of three, so the second message starts at another point of the three-tick
  // cycle and still has to fit the same range.
  Tick(5);  // the tick counter runs on between messages
  Tap();
  EXPECT_EQ(scene_->ScenarioIndex(), 1);
  const int second = TicksUntilFinished();
  EXPECT_GE(second, 28);
  EXPECT_LE(second, 30);
}

// Speed zero still needs one tick: Start only sets the message, and the tick after it shows the
// text.
TEST_F(StorySceneTest, SpeedZeroShowsTheMessageAtOnce) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"0123456789"}])")}, 0);
  Start("scenarios/s.json");
  EXPECT_EQ(TicksUntilFinished(), 1);
  EXPECT_EQ(scene_->DisplayedText(), kTenCharacters);
}

TEST_F(StorySceneTest, InlineWaitHoldsFiveCharactersForOneSecond) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"01234{wait:1.0}56789"}])")}, 1);
  Start("scenarios/s.json");
  // The wait marker is taken out of the message, so only the ten visible characters remain.
  EXPECT_EQ(scene_->Message(), kTenCharacters);
  // Both loops have an upper bound, so a scene that never reaches the expected text fails the test
  // instead of hanging it.
  int ticks = 0;
  while (scene_->DisplayedText() != "01234" && ticks < 100) Tick(), ++ticks;
  ASSERT_EQ(scene_->DisplayedText(), "01234");
  int held = 0;
  while (scene_->DisplayedText() == "01234" && held < 200) Tick(), ++held;
  // The pause starts in the tick after the fifth character and lasts 60 ticks; the sixth
  // character comes one tick after it ends.
  EXPECT_EQ(held, 62);
  EXPECT_EQ(scene_->DisplayedText(), "012345");
}

// The first tap on an unfinished message only completes it, running past both pauses at once, and
// leaves the index alone. Only a tap on a finished message moves on.
TEST_F(StorySceneTest, ATapDuringAPauseCompletesAndTheNextTapAdvances) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"ab{wait:5}cd{wait:5}ef"},
                                              {"command":"text","message":"next"}])")},
              1);
  Start("scenarios/s.json");
  // At speed 1 the two letters are out after a few ticks, and the pause of 5 s lasts 300, so ten
  // ticks end well inside it.
  Tick(10);
  EXPECT_EQ(scene_->DisplayedText(), "ab");
  Tap();
  EXPECT_TRUE(scene_->IsMessageFinished());
  EXPECT_EQ(scene_->DisplayedText(), "abcdef");
  EXPECT_EQ(scene_->ScenarioIndex(), 0);
  Tap();
  EXPECT_EQ(scene_->ScenarioIndex(), 1);
  EXPECT_EQ(scene_->Message(), "next");
}

TEST_F(StorySceneTest, WaitCommandHoldsTheWaitingStateForItsDuration) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"wait","duration":0.5},
                                              {"command":"text","message":"after"}])")});
  Start("scenarios/s.json");
  EXPECT_EQ(scene_->CurrentState(), StateWaiting);
  int ticks = 0;
  // A tap takes one tick here, so the loop counts ticks while tapping on each of them.
  while (scene_->CurrentState() == StateWaiting && ticks < 100) {
    Tap();  // taps do not cut a wait short
    ++ticks;
  }
  // Half a second is 30 ticks, and the state changes on the tick after them.
  EXPECT_EQ(ticks, 31);
  EXPECT_EQ(scene_->CurrentState(), StateMessage);
  EXPECT_EQ(scene_->Message(), "after");
}

// The jump goes over index 1 to the label at index 2, and execution runs on through commands that
// show nothing until it reaches a text. The money check fails, since 1000 is less than 5000, so
// the false target is taken and the rich branch is never shown.
TEST_F(StorySceneTest, JumpsBranchesAndLoadsScriptsAtALabel) {
  LoadContent(
      {
          Script("scenarios/s.json", R"([
        {"command":"jump","target":"there"},
        {"command":"text","message":"skipped"},
        {"command":"label","name":"there"},
        {"command":"add_money","amount":-9000},
        {"command":"if_money","operator":">=","value":5000,"true_target":"rich","false_target":"poor"},
        {"command":"label","name":"rich"},
        {"command":"text","message":"rich"},
        {"command":"label","name":"poor"},
        {"command":"text","message":"poor"},
        {"command":"load_scenario","file":"other.json","label":"b"}])"),
          Script("scenarios/other.json", R"([
        {"command":"label","name":"a"},{"command":"text","message":"in a"},
        {"command":"label","name":"b"},{"command":"text","message":"in b"}])"),
      },
      0);
  Start("scenarios/s.json");
  EXPECT_EQ(scene_->Message(), "poor");
  // The script takes away 9000, so this also fixes the starting money at 10000.
  EXPECT_EQ(scene_->Variables().Money, 1000);
  // Lets the message finish at speed 0; otherwise the tap below would complete it instead of going
  // on to load_scenario.
  Tick();
  LogCapture log;
  Tap();
  EXPECT_EQ(scene_->Message(), "in b");
  EXPECT_EQ(scene_->CurrentScenarioFile(), "other.json");
  // Label b stands at index 2 of the other script, and the scene runs on from it to the text at
  // index 3.
  EXPECT_EQ(scene_->ScenarioIndex(), 3);
  EXPECT_TRUE(log.Contains("LoadScenario: jumping to label 'b' (index 2)"));
}

TEST_F(StorySceneTest, APickedChoiceFollowsItsTargetAndLaterTapsWaitForTheCooldown) {
  LoadContent({Script("scenarios/s.json", R"([
      {"command":"show_choices","choices":[{"text":"[first]","target":"one"},{"text":"[second]","target":"two"}]},
      {"command":"text","message":"after choices"},
      {"command":"label","name":"one"},{"command":"text","message":"chose one"},
      {"command":"label","name":"two"},{"command":"text","message":"chose two"},
      {"command":"text","message":"later"}])")},
              0);
  Start("scenarios/s.json");
  ASSERT_TRUE(scene_->Choices().IsActive());
  // Two options of 28 pixels fill the 56 rows from 412 to 467, so the second one starts at 440.
  // The tap points below depend on these heights.
  ASSERT_EQ(scene_->Choices().Heights(), (std::vector<int>{28, 28}));
  Tap(300, 468);  // the options cover y 412..467: below them
  Tap(31, 445);   // left of them
  Tap(672, 445);  // right of them
  EXPECT_TRUE(scene_->Choices().IsActive());
  // Created only now, so that the first captured line is the one written by the pick.
  LogCapture log;
  Tap(300, 445);  // the second option, y 440..467
  EXPECT_FALSE(scene_->Choices().IsActive());
  EXPECT_EQ(scene_->Message(), "chose two");
  // A plain string in the script is logged as a text keyed by language, here under ja.
  EXPECT_EQ(log.lines.front(), R"(Choice selected: {"ja":"[second]"})");
  Tap();  // within the cooldown: ignored
  Tap();
  EXPECT_EQ(scene_->Message(), "chose two");
  // The two ignored taps and this tick let the cooldown run out, so the next tap counts again.
  Tick();
  Tap();
  EXPECT_EQ(scene_->Message(), "later");
}

TEST_F(StorySceneTest, AChoiceWithoutTargetGoesOnAfterTheChoices) {
  LoadContent({Script("scenarios/s.json", R"([
      {"command":"show_choices","choices":[{"text":"[only]"},{"text":"[missing]","target":"nowhere"}]},
      {"command":"text","message":"after choices"}])")},
              0);
  Start("scenarios/s.json");
  // Row 420 lies in the first option, which has no target, so the script simply goes on with the
  // command after the choices.
  Tap(300, 420);
  EXPECT_EQ(scene_->Message(), "after choices");
}

TEST_F(StorySceneTest, ReadSkipPassesReadMessagesOneTickEachAndStopsAtAnUnreadOne) {
  const std::string script = R"([{"command":"text","message":"one"},{"command":"text","message":"two"},
                                 {"command":"text","message":"three"},{"command":"text","message":"new"}])";
  LoadContent({Script("scenarios/s.json", script)}, 1);
  Start("scenarios/s.json");
  // A message counts as read once it has been shown to its end. The last tap only sets the fourth
  // message, which stays unfinished and therefore unread.
  for (int i = 0; i < 3; ++i) {  // read the first three to their end
    TicksUntilFinished();
    Tap();
  }
  ASSERT_EQ(scene_->Message(), "new");

  Start("scenarios/s.json");  // the same script again, now with read skip
  scene_->Panel().SetKiSkip(true);
  std::vector<std::string> seen;
  for (int i = 0; i < 9; ++i) {
    Tick();
    // The exclamation mark records that the message was finished on that tick, which tells a
    // complete text from one still being typed.
    seen.push_back(scene_->DisplayedText() + (scene_->IsMessageFinished() ? "!" : ""));
  }
  // Each read message is shown complete for one tick and passed in the next (which sets the
  // following message, not yet shown); the unread one types normally.
  EXPECT_EQ(seen, (std::vector<std::string>{"one!", "", "two!", "", "three!", "", "n", "ne", "new!"}));
  // Read skip does not carry on once the new message is finished, although it has by then been
  // shown in full.
  Tick(30);
  EXPECT_EQ(scene_->Message(), "new") << "an unread message waits for a tap";
}

TEST_F(StorySceneTest, AutoPlayAdvancesAfterTheConfiguredWait) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"ab"},{"command":"text","message":"cd"}])")},
              1);
  // Speed 3 means a wait of one second, or 60 ticks. The two letters are typed within that time at
  // text speed 1, so typing does not lengthen the wait.
  state::SetAutoPlaySpeed(3);  // one second
  Start("scenarios/s.json");
  scene_->Panel().SetAutoPlay(true);
  int ticks = 0;
  while (scene_->Message() == "ab" && ticks < 200) Tick(), ++ticks;
  // Measured from when the message was set, which was before the first tick.
  EXPECT_EQ(ticks, 61);
  EXPECT_EQ(scene_->Message(), "cd");
}

// A script started as aya.json at its label is recorded under opening.json, with the index inside
// the script: 1, because the label takes 0. Marks looked up under the script's own file name would
// not match this.
TEST_F(StorySceneTest, ReadMarksSurviveARestartUnderTheOpeningName) {
  LoadContent(
      {Script("scenarios/aya.json", R"([{"command":"label","name":"aya_1"},{"command":"text","message":"hello"}])")},
      0);
  Start("scenarios/aya.json", "aya_1");
  TicksUntilFinished();
  EXPECT_TRUE(state::IsRead("opening.json", 1, "hello"));
  const std::string expectedKey = state::generateMessageHash("opening.json", 1, "hello");
  // Clears the marks in memory and reads them again, so the next check can only pass on what was
  // saved to disk.
  state::ResetReadHistory();  // as at the next start of the program
  state::InitReadHistory();
  EXPECT_TRUE(state::IsRead("opening.json", 1, "hello"));
  EXPECT_NE(testing::ReadText("savedata/read_history.json").find(expectedKey), std::string::npos);
}

TEST_F(StorySceneTest, DrawsBackgroundFaceAndTextWhereTheLayoutSays) {
  const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
  auto font = platform::FontSource::Parse(content->Read("fonts/PixelMplus12-Regular.ttf").value()).value();
  // The width of one square decides how many fit on a line, so the test asks the same font for it
  // instead of fixing a number. An advance of 24 would give 23 squares, 552 of the 556 pixels.
  const int square = font->Face(24).value()->Advance("■");
  // With a face 100 wide the text starts at x 132 and wraps at 556 pixels: a line and a bit.
  const int perLine = 556 / square;
  std::string text;
  // Three squares more than fit, so the second line must hold exactly three.
  for (int i = 0; i < perLine + 3; ++i) text += "■";
  LoadContent(
      {
          Script("scenarios/s.json", R"([{"command":"bg","image":"sky"},{"command":"text","message":")" + text +
                                         R"(","face_image":"face"}])"),
          {"backgrounds/sky.png", SolidPng(690, 382, {0, 0, 255, 255})},
          {"characters_face/face.png", SolidPng(100, 100, {255, 0, 0, 255})},
      },
      0);
  Start("scenarios/s.json");
  Tick();
  const platform::Image& screen = Screen();
  // The picture's top left corner is at (7, 7). With 690 by 382 pixels its last one is at (696,
  // 388), since 7 + 690 - 1 = 696 and 7 + 382 - 1 = 388.
  EXPECT_EQ(PixelAt(screen, 7, 7), (platform::Color{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(screen, 696, 388), (platform::Color{0, 0, 255, 255}));
  // The face spans 100 pixels each way from (16, 412), so its last pixel is (115, 511).
  EXPECT_EQ(PixelAt(screen, 16, 412), (platform::Color{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(screen, 115, 511), (platform::Color{255, 0, 0, 255}));
  const auto pixels = screen.ReadPixels().value();
  // Looks for text ink in a half-open rectangle of the screen, which is 960 pixels wide with four
  // bytes a pixel. Asking for both red and green keeps the blue background and the red face from
  // counting as text.
  const auto whiteIn = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)) * 4;
        if (pixels[i] > 128 && pixels[i + 1] > 128) return true;
      }
    }
    return false;
  };
  // Rows with ink in the first text column: two runs, 28 pixels apart.
  std::vector<int> rows;
  for (int y = 412; y < 530; ++y) {
    if (whiteIn(132, 132 + square, y, y + 1)) rows.push_back(y);
  }
  ASSERT_FALSE(rows.empty());
  const int firstTop = rows.front();
  // Skips the rows of the first square by looking more than one advance below its top; the next
  // inked row is the top of the second line.
  const auto secondTop = std::find_if(rows.begin(), rows.end(), [&](int y) { return y > firstTop + square; });
  ASSERT_NE(secondTop, rows.end());
  EXPECT_EQ(*secondTop - firstTop, 28);
  // Two rows less than the line distance, 26 at a distance of 28, so a check of the first line
  // cannot reach ink of the second.
  const int lineInk = *secondTop - firstTop - 2;
  EXPECT_FALSE(whiteIn(117, 131, 412, 530)) << "nothing between the face and the text";
  // The last square that fits must be there and nothing may follow it, which pins the wrap to
  // exactly perLine squares.
  EXPECT_TRUE(whiteIn(132 + square * (perLine - 1), 132 + square * perLine, firstTop, firstTop + lineInk))
      << "the first line is full";
  EXPECT_FALSE(whiteIn(132 + square * perLine, 690, firstTop, firstTop + lineInk)) << "and wraps at its width";
  EXPECT_TRUE(whiteIn(132 + square * 2, 132 + square * 3, *secondTop, *secondTop + lineInk));
  EXPECT_FALSE(whiteIn(132 + square * 3, 690, *secondTop, *secondTop + lineInk)) << "the rest: three squares";
  EXPECT_FALSE(whiteIn(132, 690, *secondTop + 28, 530)) << "no third line";
}

}  // namespace
}  // namespace velmora::scenes
