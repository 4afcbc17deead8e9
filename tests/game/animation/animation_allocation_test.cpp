// Update runs every tick for every layer on screen, so its steady state must not allocate.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "allocation_counter.h"
#include "animation_test_support.h"
#include "game/animation/animation.h"

namespace velmora::animation {
namespace {

// Names longer than any short-string buffer, as the expanded layer names are.
std::string LongName(std::string_view kind, int i) {
  return fmt::format("character/{}_layer{}_composed3_group1", kind, i);
}

TEST(AnimationAllocationTest, UpdateAllocatesOnlyWhenAnImageTriggerFires) {
  Manager manager;
  int sounds = 0;
  int pictures = 0;
  manager.SetSETriggerCallback([&](const std::string&, double) { ++sounds; });
  manager.SetSwitchCheckCallback([](std::int64_t n) { return n == 1; });
  manager.SetImageTriggerCallback([&](const std::string&, const Weights&) {
    ++pictures;
    return nullptr;
  });
  const std::vector<SETrigger> soundTriggers = {{.Frame = 0, .SE = "zero"},
                                                {.Frame = 2, .SE = "two", .Switch = {1, -2}},
                                                {.Frame = 5, .SE = "five", .Switch = {3}}};
  // Image triggers whose start frame is never reached: checked every tick, never firing.
  const std::vector<ImageTrigger> idleImageTriggers = {{.StartFrame = 99, .EndFrame = 100, .Folder = "kakimoji/x"}};
  for (int i = 0; i < 20; ++i) {
    const std::string loop = LongName("loop", i);
    const std::string follower = LongName("follower", i);
    ASSERT_TRUE(manager.LoadAnimationFromJSON(loop, nullptr, test::ConfigBytes({.frames = 6 + i % 5, .fps = 10.0 + i}))
                    .has_value());
    ASSERT_TRUE(
        manager.LoadAnimationFromJSON(follower, nullptr, test::ConfigBytes({.frames = 40, .fps = 10})).has_value());
    manager.SetSETriggers(loop, soundTriggers);
    manager.SetImageTriggers(loop, idleImageTriggers);
    manager.SetSync(follower, loop);
    manager.PlayAnimation(loop);
  }
  // A two-entry circle of masters with followers, handing over every few ticks.
  for (const auto& [name, next] :
       {std::pair{"m1", "m2"}, std::pair{"m2", "m1"}, std::pair{"f1", "f2"}, std::pair{"f2", "f1"}}) {
    ASSERT_TRUE(manager.LoadAnimationFromJSON(LongName(name, 0), nullptr, test::ConfigBytes({.frames = 3, .fps = 30}))
                    .has_value());
    manager.SetTransition(LongName(name, 0), LongName(next, 0), 2);
  }
  manager.PlayAnimation(LongName("m1", 0));
  manager.SetSync(LongName("f1", 0), LongName("m1", 0));

  for (int i = 0; i < 120; ++i) manager.Update();  // every circle link used at least once
  const int soundsBefore = sounds;
  {
    testing::AllocationCounter counter;
    for (int i = 0; i < 600; ++i) manager.Update();
    EXPECT_EQ(counter.Count(), 0);
  }
  EXPECT_GT(sounds, soundsBefore);
  EXPECT_TRUE(manager.IsAnimationPlaying(LongName("f1", 0)) || manager.IsAnimationPlaying(LongName("f2", 0)));

  // The counter does see an overlay being placed.
  manager.SetImageTriggers(LongName("loop", 0), {{.StartFrame = 1, .EndFrame = 3, .Switch = {1}}});
  {
    testing::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) manager.Update();
    EXPECT_GT(pictures, 0);
    EXPECT_GT(counter.Count(), 0);
  }
}

}  // namespace
}  // namespace velmora::animation
