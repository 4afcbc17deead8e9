// The stage: which layers show, where each pass puts them, stacking order and the zoom focus.
#include "game/character/manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "../animation/animation_test_support.h"
#include "test_support.h"

namespace velmora::character {
namespace {

using platform::Color;
using testing::PixelAt;

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{220, 30, 30, 255};
constexpr Color kBlue{30, 30, 220, 255};

types::AnimationInfo Layer(const std::string& name) {
  types::AnimationInfo layer;
  layer.Name = name;
  return layer;
}

// Builds a character with one animation set, numbered 1. The default stacking of 10 lets a test
// place others below or above it.
Character PlainCharacter(std::int64_t x, std::int64_t y, std::vector<types::AnimationInfo> layers,
                         std::int64_t stacking = 10) {
  Character character;
  character.RelativeX = x;
  character.Y = y;
  character.Layer = stacking;
  types::AnimationSet set;
  set.SetID = 1;
  set.Animations = std::move(layers);
  character.AnimationSets.push_back(std::move(set));
  return character;
}

// A positive number needs its switch on, a negative one needs it off or absent, zero is ignored,
// and the whole list must hold. With 3 and 5 on, {3, -5} fails because 5 is on, while {3, 5, -8}
// passes because 8 is off.
TEST(SwitchesAllowTest, PositiveNeedsAnOnSwitchNegativeAMissingOrOffOne) {
  // A panel of 11 switches: 3 and 5 on.
  const SwitchLookup panel = [](std::int64_t n) -> std::optional<bool> {
    // No value means the panel has no such switch, which differs from off: 12 is refused, yet -12
    // is allowed.
    if (n < 1 || n > 11) return std::nullopt;
    return n == 3 || n == 5;
  };
  // The lowest 64-bit number has no positive counterpart, so plain negation would overflow. It
  // must still count as a missing switch and be allowed.
  const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  const std::vector<std::pair<std::vector<std::int64_t>, bool>> cases = {
      {{}, true},       {{0}, true},        {{3}, true},      {{8}, false},
      {{-3}, false},    {{-8}, true},       {{12}, false},    {{-12}, true},
      {{3, -5}, false}, {{3, 5, -8}, true}, {{lowest}, true}, {{std::numeric_limits<std::int64_t>::max()}, false},
  };
  for (const auto& [switches, allowed] : cases) {
    EXPECT_EQ(SwitchesAllow(switches, panel), allowed) << ::testing::PrintToString(switches);
  }
}

class StageTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // A known background lets a pixel that reads black prove that nothing was drawn there.
    Screen().Fill(kBlack);
  }

  // A 10 x 10 playing animation in one colour.
  void AddSolid(const std::string& name, Color color, std::int64_t offsetX = 0) {
    auto sheet = platform::Image::Create(10, 10);
    ASSERT_TRUE(sheet.has_value());
    (*sheet)->Fill(color);
    // One frame as large as the sheet keeps the picture constant, so the pixel checks don't depend
    // on time.
    animation::test::TestConfig config{.frames = 1, .fps = 10, .frameWidth = 10, .frameHeight = 10, .offsetX = offsetX};
    ASSERT_TRUE(animations_.LoadAnimationFromJSON(name, *sheet, animation::test::ConfigBytes(config)).has_value());
    // Draw skips layers that aren't playing, so a loaded animation must also be started to show
    // up.
    animations_.PlayAnimation(name);
  }

  animation::Manager animations_;
  // Switch 1 is on, 2 is off and other numbers are missing. Tests edit this map between draws.
  std::map<std::int64_t, bool> switches_{{1, true}, {2, false}};
  // The lookup reads switches_ through this at call time, so a change to the map takes effect at
  // the next Draw without adding the character again.
  Manager stage_{[this](std::int64_t n) -> std::optional<bool> {
    const auto it = switches_.find(n);
    return it == switches_.end() ? std::nullopt : std::optional<bool>(it->second);
  }};
};

TEST_F(StageTest, HigherLayersCoverLowerOnesAndEqualLayersKeepIdentifierOrder) {
  AddSolid("red", kRed);
  AddSolid("blue", kBlue);
  // The higher character is added first, so blue on top shows that the order of adding doesn't
  // decide what covers what.
  stage_.Add("b_top", PlainCharacter(100, 100, {Layer("blue")}, 10));
  stage_.Add("a_low", PlainCharacter(100, 100, {Layer("red")}, 5));
  stage_.Draw(Screen(), &animations_, 0);
  EXPECT_EQ(PixelAt(Screen(), 105, 105), kBlue);

  // Equal layers: drawn by identifier, so "z" lands on top, every frame the same.
  stage_.Add("a_low", PlainCharacter(100, 100, {Layer("red")}, 10));
  stage_.Add("z", PlainCharacter(100, 100, {Layer("red")}, 10));
  for (int frame = 0; frame < 3; ++frame) {
    stage_.Draw(Screen(), &animations_, 0);
    EXPECT_EQ(PixelAt(Screen(), 105, 105), kRed);
  }
  // Adding "a_low" a second time replaced the first one, so there are three characters and not
  // four.
  ASSERT_EQ(stage_.getSortedCharacters().size(), 3u);
  // The sorted list runs from bottom to top, and the first member of an entry is its identifier.
  EXPECT_EQ(stage_.getSortedCharacters()[0]->first, "a_low");
  EXPECT_EQ(stage_.getSortedCharacters()[2]->first, "z");
}

TEST_F(StageTest, SwitchedOffAndStoppedLayersAreNotDrawn) {
  AddSolid("red", kRed);
  AddSolid("blue", kBlue);
  types::AnimationInfo blue = Layer("blue");
  blue.Switch = {2};
  stage_.Add("c", PlainCharacter(100, 100, {Layer("red"), blue}));
  stage_.Draw(Screen(), &animations_, 0);
  EXPECT_EQ(PixelAt(Screen(), 105, 105), kRed);  // blue's switch 2 is off
  switches_[2] = true;
  stage_.Draw(Screen(), &animations_, 0);
  EXPECT_EQ(PixelAt(Screen(), 105, 105), kBlue);
  animations_.StopAnimation("blue");
  animations_.StopAnimation("red");
  // Draw doesn't clear the screen, so without this fill the blue pixel of the previous draw would
  // still be there.
  Screen().Fill(kBlack);
  stage_.Draw(Screen(), &animations_, 0);
  EXPECT_EQ(PixelAt(Screen(), 105, 105), kBlack);
}

TEST_F(StageTest, EveryPassPlacesLayersInPictureAreaCoordinates) {
  AddSolid("body", kRed);
  AddSolid("sparkle", kBlue);
  types::AnimationInfo sparkle = Layer("sparkle");
  // A no_zoom layer has two positions: X and Y for the normal pass, ZoomX and ZoomY for
  // DrawNoZoom. Its own X replaces the character's: the layer lands at 244, not at 228 + 244.
  sparkle.NoZoom = true;
  sparkle.X = 244;
  sparkle.Y = 403;
  sparkle.ZoomX = 432;
  sparkle.ZoomY = 192;
  stage_.Add("c", PlainCharacter(228, 20, {Layer("body"), sparkle}));
  auto buffer = platform::Image::Create(704, 396);
  ASSERT_TRUE(buffer.has_value());

  // P is the horizontal offset given to the screen passes. It is added to x alone, so with 256 the
  // body moves from 228 to 484 while y stays 20.
  for (const int P : {0, 256}) {
    SCOPED_TRACE(P);
    Screen().Fill(kBlack);
    stage_.Draw(Screen(), &animations_, P);
    EXPECT_EQ(PixelAt(Screen(), 228 + P, 20), kRed);
    EXPECT_EQ(PixelAt(Screen(), 244 + P, 403), kBlue);

    (*buffer)->Fill(kBlack);
    stage_.DrawToBuffer(**buffer, &animations_);
    EXPECT_EQ(PixelAt(**buffer, 228, 20), kRed);     // the buffer never sees the panel offset
    EXPECT_EQ(PixelAt(**buffer, 432, 192), kBlack);  // no_zoom layers stay out of it

    Screen().Fill(kBlack);
    stage_.DrawNoZoom(Screen(), &animations_, P);
    EXPECT_EQ(PixelAt(Screen(), 432 + P, 192), kBlue);
    EXPECT_EQ(PixelAt(Screen(), 228 + P, 20), kBlack);  // only the no_zoom layers
  }
}

TEST_F(StageTest, APictureCharacterIsDrawnInTheNormalAndBufferPassesOnly) {
  auto picture = platform::Image::Create(10, 10);
  ASSERT_TRUE(picture.has_value());
  (*picture)->Fill(kRed);
  Character character;
  character.Image = *picture;
  character.RelativeX = 50;
  character.Y = 60;
  character.Scale = 2;
  stage_.Add("pic", character);
  stage_.Draw(Screen(), &animations_, 256);
  // The left edge is 50 + 256 = 306. Ten pixels scaled by 2 cover 20, so offset 19 is the last
  // covered pixel on both axes.
  EXPECT_EQ(PixelAt(Screen(), 306 + 19, 60 + 19), kRed);  // scaled by 2
  auto buffer = platform::Image::Create(704, 396);
  ASSERT_TRUE(buffer.has_value());
  (*buffer)->Fill(kBlack);
  stage_.DrawToBuffer(**buffer, &animations_);
  EXPECT_EQ(PixelAt(**buffer, 55, 65), kRed);
  Screen().Fill(kBlack);
  stage_.DrawNoZoom(Screen(), &animations_, 256);
  // This point lies inside the area that Draw covered, so black shows that the no-zoom pass left
  // the picture out.
  EXPECT_EQ(PixelAt(Screen(), 310, 65), kBlack);
}

TEST_F(StageTest, ZoomFocusFromTheTopmostSetFocusElseFromThePlayingLayers) {
  // With nothing to focus on, the middle of the 704 x 396 picture area is returned: 704 / 2 = 352
  // and 396 / 2 = 198.
  EXPECT_EQ(stage_.GetZoomFocusPoint(&animations_), (std::pair<int, int>{352, 198}));  // nothing shown

  AddSolid("wide", kRed, 50);
  // Changing the recorded frame width is enough to widen the bounds, since the focus is worked out
  // from frame sizes and not from pixels.
  animations_.GetAnimation("wide")->FrameWidth = 100;
  stage_.Add("c", PlainCharacter(228, 0, {Layer("wide")}));
  // left 228 + 50 = 278, right 228 + 150 = 378; top 0, bottom 10.
  EXPECT_EQ(stage_.GetZoomFocusPoint(&animations_), (std::pair<int, int>{328, 5}));
  animations_.StopAnimation("wide");
  EXPECT_EQ(stage_.GetZoomFocusPoint(&animations_), (std::pair<int, int>{352, 198}));

  // "wide" is still stopped here, so a focus stated on a set counts even without a playing layer.
  // Of the two, the character with stacking 20 beats the one with 5.
  Character low = PlainCharacter(0, 0, {Layer("wide")}, 5);
  low.AnimationSets[0].ZoomFocusX = 100;
  low.AnimationSets[0].ZoomFocusY = 100;
  Character high = PlainCharacter(0, 0, {Layer("wide")}, 20);
  high.AnimationSets[0].ZoomFocusX = 284;
  high.AnimationSets[0].ZoomFocusY = 218;
  stage_.Add("low", low);
  stage_.Add("high", high);
  // The same on both panel sides: the focus is a picture-area point.
  EXPECT_EQ(stage_.GetZoomFocusPoint(&animations_), (std::pair<int, int>{284, 218}));
}

TEST_F(StageTest, AbsurdOffsetsAndScalesSaturateInsteadOfOverflowing) {
  // The largest offset is later added to the largest position, a sum that would overflow a signed
  // 64-bit integer unless it saturates.
  AddSolid("huge", kRed, std::numeric_limits<std::int64_t>::max());
  Character character = PlainCharacter(std::numeric_limits<std::int64_t>::max(), 0, {Layer("huge")});
  character.Scale = 1e300;
  stage_.Add("c", character);
  Character other = PlainCharacter(std::numeric_limits<std::int64_t>::min(), 0, {Layer("huge")});
  other.Scale = -1e300;
  stage_.Add("d", other);
  // Bounds saturate at the 64-bit limits: x spans the whole range (middle 0), y runs from 0 to
  // the top, whose middle is clamped to the screen's integer range.
  EXPECT_EQ(stage_.GetZoomFocusPoint(&animations_), (std::pair<int, int>{0, std::numeric_limits<int>::max()}));
  // No pixel is checked: the draw just has to get through these extreme values.
  stage_.Draw(Screen(), &animations_, 256);
}

}  // namespace
}  // namespace velmora::character
