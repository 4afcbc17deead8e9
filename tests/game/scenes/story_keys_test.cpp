// The story scene's keys: each does what a tap or a panel button does.
#include <gtest/gtest.h>

#include "game/scenes/story_harness.h"
#include "game/ui/command_panel.h"
#include "game/ui/config_window.h"

namespace velmora::scenes {
namespace {

using platform::Key;
using testing::Script;
using testing::StoryTest;

class StoryKeysTest : public StoryTest {
 protected:
  // Down for one tick, up before the next.
  void Press(Key key) {
    // KeyUp is collected for the next tick, so the scene sees the key held during one tick, and a
    // second Press of the same key counts as a new one.
    input_.KeyDown(key);
    Tick();
    input_.KeyUp(key);
  }
};

TEST_F(StoryKeysTest, SpaceAndEnterCompleteAndAdvanceLikeATap) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"first message"},
      {"command":"text","message":"second"},{"command":"text","message":"third"}])")});
  Start("scenarios/s.json");
  // At the default speed of 3, one tick cannot finish thirteen characters, so the first press
  // completes the message instead of advancing.
  Tick();
  ASSERT_FALSE(scene_->IsMessageFinished());
  Press(Key::Space);
  EXPECT_TRUE(scene_->IsMessageFinished()) << "the first press shows the whole message";
  EXPECT_EQ(scene_->Message(), "first message");
  Press(Key::Space);
  EXPECT_EQ(scene_->Message(), "second");
  // Enter is pressed on a finished message, so it advances at once rather than completing the
  // text.
  TicksUntilFinished();
  Press(Key::Enter);
  EXPECT_EQ(scene_->Message(), "third");
}

TEST_F(StoryKeysTest, TabAAndEscapeWorkThePanelsModesAndTheConfigWindow) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"hello"}])")});
  Start("scenarios/s.json");
  Press(Key::Tab);
  EXPECT_TRUE(scene_->Panel().IsKiSkip());
  Press(Key::A);
  EXPECT_TRUE(scene_->Panel().IsAutoPlay());
  EXPECT_FALSE(scene_->Panel().IsKiSkip()) << "one mode at a time, as with the buttons";
  Press(Key::A);
  EXPECT_FALSE(scene_->Panel().IsAutoPlay());

  Press(Key::Escape);
  EXPECT_TRUE(scene_->Config().IsVisible());
  Press(Key::Space);  // the config window has the keys: the message stays as it is
  EXPECT_EQ(scene_->Message(), "hello");
  Press(Key::Escape);
  EXPECT_FALSE(scene_->Config().IsVisible());
  // One more tick delivers the release of Escape and shows that the window stays closed.
  Tick();
  EXPECT_FALSE(scene_->Config().IsVisible()) << "the Escape that closed it does not open it again";
}

TEST_F(StoryKeysTest, HoldingCtrlSkipsEveryMessageAndReleasingItRestoresTheModes) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"one"},{"command":"text","message":"two"},
      {"command":"text","message":"three"},{"command":"text","message":"four"},{"command":"text","message":"five"},
      {"command":"text","message":"six"},{"command":"text","message":"seven"}])")});
  Start("scenarios/s.json");
  // Auto-play is on first, so the test can tell restoring the earlier mode from simply switching
  // skipping off.
  scene_->Panel().SetAutoPlay(true);
  input_.KeyDown(Key::Ctrl);
  Tick(4);
  EXPECT_TRUE(scene_->Panel().IsMiSkip());
  const std::string reached = scene_->Message();
  EXPECT_NE(reached, "one") << "unread messages pass too";
  input_.KeyUp(Key::Ctrl);
  Tick();
  EXPECT_FALSE(scene_->Panel().IsMiSkip());
  EXPECT_TRUE(scene_->Panel().IsAutoPlay()) << "auto-play was on before Ctrl";
  // Auto-play would move the messages on by itself, so it goes off before the stopped message is
  // noted.
  scene_->Panel().SetAutoPlay(false);
  const std::string stopped = scene_->Message();
  Tick(20);
  EXPECT_EQ(scene_->Message(), stopped) << "skipping stops with the key";
}

TEST_F(StoryKeysTest, UpDownAndEnterChooseWithTheFocusDrawn) {
  LoadContent({Script("scenarios/s.json", R"([
      {"command":"show_choices","choices":[{"text":"[first]","target":"one"},{"text":"[second]","target":"two"},
                                           {"text":"[third]","target":"three"}]},
      {"command":"label","name":"one"},{"command":"text","message":"chose one"},
      {"command":"label","name":"two"},{"command":"text","message":"chose two"},
      {"command":"label","name":"three"},{"command":"text","message":"chose three"}])")},
              0);
  Start("scenarios/s.json");
  ASSERT_TRUE(scene_->Choices().IsActive());
  Press(Key::Enter);
  EXPECT_TRUE(scene_->Choices().IsActive()) << "Enter picks nothing before a choice is focused";
  EXPECT_EQ(scene_->Choices().Focused(), -1);

  const int x = config::GetMainWindowX() + 28;  // left of the text, on the bar
  // Both rows are sampled before a choice has the focus, as the later checks compare against these
  // colours.
  const platform::Color secondRow = testing::PixelAt(Screen(), x, 455);
  const platform::Color firstRow = testing::PixelAt(Screen(), x, 425);
  Press(Key::Up);  // from nothing, Up focuses the last; then the focus wraps
  EXPECT_EQ(scene_->Choices().Focused(), 2);
  // Down from 2, the last of three, wraps to 0; the next Down gives 1, so the first row has had
  // the focus and lost it before it is compared.
  Press(Key::Down);
  EXPECT_EQ(scene_->Choices().Focused(), 0);
  Press(Key::Down);
  EXPECT_EQ(scene_->Choices().Focused(), 1);
  // The focused option's row (y 440..467) is lighter; the first row is as it was.
  EXPECT_GT(testing::PixelAt(Screen(), x, 455).r, secondRow.r);
  EXPECT_EQ(testing::PixelAt(Screen(), x, 425).r, firstRow.r);
  Press(Key::Enter);
  EXPECT_FALSE(scene_->Choices().IsActive());
  EXPECT_EQ(scene_->Message(), "chose two");
}

TEST_F(StoryKeysTest, RightClickOrHHidesTheWindowsUntilTheNextClickOrKeyWhichDoesNothingElse) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"a long first message"},
      {"command":"text","message":"second"}])")});
  Start("scenarios/s.json");
  // Three ticks leave the message partly typed, so the text can show whether the story goes on.
  Tick(3);
  const std::string typed = scene_->DisplayedText();
  input_.RightButton(300, 200);
  Tick();
  ASSERT_TRUE(scene_->IsWindowHidden());
  // At three ticks a character, thirty ticks would type about ten more if the story were running.
  Tick(30);
  EXPECT_EQ(scene_->DisplayedText(), typed) << "the story waits while the window is hidden";
  // The script sets no background, so black shows where the message window was.
  EXPECT_EQ(testing::PixelAt(Screen(), 300, 470), (platform::Color{0, 0, 0, 255})) << "no message window";
  Tap();
  EXPECT_FALSE(scene_->IsWindowHidden());
  EXPECT_EQ(scene_->DisplayedText(), typed) << "the click that shows the window does not complete the message";
  ASSERT_GT(TicksUntilFinished(), 0);
  Press(Key::H);
  ASSERT_TRUE(scene_->IsWindowHidden());
  // Escape opens the config window in the normal view; with the windows hidden it is used up by
  // showing them again.
  Press(Key::Escape);
  EXPECT_FALSE(scene_->IsWindowHidden());
  EXPECT_FALSE(scene_->Config().IsVisible());
  EXPECT_EQ(scene_->Message(), "a long first message");
  EXPECT_NE(testing::PixelAt(Screen(), 300, 470), (platform::Color{0, 0, 0, 255}));
}

// Light pixels of the message area (the white text and the light-blue mark; the panel is elsewhere).
int LightPixelsOfTheMessage(const platform::Image& screen) {
  const auto pixels = screen.ReadPixels();
  // -1 cannot be a count, so it marks pixels that could not be read.
  if (!pixels) return -1;
  int light = 0;
  const int left = config::GetMainWindowX() + config::kMessageTextX;
  for (int y = config::kMessageTextY; y < config::kMessageTextY + 100; ++y) {
    // Twenty pixels past the text width leave room for the mark after the text.
    for (int x = left; x < left + config::kMessageTextWidth + 20; ++x) {
      // The comparison adds 0 or 1. A pixel takes four bytes and the second is tested: at width
      // 960, point (2, 1) gives (960 + 2) * 4 + 1 = 3849.
      light += (*pixels)[(static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.Width()) +
                          static_cast<std::size_t>(x)) *
                             4 +
                         1] > 180;
    }
  }
  return light;
}

TEST_F(StoryKeysTest, TheContinueMarkShowsOnlyWhenAWholeMessageWaitsForThePlayer) {
  LoadContent(
      {Script("scenarios/s.json", R"([{"command":"text","message":"hello"},{"command":"text","message":"x"}])")});
  Start("scenarios/s.json");
  Tick();
  EXPECT_FALSE(scene_->WaitsForPlayer()) << "still typing";
  ASSERT_GT(TicksUntilFinished(), 0);
  // The extra tick after the text is complete lets the screen show the waiting mark before it is
  // counted.
  Tick();
  EXPECT_TRUE(scene_->WaitsForPlayer());
  const int withMark = LightPixelsOfTheMessage(Screen());
  // WaitsForPlayer is asked without a tick in between, so it has to follow the mode as it stands
  // and not a stored result of the last tick.
  scene_->Panel().SetMiSkip(true);
  EXPECT_FALSE(scene_->WaitsForPlayer()) << "skipping goes on by itself";
  scene_->Panel().SetAutoPlay(true);
  EXPECT_FALSE(scene_->WaitsForPlayer()) << "so does auto-play";
  input_.MouseMove(1, 1);  // an input, so the frame is drawn again
  Tick();
  // If auto-play had already moved on to x, the two counts would compare different texts.
  ASSERT_EQ(scene_->Message(), "hello");
  EXPECT_GT(withMark, LightPixelsOfTheMessage(Screen())) << "the mark is drawn after the text, and only then";
}

}  // namespace
}  // namespace velmora::scenes
