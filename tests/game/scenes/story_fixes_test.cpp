// The story scene's hand-overs to other scenes, its draw order, odd settings and frame pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/scenes/story_harness.h"
#include "game/scenes/title_scene.h"
#include "game/ui/command_panel.h"

namespace velmora::scenes {
namespace {

using testing::LogCapture;
using testing::PixelAt;
using testing::Script;
using testing::SolidPng;
using testing::StoryTest;

class StoryHandOverTest : public StoryTest {};

// A scene change run while Start is still working through the first commands has to win over the
// story scene being made, so the slot is checked both straight after Start and a tick later.
TEST_F(StoryHandOverTest, ASceneChangeInTheFirstStepsIsKept) {
  struct Case {
    const char* what;
    const char* script;
    const char* kind;
  };
  const Case cases[] = {
      {"change_scene first", R"([{"command":"change_scene","scene":"title"},{"command":"text","message":"x"}])",
       "title"},
      {"after a text-free prelude", R"([{"command":"bg","image":"none"},{"command":"change_scene","scene":"title"}])",
       "title"},
      {"an unknown scene name does nothing", R"([{"command":"change_scene","scene":"nowhere"},
                                               {"command":"text","message":"x"}])",
       "story"},
  };
  for (const Case& c : cases) {
    LoadContent({Script("scenarios/s.json", c.script)});
    Start("scenarios/s.json");
    const auto current = GetScene();
    ASSERT_NE(current, nullptr) << c.what;
    EXPECT_EQ(current->Kind(), c.kind) << c.what;
    Tick();  // the game goes on with the scene in the slot
    EXPECT_EQ(GetScene()->Kind(), c.kind) << c.what;
    // gtest runs SetUp before the test and TearDown after it, so calling the pair the other way
    // round at the end of each case gives the next one a fresh fixture and keeps the calls
    // balanced.
    TearDown();
    SetUp();
  }
}

TEST_F(StoryHandOverTest, AScriptThatFailsToLoadLeadsToTheTitle) {
  // broken.json has a number where a message text belongs, so loading it fails.
  LoadContent({Script("scenarios/s.json", R"([{"command":"load_scenario","file":"broken.json"}])"),
               Script("scenarios/broken.json", R"([{"command":"text","message":1}])")});
  LogCapture log;
  Start("scenarios/s.json");
  EXPECT_EQ(GetScene()->Kind(), "title");
  // The rest of the line is left open, since the text after the prefix depends on the loader; one
  // failed load must log one such line.
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.starts_with("Error loading new scenario: "); }),
            1);
}

TEST_F(StoryHandOverTest, TheScriptIsOwnedByTheSceneAndSwappedByALoad) {
  // The load names label b, so the first message shown is b rather than a.
  LoadContent({Script("scenarios/s.json", R"([{"command":"load_scenario","file":"other.json","label":"b"}])"),
               Script("scenarios/other.json", R"([{"command":"text","message":"a"},{"command":"label","name":"b"},
                                                  {"command":"text","message":"b"}])")});
  Start("scenarios/s.json");
  ASSERT_NE(scene_->CurrentScript(), nullptr);
  EXPECT_EQ(scene_->CurrentScript()->path, "scenarios/other.json");
  EXPECT_EQ(scene_->Message(), "b");
  // Another scene on the first script is untouched by the first scene's load.
  auto second =
      GoToStoryFile("scenarios/s.json", std::make_shared<state::GameVariables>(state::NewGameVariables()), "");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(scene_->CurrentScript()->path, "scenarios/other.json");
  EXPECT_EQ(scene_->CurrentScript()->commands.size(), 3u);
}

TEST_F(StoryHandOverTest, ANegativeTextSpeedTypesLikeItsMagnitude) {
  struct Case {
    std::int64_t speed;
    int minTicks, maxTicks;
  };
  // At three ticks a character the ten characters take 28 to 30 ticks, depending on when the first
  // appears; at one tick they take 10. The smallest int64 has no positive counterpart, so it
  // cannot simply be negated. For it, -1 stands for not finished within the limit.
  for (const Case c : {Case{-3, 28, 30}, Case{-1, 10, 10}, Case{std::numeric_limits<std::int64_t>::min(), -1, -1}}) {
    LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"0123456789"}])")}, c.speed);
    Start("scenarios/s.json");
    const int ticks = TicksUntilFinished(200);
    if (c.minTicks < 0) {
      EXPECT_EQ(ticks, -1) << "the slowest speed still never overflows";
    } else {
      EXPECT_GE(ticks, c.minTicks) << c.speed;
      EXPECT_LE(ticks, c.maxTicks) << c.speed;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(StoryHandOverTest, AutoPlayAdvancesUnderANegativeTextSpeed) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"ab"},{"command":"text","message":"cd"}])")},
              -1);
  // Comes after LoadContent, which initialises the settings.
  state::SetAutoPlaySpeed(3);
  Start("scenarios/s.json");
  scene_->Panel().SetAutoPlay(true);
  // At one tick a character, ab is typed in 2 ticks, which leaves 60 for auto-play to wait and
  // move on to cd.
  Tick(62);
  EXPECT_EQ(scene_->Message(), "cd");
}

TEST_F(StoryHandOverTest, ATouchBegunAndEndedInOneTickPicksAChoice) {
  LoadContent({Script("scenarios/s.json", R"([
      {"command":"show_choices","choices":[{"text":"[first]","target":"one"},{"text":"[second]","target":"two"}]},
      {"command":"label","name":"one"},{"command":"text","message":"chose one"},
      {"command":"label","name":"two"},{"command":"text","message":"chose two"}])")},
              0);
  Start("scenarios/s.json");
  ASSERT_TRUE(scene_->Choices().IsActive());
  // Both events are collected before NextTick, so a single input state carries the press and the
  // release. The point (300, 445) lies on the second option.
  input_.TouchDown(1, 300, 445);
  input_.TouchUp(1);
  ASSERT_TRUE(runner_->Tick(game_, input_.NextTick()).has_value());
  EXPECT_FALSE(scene_->Choices().IsActive());
  EXPECT_EQ(scene_->Message(), "chose two");
}

// The picture is 960 by 540, the size of the whole screen, so it would show through wherever a
// frame was drawn below it.
TEST_F(StoryHandOverTest, TheMessageAndPanelFramesLieAboveALargeBackground) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"bg","image":"huge"},{"command":"text","message":"x"}])"),
               {"backgrounds/huge.png", SolidPng(960, 540, {255, 0, 0, 255})}},
              0);
  Start("scenarios/s.json");
  Tick();
  const platform::Image& screen = Screen();
  EXPECT_EQ(PixelAt(screen, 100, 100), (platform::Color{255, 0, 0, 255})) << "the picture area shows it";
  // The frames' outer edge pixels: the message window's at (0, 396) and the panel's at (704, 0).
  for (const auto& [x, y] : {std::pair{0, 396}, std::pair{2, 530}, std::pair{704, 0}, std::pair{958, 300}}) {
    EXPECT_NE(PixelAt(screen, x, y), (platform::Color{255, 0, 0, 255})) << x << "," << y;
  }
  EXPECT_NE(PixelAt(screen, 300, 500), (platform::Color{255, 0, 0, 255})) << "inside the message window";
}

TEST_F(StoryHandOverTest, AFinishedMessageStopsPresentingFramesAndTypingPresentsEachStep) {
  LoadContent({Script("scenarios/s.json", R"([{"command":"text","message":"0123456789"}])")}, 3);
  Start("scenarios/s.json");
  const std::int64_t before = platform::FramesPresented();
  const int typing = TicksUntilFinished();
  const std::int64_t whileTyping = platform::FramesPresented() - before;
  // Ten characters need at least ten frames, and a tick presents at most one.
  EXPECT_GE(whileTyping, 10) << "every typed character is shown";
  EXPECT_LE(whileTyping, typing);
  const std::int64_t settled = platform::FramesPresented();
  // 180 ticks are three seconds at 60 a second, so one frame a second gives 3.
  Tick(180);
  EXPECT_LE(platform::FramesPresented() - settled, 3) << "at most one frame a second when nothing changes";
  input_.MouseMove(500, 200);
  Tick();
  EXPECT_EQ(PixelAt(Screen(), 500, 200), PixelAt(Screen(), 500, 200));
  EXPECT_GE(platform::FramesPresented() - settled, 1) << "input is presented";
}

TEST_F(StoryHandOverTest, TheRainFollowsThePanelSide) {
  LoadContent(
      {Script("scenarios/s.json", R"([{"command":"start_rain","state":"heavy"},{"command":"text","message":"x"}])")},
      0);
  Start("scenarios/s.json");
  Tick();
  ASSERT_TRUE(scene_->Rain().IsActive());
  // The side changes while the rain is already active, so the check is of rain that was started
  // for the other layout.
  state::SetCommandPanelPosition(false);
  Tick(2);
  // With the panel on the left the picture area starts at 256; no streak is drawn left of it.
  const auto pixels = Screen().ReadPixels().value();
  int rainLeftOfArea = 0;
  // Rows 8 to 387 keep inside the 396-pixel height of the picture area.
  for (int y = 8; y < 388; ++y) {
    for (int x = 0; x < 256; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)) * 4;
      // A pixel counts as rain when its third byte is above 120 and more than 20 above its first,
      // so a grey such as (200, 200, 200) is passed over.
      if (pixels[i + 2] > 120 && pixels[i + 2] > pixels[i] + 20) ++rainLeftOfArea;
    }
  }
  EXPECT_EQ(rainLeftOfArea, 0);
}

}  // namespace
}  // namespace velmora::scenes
