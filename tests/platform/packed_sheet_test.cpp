#include "platform/packed_sheet.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "test_support.h"

namespace velmora::platform {
namespace {

using testing::PixelAt;

class PackedSheetTest : public testing::HeadlessTest {};

// A width x height RGBA sheet whose every pixel differs from its neighbours; pixels left of
// transparentFrom are opaque, the others half transparent.
Bytes PatternSheet(int width, int height, int transparentFrom) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                   static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(x < transparentFrom ? 255 : 128)});
    }
  }
  return testing::WritePng(width, height, PNG_FORMAT_RGBA, rgba);
}

TEST_F(PackedSheetTest, FramesHoldTheSheetsPixels) {
  // 3 columns of 10 (4 pixels left over), rows of 6 with a last row of 2; the third column is
  // half transparent.
  const Bytes png = PatternSheet(34, 14, 20);
  auto whole = Image::DecodePNG(png);
  auto sheet = PackedSheet::Decode(png, 10, 6);
  ASSERT_TRUE(whole.has_value() && sheet.has_value());
  EXPECT_EQ((*sheet)->Columns(), 3);
  EXPECT_EQ((*sheet)->Rows(), 3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Image* frame = (*sheet)->Frame(column, row);
      ASSERT_NE(frame, nullptr) << column << "," << row;
      EXPECT_EQ(frame->Width(), 10);
      EXPECT_EQ(frame->Height(), row == 2 ? 2 : 6);
      EXPECT_EQ(frame->IsOpaque(), column < 2) << column << "," << row;
      for (int y = 0; y < frame->Height(); ++y) {
        for (int x = 0; x < 10; ++x) {
          ASSERT_EQ(PixelAt(*frame, x, y), PixelAt(**whole, column * 10 + x, row * 6 + y))
              << "frame " << column << "," << row << " at " << x << "," << y;
        }
      }
    }
  }
  // Asking again, and back and forth, gives the right frame each time.
  EXPECT_EQ(PixelAt(*(*sheet)->Frame(1, 1), 0, 0), PixelAt(**whole, 10, 6));
  EXPECT_EQ(PixelAt(*(*sheet)->Frame(1, 1), 0, 0), PixelAt(**whole, 10, 6));
  EXPECT_EQ(PixelAt(*(*sheet)->Frame(0, 0), 3, 3), PixelAt(**whole, 3, 3));
  for (const auto& [column, row] : {std::pair{3, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}}) {
    EXPECT_EQ((*sheet)->Frame(column, row), nullptr) << column << "," << row;
  }
  EXPECT_LT((*sheet)->PackedBytes(), 34u * 14u * 4u);

  // A frame larger than the sheet is the whole sheet.
  auto single = PackedSheet::Decode(png, 100, 100);
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ((*single)->Columns(), 1);
  EXPECT_EQ((*single)->Rows(), 1);
  const Image* all = (*single)->Frame(0, 0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->Width(), 34);
  EXPECT_EQ(all->Height(), 14);
  EXPECT_EQ(PixelAt(*all, 33, 13), PixelAt(**whole, 33, 13));
}

TEST_F(PackedSheetTest, DamagedFilesAndBadFrameSizesAreRefused) {
  const Bytes png = PatternSheet(40, 40, 40);
  // Bytes changed inside the picture data: the structure is whole, the data is not.
  Bytes damaged = png;
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 16; ++i) damaged[i] ^= 0x5A;
  const auto broken = PackedSheet::Decode(damaged, 10, 10);
  ASSERT_FALSE(broken.has_value());
  EXPECT_EQ(broken.error().message.rfind("png: ", 0), 0u) << broken.error().message;
  EXPECT_FALSE(PackedSheet::Decode(testing::ToBytes("not a picture"), 10, 10).has_value());
  EXPECT_FALSE(PackedSheet::Decode(png, 0, 10).has_value());
  EXPECT_FALSE(PackedSheet::Decode(png, 10, -1).has_value());
}

}  // namespace
}  // namespace velmora::platform
