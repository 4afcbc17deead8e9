// Drawing frames cut from a sheet grid, and the overlays of image triggers.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <vector>

#include "animation_test_support.h"
#include "game/animation/animation.h"
#include "test_support.h"

namespace velmora::animation {
namespace {

using platform::Color;
using testing::PixelAt;

// Draws frames of a painted sheet onto a headless screen and reads single pixels back, so
// cropping, offset, scale, sheet loading and overlays are checked by colour. GridSheet gives each
// cell its FrameColor, AddGridAnimation loads that sheet as an animation, and a test then sets
// CurrentFrame by hand, draws and compares. Playback is stepped just in the overlay test, because
// updates are what place overlays. Draws within a test share one screen, so it is refilled
// wherever an earlier picture could satisfy a later check.
constexpr Color kBlack{0, 0, 0, 255};

// Red climbs by 20 and green falls by 15 per frame, so a wrong cell shows as a wrong colour: frame
// 7 is {160, 95, 90}. Frames 0 to 11 fit a byte; from 12 on red would wrap.
Color FrameColor(int frame) {
  return {static_cast<std::uint8_t>(20 + 20 * frame), static_cast<std::uint8_t>(200 - 15 * frame), 90, 255};
}

class AnimationDrawTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Screen().Fill(kBlack);
  }

  // 470 x 20: five columns of 94-pixel frames, two rows of 10, each frame its own colour.
  static platform::ImagePtr GridSheet() {
    auto sheet = platform::Image::Create(470, 20);
    // ASSERT_TRUE needs a void function, so a helper that returns the image has to use
    // EXPECT_TRUE.
    EXPECT_TRUE(sheet.has_value());
    // Integer division picks the cell before the cast to float: frame 7 is column 2, row 1,
    // painted at x 188, y 10.
    for (int frame = 0; frame < 10; ++frame) {
      (*sheet)->FillRect(static_cast<float>(frame % 5 * 94), static_cast<float>(frame / 5 * 10), 94, 10,
                         FrameColor(frame));
    }
    return *sheet;
  }

  // Forces the height to GridSheet's rows, so callers choose just the width. Adding a name again
  // replaces its entry, which lets a test loop over configurations under one name.
  void AddGridAnimation(const std::string& name, test::TestConfig config) {
    config.frameHeight = 10;
    ASSERT_TRUE(recorder_.manager.LoadAnimationFromJSON(name, GridSheet(), test::ConfigBytes(config)).has_value());
  }

  test::Recorder recorder_;
  // Bound to a member of recorder_, which must stay declared above it because members are
  // initialised in declaration order.
  Manager& manager_ = recorder_.manager;
};

TEST_F(AnimationDrawTest, FrameIsCutRowByRowFromTheGrid) {
  AddGridAnimation("grid", {.frames = 10, .fps = 10, .frameWidth = 94});
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    manager_.GetAnimation("grid")->CurrentFrame = frame + 0.75;  // the integer part is shown
    Screen().Fill(kBlack);
    manager_.DrawAtPositionWithScale(Screen(), "grid", 100, 50, 1);
    // A 94 x 10 frame at (100, 50) covers x 100 to 193 and y 50 to 59; 194 and 60 are the first
    // pixels outside.
    EXPECT_EQ(PixelAt(Screen(), 100, 50), FrameColor(frame));
    EXPECT_EQ(PixelAt(Screen(), 193, 59), FrameColor(frame));
    EXPECT_EQ(PixelAt(Screen(), 194, 50), kBlack);
    EXPECT_EQ(PixelAt(Screen(), 100, 60), kBlack);
  }
}

TEST_F(AnimationDrawTest, ScaleAppliesToFrameAndOffset) {
  AddGridAnimation("grid", {.frames = 10, .fps = 10, .frameWidth = 94, .offsetX = 105, .offsetY = 5});
  manager_.GetAnimation("grid")->CurrentFrame = 7;  // column 2, row 1
  manager_.DrawAtPositionWithScale(Screen(), "grid", 10, 20, 2);
  // Left edge 2 * 105 = 210 right of x, top 2 * 5 below y, 188 x 20 in size.
  EXPECT_EQ(PixelAt(Screen(), 219, 35), kBlack);
  // The frame spans x 10 + 210 = 220 to 407 and y 20 + 10 = 30 to 49, so each check sits on an
  // edge or one pixel beyond it.
  EXPECT_EQ(PixelAt(Screen(), 220, 30), FrameColor(7));
  EXPECT_EQ(PixelAt(Screen(), 407, 49), FrameColor(7));
  EXPECT_EQ(PixelAt(Screen(), 408, 35), kBlack);
  EXPECT_EQ(PixelAt(Screen(), 300, 29), kBlack);
  EXPECT_EQ(PixelAt(Screen(), 300, 50), kBlack);

  Screen().Fill(kBlack);
  // DrawAtPosition takes no scale argument and uses the entry's own, so the same picture must
  // appear at the same place.
  manager_.GetAnimation("grid")->Scale = 2;
  manager_.DrawAtPosition(Screen(), "grid", 10, 20);
  EXPECT_EQ(PixelAt(Screen(), 220, 30), FrameColor(7));
  EXPECT_EQ(PixelAt(Screen(), 219, 30), kBlack);
}

TEST_F(AnimationDrawTest, UndrawableFramesDrawNothing) {
  struct Case {
    const char* name;
    std::int64_t frameWidth;
    double frame;
  };
  // The count of 14 exceeds the ten painted cells, so frame 12 is within the animation but falls
  // in row 2, at y 20, just below the sheet. With a width of 1000 there is one column, so frame 2
  // also starts at y 20.
  const Case cases[] = {
      {"beyond the grid", 94, 12},
      {"negative frame", 94, -1},
      {"zero frame width", 0, 0},
      {"negative frame width", -94, 0},
      {"frame wider than sheet, past the last row", 1000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddGridAnimation("grid", {.frames = 14, .fps = 10, .frameWidth = c.frameWidth});
    manager_.GetAnimation("grid")->CurrentFrame = c.frame;
    Screen().Fill(kBlack);
    manager_.DrawAtPositionWithScale(Screen(), "grid", 0, 0, 1);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 5}, std::pair{469, 19}}) {
      EXPECT_EQ(PixelAt(Screen(), x, y), kBlack) << x << "," << y;
    }
  }
  // A frame wider than the sheet is one column: frame 0 draws the whole sheet width.
  AddGridAnimation("wide", {.frames = 2, .fps = 10, .frameWidth = 1000});
  manager_.DrawAtPositionWithScale(Screen(), "wide", 0, 0, 1);
  // Pixel 469 lies in the fifth painted cell, hence the colour of frame 4 although frame 0 is
  // drawn.
  EXPECT_EQ(PixelAt(Screen(), 469, 0), FrameColor(4));
}

TEST_F(AnimationDrawTest, SheetLoadedOnceAndAgainAfterItIsDropped) {
  int loads = 0;
  platform::ImagePtr served = GridSheet();
  bool available = false;
  // The lambda captures by reference, so flipping available or replacing served later changes what
  // the next load returns.
  manager_.SetLoader([&](const std::string& name) -> platform::ImagePtr {
    EXPECT_EQ(name, "sheets/grid");
    ++loads;
    return available ? served : nullptr;
  });
  ASSERT_TRUE(manager_
                  .LoadAnimationFromJSON("grid", nullptr,
                                         test::ConfigBytes({.frames = 10, .frameWidth = 94, .frameHeight = 10}))
                  .has_value());
  manager_.SetImageName("grid", "sheets/grid");

  // With no sheet given at load time, drawing itself asks the loader; this failed attempt and the
  // explicit one below make two.
  manager_.DrawAtPositionWithScale(Screen(), "grid", 0, 0, 1);
  EXPECT_FALSE(manager_.EnsureSpritesheetLoaded("grid"));
  EXPECT_EQ(loads, 2) << "a failed load is tried again";
  EXPECT_EQ(PixelAt(Screen(), 0, 0), kBlack);

  available = true;
  // The first of these draws fetches the sheet and the rest reuse it, so the count rises by one,
  // to 3.
  for (int i = 0; i < 5; ++i) manager_.DrawAtPositionWithScale(Screen(), "grid", 0, 0, 1);
  EXPECT_TRUE(manager_.EnsureSpritesheetLoaded("grid"));
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(manager_.GetAnimation("grid")->Spritesheet, served);
  EXPECT_EQ(PixelAt(Screen(), 0, 0), FrameColor(0));

  // Sheets are matched by image name, not by animation name: an unrelated name leaves the sheet in
  // place, the matching one drops it.
  manager_.ClearSpritesheetReference("other");
  EXPECT_NE(manager_.GetAnimation("grid")->Spritesheet, nullptr);
  manager_.ClearSpritesheetReference("sheets/grid");
  EXPECT_EQ(manager_.GetAnimation("grid")->Spritesheet, nullptr);
  EXPECT_TRUE(manager_.EnsureSpritesheetLoaded("grid"));
  EXPECT_EQ(loads, 4);

  // A sheet disposed behind the manager's back is fetched again rather than drawn as nothing.
  served->Dispose();
  // Gives the loader a usable sheet for the fifth load; otherwise it would hand back the disposed
  // one.
  served = GridSheet();
  Screen().Fill(kBlack);
  manager_.DrawAtPositionWithScale(Screen(), "grid", 0, 0, 1);
  EXPECT_EQ(loads, 5);
  EXPECT_EQ(PixelAt(Screen(), 0, 0), FrameColor(0));
}

// A sheet the packed loader serves draws exactly what the same sheet decoded whole draws: every
// frame of grids with clipped last rows and columns, frames wider or taller than the sheet,
// scaled, over a background (a half-transparent column included).
TEST_F(AnimationDrawTest, PackedSheetsDrawLikeWholeSheets) {
  // Red follows x, green y and blue the 94-pixel column, so a shifted cut changes the pixels.
  // Width 500 leaves 30 pixels after five columns and height 25 leaves 5 after two rows, which
  // gives the clipped edges.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 500; ++x) {
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 9),
                   static_cast<std::uint8_t>(x / 94 * 40), static_cast<std::uint8_t>(x / 94 == 1 ? 120 : 255)});
    }
  }
  const platform::Bytes png = testing::WritePng(500, 25, PNG_FORMAT_RGBA, rgba);
  Manager packedManager;
  int packedLoads = 0;
  packedManager.SetPackedLoader([&](const std::string&, int frameWidth, int frameHeight) {
    ++packedLoads;
    auto sheet = platform::PackedSheet::Decode(png, frameWidth, frameHeight);
    return sheet ? *sheet : nullptr;
  });
  packedManager.SetLoader([](const std::string&) -> platform::ImagePtr {
    ADD_FAILURE() << "the packed loader served the sheet";
    return nullptr;
  });
  manager_.SetLoader([&](const std::string&) { return platform::Image::DecodePNG(png).value(); });
  Screen().Fill({30, 60, 90, 255});
  // Kept to prove that frame 0 changes the screen; two managers that both draw nothing would
  // otherwise compare equal.
  const std::vector<std::uint8_t> background = Screen().ReadPixels().value();
  struct Case {
    std::int64_t frameWidth, frameHeight;
    double scale;
  } cases[] = {{94, 10, 1}, {94, 10, 2.5}, {1000, 10, 1}, {94, 40, 1}, {120, 7, 0.5}};
  for (const Case& c : cases) {
    const auto config = test::ConfigBytes({.frames = 20,
                                           .fps = 10,
                                           .loop = true,
                                           .frameWidth = c.frameWidth,
                                           .frameHeight = c.frameHeight,
                                           .offsetX = 3,
                                           .offsetY = 2});
    // Reloading under the same name replaces the entry and its sheet, so each of the five cases
    // makes the packed manager load once more.
    for (Manager* m : {&manager_, &packedManager}) {
      ASSERT_TRUE(m->LoadAnimationFromJSON("sheet", nullptr, config).has_value());
      m->SetImageName("sheet", "sheets/pattern");
    }
    // Twenty frames run past the sheet on purpose: a 94 x 10 grid has at most 6 x 3 = 18 cells, so
    // frames 18 and 19 must match as well.
    for (int frame = 0; frame < 20; ++frame) {
      SCOPED_TRACE(::testing::Message() << c.frameWidth << "x" << c.frameHeight << " scale " << c.scale << " frame "
                                        << frame);
      std::vector<std::uint8_t> drawn[2];
      int i = 0;
      for (Manager* m : {&manager_, &packedManager}) {
        m->GetAnimation("sheet")->CurrentFrame = frame;
        // The half-transparent column blends with what is already there, so both managers must
        // start from the same background.
        Screen().Fill({30, 60, 90, 255});
        m->DrawAtPositionWithScale(Screen(), "sheet", 7, 5, c.scale);
        drawn[i++] = Screen().ReadPixels().value();
      }
      ASSERT_TRUE(drawn[0] == drawn[1]);
      if (frame == 0) {
        EXPECT_FALSE(drawn[0] == background) << "frame 0 draws something";
      }
    }
  }
  EXPECT_EQ(packedLoads, 5) << "one packing per configuration, kept while the animation holds it";
}

TEST_F(AnimationDrawTest, OverlaysDrawnUnscaledWhilePlayingAndSwitchAllows) {
  auto picture = platform::Image::Create(6, 4);
  ASSERT_TRUE(picture.has_value());
  (*picture)->Fill({250, 10, 10, 255});
  const Color red{250, 10, 10, 255};
  recorder_.manager.SetImageTriggerCallback(
      [&](const std::string& folder, const Weights&) { return folder == "empty" ? nullptr : *picture; });
  recorder_.Add("a", {.frames = 10, .fps = 60});
  // Both triggers start at frame 1, which two updates at 60 fps have passed. The second gets no
  // picture, yet still counts as an overlay.
  manager_.SetImageTriggers("a", {{.StartFrame = 1, .EndFrame = 8, .Folder = "k", .X = 30, .Y = 40, .Switch = {3}},
                                  {.StartFrame = 1, .EndFrame = 8, .Folder = "empty"}});
  manager_.PlayAnimation("a");
  recorder_.switchesOn = {3};
  recorder_.Update(2);
  ASSERT_EQ(manager_.GetAnimation("a")->overlays.size(), 2u);

  // The overlay's corner is 100 + 30, 200 + 40, and the 6 x 4 picture ends at (135, 243); pixels
  // 129 and 136 prove it is neither shifted nor enlarged.
  const auto drawn = [&] {
    Screen().Fill(kBlack);
    manager_.DrawOverlays(Screen(), 100, 200);
    return PixelAt(Screen(), 130, 240) == red && PixelAt(Screen(), 135, 243) == red &&
           PixelAt(Screen(), 136, 240) == kBlack && PixelAt(Screen(), 129, 240) == kBlack;
  };
  EXPECT_TRUE(drawn());
  // No update runs between these draws, so the switch list must be consulted while drawing.
  recorder_.switchesOn = {};
  EXPECT_FALSE(drawn());
  EXPECT_EQ(manager_.GetAnimation("a")->overlays.size(), 2u) << "hidden, not dropped";
  recorder_.switchesOn = {3};
  EXPECT_TRUE(drawn());
  manager_.StopAnimation("a");
  EXPECT_FALSE(drawn());
}

}  // namespace
}  // namespace velmora::animation
