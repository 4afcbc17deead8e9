/*
 * Checks a colour fade over a rectangle, both through the reported alpha and through pixels drawn
 * on a known background. A fade begins with Start and takes its progress from the clock, which the
 * tests move by hand. Update is needed to retire a finished fade-in, while a finished fade-out
 * goes on covering the screen.
 */
#include "game/effects/fader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_support.h"

namespace velmora::effects {
namespace {

using platform::Color;
using testing::PixelAt;
using namespace std::chrono_literals;

class FaderTest : public testing::HeadlessTest {
 protected:
  // One tick is a sixtieth of a second, so 60 ticks make up the one-second fades used here.
  void Advance(int ticks) {
    for (int i = 0; i < ticks; ++i) runner_->AdvanceClock();
  }
  // The fader over a white screen: the pixel inside shows how much it covers.
  Color DrawnOverWhite(const Fader& fader) {
    // The repaint removes earlier draws, which would otherwise add to the coverage being measured.
    Screen().Fill(Color{255, 255, 255, 255});
    fader.Draw(Screen(), 10, 20);
    return PixelAt(Screen(), 15, 25);
  }
};

TEST_F(FaderTest, AlphaFollowsTheWallClockInBothDirections) {
  struct Case {
    FadeMode mode;
    int ticks;  // after Start, at 60 a second
    int alpha;
  };
  // Half way, 255 x 0.5 = 127.5 is cut to 127 in both directions. At 600 ticks the progress is
  // held at its end, so alpha stays 255.
  const Case cases[] = {
      {FadeMode::FadeOut, 0, 0},     {FadeMode::FadeOut, 30, 127}, {FadeMode::FadeOut, 60, 255},
      {FadeMode::FadeOut, 600, 255}, {FadeMode::FadeIn, 0, 255},   {FadeMode::FadeIn, 30, 127},
      {FadeMode::FadeIn, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " after " << c.ticks << " ticks");
    Fader fader(20, 10);
    fader.Start(c.mode, Color{0, 0, 0, 255}, 1s);
    Advance(c.ticks);
    EXPECT_EQ(fader.CurrentAlpha(), c.alpha);
    const Color pixel = DrawnOverWhite(fader);
    EXPECT_NEAR(pixel.r, 255 - c.alpha, 1);
    // The rectangle covers x from 10 to 29, so 30 is the first column beyond it.
    EXPECT_EQ(PixelAt(Screen(), 30, 25), (Color{255, 255, 255, 255})) << "outside the rectangle";
    EXPECT_EQ(PixelAt(Screen(), 15, 30), (Color{255, 255, 255, 255})) << "below the rectangle";
  }
}

TEST_F(FaderTest, FadeInEndsOnTheUpdateAfterItsDurationAndFadeOutKeepsCovering) {
  Fader in(20, 10);
  in.Start(FadeMode::FadeIn, Color{0, 0, 0, 255}, 1s);
  // One tick short of the duration, an update must not end the fade.
  Advance(59);
  in.Update();
  EXPECT_EQ(in.Mode(), FadeMode::FadeIn);
  EXPECT_FALSE(in.IsFinished());
  Advance(1);
  EXPECT_TRUE(in.IsFinished());
  EXPECT_EQ(in.Mode(), FadeMode::FadeIn) << "until the next update";
  in.Update();
  EXPECT_EQ(in.Mode(), FadeMode::None);

  Fader out(20, 10);
  out.Start(FadeMode::FadeOut, Color{0, 0, 0, 255}, 1s);
  Advance(600);
  out.Update();
  EXPECT_EQ(out.Mode(), FadeMode::FadeOut);
  EXPECT_TRUE(out.IsFinished());
  EXPECT_EQ(DrawnOverWhite(out), (Color{0, 0, 0, 255}));
}

TEST_F(FaderTest, AllZeroColourKeepsThePreviousFadeColour) {
  Fader fader(20, 10);
  EXPECT_TRUE(fader.IsFinished()) << "never started";
  EXPECT_EQ(DrawnOverWhite(fader), (Color{255, 255, 255, 255})) << "draws nothing before a start";

  // This start only serves to set red as the colour that the next one should keep.
  fader.Start(FadeMode::FadeOut, Color{255, 0, 0, 255}, 0s);
  // All four channels are zero, alpha included; that is what separates this from opaque black
  // below.
  fader.Start(FadeMode::FadeOut, Color{0, 0, 0, 0}, 1s);
  EXPECT_EQ(fader.FadeColor(), (Color{255, 0, 0, 255}));
  Advance(60);
  EXPECT_EQ(DrawnOverWhite(fader), (Color{255, 0, 0, 255}));

  fader.Start(FadeMode::FadeOut, Color{0, 0, 0, 255}, 1s);
  EXPECT_EQ(fader.FadeColor(), (Color{0, 0, 0, 255})) << "opaque black is a colour of its own";
}

TEST_F(FaderTest, AColourRampsLikeBlackDoes) {
  Fader fader(20, 10);
  fader.Start(FadeMode::FadeOut, Color{255, 128, 0, 255}, 1s);
  Screen().Fill(Color{0, 0, 0, 255});
  // 6 of 60 ticks give 0.1, so red should be near 255 x 0.1 = 25.5 and green near 128 x 0.1 =
  // 12.8.
  Advance(6);  // a tenth of the way
  fader.Draw(Screen(), 10, 20);
  const Color early = PixelAt(Screen(), 15, 25);
  EXPECT_NEAR(early.r, 25, 2) << "not the full colour at once";
  EXPECT_NEAR(early.g, 13, 2);
}

TEST_F(FaderTest, ZeroDurationJumpsToTheEnd) {
  Fader out(20, 10);
  out.Start(FadeMode::FadeOut, Color{0, 0, 0, 255}, 0s);
  EXPECT_EQ(out.CurrentAlpha(), 255);
  EXPECT_TRUE(out.IsFinished());
  Fader in(20, 10);
  in.Start(FadeMode::FadeIn, Color{0, 0, 0, 255}, 0s);
  EXPECT_EQ(in.CurrentAlpha(), 0);
  EXPECT_EQ(DrawnOverWhite(in), (Color{255, 255, 255, 255}));
}

// Negative and NaN seconds become zero. Huge values stop at 24 hours, because 1e300 seconds would
// not fit into a nanosecond count.
TEST(FadeDurationTest, SecondsBecomeASafeSpan) {
  EXPECT_EQ(FadeDuration(1.5), 1500ms);
  EXPECT_EQ(FadeDuration(0), 0ns);
  EXPECT_EQ(FadeDuration(-2), 0ns);
  EXPECT_EQ(FadeDuration(std::nan("")), 0ns);
  EXPECT_EQ(FadeDuration(std::numeric_limits<double>::infinity()), 24h);
  EXPECT_EQ(FadeDuration(1e300), 24h);
}

}  // namespace
}  // namespace velmora::effects
