/*
 * Checks how raw input events become one state per game tick, and that the virtual clock does not
 * drift. The collector tests send events, call NextTick and read the state it returns: edges,
 * wheel and typed text last one tick, while held buttons, touches and compositions carry over.
 * Events whose order a single state could not show are expected in later ticks. The states are
 * held by reference, so each is read before NextTick is called again.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace velmora::platform {
namespace {

TEST(InputCollectorTest, EdgesLastOneTickAndShortClicksStillCount) {
  InputCollector input;
  input.MouseButton(true, 10, 20);
  input.MouseButton(false, 10, 20);  // pressed and released between two ticks
  const InputState& first = input.NextTick();
  EXPECT_TRUE(first.leftJustPressed);
  EXPECT_TRUE(first.leftJustReleased);
  EXPECT_FALSE(first.leftPressed);
  EXPECT_EQ(first.cursorX, 10);
  EXPECT_EQ(first.cursorY, 20);

  input.MouseButton(true, 30, 40);
  EXPECT_TRUE(input.NextTick().leftJustPressed);
  // No event arrived since the last tick, so the edge ends while the button stays down.
  const InputState& held = input.NextTick();
  EXPECT_FALSE(held.leftJustPressed);
  EXPECT_TRUE(held.leftPressed);
}

TEST(InputCollectorTest, CountsHeldTicksForKeyRepeat) {
  InputCollector input;
  input.KeyDown(Key::Backspace);
  std::vector<int> held;
  std::vector<bool> just;
  for (int tick = 0; tick < 3; ++tick) {
    const InputState& s = input.NextTick();
    held.push_back(s.KeyHeldTicks(Key::Backspace));
    just.push_back(s.IsKeyJustPressed(Key::Backspace));
    input.KeyDown(Key::Backspace);  // OS key repeat must not restart the count
  }
  input.KeyUp(Key::Backspace);
  held.push_back(input.NextTick().KeyHeldTicks(Key::Backspace));
  // The count starts at 1 on the tick of the press and drops to 0 on the tick of the release.
  EXPECT_EQ(held, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(just, (std::vector<bool>{true, false, false}));
}

TEST(InputCollectorTest, TracksTouchesByIdWithEdges) {
  InputCollector input;
  input.TouchDown(7, 100, 200);
  input.TouchDown(9, 300, 400);
  const InputState& down = input.NextTick();
  ASSERT_EQ(down.touches.size(), 2u);
  EXPECT_EQ(down.justPressedTouches, (std::vector<Touch>{{7, 100, 200}, {9, 300, 400}}));
  input.TouchMove(7, 110, 210);
  input.TouchUp(9);
  const InputState& moved = input.NextTick();
  ASSERT_EQ(moved.touches.size(), 1u);
  EXPECT_EQ(moved.touches[0].x, 110);
  EXPECT_TRUE(moved.justPressedTouches.empty());
  // Only the id is reported, because the lifted touch is gone from touches by the same tick.
  EXPECT_EQ(moved.justReleasedTouches, (std::vector<std::int64_t>{9}));
  EXPECT_EQ(moved.FindTouch(9), nullptr);
}

TEST(InputCollectorTest, ATouchLiftedWithinItsTickKeepsWhereItBegan) {
  InputCollector input;
  input.TouchDown(3, 120, 340);
  input.TouchMove(3, 125, 345);
  input.TouchUp(3);
  const InputState& tick = input.NextTick();
  EXPECT_TRUE(tick.touches.empty());
  // The entry holds the starting point and not (125, 345), so a quick swipe can still be matched
  // to what lay under its start.
  EXPECT_EQ(tick.justPressedTouches, (std::vector<Touch>{{3, 120, 340}}));
  EXPECT_EQ(tick.justReleasedTouches, (std::vector<std::int64_t>{3}));
}

TEST(InputCollectorTest, TextAndWheelAreDeliveredOnce) {
  InputCollector input;
  input.Text("ab");
  input.Text("漢");
  input.Wheel(0, -1.5);
  input.Composition("かん", 2);
  const InputState& s = input.NextTick();
  // Both pieces of text arrive in one tick and are joined in the order they were sent.
  EXPECT_EQ(s.typedText, "ab漢");
  EXPECT_DOUBLE_EQ(s.wheelY, -1.5);
  EXPECT_EQ(s.composingText, "かん");
  const InputState& next = input.NextTick();
  EXPECT_EQ(next.typedText, "");
  EXPECT_DOUBLE_EQ(next.wheelY, 0);
  EXPECT_EQ(next.composingText, "かん");  // composition persists until the IME changes it
}

// A game that fell behind gathers several of the player's events for one tick; where a single
// snapshot would lose their order, the rest waits for the next tick.
TEST(InputCollectorTest, EventsWhoseOrderMattersAreSpreadOverTicks) {
  // What one tick is expected to show; pressed lists the keys that go down in it, in no particular
  // order.
  struct Tick {
    std::string text;
    std::vector<Key> pressed;
    bool click = false;
  };
  struct Case {
    const char* name;
    // Sends the whole batch before the first NextTick, as if the events had piled up during one
    // slow tick.
    std::function<void(InputCollector&)> events;
    std::vector<Tick> ticks;
  };
  const std::vector<Case> cases = {
      {"a letter after Tab belongs to the next field",
       [](InputCollector& in) {
         in.Text("o");
         in.KeyDown(Key::Tab);
         in.KeyUp(Key::Tab);
         // Tab is already in the batch, so this letter waits for the second tick, where it joins
         // the next one as "Ka".
         in.Text("K");
         in.Text("a");
       },
       {{"o", {Key::Tab}}, {"Ka", {}}}},
      {"text before a key stays in one tick",
       [](InputCollector& in) {
         in.Text("Kai");
         in.KeyDown(Key::Enter);
       },
       {{"Kai", {Key::Enter}}}},
      {"keys that type their own text, and Ctrl, hold nothing back",
       [](InputCollector& in) {
         in.KeyDown(Key::Ctrl);
         in.KeyDown(Key::Space);
         in.Text(" ");
         in.KeyDown(Key::A);
         in.Text("a");
       },
       {{" a", {Key::Ctrl, Key::Space, Key::A}}}},
      {"two presses of one key are two ticks",
       [](InputCollector& in) {
         in.KeyDown(Key::Backspace);
         in.KeyUp(Key::Backspace);
         // A state can mark a key as just pressed only once, so the second press needs its own
         // tick. The text follows both presses and arrives in the third.
         in.KeyDown(Key::Backspace);
         in.KeyUp(Key::Backspace);
         in.Text("x");
       },
       {{"", {Key::Backspace}}, {"", {Key::Backspace}}, {"x", {}}}},
      {"text after a click waits",
       [](InputCollector& in) {
         in.MouseButton(true, 5, 5);
         in.MouseButton(false, 5, 5);
         in.Text("y");
       },
       {{"", {}, true}, {"y", {}}}},
      {"a second click is a second tick",
       [](InputCollector& in) {
         in.MouseButton(true, 5, 5);
         in.MouseButton(false, 5, 5);
         // The first tick shows a click at (5, 5); merged with it, this one would be lost, as
         // there is one left-button edge per state.
         in.MouseButton(true, 9, 9);
         in.MouseButton(false, 9, 9);
       },
       {{"", {}, true}, {"", {}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputCollector input;
    c.events(input);
    for (const Tick& want : c.ticks) {
      // Has to hold before each expected tick, including those that only deliver events held back
      // earlier.
      EXPECT_TRUE(input.Busy());
      const InputState& got = input.NextTick();
      EXPECT_EQ(got.typedText, want.text);
      EXPECT_EQ(got.leftJustPressed, want.click);
      // Goes through all keys, so a press that was not expected fails just like a missing one.
      for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        EXPECT_EQ(got.IsKeyJustPressed(key), std::ranges::find(want.pressed, key) != want.pressed.end()) << k;
      }
      EXPECT_TRUE(got.anyEvent);
    }
    // One tick more than expected shows that nothing was left over or delivered twice.
    const InputState& after = input.NextTick();
    EXPECT_TRUE(after.typedText.empty());
    EXPECT_FALSE(after.leftJustPressed);
    EXPECT_FALSE(after.anyEvent);
  }
}

TEST(VirtualClockTest, SixtyTicksAreExactlyOneSecond) {
  VirtualClock clock;
  std::int64_t previous = 0;
  for (int i = 1; i <= 120; ++i) {
    clock.AdvanceTick();
    const std::int64_t step = clock.NowNanos() - previous;
    // A second does not divide evenly by 60: 1,000,000,000 / 60 is 16,666,666.67. Each second
    // therefore mixes 20 steps of 16,666,666 with 40 of 16,666,667.
    EXPECT_TRUE(step == 16'666'666 || step == 16'666'667) << step;
    previous = clock.NowNanos();
    if (i % 60 == 0) {
      // A constant step of 16,666,666 would be 40 ns short here after the first 60 ticks, and the
      // gap would grow.
      EXPECT_EQ(clock.NowNanos(), i / 60 * 1'000'000'000LL);
    }
  }
}

}  // namespace
}  // namespace velmora::platform
