// Followers mirroring a master, and hand-overs to follow-on animations.
#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "game/animation/animation.h"
#include "test_support.h"

namespace velmora::animation {
namespace {

using test::Recorder;

// Checks how animations linked by name through SetSync and SetTransition move together or replace
// one another, counted in updates. A test adds its entries first, then links them, plays the
// leading one and steps the Recorder. A follower takes position and playing state from its master
// and leaves its own sound triggers silent. An entry that finishes its cycles stops on its last
// frame, and in the same update its successor starts at frame 0, to step with the next one. Most
// hand-over timing relies on 60 fps, where one update is one frame.
TEST(AnimationFollowerTest, FollowerMirrorsMasterAndFiresNothing) {
  Recorder r;
  r.Add("master", {.frames = 8, .fps = 10});
  // The rates differ so that equal positions cannot come from the follower stepping by itself.
  r.Add("follower", {.frames = 8, .fps = 25});
  r.manager.SetSETriggers("follower", {{.Frame = 0, .SE = "f0"}, {.Frame = 1, .SE = "f1"}});
  r.manager.SetSync("follower", "master");
  r.manager.PlayAnimation("master");
  // A cycle of 8 frames at 10 fps takes about 48 updates, so the loop also covers the master's
  // wrap back to frame 0, twice.
  for (int i = 0; i < 100; ++i) {
    r.Update();
    ASSERT_TRUE(r.Get("follower").IsPlaying);
    ASSERT_EQ(r.Get("follower").CurrentFrame, r.Get("master").CurrentFrame);
  }
  EXPECT_TRUE(r.sounds.empty());

  r.manager.StopAnimation("master");
  // Taken before the next update, so the last check shows that a stopped master neither moves nor
  // rewinds its follower.
  const double frozen = r.Get("follower").CurrentFrame;
  r.Update();
  EXPECT_FALSE(r.Get("follower").IsPlaying);
  EXPECT_EQ(r.Get("follower").CurrentFrame, frozen);
}

TEST(AnimationFollowerTest, FollowerOfMissingMasterKeepsItsState) {
  Recorder r;
  r.Add("follower", {.frames = 8, .fps = 60});
  r.manager.SetSync("follower", "gone");
  r.manager.PlayAnimation("follower");
  // Running on its own it would reach frame 5 here; with a master that does not exist it stays at
  // 0 but keeps playing.
  r.Update(5);
  EXPECT_TRUE(r.Get("follower").IsPlaying);
  EXPECT_EQ(r.Get("follower").CurrentFrame, 0.0);
}

// Six-frame cycles at 60 fps last six updates each.
TEST(AnimationHandOverTest, CyclesThenStopsOnLastFrameWhileSuccessorStarts) {
  struct Case {
    const char* first;
    const char* next;
    std::int64_t cycles;
    // Frames times cycles, with 0 cycles counted as one: 6 * 3 = 18, and 6 for the last two cases.
    int handOverUpdate;
  };
  const Case cases[] = {
      {"a", "b", 3, 18},
      {"b", "a", 3, 18},  // successor visited before its predecessor
      {"a", "b", 1, 6},
      {"a", "b", 0, 6},  // 0 plays one cycle like 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " -> " << c.next << " x" << c.cycles);
    Recorder r;
    r.Add(c.first, {.frames = 6, .fps = 60});
    r.Add(c.next, {.frames = 4, .fps = 60});
    r.manager.SetSETriggers(c.next, {{.Frame = 0, .SE = "next starts"}});
    r.manager.SetTransition(c.first, c.next, c.cycles);
    r.manager.PlayAnimation(c.first);
    // The second round reuses the same entries: if the used-up cycle count were not restored, the
    // predecessor would hand over too early.
    for (int round = 0; round < 2; ++round) {
      r.Update(c.handOverUpdate - 1);
      EXPECT_TRUE(r.Get(c.first).IsPlaying);
      EXPECT_FALSE(r.Get(c.next).IsPlaying);
      r.Update();
      EXPECT_FALSE(r.Get(c.first).IsPlaying);
      EXPECT_EQ(r.Get(c.first).CurrentFrame, 5.0);
      EXPECT_EQ(r.Get(c.first).LoopCount, c.cycles) << "restored for the next time it plays";
      EXPECT_TRUE(r.Get(c.next).IsPlaying);
      EXPECT_EQ(r.Get(c.next).CurrentFrame, 0.0) << "first step comes with the next update";
      // For three cycles this is 18 in the first round and 37 in the second, so the successor's
      // frame 0 sounds at 19 and 38. Taking back() picks the sound of the current round.
      const int handOver = r.updates;
      r.Update();
      EXPECT_EQ(r.Get(c.next).CurrentFrame, 1.0);
      EXPECT_EQ(r.SoundUpdates("next starts").back(), handOver + 1);
      // The successor has to be stopped first, since the next round expects it idle until the
      // hand-over.
      r.manager.StopAnimation(c.next);
      r.manager.PlayAnimation(c.first);
    }
  }
}

TEST(AnimationHandOverTest, MissingOrPlayingSuccessorTakesNoRestart) {
  Recorder r;
  r.Add("a", {.frames = 3, .fps = 60});
  r.Add("busy", {.frames = 10, .fps = 60});
  r.manager.SetTransition("a", "gone", 1);
  r.manager.PlayAnimation("a");
  r.Update(3);
  EXPECT_FALSE(r.Get("a").IsPlaying);
  EXPECT_EQ(r.Get("a").CurrentFrame, 2.0);

  r.manager.SetTransition("a", "busy", 1);
  r.manager.PlayAnimation("a");
  r.manager.PlayAnimation("busy");
  // A restart by the hand-over in the third update would put "busy" back at 0 instead of 3.
  r.Update(3);
  EXPECT_FALSE(r.Get("a").IsPlaying);
  EXPECT_EQ(r.Frame("busy"), 3) << "a playing successor goes on undisturbed";
}

// A composed circle of two entries, each a master layer with one follower, as set expansion
// links them: m1 -> m2 -> m1 and f1 -> f2 -> f1, with f1 following m1 at the start.
TEST(AnimationHandOverTest, FollowersSuccessorsFollowTheNewMaster) {
  Recorder r;
  for (const char* name : {"m1", "m2", "f1", "f2"}) r.Add(name, {.frames = 4, .fps = 60});
  r.manager.SetTransition("m1", "m2", 1);
  r.manager.SetTransition("m2", "m1", 1);
  r.manager.SetTransition("f1", "f2", 1);
  r.manager.SetTransition("f2", "f1", 1);
  // The test plays just the first master; f1 starts through its sync, and the rest start through
  // hand-overs.
  r.manager.PlayAnimation("m1");
  r.manager.SetSync("f1", "m1");

  struct Step {
    const char* master;
    const char* follower;
    const char* idleMaster;
    const char* idleFollower;
  };
  // The third step returns to the first pair, which proves that the circle closes with its links
  // intact.
  for (const Step step : {Step{"m1", "f1", "m2", "f2"}, Step{"m2", "f2", "m1", "f1"}, Step{"m1", "f1", "m2", "f2"}}) {
    SCOPED_TRACE(step.master);
    // Three updates show frames 1 to 3 of a four-frame cycle; a fourth would already end it.
    for (int i = 0; i < 3; ++i) {
      r.Update();
      ASSERT_TRUE(r.Get(step.master).IsPlaying);
      ASSERT_TRUE(r.Get(step.follower).IsPlaying);
      EXPECT_EQ(r.Get(step.follower).SyncWith, step.master);
      EXPECT_EQ(r.Get(step.follower).CurrentFrame, r.Get(step.master).CurrentFrame);
      EXPECT_FALSE(r.Get(step.idleMaster).IsPlaying);
      EXPECT_FALSE(r.Get(step.idleFollower).IsPlaying);
    }
    r.Update();  // the hand-over
  }
}

TEST(AnimationHandOverTest, FollowerEndingFirstHandsOverToFollowerOfSameMaster) {
  Recorder r;
  r.Add("master", {.frames = 8, .fps = 60});
  r.Add("short", {.frames = 4, .fps = 60});
  r.Add("takeover", {.frames = 8, .fps = 60});
  r.manager.SetTransition("short", "takeover", 1);
  r.manager.SetSync("short", "master");
  r.manager.PlayAnimation("master");
  testing::LogCapture log;
  // After four updates "short" has run out while the master is at frame 4 of 8. The successor was
  // never synced by the test: it inherits the master and joins at frame 4, not at 0.
  r.Update(4);
  EXPECT_FALSE(r.Get("short").IsPlaying);
  EXPECT_EQ(r.Get("short").CurrentFrame, 3.0);
  EXPECT_EQ(r.Get("takeover").SyncWith, "master");
  EXPECT_TRUE(r.Get("takeover").IsPlaying);
  EXPECT_EQ(r.Get("takeover").CurrentFrame, r.Get("master").CurrentFrame);
  EXPECT_TRUE(log.Contains("Restarted animation: takeover"));
}

// The successor is the entry that has just stopped. Without the self-restart it would end with
// update 6 and sound just at 1 and 4.
TEST(AnimationHandOverTest, SingleEntryCircleRestartsItself) {
  Recorder r;
  r.Add("solo", {.frames = 3, .fps = 60});
  r.manager.SetSETriggers("solo", {{.Frame = 0, .SE = "zero"}});
  r.manager.SetTransition("solo", "solo", 2);
  r.manager.PlayAnimation("solo");
  r.Update(14);
  // Two cycles of three updates, a hand-over to itself, and so on; every start sounds frame 0.
  EXPECT_EQ(r.SoundUpdates("zero"), (std::vector<int>{1, 4, 7, 10, 13}));
  EXPECT_TRUE(r.Get("solo").IsPlaying);
}

}  // namespace
}  // namespace velmora::animation
