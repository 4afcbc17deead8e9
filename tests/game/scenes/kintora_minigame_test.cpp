// The training minigame: taps count only while playing, 50 clicks in ten seconds play the clear
// animation before the result, the auto button clicks ten times a second, the close button pays
// every click, the result line, the gauge colours, a clear animation that never ends by itself,
// and callbacks that run once.
#include "game/scenes/kintora_minigame.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/animation/allocation_counter.h"
#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "test_support.h"

namespace velmora::scenes {
namespace {

using platform::Color;
using testing::LogCapture;
using testing::PixelAt;
using testing::StripPng;
using testing::ToBytes;
using Phase = KintoraGamePhase;

constexpr Color kBlack{0, 0, 0, 255};
// The red and yellow of the gauge's filled part and the grey behind it, compared exactly with
// drawn pixels.
constexpr Color kRed{255, 100, 100, 255};
constexpr Color kYellow{255, 200, 0, 255};
constexpr Color kGaugeBackground{40, 40, 40, 255};
constexpr int kTicksPerSecond = 60;
// 600 ticks. A tap also takes a tick, so tests subtract their clicks from this to land on the
// exact tick where time runs out.
constexpr int kLimitTicks = 10 * kTicksPerSecond;  // from the tick the playing phase began
// A tap away from the picture's edges and from every button.
constexpr int kTapX = 300;
constexpr int kTapY = 200;

// Twelve looping frames: after thirteen single steps the index is 1 again.
constexpr const char* kPlayingConfig = R"({"frame_width":4,"frame_height":4,"frame_count":12,"fps":10,"loop":true})";
// Thirty-one frames at 10 fps last 3.1 seconds, or 186 ticks, and then stop, since it does not
// loop.
constexpr const char* kClearConfig = R"({"frame_width":4,"frame_height":4,"frame_count":31,"fps":10,"loop":false})";

// The defaults give complete content, and a test names just the part it leaves out. Designated
// initialisers must follow the order of these fields, so moving one can break the calls below.
struct ContentOptions {
  bool playingSheet = true;
  const char* clearConfig = kClearConfig;  // nullptr: no clear animation
  bool closePicture = true;
  bool autoPictures = true;
};

class KintoraMinigameTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The panel side is global configuration and decides where the buttons stand, so each test
    // starts from the right-hand side and TearDown puts it back.
    config::SetCommandPanelRight(true);
  }
  void TearDown() override {
    // The game goes first, while the managers and assets it works with still exist. The base
    // fixture is torn down last.
    game_.reset();
    platform::SetCurrentInput({});
    config::SetCommandPanelRight(true);
    animation::ResetGlobalManager();
    audio::ResetGlobalManager();
    assets::ResetStore();
    // The asset code was given a raw pointer into tree_, so it is cleared here before the
    // fixture's members are destroyed.
    assets::SetFileTree(nullptr);
    localization::ResetLocalization();
    HeadlessTest::TearDown();
  }

  // The real font, texts and button pictures, and small sheets under the game's animation names.
  void LoadContent(const ContentOptions& options = {}) {
    const auto content = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
    std::vector<std::pair<std::string, platform::Bytes>> files;
    std::vector<std::string> copied = {"fonts/PixelMplus12-Regular.ttf", "locales/ja/ui.json", "locales/en/ui.json"};
    if (options.closePicture) copied.emplace_back("ui/close.png");
    if (options.autoPictures) {
      copied.emplace_back("ui/kiskip_on.png");
      copied.emplace_back("ui/kiskip_off.png");
    }
    // Copied from the real content directory; value() does not let a missing file pass unnoticed
    // as an empty one.
    for (const auto& path : copied) files.emplace_back(path, content->Read(path).value());
    // One small strip of two colours serves both animations. The tests read frame numbers and
    // playing flags, not the frames' pictures.
    const auto strip = StripPng(4, 4, {{200, 0, 0, 255}, {0, 200, 0, 255}});
    if (options.playingSheet) {
      files.emplace_back("spritesheet/minigame/kintora_anime.png", strip);
      files.emplace_back("spritesheet/minigame/kintora_anime.json", ToBytes(kPlayingConfig));
    }
    if (options.clearConfig != nullptr) {
      files.emplace_back("spritesheet/minigame/kintora_clear_anime.png", strip);
      files.emplace_back("spritesheet/minigame/kintora_clear_anime.json", ToBytes(options.clearConfig));
    }
    files.emplace_back("scenarios/opening.json", ToBytes("[]"));
    files.emplace_back("scenarios/recall_scenes.json", ToBytes("[]"));
    // The fixture owns the tree and must keep it as long as the assets point at it. Calling
    // LoadContent again swaps in a new tree, which is how some tests change the content between
    // cases.
    tree_ = platform::MakeMemoryTree(std::move(files));
    assets::SetFileTree(tree_.get());
    LogCapture quiet;
    // A failed ASSERT leaves only this function, not the test that called it; the language would
    // then stay unset.
    ASSERT_TRUE(assets::Load().has_value());
    localization::SetLanguage("ja");
  }

  // A game whose earn callback records the points and hands back levelInfo_.
  void Make(std::string_view mode) {
    // The earn callback reaches the game through game_, so it relies on the points being paid
    // after this assignment, once the game is running. It answers from inside the callback, which
    // is how the result line gets its level data.
    game_ = NewKintoraMinigame(
        [this](std::int64_t points) {
          earned_.push_back(points);
          game_->SetLevelUpInfo(levelInfo_.leveledUp, levelInfo_.newLevel, levelInfo_.pointsToNext, levelInfo_.isMax);
        },
        [this] { ++finished_; }, mode);
  }

  // One tick is input, update, the optional hook, then the clock. With the clock moved last, the
  // first update after Make sees the same time as the creation, and the hook sees what that update
  // left.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      platform::SetCurrentInput(input_.NextTick());
      game_->Update();
      if (afterUpdate_) afterUpdate_();
      runner_->AdvanceClock();
    }
  }
  void TapAt(int x, int y) {
    // Press and release are queued together and reach the game in the same tick, so a tap costs
    // exactly one tick.
    input_.MouseButton(true, x, y);
    input_.MouseButton(false, x, y);
    Tick();
  }
  void Tap(int times = 1) {
    // Tap(n) therefore also moves time on by n ticks; 50 taps use up 50 of the 600.
    for (int i = 0; i < times; ++i) TapAt(kTapX, kTapY);
  }
  void TapCentre(const KintoraMinigame::Area& area) { TapAt(area.x + area.width / 2, area.y + area.height / 2); }
  // Ticks until the phase is reached; the number of ticks taken, or -1.
  int TicksUntil(Phase phase, int limit = 2000) {
    // Ticks before it looks, so the smallest answer is 1 even if the phase was already reached.
    // The limit keeps a game that hangs from hanging the test.
    for (int i = 1; i <= limit; ++i) {
      Tick();
      if (game_->Phase() == phase) return i;
    }
    return -1;
  }
  // Returns just after the tick that began the playing phase; the ten seconds count from that
  // tick. It replaces the game but leaves earned_ and finished_ alone, so tests with several cases
  // clear earned_ themselves.
  void StartPlaying(std::string_view mode) {
    Make(mode);
    ASSERT_GT(TicksUntil(Phase::Playing), 0);
  }
  animation::SpriteAnimation* Animation(std::string_view name) {
    const auto manager = animation::GlobalManager();
    // A borrowed pointer, or null without a manager. The animation belongs to the manager, so it
    // is fetched again after new content is loaded.
    return manager ? manager->GetAnimation(name) : nullptr;
  }

  // What the earn callback reports back. Tests set it before the game ends; the default of 30
  // points to the next level is the 30 in the plain result text.
  struct LevelInfo {
    bool leveledUp = false;
    std::int64_t newLevel = 1;
    std::int64_t pointsToNext = 30;
    bool isMax = false;
  } levelInfo_;
  std::unique_ptr<platform::FileTree> tree_;
  std::shared_ptr<KintoraMinigame> game_;
  platform::InputCollector input_;
  std::vector<std::int64_t> earned_;
  // A count rather than a flag, so that a callback which runs twice is noticed.
  int finished_ = 0;
  std::function<void()> afterUpdate_;  // runs after each tick's update, before the clock moves on
};

TEST_F(KintoraMinigameTest, FiftyClicksInTenSecondsPlayTheClearAnimationBeforeTheResult) {
  LoadContent();
  struct Case {
    int clicks;
    bool cleared;
  };
  // One below, at and one above the goal of 50.
  for (const Case c : {Case{49, false}, Case{50, true}, Case{51, true}}) {
    SCOPED_TRACE(c.clicks);
    earned_.clear();
    StartPlaying("");
    Tap(c.clicks);
    EXPECT_EQ(game_->ClickCount(), c.clicks);
    // With 49 clicks this runs 600 - 49 - 1 = 550 ticks and stops at tick 599, still playing; the
    // single Tick after it is number 600, where the phase must change.
    Tick(kLimitTicks - c.clicks - 1);
    ASSERT_EQ(game_->Phase(), Phase::Playing) << "ten seconds have not passed yet";
    Tick();
    if (!c.cleared) {
      EXPECT_EQ(game_->Phase(), Phase::Result) << "no clear animation";
      EXPECT_FALSE(game_->IsCleared());
      EXPECT_EQ(earned_, std::vector<std::int64_t>{c.clicks});
      continue;
    }
    ASSERT_EQ(game_->Phase(), Phase::ClearAnimation);
    EXPECT_TRUE(game_->IsCleared());
    EXPECT_TRUE(earned_.empty()) << "points are handed over when the result begins";
    // The playing animation has to be stopped when the clear animation takes over.
    EXPECT_FALSE(Animation(KintoraMinigame::kPlayingAnimationName)->IsPlaying);
    // 31 frames at 10 fps: the result waits until the animation has stopped on its last frame.
    const int ticks = TicksUntil(Phase::Result);
    // 186 ticks is the exact length of 3.1 seconds; the two ticks above it leave room for frame
    // rounding and for the update that notices the stop.
    EXPECT_GE(ticks, 186);
    EXPECT_LE(ticks, 188);
    const auto* clear = Animation(KintoraMinigame::kClearAnimationName);
    EXPECT_FALSE(clear->IsPlaying);
    // Frame numbers start at 0, so 30 is the last of the 31.
    EXPECT_EQ(animation::FrameIndex(clear->CurrentFrame), 30);
    EXPECT_EQ(earned_, std::vector<std::int64_t>{c.clicks});
  }
}

TEST_F(KintoraMinigameTest, TheClockShowsTenToOneAndTheGameEndsWhenTenSecondsHavePassed) {
  LoadContent();
  Make("normal");
  // What each frame shows: read after the tick's update, where the frame is drawn.
  std::vector<std::int64_t> counts, shown;
  int playingTicks = 0;
  // The hook refers to this test's local variables, so no tick may run after they are gone.
  afterUpdate_ = [&] {
    if (game_->Phase() == Phase::Countdown) {
      // A value is stored only when it differs from the last one, so 60 equal readings become one
      // entry, while a number that came back later would show up as an extra one.
      if (counts.empty() || counts.back() != game_->CurrentCount()) counts.push_back(game_->CurrentCount());
      EXPECT_EQ(game_->RemainingSeconds(), 10);
    } else if (game_->Phase() == Phase::Playing) {
      ++playingTicks;
      const std::int64_t seconds = game_->RemainingSeconds();
      if (shown.empty() || shown.back() != seconds) {
        shown.push_back(seconds);
        // Checked at each change of the second; no tap is made, so the clicks stay at 0 of 50.
        EXPECT_EQ(game_->StatusText(), localization::UIF("kintora_playing", {seconds, 0, 50}));
      }
    }
  };
  ASSERT_GT(TicksUntil(Phase::Result), 0);
  EXPECT_EQ(counts, (std::vector<std::int64_t>{3, 2, 1}));
  EXPECT_EQ(shown, (std::vector<std::int64_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  // The tick that enters the phase is counted too, so 600 means that one and the 599 after it. The
  // seconds are rounded up: 10 shows from the start and 1 until the end, never 0 while playing.
  EXPECT_EQ(playingTicks, kLimitTicks) << "from the tick the countdown ended to the tick before ten seconds";
  EXPECT_EQ(game_->RemainingSeconds(), 0);
  EXPECT_EQ(game_->StatusText(), localization::UIF("kintora_result", {0, 30}));
}

TEST_F(KintoraMinigameTest, TapsOutsideThePlayingPhaseAndInTheResultsFirstSecondDoNothing) {
  LoadContent();
  Make("");
  while (game_->Phase() == Phase::Countdown) Tap();
  // The last of these taps falls on the very tick that ends the countdown, and it must not count
  // either.
  EXPECT_EQ(game_->ClickCount(), 0) << "countdown taps";
  Tap(50);
  Tick(kLimitTicks - 50);
  ASSERT_EQ(game_->Phase(), Phase::ClearAnimation);
  // One second of taps, well inside the 3.1 seconds of the animation: tapping does not skip it.
  for (int i = 0; i < 60; ++i) Tap();
  EXPECT_EQ(game_->Phase(), Phase::ClearAnimation);
  EXPECT_EQ(game_->ClickCount(), 50) << "clear-animation taps";
  while (game_->Phase() == Phase::ClearAnimation) Tap();
  // Starts at 1 and makes 59 taps, which stay inside the first second after the result appeared.
  for (int i = 1; i < kTicksPerSecond; ++i) Tap();
  EXPECT_EQ(finished_, 0) << "taps in the result's first second";
  EXPECT_EQ(game_->ClickCount(), 50);
  // The sixtieth tick completes the second without a tap. The result must wait for a tap and not
  // close by itself.
  Tick();
  EXPECT_EQ(finished_, 0) << "a second without a tap";
  Tap();
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(earned_, std::vector<std::int64_t>{50});
}

TEST_F(KintoraMinigameTest, EachClickStepsThePlayingAnimationByOneFrameAndTimeDoesNot) {
  LoadContent();
  // The unlimited mode has no clock, so the long wait below cannot end the game.
  StartPlaying("unlimited");
  const auto* playing = Animation(KintoraMinigame::kPlayingAnimationName);
  ASSERT_NE(playing, nullptr);
  EXPECT_FALSE(playing->IsPlaying);
  Tap(3);
  EXPECT_TRUE(playing->IsPlaying);
  EXPECT_EQ(animation::FrameIndex(playing->CurrentFrame), 3);
  // Two seconds at 10 fps would move a time-driven animation by 20 frames; here it must stay on
  // frame 3.
  Tick(120);
  EXPECT_EQ(animation::FrameIndex(playing->CurrentFrame), 3);
  Tap(10);
  // 3 + 10 = 13 steps, and 13 - 12 = 1.
  EXPECT_EQ(animation::FrameIndex(playing->CurrentFrame), 1) << "12 frames, looping";
}

TEST_F(KintoraMinigameTest, AutoClicksTenTimesASecondAndItsButtonIsNeverAClick) {
  struct Case {
    bool panelRight;
    bool closePicture;
  };
  // Both panel sides, each with and without the close picture, because the row must keep its order
  // and its gap of 8 even when that button has no picture.
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "panel right " << c.panelRight << ", close picture " << c.closePicture);
    config::SetCommandPanelRight(c.panelRight);
    LoadContent({.closePicture = c.closePicture});
    StartPlaying("unlimited");
    const auto autoArea = game_->AutoButtonArea();
    const auto closeArea = game_->CloseButtonArea();
    ASSERT_TRUE(autoArea.has_value());
    ASSERT_TRUE(closeArea.has_value());
    EXPECT_EQ(autoArea->y, closeArea->y);
    // The row is mirrored with the panel: auto stands left of close when the panel is on the
    // right, and right of it otherwise.
    if (c.panelRight) {
      EXPECT_EQ(autoArea->x + autoArea->width + 8, closeArea->x);
    } else {
      EXPECT_EQ(autoArea->x, closeArea->x + closeArea->width + 8);
    }
    TapCentre(*autoArea);
    EXPECT_TRUE(game_->IsAutoMode());
    // The tap that switches auto on is neither a click by hand nor the first automatic one.
    EXPECT_EQ(game_->ClickCount(), 0);
    Tick(kTicksPerSecond);  // up to one second after the tap
    // 60 ticks are one second, so ten clicks; the next 600 ticks add 100 and make 110.
    EXPECT_EQ(game_->ClickCount(), 10);
    Tick(10 * kTicksPerSecond);
    EXPECT_EQ(game_->ClickCount(), 110);
    TapCentre(*game_->AutoButtonArea());
    EXPECT_FALSE(game_->IsAutoMode());
    const std::int64_t clicks = game_->ClickCount();
    Tick(kTicksPerSecond);
    EXPECT_EQ(game_->ClickCount(), clicks) << "no click by the tap nor after it";
    EXPECT_EQ(game_->Phase(), Phase::Playing) << "unlimited: no clock";
  }
}

TEST_F(KintoraMinigameTest, AutoKeepsTenClicksASecondWhateverTheTickLength) {
  LoadContent();
  // Even ticks of each length in turn; the runner's own clock is back with the next test.
  platform::VirtualClock clock;
  // The game reads time through this pointer to a local clock, so it is reset at the end of the
  // test, before the clock goes out of scope.
  platform::SetClock(&clock);
  for (const std::int64_t tickNanos :
       {std::int64_t{16'000'000}, std::int64_t{16'666'667}, std::int64_t{17'000'000}, std::int64_t{40'000'000}}) {
    SCOPED_TRACE(tickNanos);
    // Does what Tick does, but moves the local clock by the length under test instead of the
    // runner's step.
    const auto step = [&](const platform::InputState& input) {
      platform::SetCurrentInput(input);
      game_->Update();
      clock.Advance(tickNanos);
    };
    // Made after the clock was switched, so the countdown is timed by the same clock as the
    // clicks.
    Make("unlimited");
    while (game_->Phase() == Phase::Countdown) step(input_.NextTick());
    const auto area = *game_->AutoButtonArea();
    input_.MouseButton(true, area.x + 1, area.y + 1);
    input_.MouseButton(false, area.x + 1, area.y + 1);
    step(input_.NextTick());
    ASSERT_TRUE(game_->IsAutoMode());
    // Three seconds after the switch, and the part of a tick that reaching them takes.
    const std::int64_t ticks = (3'000'000'000 + tickNanos - 1) / tickNanos;
    for (std::int64_t i = 0; i < ticks; ++i) step(input_.NextTick());
    // The part of a tick left over must carry into the next click. With 40 ms ticks, an interval
    // restarted at each click would stretch from 100 to 120 ms and give 25 clicks instead of 30.
    EXPECT_EQ(game_->ClickCount(), 30);
  }
  platform::SetClock(nullptr);
}

TEST_F(KintoraMinigameTest, TheCloseButtonEndsTheGameWithEveryClickEarned) {
  for (const bool closePicture : {true, false}) {
    SCOPED_TRACE(closePicture);
    LoadContent({.closePicture = closePicture});
    // Opened after the content is loaded and before the game is made, since the missing picture is
    // reported when the game is created.
    LogCapture log;
    earned_.clear();
    StartPlaying("unlimited");
    // Compares two truth values, so the warning must appear without the picture and must not
    // appear with it.
    EXPECT_EQ(log.Contains("[KintoraMinigame] Warning: close.png not found in ui/"), !closePicture);
    Tap(7);
    TapCentre(*game_->AutoButtonArea());
    Tick(kTicksPerSecond);
    // Seven by hand and ten from one second of auto; the close tap below must add nothing.
    ASSERT_EQ(game_->ClickCount(), 17);
    TapCentre(*game_->CloseButtonArea());
    EXPECT_EQ(game_->Phase(), Phase::Result);
    EXPECT_FALSE(game_->IsAutoMode());
    EXPECT_FALSE(game_->IsCleared());
    EXPECT_EQ(earned_, std::vector<std::int64_t>{17});
    nlohmann::ordered_json dump;
    game_->DumpState(dump);
    EXPECT_EQ(dump["kind"], "kintora");
    EXPECT_EQ(dump["mode"], "unlimited");
    // The phase is dumped as a number; 3 is the result phase.
    EXPECT_EQ(dump["phase"], 3);
    EXPECT_EQ(dump["click_count"], 17);
    EXPECT_EQ(dump["earned"], 17);
    EXPECT_EQ(dump["remaining_seconds"], 0);
    EXPECT_EQ(dump["auto_mode"], false);
  }
}

TEST_F(KintoraMinigameTest, MissingButtonPicturesAreReportedAndAutoNeedsOneOfItsTwo) {
  LoadContent({.closePicture = false, .autoPictures = false});
  LogCapture log;
  StartPlaying("unlimited");
  for (const char* name : {"close", "kiskip_on", "kiskip_off"}) {
    // Exactly one warning per picture, so a repeat on each tick would fail the test.
    EXPECT_EQ(log.Count(fmt::format("[KintoraMinigame] Warning: {}.png not found in ui/", name)), 1) << name;
  }
  // With neither of its two pictures auto has no button at all, while close keeps an area to tap
  // even without one.
  EXPECT_FALSE(game_->AutoButtonArea().has_value());
  ASSERT_TRUE(game_->CloseButtonArea().has_value()) << "the game can still be left";

  // Emptied so that the check below sees just what making the normal game logs.
  log.lines.clear();
  Make("normal");
  EXPECT_TRUE(log.lines.empty()) << "the normal mode loads no buttons";
  EXPECT_FALSE(game_->CloseButtonArea().has_value());
}

TEST_F(KintoraMinigameTest, TheResultLineFollowsTheLevelOutcome) {
  LoadContent();
  struct Case {
    const char* language;
    LevelInfo info;
    // A function and not a finished string, so that the text is looked up in the language that is
    // current when it is compared.
    std::string (*expected)();
  };
  const Case cases[] = {
      {"ja",
       {.leveledUp = true, .newLevel = 3, .pointsToNext = 55},
       [] {
         return localization::UIF("kintora_result_levelup", {12}) + " " + localization::UIF("kintora_levelup", {3});
       }},
      {"en",
       {.leveledUp = true, .newLevel = 3, .pointsToNext = 55},
       [] { return std::string("Muscle +12 Fighting Lv rose to 3!"); }},
      {"ja",
       {.newLevel = 9, .pointsToNext = 0, .isMax = true},
       [] { return localization::UIF("kintora_result_max", {12}); }},
      {"ja",
       {.newLevel = 2, .pointsToNext = 41},
       [] {
         return localization::UIF("kintora_result", {12, 41});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected());
    localization::SetLanguage(c.language);
    // Has to be in place before the close tap, because the callback copies it into the game at
    // that moment.
    levelInfo_ = c.info;
    StartPlaying("unlimited");
    Tap(12);
    TapCentre(*game_->CloseButtonArea());
    ASSERT_EQ(game_->Phase(), Phase::Result);
    EXPECT_EQ(game_->StatusText(), c.expected());
    // The status has room for one line, so the joined level-up text must not contain a break.
    EXPECT_EQ(game_->StatusText().find('\n'), std::string::npos);
  }
}

TEST_F(KintoraMinigameTest, TheGaugeTurnsYellowAtThirtyEightClicksAndIsFullAtFifty) {
  LoadContent();
  struct Case {
    int clicks;
    Color bottom;  // just above the gauge's bottom edge
    Color top;     // just below its top edge
    double value;
  };
  for (const Case c :
       {Case{0, kGaugeBackground, kGaugeBackground, 0}, Case{37, kRed, kGaugeBackground, 0.74},
        Case{38, kYellow, kGaugeBackground, 0.76}, Case{50, kYellow, kYellow, 1}, Case{64, kYellow, kYellow, 1}}) {
    SCOPED_TRACE(c.clicks);
    // The unlimited mode allows more than 50 clicks and needs no clear animation, so the game is
    // still playing when it is drawn.
    StartPlaying("unlimited");
    Tap(c.clicks);
    EXPECT_DOUBLE_EQ(game_->GaugeValue(), c.value);
    // Painted over first, so the pixels read below come from this Draw and not from the case
    // before.
    Screen().Fill(kBlack);
    game_->Draw(Screen());
    EXPECT_EQ(PixelAt(Screen(), 352, 364), c.bottom);
    EXPECT_EQ(PixelAt(Screen(), 352, 32), c.top);
  }
}

TEST_F(KintoraMinigameTest, AClearAnimationThatNeverStopsEndsAfterItsLengthAndASecond) {
  struct Case {
    const char* config;  // nullptr: no clear animation
    // The looping one gets its 12 / 10 = 1.2 seconds plus one, 132 ticks. A rate of 0 or below
    // gives no usable length and falls back to 600 ticks. Without an animation the phase lasts a
    // single tick.
    int ticksToResult;
  };
  const Case cases[] = {
      {R"({"frame_width":4,"frame_height":4,"frame_count":12,"fps":10,"loop":true})", 132},  // 1.2 s + 1 s
      {R"({"frame_width":4,"frame_height":4,"frame_count":31,"fps":0,"loop":false})", 600},
      {R"({"frame_width":4,"frame_height":4,"frame_count":31,"fps":-5,"loop":true})", 600},
      {nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config != nullptr ? c.config : "none");
    LoadContent({.clearConfig = c.config});
    earned_.clear();
    StartPlaying("normal");
    Tap(55);
    // 55 taps and 545 plain ticks make the full 600.
    Tick(kLimitTicks - 55);
    ASSERT_EQ(game_->Phase(), Phase::ClearAnimation);
    const int ticks = TicksUntil(Phase::Result);
    EXPECT_GE(ticks, c.ticksToResult);
    // One extra tick is allowed for rounding at the boundary.
    EXPECT_LE(ticks, c.ticksToResult + 1);
    EXPECT_EQ(earned_, std::vector<std::int64_t>{55});
    // Null in the case without a clear animation, where there is nothing to stop.
    if (const auto* clear = Animation(KintoraMinigame::kClearAnimationName)) {
      EXPECT_FALSE(clear->IsPlaying) << "stopped, not left running behind the story";
    }
  }
}

TEST_F(KintoraMinigameTest, MissingAnimationsStillCountClicks) {
  LoadContent({.playingSheet = false, .clearConfig = nullptr});
  StartPlaying("");
  Tap(50);
  EXPECT_EQ(game_->ClickCount(), 50);
  EXPECT_DOUBLE_EQ(game_->GaugeValue(), 1);
  game_->Draw(Screen());  // nothing to draw from, nothing fails
  // 550 ticks finish the ten seconds and enter the clear phase; one more leaves it, as there is
  // nothing to play.
  EXPECT_EQ(TicksUntil(Phase::Result), kLimitTicks - 50 + 1);
  EXPECT_TRUE(game_->IsCleared());
  EXPECT_EQ(earned_, std::vector<std::int64_t>{50});
}

TEST_F(KintoraMinigameTest, CallbacksRunOnceWhateverFollows) {
  LoadContent();
  StartPlaying("unlimited");
  Tap(4);
  TapCentre(*game_->CloseButtonArea());
  // Lands on the tick after the result began, inside its first second, so it must neither pay
  // again nor finish the game.
  TapCentre(*game_->CloseButtonArea());
  Tick(kTicksPerSecond);
  // The first of these taps closes the result; the other four reach a game that is already
  // finished and must change nothing.
  Tap(5);
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(earned_, std::vector<std::int64_t>{4});
  EXPECT_EQ(game_->ClickCount(), 4);
  EXPECT_EQ(game_->Phase(), Phase::Result);
}

TEST_F(KintoraMinigameTest, TheOwnerMayDropTheGameInsideTheFinishedCallback) {
  LoadContent();
  // Built by hand and not with Make, because the finished callback here also drops the fixture's
  // pointer, and with it the game while its own Update is still running.
  game_ = NewKintoraMinigame([this](std::int64_t points) { earned_.push_back(points); },
                             [this] {
                               ++finished_;
                               game_.reset();
                             },
                             "unlimited");
  // A weak pointer watches the game without keeping it alive; a shared one would hide whether the
  // reset really freed it.
  const std::weak_ptr<KintoraMinigame> watched = game_;
  ASSERT_GT(TicksUntil(Phase::Playing), 0);
  Tap(4);
  TapCentre(*game_->CloseButtonArea());
  Tick(kTicksPerSecond);
  // Exactly one tap: game_ is null afterwards, and a second tick would call through it. The rest
  // of this tick touches only the clock.
  Tap();  // the game is gone after this tick; the sanitizer build sees any use of it
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(earned_, std::vector<std::int64_t>{4});
}

TEST_F(KintoraMinigameTest, PlayingTicksDoNotAllocate) {
  LoadContent();
  for (const char* mode : {"normal", "unlimited"}) {
    SCOPED_TRACE(mode);
    StartPlaying(mode);
    if (game_->IsUnlimited()) TapCentre(*game_->AutoButtonArea());
    // Taps before the count starts, so that anything set up by the first click alone is not
    // charged to the ticks that follow.
    Tap(3);
    input_.MouseButton(true, kTapX, kTapY);
    input_.MouseButton(false, kTapX, kTapY);
    // The input is built once, outside the counted block, and reused for each update, so that
    // whatever the collector allocates stays out of the count.
    const platform::InputState tapped = input_.NextTick();
    const std::int64_t before = game_->ClickCount();
    {
      testing::AllocationCounter counter;
      // Written out instead of calling Tick, which would ask the collector for new input. 120
      // ticks and the few taps before them stay far below 600, so the normal mode is still playing
      // afterwards.
      for (int i = 0; i < 120; ++i) {
        platform::SetCurrentInput(tapped);
        game_->Update();
        runner_->AdvanceClock();
      }
      EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(game_->Phase(), Phase::Playing);
    // A lower bound, since in the unlimited mode the automatic clicks come on top of the 120 taps.
    EXPECT_GE(game_->ClickCount(), before + 120);
  }
}

}  // namespace
}  // namespace velmora::scenes
