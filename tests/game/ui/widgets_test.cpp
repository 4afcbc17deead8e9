/*
 * Draws frames, buttons, text and rectangles into the headless screen and reads single pixels
 * back, and checks the input helpers and the keyboard hand-over by their return values. The
 * pointer and button tests publish a snapshot through SetCurrentInput and then ask the code under
 * test what it sees, so that snapshot is shared global state. Snapshots are filled in by hand or
 * built by an InputCollector, whose NextTick turns the events since the previous tick into one
 * state. The text test also sets up the global asset store and language, and resets them before it
 * returns.
 */
#include <thread>

#include <gtest/gtest.h>

#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/ui/draw.h"
#include "game/ui/image_button.h"
#include "game/ui/input.h"
#include "game/ui/keyboard_bridge.h"
#include "game/ui/nineslice.h"
#include "platform/input.h"
#include "test_support.h"

namespace velmora::ui {
namespace {

using platform::Color;
using testing::PixelAt;

// Four distinct opaque colours, so one probed pixel tells which slice was drawn there, or that
// nothing was.
constexpr Color kCorner{255, 0, 0, 255};
constexpr Color kEdge{0, 255, 0, 255};
constexpr Color kCentre{0, 0, 255, 255};
constexpr Color kBackground{0, 0, 0, 255};

// A 24 x 24 frame picture: 8 x 8 corners red, edges green, centre blue.
platform::ImagePtr FramePicture() {
  std::vector<std::uint8_t> rgba(24 * 24 * 4);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int column = x / 8, row = y / 8;
      // The centre cell has both indices at 1, an edge cell has exactly one, and a corner has
      // none. Pixel (9, 3) gives column 1 and row 0, so it is green.
      const Color c = (column == 1 && row == 1) ? kCentre : (column == 1 || row == 1) ? kEdge : kCorner;
      // Rows are stored one after another at four bytes a pixel: (9, 3) starts at (3 * 24 + 9) * 4
      // = 324.
      const std::size_t i = (static_cast<std::size_t>(y) * 24 + static_cast<std::size_t>(x)) * 4;
      rgba[i] = c.r, rgba[i + 1] = c.g, rgba[i + 2] = c.b, rgba[i + 3] = c.a;
    }
  }
  return platform::Image::FromRGBA(24, 24, rgba).value();
}

class WidgetsTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Screen().Fill(kBackground);
  }
  void TearDown() override {
    // The input snapshot outlives the fixture, so without this a tap set by one test would still
    // be seen by the next.
    platform::SetCurrentInput({});
    HeadlessTest::TearDown();
  }
};

TEST_F(WidgetsTest, NineSlicePiecesLandWhereTheyBelong) {
  const NineSlice frame(FramePicture(), 8, 8, 8, 8);
  // Covers x 10 to 109 and y 20 to 59. With 8-pixel borders the right column starts at 10 + 100 -
  // 8 = 102 and the bottom row at 20 + 40 - 8 = 52; the probes sit beside these seams and just
  // outside the frame.
  frame.Draw(Screen(), 10, 20, 100, 40);
  const struct {
    int x, y;
    Color color;
  } probes[] = {
      {10, 20, kCorner},    {17, 27, kCorner},   // top-left 8 x 8
      {18, 20, kEdge},      {101, 27, kEdge},    // top edge stretched to 84 x 8
      {102, 20, kCorner},   {109, 27, kCorner},  // top-right
      {10, 28, kEdge},      {17, 51, kEdge},     // left edge 8 x 24
      {18, 28, kCentre},    {101, 51, kCentre},  // centre 84 x 24
      {102, 28, kEdge},     {10, 52, kCorner},   // right edge, bottom-left
      {50, 59, kEdge},      {109, 59, kCorner},  // bottom edge, bottom-right
      {9, 20, kBackground}, {110, 20, kBackground}, {50, 60, kBackground},
  };
  for (const auto& p : probes) EXPECT_EQ(PixelAt(Screen(), p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(WidgetsTest, ASixteenPixelFrameIsOnlyItsCorners) {
  const NineSlice frame(FramePicture(), 8, 8, 8, 8);
  // 8 + 8 uses up the whole width and height, which leaves edges and centre with size 0. They must
  // paint nothing, not spill over the corners.
  frame.Draw(Screen(), 0, 0, 16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(PixelAt(Screen(), x, y), kCorner) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(Screen(), 16, 0), kBackground);
}

TEST_F(WidgetsTest, RelativeButtonsDrawAtTheOffsetAndUpdateAtZero) {
  int clicks = 0;
  auto picture = platform::Image::DecodePNG(testing::SolidPng(20, 10, {200, 200, 0, 255})).value();
  const ImageButton button = ImageButton::NewRelativeImageButton(picture, 40, 100, "go", [&] { ++clicks; });
  // A relative button adds the offset to its own x: 40 + 256 = 296.
  EXPECT_EQ(button.GetAbsoluteX(256), 296);
  button.DrawWithOffset(Screen(), 256);
  EXPECT_EQ(PixelAt(Screen(), 296, 100).r, 200);
  EXPECT_EQ(PixelAt(Screen(), 295, 100), kBackground);
  EXPECT_EQ(PixelAt(Screen(), 40, 100), kBackground);

  platform::InputState tap;
  // At offset 256 the 20 x 10 picture covers x 296 to 315, so this tap hits it. Update looks at x
  // 40 to 59 instead, which is why the same tap is hovered below and yet does not click.
  tap.cursorX = 300, tap.cursorY = 105, tap.leftJustPressed = true;
  platform::SetCurrentInput(tap);
  EXPECT_TRUE(button.IsHoveredWithOffset(256));
  button.Update();
  EXPECT_EQ(clicks, 0);  // Update tests offset 0
  tap.cursorX = 40;
  platform::SetCurrentInput(tap);
  button.Update();
  EXPECT_EQ(clicks, 1);
  tap.cursorX = 60;  // right edge is outside
  platform::SetCurrentInput(tap);
  button.Update();
  EXPECT_EQ(clicks, 1);

  // Built by the constructor and not by NewRelativeImageButton, so the offset leaves its x
  // unchanged.
  const ImageButton absolute(picture, 40, 100, "", nullptr);
  EXPECT_EQ(absolute.GetAbsoluteX(256), 40);
  platform::InputState touch;
  // The finger is listed both as held and as newly pressed, inside the picture's x 40 to 59 and y
  // 100 to 109.
  touch.touches = {{1, 45, 105}};
  touch.justPressedTouches = {{1, 45, 105}};
  platform::SetCurrentInput(touch);
  EXPECT_TRUE(absolute.IsHovered());
  absolute.Update();  // no callback: nothing happens
}

TEST_F(WidgetsTest, PointerHelpersPreferTouchForTapsAndMouseForDrags) {
  platform::InputState both;
  both.cursorX = 10, both.cursorY = 10, both.leftJustPressed = true, both.leftPressed = true;
  // Both fingers are down but only finger 6 is new in this tick. The tap position must come from
  // it, ahead of finger 5 and the mouse, while the held mouse button wins for the drag.
  both.touches = {{5, 300, 200}, {6, 400, 250}};
  both.justPressedTouches = {{6, 400, 250}};
  platform::SetCurrentInput(both);
  EXPECT_TRUE(IsJustTapped());
  EXPECT_EQ(GetJustTappedPosition(), (Point{400, 250}));
  EXPECT_EQ(GetDragPosition(), (Point{10, 10}));

  platform::InputCollector input;
  input.TouchDown(9, 120, 80);
  platform::SetCurrentInput(input.NextTick());
  // With no mouse button held, the drag position falls back to the finger.
  EXPECT_EQ(GetDragPosition(), (Point{120, 80}));
  EXPECT_FALSE(IsDragReleased());
  input.TouchUp(9);
  platform::SetCurrentInput(input.NextTick());
  EXPECT_EQ(GetDragPosition(), std::nullopt);
  EXPECT_TRUE(IsDragReleased());
  // A tick without new events: the release was reported once and must be gone now.
  platform::SetCurrentInput(input.NextTick());
  EXPECT_FALSE(IsDragReleased());
  EXPECT_FALSE(IsJustTapped());
  EXPECT_EQ(GetJustTappedPosition(), std::nullopt);
}

TEST_F(WidgetsTest, ATapBegunAndEndedWithinOneTickHasItsPosition) {
  platform::InputCollector input;
  // Both events fall between two ticks, so the finger is no longer held when the state is built;
  // its position has to survive through the just-pressed list.
  input.TouchDown(4, 500, 120);
  input.TouchUp(4);
  platform::SetCurrentInput(input.NextTick());
  EXPECT_TRUE(IsJustTapped());
  EXPECT_EQ(GetJustTappedPosition(), (Point{500, 120}));
  EXPECT_EQ(GetDragPosition(), std::nullopt);  // nothing is held any more
  EXPECT_TRUE(IsDragReleased());

  input.MouseButton(true, 30, 40);
  input.MouseButton(false, 30, 40);
  // The earlier finger must have left the just-pressed list by this tick. Touch goes before mouse,
  // so a leftover would give (500, 120).
  platform::SetCurrentInput(input.NextTick());
  EXPECT_EQ(GetJustTappedPosition(), (Point{30, 40}));
  EXPECT_EQ(GetDragPosition(), std::nullopt);
  EXPECT_TRUE(IsDragReleased());
}

TEST(KeyboardBridgeTest, AResultIsHandedOutOnce) {
  EXPECT_EQ(ConsumeInput(), std::nullopt);
  std::thread platformThread([] { DeliverKeyboardResult("湊", 1); });
  // Joining first guarantees that the result has been delivered before ConsumeInput looks for it.
  platformThread.join();
  const auto result = ConsumeInput();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->text, "湊");
  EXPECT_EQ(result->field, 1);
  EXPECT_EQ(ConsumeInput(), std::nullopt);

  std::string requested;
  SetKeyboardRequestHook([&](const std::string& label, const std::string& text, int field) {
    requested = label + "|" + text + "|" + std::to_string(field);
  });
  RequestKeyboard("姓", "海野", 0);
  EXPECT_EQ(requested, "姓|海野|0");
  // The hook refers to the local string above, so it is removed before that string goes out of
  // scope.
  SetKeyboardRequestHook(nullptr);
  RequestKeyboard("x", "y", 1);  // no hook: nothing happens
}

TEST_F(WidgetsTest, RightAlignedTextEndsAtItsEdgeInEveryLanguage) {
  auto tree = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
  // The assets code gets a plain pointer while this test keeps ownership, so the tree has to stay
  // alive until the pointer is cleared below.
  assets::SetFileTree(tree.get());
  {
    testing::LogCapture quiet;
    ASSERT_TRUE(assets::Load().has_value());
  }
  for (const char* language : localization::kLanguages) {
    localization::SetLanguage(language);
    Screen().Fill(kBackground);
    drawTextRight(Screen(), "設定 Save 读取", 900, 100, {255, 255, 255, 255});
    int rightmost = -1;
    const auto pixels = Screen().ReadPixels().value();
    for (int y = 100; y < 130; ++y) {
      // Scans beyond x 900, so that text running over its edge is found and not cut off by the
      // search.
      for (int x = 800; x < 960; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)) * 4;
        if (pixels[i] > 0) rightmost = std::max(rightmost, x);
      }
    }
    // The two bounds work together: the lower one fails if nothing is drawn (rightmost stays -1)
    // or the text ends too far left, the upper one if it passes its edge.
    EXPECT_GT(rightmost, 880) << language;
    EXPECT_LE(rightmost, 900) << language;
  }
  assets::ResetStore();
  assets::SetFileTree(nullptr);
  localization::ResetLocalization();
}

TEST_F(WidgetsTest, RectanglePaintersFillAndOutline) {
  // The last two numbers are the right and bottom edges, not a size, and lie outside the shape: x
  // 29 is painted and x 30 is not.
  drawFilledRoundRect(Screen(), 10, 10, 30, 20, {0, 255, 0, 255});
  EXPECT_EQ(PixelAt(Screen(), 10, 10), (Color{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(Screen(), 29, 19), (Color{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(Screen(), 30, 19), kBackground);
  drawStrokeRoundRect(Screen(), 50, 50, 90, 80, {255, 255, 255, 255});
  EXPECT_EQ(PixelAt(Screen(), 50, 60).r, 255);
  EXPECT_EQ(PixelAt(Screen(), 70, 65), kBackground);
}

}  // namespace
}  // namespace velmora::ui
