// Playback: frame stepping, cycles, starting, stopping and manual steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "animation_test_support.h"
#include "game/animation/animation.h"
#include "test_support.h"

namespace velmora::animation {
namespace {

using test::Recorder;
using test::TestConfig;

// Steps animations with Update or AdvanceFrame and checks position, playing state and sounds after
// an exact number of steps. The position is a double that grows by the rate divided by 60 per
// update, and FrameIndex cuts it to the frame shown. Tests at 60 fps therefore move one whole
// frame per update, while those at 10 fps depend on how sums of 1/6 round, as in this first case.
// Entries must be loaded before they are played, linked or given triggers, because calls with
// unknown names do nothing.
TEST(AnimationPlaybackTest, FrameOneFirstShownAfterSeventhUpdateAtTenFps) {
  Recorder r;
  r.Add("a", {.frames = 18, .fps = 10});
  r.manager.PlayAnimation("a");
  r.Update(6);
  // Six additions of 10/60 fall just short of 1.
  EXPECT_EQ(r.Get("a").CurrentFrame, 0.9999999999999999);
  // The position is truncated, not rounded, so a value a hair below 1 still shows frame 0.
  EXPECT_EQ(r.Frame("a"), 0);
  r.Update();
  EXPECT_EQ(r.Frame("a"), 1);
}

// The update at which an 18-frame looping cycle ends: the first one whose position reaches 18.
TEST(AnimationPlaybackTest, EighteenFrameCycleEndsOnWholeTick) {
  struct Case {
    double multiplier;
    int endUpdate;
  };
  // At 10 fps, 108 steps of 1/6 should make 18 but the rounded sum stays just below, so the cycle
  // needs a 109th update. Doubled, 54 steps of 1/3 do reach 18.
  for (const Case c : {Case{1, 109}, Case{2, 54}}) {
    SCOPED_TRACE(c.multiplier);
    Recorder r;
    r.Add("a", {.frames = 18, .fps = 10});
    r.manager.SetSETriggers("a", {{.Frame = 0, .SE = "start"}});
    // Has to follow Add, because the multiplier changes the entries present at the time of the
    // call.
    r.manager.SetFPSMultiplier(c.multiplier);
    r.manager.PlayAnimation("a");
    r.Update(c.endUpdate - 1);
    EXPECT_EQ(r.Frame("a"), 17);
    r.Update();
    EXPECT_EQ(r.Get("a").CurrentFrame, 0.0) << "the fraction beyond the last frame is discarded";
    EXPECT_TRUE(r.Get("a").IsPlaying);
    EXPECT_EQ(r.SoundUpdates("start"), (std::vector<int>{1}));
    r.Update();
    // The update that ends the cycle is silent; frame 0 sounds with the next one, at 110 or 55.
    EXPECT_EQ(r.SoundUpdates("start"), (std::vector<int>{1, c.endUpdate + 1}));
  }
}

TEST(AnimationPlaybackTest, SpeedMultiplierSparesZeroRateAndLaterEntries) {
  Recorder r;
  r.Add("still", {.frames = 6, .fps = 0});
  r.Add("moving", {.frames = 6, .fps = 10});
  // Scales 10 to 15 but leaves BaseFPS at 10 and a rate of 0 at 0.
  r.manager.SetFPSMultiplier(1.5);
  r.Add("late", {.frames = 6, .fps = 10});
  EXPECT_EQ(r.Get("still").FPS, 0.0);
  EXPECT_EQ(r.Get("moving").FPS, 15.0);
  EXPECT_EQ(r.Get("moving").BaseFPS, 10.0);
  EXPECT_EQ(r.Get("late").FPS, 10.0) << "the multiplier is not remembered";
  r.manager.PlayAnimation("still");
  r.Update(1000);
  EXPECT_EQ(r.Get("still").CurrentFrame, 0.0);
  EXPECT_TRUE(r.Get("still").IsPlaying);
}

TEST(AnimationPlaybackTest, EndOfCycleLoopsOrStopsOnLastFrame) {
  struct Case {
    const char* name;
    std::int64_t frames;
    bool loop;
    bool playingAfter;
    double frameAfter;
  };
  // 60 fps: one frame per update, exactly.
  const Case cases[] = {
      {"looping", 3, true, true, 0},
      {"one-shot", 3, false, false, 2},
      {"no frames, looping", 0, true, true, 0},
      {"no frames, one-shot", 0, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    r.Add("a", {.frames = c.frames, .fps = 60, .loop = c.loop});
    r.manager.PlayAnimation("a");
    // An empty animation still needs one step to reach its end. The one-shot then stops on frame
    // count minus one, which is -1 for zero frames.
    r.Update(c.frames > 0 ? static_cast<int>(c.frames) : 1);
    EXPECT_EQ(r.Get("a").IsPlaying, c.playingAfter);
    EXPECT_EQ(r.Get("a").CurrentFrame, c.frameAfter);
  }
}

TEST(AnimationPlaybackTest, PlayLeavesPlayingAloneWhileRestartRewindsAndLogs) {
  Recorder r;
  r.Add("a", {.frames = 10, .fps = 60});
  r.manager.PlayAnimation("a");
  r.Update(4);
  r.manager.PlayAnimation("a");
  EXPECT_EQ(r.Frame("a"), 4);
  // Opened after the plain plays, so the captured lines come from the restarts alone.
  testing::LogCapture log;
  r.manager.RestartAnimation("a");
  EXPECT_EQ(r.Frame("a"), 0);
  EXPECT_TRUE(r.Get("a").IsPlaying);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Restarted animation: a"}));
  r.manager.RestartAnimation("missing");
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AnimationPlaybackTest, StopKeepsFrameAndPlayStartsOver) {
  Recorder r;
  r.Add("a", {.frames = 10, .fps = 60});
  r.manager.PlayAnimation("a");
  r.Update(3);
  r.manager.StopAnimation("a");
  // Updates go on while the entry is stopped, and its frame must stay at 3.
  r.Update(3);
  EXPECT_FALSE(r.manager.IsAnimationPlaying("a"));
  EXPECT_EQ(r.Frame("a"), 3);
  r.manager.PlayAnimation("a");
  EXPECT_EQ(r.Frame("a"), 0);
}

TEST(AnimationPlaybackTest, AdvanceFrameStepsByHandWithoutTriggers) {
  struct Case {
    bool loop;
    int steps;
    double frame;
    bool playing;
  };
  // Each step is one whole frame whatever the rate. Nothing calls PlayAnimation here, so the
  // playing state comes from AdvanceFrame itself; the third step ends the cycle, rewinding the
  // loop to 0 and stopping the one-shot on 2.
  for (const Case c : {Case{true, 2, 2, true}, Case{true, 3, 0, true}, Case{false, 3, 2, false}}) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " steps " << c.steps);
    Recorder r;
    r.Add("a", {.frames = 3, .fps = 10, .loop = c.loop});
    r.manager.SetSETriggers("a", {{.Frame = 1, .SE = "one"}, {.Frame = 2, .SE = "two"}});
    for (int i = 0; i < c.steps; ++i) r.manager.AdvanceFrame("a");
    EXPECT_EQ(r.Get("a").CurrentFrame, c.frame);
    EXPECT_EQ(r.Get("a").IsPlaying, c.playing);
    EXPECT_TRUE(r.sounds.empty());
  }
}

TEST(AnimationPlaybackTest, LoadReplacesEntryAndRejectsBadConfiguration) {
  Recorder r;
  r.Add("a", {.frames = 5, .fps = 10});
  r.manager.PlayAnimation("a");
  r.Add("a", {.frames = 8, .fps = 12, .loop = false, .offsetX = -3, .offsetY = 7});
  // Bound after the second load, so it reads the replacing entry.
  const SpriteAnimation& a = r.Get("a");
  EXPECT_FALSE(a.IsPlaying);
  EXPECT_EQ(a.ImageName, "a");
  EXPECT_EQ(a.FrameCount, 8);
  EXPECT_EQ(a.BaseFPS, 12.0);
  EXPECT_EQ(a.OffsetX, -3);
  EXPECT_EQ(a.OffsetY, 7);
  EXPECT_EQ(a.Scale, 1.0);

  // Broken syntax, a number given as text, a fractional frame count and a top-level array; a
  // failed load must leave no entry behind.
  for (const char* bad : {"{", R"({"fps":"10"})", R"({"frame_count":1.5})", "[]"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(r.manager.LoadAnimationFromJSON("b", nullptr, testing::ToBytes(bad)).has_value());
    EXPECT_FALSE(r.manager.HasAnimation("b"));
  }
  // Unknown keys are tolerated and absent ones take defaults, here no frames and no looping.
  ASSERT_TRUE(r.manager.LoadAnimationFromJSON("empty", nullptr, testing::ToBytes(R"({"other":1})")).has_value());
  EXPECT_EQ(r.Get("empty").FrameCount, 0);
  EXPECT_FALSE(r.Get("empty").Loop);
}

TEST(AnimationPlaybackTest, NamesNotInTableAreIgnored) {
  Recorder r;
  r.Add("a");
  Manager& m = r.manager;
  m.PlayAnimation("x");
  m.StopAnimation("x");
  m.AdvanceFrame("x");
  // The second name does exist, so the missing first one alone must make the call do nothing.
  m.SetSync("x", "a");
  m.SetTransition("x", "a", 2);
  m.SetSETriggers("x", {{.Frame = 0}});
  m.SetImageTriggers("x", {{.StartFrame = 0}});
  m.SetImageName("x", "y");
  m.RemoveAnimation("x");
  EXPECT_FALSE(m.HasAnimation("x"));
  EXPECT_FALSE(m.IsAnimationPlaying("x"));
  EXPECT_FALSE(m.EnsureSpritesheetLoaded("x"));
  // Still one entry: none of the setters may create the name it was given.
  EXPECT_EQ(m.AnimationCount(), 1u);
  m.RemoveAnimation("a");
  EXPECT_EQ(m.AnimationCount(), 0u);
}

TEST(AnimationPlaybackTest, AbsurdRatesNeitherOverflowNorStall) {
  // Converting NaN or an out-of-range double to an integer is undefined in C++, so FrameIndex has
  // to map them: NaN to 0, the rest to the nearest limit. Fractions are cut toward zero, so -0.5
  // gives 0.
  EXPECT_EQ(FrameIndex(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(FrameIndex(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(FrameIndex(-1e300), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(FrameIndex(-0.5), 0);
  EXPECT_EQ(FrameIndex(2.999), 2);

  Recorder r;
  r.Add("fast", {.frames = 4, .fps = 1e300});
  r.Add("backwards", {.frames = 4, .fps = -1e300});
  r.manager.SetSETriggers("fast", {{.Frame = 0, .SE = "zero"}, {.Frame = 3, .SE = "three"}});
  r.manager.PlayAnimation("fast");
  r.manager.PlayAnimation("backwards");
  // The overshoot is thrown away and one cycle ends per update, however far past 4 the step goes.
  // Each update is thus a first step, which sounds frame 0 and skips frame 3.
  r.Update(3);
  EXPECT_EQ(r.Get("fast").CurrentFrame, 0.0) << "every step ends the cycle";
  EXPECT_EQ(r.SoundUpdates("zero"), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(r.SoundUpdates("three").empty());
  EXPECT_TRUE(r.Get("backwards").IsPlaying);
}

}  // namespace
}  // namespace velmora::animation
