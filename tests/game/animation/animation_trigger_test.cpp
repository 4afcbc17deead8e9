// Sound triggers, image triggers and the overlays they place.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "animation_test_support.h"
#include "game/animation/animation.h"
#include "test_support.h"

namespace velmora::animation {
namespace {

using test::Recorder;

// Checks on which update sound and image triggers fire and how long the overlays they place stay.
// The Recorder stores each sound with its update number, so expected firings are plain lists of
// numbers. A sound trigger fires when a step moves from before its frame to that frame or beyond;
// the first step after a start is special and sounds frame 0 alone. Image callbacks here return
// null, because the overlay entry is what counts, not its picture. Triggers belong to a loaded
// entry, so they are set after Add.
TEST(AnimationTriggerTest, FrameTriggerFiresOncePerCycleWhenItsFrameIsReached) {
  // 150 fps moves 2.5 frames a tick, so frames 3 and 4 are passed over between 2.5 and 5.0.
  for (const double fps : {10.0, 60.0, 150.0}) {
    SCOPED_TRACE(fps);
    Recorder r;
    r.Add("a", {.frames = 8, .fps = fps});
    r.manager.SetSETriggers("a", {{.Frame = 3, .SE = "three"}, {.Frame = 4, .SE = "four"}});
    r.manager.PlayAnimation("a");
    int cycles = 0;
    std::int64_t previous = 0;
    for (int update = 1; update <= 400; ++update) {
      const std::size_t before = r.sounds.size();
      r.Update();
      const std::int64_t now = r.Frame("a");
      // The frame falls just when a cycle ends, so a drop counts one finished cycle.
      if (now < previous) ++cycles;
      // Looks at the sounds of this update alone. At 150 fps the second update goes from frame 2
      // to 5, so both 3 and 4 must sound in it.
      for (std::size_t i = before; i < r.sounds.size(); ++i) {
        const std::int64_t frame = r.sounds[i].se == "three" ? 3 : 4;
        EXPECT_LT(previous, frame) << "update " << update;
        EXPECT_LE(frame, now) << "update " << update;
      }
      previous = now;
    }
    // Guards the counts below against passing on too few cycles; even at 10 fps a cycle takes
    // about 48 of the 400 updates.
    ASSERT_GT(cycles, 2);
    // Each full cycle sounds each trigger once; the cycle in progress may or may not have.
    for (const char* se : {"three", "four"}) {
      const auto fired = static_cast<int>(r.SoundUpdates(se).size());
      EXPECT_GE(fired, cycles) << se;
      EXPECT_LE(fired, cycles + 1) << se;
    }
  }
}

TEST(AnimationTriggerTest, FrameZeroSoundsOnlyAfterStartOrRestart) {
  Recorder r;
  r.Add("a", {.frames = 4, .fps = 60});
  r.manager.SetSETriggers("a", {{.Frame = 0, .SE = "zero"}});
  r.manager.PlayAnimation("a");
  r.Update(6);  // cycle ends at update 4, restart sounds at 5
  EXPECT_EQ(r.SoundUpdates("zero"), (std::vector<int>{1, 5}));
  // Six updates have run, so the restarted entry sounds frame 0 at 7. The counter also runs
  // through the two stopped updates, 9 and 10, which puts the next start at 11.
  r.manager.RestartAnimation("a");
  r.Update(2);
  EXPECT_EQ(r.SoundUpdates("zero"), (std::vector<int>{1, 5, 7}));
  r.manager.StopAnimation("a");
  r.Update(2);
  r.manager.PlayAnimation("a");
  r.Update();
  EXPECT_EQ(r.SoundUpdates("zero"), (std::vector<int>{1, 5, 7, 11}));
  // New triggers count as a fresh start of the sound track, mid-cycle too.
  r.manager.SetSETriggers("a", {{.Frame = 0, .SE = "again"}});
  r.Update();
  EXPECT_EQ(r.SoundUpdates("again"), (std::vector<int>{12}));
}

TEST(AnimationTriggerTest, FirstStepAfterStartSkipsLaterFramesEvenWhenPassed) {
  Recorder r;
  r.Add("a", {.frames = 10, .fps = 120});  // two frames a tick: 0 -> 2 on the first update
  r.manager.SetSETriggers("a", {{.Frame = 1, .SE = "one"}, {.Frame = 2, .SE = "two"}, {.Frame = 3, .SE = "three"}});
  r.manager.SetImageTriggerCallback([](const std::string&, const Weights&) { return nullptr; });
  r.manager.SetImageTriggers("a", {{.StartFrame = 1, .EndFrame = 9}});
  r.manager.PlayAnimation("a");
  // The first update passes frame 1 and lands on 2, both silent; the second goes from 2 to 4 and
  // sounds 3.
  r.Update(2);
  EXPECT_TRUE(r.SoundUpdates("one").empty());
  EXPECT_TRUE(r.SoundUpdates("two").empty());
  EXPECT_EQ(r.SoundUpdates("three"), (std::vector<int>{2}));
  EXPECT_EQ(r.Get("a").overlays.size(), 1u) << "image triggers the first step reaches do fire";
}

TEST(AnimationTriggerTest, SwitchListGatesSound) {
  struct Case {
    std::vector<std::int64_t> list;
    std::set<std::int64_t> on;
    bool sounds;
  };
  // A positive number wants its switch on, a negative one wants it off, 0 asks nothing, and each
  // number in the list must pass: {2, -3} sounds with 2 on but not with 2 and 3. The smallest
  // 64-bit value has no positive counterpart, so negating it would overflow.
  const Case cases[] = {
      {{}, {}, true},       {{-4}, {4}, false},       {{-4}, {}, true},
      {{4}, {}, false},     {{4}, {4}, true},         {{0}, {}, true},
      {{2, -3}, {2}, true}, {{2, -3}, {2, 3}, false}, {{std::numeric_limits<std::int64_t>::min()}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list) + " on " + ::testing::PrintToString(c.on));
    Recorder r;
    r.switchesOn = c.on;
    r.Add("a", {.frames = 4, .fps = 60});
    r.manager.SetSETriggers("a", {{.Frame = 0, .SE = "s", .Switch = c.list}});
    r.manager.PlayAnimation("a");
    r.Update();
    EXPECT_EQ(r.sounds.size(), c.sounds ? 1u : 0u);
  }
  Recorder unchecked;
  // Takes away the check the Recorder installed; switch 4 is off, so with it the sound would be
  // held back.
  unchecked.manager.SetSwitchCheckCallback(nullptr);
  unchecked.Add("a", {.frames = 4, .fps = 60});
  unchecked.manager.SetSETriggers("a", {{.Frame = 0, .SE = "s", .Switch = {4}}});
  unchecked.manager.PlayAnimation("a");
  unchecked.Update();
  EXPECT_EQ(unchecked.sounds.size(), 1u) << "without a switch check every list passes";
}

TEST(AnimationTriggerTest, VolumeDefaultsToOne) {
  Recorder r;
  r.Add("a", {.frames = 4, .fps = 60});
  // Three triggers on one frame fire in list order, which the indexed checks below rely on. A
  // negative volume counts as unset.
  r.manager.SetSETriggers("a", {{.Frame = 0, .SE = "unset"},
                                {.Frame = 0, .SE = "negative", .Volume = -1},
                                {.Frame = 0, .SE = "half", .Volume = 0.5}});
  r.manager.PlayAnimation("a");
  r.Update();
  ASSERT_EQ(r.sounds.size(), 3u);
  EXPECT_EQ(r.sounds[0].volume, 1.0);
  EXPECT_EQ(r.sounds[1].volume, 1.0);
  EXPECT_EQ(r.sounds[2].volume, 0.5);
}

// A one-frame cycle at 60 fps restarts every update, so every update is a cycle.
TEST(AnimationTriggerTest, ImageTriggerChancePerCycle) {
  struct Case {
    double probability;
    double low, high;
  };
  // A probability of 0 or below acts like 1 and places an image each cycle. For 0.3 about 600 of
  // 2000 cycles are expected, and 500 to 700 are accepted.
  for (const Case c : {Case{0.3, 0.25, 0.35}, Case{0, 1, 1}, Case{-2, 1, 1}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.probability);
    Recorder r;
    int placed = 0;
    // Called when a trigger passes its chance, so counting the calls counts the placements.
    r.manager.SetImageTriggerCallback([&](const std::string& folder, const Weights& weights) {
      EXPECT_EQ(folder, "kakimoji/pop");
      EXPECT_EQ(weights.at("b"), 3.0);
      ++placed;
      return nullptr;
    });
    r.Add("a", {.frames = 1, .fps = 60});
    r.manager.SetImageTriggers("a", {{.StartFrame = 0,
                                      .EndFrame = 0,
                                      .Folder = "kakimoji/pop",
                                      .Probability = c.probability,
                                      .Weights = {{"b", 3.0}}}});
    r.manager.PlayAnimation("a");
    constexpr int kCycles = 2000;
    r.Update(kCycles);
    EXPECT_GE(placed, c.low * kCycles);
    EXPECT_LE(placed, c.high * kCycles);
  }
}

TEST(AnimationTriggerTest, OverlayLivesFromStartFrameThroughEndFrame) {
  Recorder r;
  r.manager.SetImageTriggerCallback([](const std::string&, const Weights&) { return nullptr; });
  r.Add("a", {.frames = 10, .fps = 60});
  // The second trigger ends before it starts and must not add an overlay at any frame.
  r.manager.SetImageTriggers(
      "a", {{.StartFrame = 4, .EndFrame = 6, .X = 5, .Y = 6, .Switch = {2}}, {.StartFrame = 5, .EndFrame = 3}});
  r.manager.PlayAnimation("a");
  // Update n shows frame n up to 9; updates 10 to 12 show 0, 1 and 2, so the wrap is covered too.
  for (int update = 1; update <= 12; ++update) {
    r.Update();
    const std::int64_t frame = r.Frame("a");
    const auto& overlays = r.Get("a").overlays;
    const bool shown = frame >= 4 && frame <= 6;
    ASSERT_EQ(overlays.size(), shown ? 1u : 0u) << "frame " << frame;
    if (shown) {
      // The overlay carries the trigger's end, position and switch list with it.
      EXPECT_EQ(overlays[0].endFrame, 6);
      EXPECT_EQ(overlays[0].x, 5);
      EXPECT_EQ(overlays[0].y, 6);
      EXPECT_EQ(overlays[0].switchNums, (std::vector<std::int64_t>{2}));
    }
  }
}

TEST(AnimationTriggerTest, OverlaysDroppedByRestartAndNewTriggersButKeptByStop) {
  Recorder r;
  r.manager.SetImageTriggerCallback([](const std::string&, const Weights&) { return nullptr; });
  r.Add("a", {.frames = 10, .fps = 60});
  const std::vector<ImageTrigger> triggers = {{.StartFrame = 1, .EndFrame = 9}};
  r.manager.SetImageTriggers("a", triggers);
  r.manager.PlayAnimation("a");
  r.Update(2);
  r.manager.StopAnimation("a");
  EXPECT_EQ(r.Get("a").overlays.size(), 1u);
  r.manager.RestartAnimation("a");
  EXPECT_TRUE(r.Get("a").overlays.empty());
  r.Update(2);
  // Frame 2 has placed the overlay again by now, so handing over even the same list must clear it.
  r.manager.SetImageTriggers("a", triggers);
  EXPECT_TRUE(r.Get("a").overlays.empty());
  r.Update(8);  // reaching frame 10 ends the cycle
  EXPECT_EQ(r.Frame("a"), 0);
  EXPECT_TRUE(r.Get("a").overlays.empty());
  r.manager.ClearImageTriggers("a");
  EXPECT_TRUE(r.Get("a").ImageTriggers.empty());
}

TEST(AnimationTriggerTest, UnsetCallbacksSwitchFeaturesOff) {
  // A bare Manager is needed, since a Recorder installs its callbacks on construction. The sound
  // trigger on frame 0 makes the update meet an unset sound callback, and the image trigger an
  // unset image one.
  Manager manager;
  manager.LoadAnimationFromJSON("a", nullptr, test::ConfigBytes({.frames = 4, .fps = 60})).value();
  manager.SetSETriggers("a", {{.Frame = 0, .SE = "s"}});
  manager.SetImageTriggers("a", {{.StartFrame = 0, .EndFrame = 3}});
  manager.PlayAnimation("a");
  manager.Update();
  EXPECT_TRUE(manager.GetAnimation("a")->overlays.empty());
  EXPECT_FALSE(manager.EnsureSpritesheetLoaded("a")) << "no loader, no sheet";
}

}  // namespace
}  // namespace velmora::animation
