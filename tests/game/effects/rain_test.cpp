/*
 * Drives RainEffect with fixed seeds through SetIntensity, Start, Update, Stop and Draw, and
 * checks both the streak data and the pixels. Start builds the set of streaks from the intensity
 * set before it, Update moves that set in place, and Stop keeps the streaks but halts movement and
 * drawing. The fixed seeds make each run repeatable.
 */
#include "game/effects/rain.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace velmora::effects {
namespace {

using platform::Color;
using testing::PixelAt;

// Adds nothing to the headless fixture; only the last test draws and reads the screen.
class RainTest : public testing::HeadlessTest {};

TEST_F(RainTest, FreshStreaksStayInsideTheirRanges) {
  struct Case {
    int width, height, count;
    float minSpeed, maxSpeed;
    std::uint64_t seed;
  };
  const Case cases[] = {
      {688, 380, 3000, 12, 18, 1},
      {688, 380, 3000, 6, 8, 2},
      {1, 1, 3000, 6, 12, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " seed " << c.seed);
    platform::Random random(c.seed);
    RainEffect rain(c.width, c.height, 0, 0, random);
    // The intensity has to be set before Start, which is where the streaks are made.
    rain.SetIntensity(c.count, c.minSpeed, c.maxSpeed);
    rain.Start();
    ASSERT_EQ(rain.Drops().size(), static_cast<std::size_t>(c.count));
    float lowest = 1e9f, highest = -1e9f;
    for (const RainDrop& d : rain.Drops()) {
      ASSERT_GE(d.x, -20.0f);
      ASSERT_LT(d.x, static_cast<float>(c.width) + 20);
      ASSERT_GE(d.y, 0.0f) << "a starting streak is anywhere on the buffer";
      ASSERT_LT(d.y, static_cast<float>(c.height));
      ASSERT_GE(d.speed, c.minSpeed);
      ASSERT_LE(d.speed, c.maxSpeed);
      ASSERT_GE(d.length, 10.0f);
      ASSERT_LT(d.length, 18.0f);
      ASSERT_GE(d.opacity, 0.4f);
      ASSERT_LT(d.opacity, 0.8f);
      lowest = std::min(lowest, d.x);
      highest = std::max(highest, d.x);
    }
    // With 3000 streaks over a range of 688 + 40 = 728 pixels, about 20 are expected in the outer
    // five pixels on either side, so a miss means that the range is too narrow.
    EXPECT_LT(lowest, -15.0f) << "streaks do start beyond the left edge";
    EXPECT_GT(highest, static_cast<float>(c.width) + 15) << "and beyond the right edge";
  }
}

TEST_F(RainTest, StreaksFallSlantedAndAreRecycledAboveTheTop) {
  platform::Random random(7);
  RainEffect rain(200, 100, 0, 0, random);
  rain.SetIntensity(60, 6, 8);
  rain.Start();
  int recycled = 0;
  for (int tick = 0; tick < 100; ++tick) {
    // A copy, because the next Update changes the streaks and the old values are needed for
    // comparison.
    const std::vector<RainDrop> before(rain.Drops().begin(), rain.Drops().end());
    rain.Update();
    ASSERT_EQ(rain.Drops().size(), before.size()) << "the number of streaks stays constant";
    for (std::size_t i = 0; i < before.size(); ++i) {
      const RainDrop& was = before[i];
      const RainDrop& now = rain.Drops()[i];
      const float fallen = was.y + was.speed;
      // A streak is recycled only when its y has passed the bottom by more than its own length.
      // One of length 10 at y 105 with speed 6 reaches 111, more than 110, and goes back to y -10.
      // It keeps its index, so both lists can be compared by position.
      if (fallen > 100 + was.length) {
        ++recycled;
        EXPECT_EQ(now.y, -now.length) << "a recycled streak starts just above the top";
        EXPECT_GE(now.x, -20.0f);
        EXPECT_LT(now.x, 220.0f);
      } else {
        EXPECT_FLOAT_EQ(now.y, fallen);
        EXPECT_FLOAT_EQ(now.x, was.x + was.speed * 0.15f);
        EXPECT_EQ(now.speed, was.speed);
      }
    }
  }
  // The longest way, from -18 to past 118, takes 23 ticks at speed 6, so 100 ticks are enough for
  // several rounds.
  EXPECT_GT(recycled, 60) << "every streak went round at least once";
}

TEST_F(RainTest, StopFreezesAndStartMakesAFreshSet) {
  platform::Random random(3);
  RainEffect rain(200, 100, 0, 0, random);
  EXPECT_FALSE(rain.IsActive());
  EXPECT_EQ(rain.Intensity(), 120) << "the default intensity";
  rain.Update();  // nothing to move, nothing breaks
  rain.SetIntensity(30, 6, 8);
  rain.Start();
  EXPECT_TRUE(rain.IsActive());
  rain.Stop();
  EXPECT_FALSE(rain.IsActive());
  const std::vector<RainDrop> frozen(rain.Drops().begin(), rain.Drops().end());
  rain.Update();
  // The streaks are still there after Stop; only their movement has ended.
  for (std::size_t i = 0; i < frozen.size(); ++i) EXPECT_EQ(rain.Drops()[i].y, frozen[i].y);

  rain.SetIntensity(5, 6, 8);
  EXPECT_EQ(rain.Drops().size(), 30u) << "the intensity waits for the next start";
  rain.Start();
  ASSERT_EQ(rain.Drops().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NE(rain.Drops()[i].x, frozen[i].x) << "fresh streaks";

  // A negative count gives an empty set instead of an error.
  rain.SetIntensity(-4, 6, 8);
  rain.Start();
  EXPECT_TRUE(rain.Drops().empty());
}

TEST_F(RainTest, StreaksAreDrawnInsideTheAreaAtTheOffsetOnly) {
  platform::Random random(11);
  RainEffect rain(200, 100, 300, 50, random);
  rain.SetIntensity(200, 12, 18);
  Screen().Fill(Color{0, 0, 0, 255});
  // Before the first Start there are no streaks at all. After the Stop further down they still
  // exist, so there it is the active state that must keep Draw from painting.
  rain.Draw(Screen());
  EXPECT_EQ(PixelAt(Screen(), 350, 100), (Color{0, 0, 0, 255})) << "inactive rain draws nothing";

  rain.Start();
  // Streaks may begin up to 20 pixels beyond either side and now also hang over the bottom, so the
  // scan below shows whether they are cut off at the edges of the area.
  for (int i = 0; i < 3; ++i) rain.Update();
  rain.Draw(Screen());
  const auto pixels = Screen().ReadPixels();
  ASSERT_TRUE(pixels.has_value());
  int lit = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const std::uint8_t* p =
          pixels->data() + (static_cast<std::size_t>(y) * platform::kScreenWidth + static_cast<std::size_t>(x)) * 4;
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ++lit;
      ASSERT_TRUE(x >= 300 && x < 500 && y >= 50 && y < 150) << "lit at " << x << "," << y;
      ASSERT_GT(p[2], p[0]) << "blue-white streaks";
      // The bound comes to 161 and holds for pixels where streaks overlap as well.
      ASSERT_LE(p[2], 255 * 160 / 255 + 1) << "never more than the streak's opacity of its colour";
    }
  }
  EXPECT_GT(lit, 200 * 5) << "streaks are drawn";

  rain.Stop();
  Screen().Fill(Color{0, 0, 0, 255});
  rain.Draw(Screen());
  EXPECT_EQ(PixelAt(Screen(), 350, 100), (Color{0, 0, 0, 255}));
}

}  // namespace
}  // namespace velmora::effects
