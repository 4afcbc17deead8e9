/*
 * Triggers gains and losses on a MoneyEffect, advances time with Update and checks the resulting
 * floaters, then draws real text on the headless screen and counts coloured pixels. Triggers
 * append floaters, Update moves, fades and removes them, and Draw paints those that remain. A
 * floater takes the face set before its trigger, so SetFont has to come first.
 */
#include "game/effects/money_effect.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/file_tree.h"
#include "test_support.h"

namespace velmora::effects {
namespace {

using platform::Color;
using testing::PixelAt;

// Keeps the order of Floaters(), oldest first, so a comparison checks the order as well as the
// texts.
std::vector<std::string> Texts(const MoneyEffect& effect) {
  std::vector<std::string> texts;
  for (const MoneyFloater& f : effect.Floaters()) texts.push_back(f.text);
  return texts;
}

TEST(MoneyEffectTest, SixGainsKeepTheFiveNewest) {
  MoneyEffect effect;
  // The default cap is five, so the sixth gain pushes out the oldest one, +100.
  for (int i = 1; i <= 6; ++i) effect.TriggerGain(i * 100, 500, 100);
  EXPECT_EQ(Texts(effect), (std::vector<std::string>{"+200", "+300", "+400", "+500", "+600"}));
}

TEST(MoneyEffectTest, TextsShowTheSignAndTheAmount) {
  MoneyEffect effect;
  effect.MaxFloaters = 10;
  // The sign comes from the trigger and not from the amount: losses of -300 and 300 read the same,
  // and a zero gain still gets its plus.
  effect.TriggerLoss(-300, 0, 0);
  effect.TriggerLoss(300, 0, 0);
  effect.TriggerGain(0, 0, 0);
  // The smallest int64 has no positive counterpart in its type, so its digits can't be had by
  // simply negating it.
  effect.TriggerLoss(std::numeric_limits<std::int64_t>::min(), 0, 0);
  effect.TriggerGain(std::numeric_limits<std::int64_t>::max(), 0, 0);
  EXPECT_EQ(Texts(effect),
            (std::vector<std::string>{"-300", "-300", "+0", "-9223372036854775808", "+9223372036854775807"}));
}

TEST(MoneyEffectTest, FloatersMoveAndFadeOnTheirCurves) {
  struct Case {
    const char* what;
    bool gain;
    double seconds;
    float y, alpha;
  };
  // Triggered at y = 100 with the command panel's values: 40 pixels in 1.2 seconds.
  const Case cases[] = {
      {"gain at start", true, 0.0, 60, 0},
      {"gain fading in", true, 0.18, 60 + 40 * 0.2775f, 0.5f},
      {"gain fully shown", true, 0.36, 60 + 40 * 0.51f, 1},
      {"gain half-way", true, 0.6, 90, 1 - 0.2f / 0.7f},
      {"loss at start", false, 0.0, 100, 1},
      {"loss still opaque", false, 0.47, 100 - 40 * (1 - 0.6083f * 0.6083f), 1},
      {"loss half-way", false, 0.6, 70, 1 - 0.1f / 0.6f},
      {"loss fading", false, 0.84, 100 - 40 * 0.91f, 0.5f},
  };
  // With p the elapsed share of 1.2 s, a floater has covered 1 - (1 - p)^2 of its 40 pixels. At
  // 0.6 s that is 30 pixels: a gain coming down from 60 is at 90, a loss going up from 100 is at
  // 70. A gain fades in over the first 30% and out over the rest; a loss stays opaque for 40%
  // before it fades.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoneyEffect effect;
    if (c.gain) {
      effect.TriggerGain(50, 500, 100);
    } else {
      effect.TriggerLoss(50, 500, 100);
    }
    if (c.seconds > 0) effect.Update(c.seconds);
    ASSERT_EQ(effect.Floaters().size(), 1u);
    const MoneyFloater& f = effect.Floaters()[0];
    EXPECT_NEAR(f.y, c.y, 0.01f);
    if (c.seconds > 0) {
      EXPECT_NEAR(f.alpha, c.alpha, 0.001f);
    }
    EXPECT_EQ(f.x, 500);
  }
}

TEST(MoneyEffectTest, AFloaterIsRemovedWhenItsLifeIsOver) {
  MoneyEffect effect;
  effect.TriggerGain(10, 0, 0);
  effect.Update(0.5);
  effect.TriggerLoss(10, 0, 0);
  EXPECT_TRUE(effect.IsActive());
  // The gain is now 0.5 + 0.7 = 1.2 s old and goes; the loss, 0.7 s old, has 0.5 s left.
  effect.Update(0.7);
  EXPECT_EQ(Texts(effect), (std::vector<std::string>{"-10"})) << "the gain's 1.2 s are over";
  effect.Update(0.49);
  EXPECT_TRUE(effect.IsActive());
  effect.Update(0.01);
  EXPECT_FALSE(effect.IsActive());

  effect.TriggerGain(10, 0, 0);
  // Comparisons with NaN are false, so the removal check must not take a failed comparison to mean
  // that the floater is still alive.
  effect.Update(std::nan(""));
  EXPECT_FALSE(effect.IsActive()) << "a broken time step ends the floater instead of drawing garbage";
}

class MoneyEffectDrawTest : public testing::HeadlessTest {
 protected:
  std::shared_ptr<platform::FontFace> Face() {
    auto bytes = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read("fonts/PixelMplus12-Regular.ttf");
    EXPECT_TRUE(bytes.has_value());
    auto source = platform::FontSource::Parse(std::move(*bytes));
    EXPECT_TRUE(source.has_value());
    auto face = (*source)->Face(24);
    EXPECT_TRUE(face.has_value());
    return face.value_or(nullptr);
  }
  // Lit pixels of the screen in a box, and whether any lies right of limitX.
  struct Lit {
    int gold = 0, red = 0, rightOf = 0;
  };
  // Counts inside x 300 to 599 and y 60 to 159 only; a text placed elsewhere would go unnoticed.
  // The two hue tests can't both hold, as green is either above 0.7 or below 0.5 of red.
  Lit Scan(int limitX) {
    Lit lit;
    const auto pixels = Screen().ReadPixels();
    for (int y = 60; y < 160; ++y) {
      for (int x = 300; x < 600; ++x) {
        const std::uint8_t* p =
            pixels->data() + (static_cast<std::size_t>(y) * platform::kScreenWidth + static_cast<std::size_t>(x)) * 4;
        if (p[0] < 100) continue;
        // By hue, so that the anti-aliased edges count with their letters.
        if (p[1] > p[0] * 0.7 && p[2] < p[1] / 4) ++lit.gold;
        if (p[1] < p[0] * 0.5 && p[2] < p[0] * 0.5) ++lit.red;
        if (x >= limitX) ++lit.rightOf;
      }
    }
    return lit;
  }
};

TEST_F(MoneyEffectDrawTest, TextsAreRightAlignedAtXInTheirColour) {
  MoneyEffect effect;
  effect.TriggerGain(500, 500, 100);
  Screen().Fill(Color{0, 0, 0, 255});
  effect.Draw(Screen());
  EXPECT_EQ(Scan(0).gold, 0) << "no face, nothing drawn";

  effect.SetFont(Face());
  effect.TriggerGain(500, 500, 100);  // this one has the face
  // A gain starts fully transparent and reaches full opacity at 0.36 s, so it has to be aged
  // before its pixels can be counted.
  effect.Update(0.36);
  effect.Draw(Screen());
  const Lit gain = Scan(502);
  EXPECT_GT(gain.gold, 20);
  EXPECT_EQ(gain.red, 0);
  EXPECT_EQ(gain.rightOf, 0) << "right-aligned at x (the shadow is one pixel further)";

  MoneyEffect loss;
  loss.SetFont(Face());
  // A loss is opaque from the start and can be drawn without an Update.
  loss.TriggerLoss(500, 500, 100);
  Screen().Fill(Color{0, 0, 0, 255});
  loss.Draw(Screen());
  const Lit red = Scan(502);
  EXPECT_GT(red.red, 20);
  EXPECT_EQ(red.gold, 0);
  EXPECT_EQ(red.rightOf, 0);
}

}  // namespace
}  // namespace velmora::effects
