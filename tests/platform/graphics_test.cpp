#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "platform/font.h"
#include "test_support.h"

namespace velmora::platform {
namespace {

using testing::PixelAt;
using testing::SolidPng;

class GraphicsTest : public testing::HeadlessTest {};

TEST_F(GraphicsTest, DrawsPicturesWithScaleTranslationAndColour) {
  auto red = Image::DecodePNG(SolidPng(4, 2, {255, 0, 0, 255}));
  ASSERT_TRUE(red.has_value());
  EXPECT_EQ((*red)->Width(), 4);
  EXPECT_EQ((*red)->Height(), 2);
  auto target = Image::Create(40, 40);
  ASSERT_TRUE(target.has_value());
  (*target)->Fill({0, 0, 255, 255});
  DrawOptions options;
  options.filter = Filter::Nearest;
  options.Scale(2, 3).Translate(10, 5);  // 8 x 6 at (10, 5)
  options.color.Scale(1, 1, 1, 0.5f);
  (*target)->DrawImage(**red, options);
  // Half-transparent red over blue: an even mix inside the 8 x 6 rectangle, blue outside it.
  const Color blue{0, 0, 255, 255};
  EXPECT_EQ(PixelAt(**target, 9, 5), blue);
  EXPECT_NEAR(PixelAt(**target, 10, 5).r, 128, 1);
  EXPECT_NEAR(PixelAt(**target, 10, 5).b, 127, 1);
  EXPECT_NEAR(PixelAt(**target, 17, 10).r, 128, 1);
  EXPECT_EQ(PixelAt(**target, 18, 10), blue);
  EXPECT_EQ(PixelAt(**target, 17, 11), blue);
}

TEST_F(GraphicsTest, SubImagesDrawTheirOwnRectangle) {
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto sheet = Image::FromRGBA(4, 1, pixels);
  ASSERT_TRUE(sheet.has_value());
  const ImagePtr third = (*sheet)->SubImage(2, 0, 1, 1);
  EXPECT_EQ(third->Width(), 1);
  const ImagePtr clipped = (*sheet)->SubImage(3, 0, 5, 5);
  EXPECT_EQ(clipped->Width(), 1);
  EXPECT_EQ(clipped->Height(), 1);
  auto target = Image::Create(4, 4);
  DrawOptions at;
  at.Translate(1, 1);
  (*target)->DrawImage(*third, at);
  EXPECT_EQ(PixelAt(**target, 1, 1), (Color{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(**target, 2, 1).a, 0);
}

TEST_F(GraphicsTest, FillsRectanglesLinesAndCircles) {
  auto target = Image::Create(50, 50);
  ASSERT_TRUE(target.has_value());
  Image& image = **target;
  image.Fill({0, 0, 0, 255});
  image.FillRect(5, 5, 10, 4, {255, 255, 255, 255});
  EXPECT_EQ(PixelAt(image, 5, 5).r, 255);
  EXPECT_EQ(PixelAt(image, 14, 8).r, 255);
  EXPECT_EQ(PixelAt(image, 15, 8).r, 0);
  image.StrokeRect(20, 20, 10, 10, 2, {0, 255, 0, 255});
  EXPECT_EQ(PixelAt(image, 21, 25).g, 255);
  EXPECT_EQ(PixelAt(image, 25, 25).g, 0);  // hollow
  image.DrawLine(0, 40, 49, 40, 3, {0, 0, 255, 255});
  EXPECT_EQ(PixelAt(image, 25, 40).b, 255);
  EXPECT_EQ(PixelAt(image, 25, 44).b, 0);
  image.FillCircle(40, 10, 5, {255, 0, 255, 255});
  EXPECT_EQ(PixelAt(image, 40, 10), (Color{255, 0, 255, 255}));
  EXPECT_EQ(PixelAt(image, 46, 16).r, 0);
}

TEST_F(GraphicsTest, DisposedPicturesDrawNothing) {
  auto red = Image::DecodePNG(SolidPng(2, 2, {255, 0, 0, 255}));
  auto target = Image::Create(4, 4);
  (*red)->Dispose();
  EXPECT_TRUE((*red)->IsDisposed());
  (*target)->DrawImage(**red, DrawOptions{});
  EXPECT_EQ(PixelAt(**target, 0, 0).a, 0);
}

TEST_F(GraphicsTest, RejectsBrokenPictureData) {
  EXPECT_FALSE(Image::DecodePNG(testing::ToBytes("not a png")).has_value());
  EXPECT_FALSE(Image::Create(0, 10).has_value());
  const std::uint8_t short_data[3] = {};
  EXPECT_FALSE(Image::FromRGBA(1, 1, short_data).has_value());
}

TEST(Utf8Test, DecodesAndCountsCodePoints) {
  EXPECT_EQ(CountCodePoints("aあ漢😀"), 4u);
  std::size_t i = 0;
  const std::string broken = "\xE3\x81";  // truncated sequence
  EXPECT_EQ(DecodeUtf8(broken, i), U'\uFFFD');
  EXPECT_EQ(i, 1u);
  std::string out;
  AppendUtf8(out, U'繁');
  EXPECT_EQ(out, "繁");
}

}  // namespace
}  // namespace velmora::platform
