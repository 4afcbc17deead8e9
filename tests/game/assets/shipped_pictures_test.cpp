// The shipped pictures as a player sees them: gradients without colour bands, streets without
// uncovered strips.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_tree.h"

namespace velmora {
namespace {

struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // 3 bytes a pixel, row-major

  [[nodiscard]] int At(int x, int y, int channel) const {
    return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3 +
                  static_cast<std::size_t>(channel)];
  }
};

Rgb ReadContentPicture(const std::string& path) {
  Rgb out;
  auto bytes = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  if (!bytes) return out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes->data(), bytes->size()) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    return out;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    out = {};
  }
  png_image_free(&image);
  return out;
}

// A scan line through a smooth part of a picture: a column (x fixed, from..to in y) or a row.
struct ScanLine {
  bool column;
  int at, from, to;
};

// The largest change in any channel between neighbouring samples along the line, each sample
// the mean of 9 pixels across it (so single stars or specks do not count as steps).
double LargestStep(const Rgb& picture, const ScanLine& line) {
  double largest = 0;
  double previous[3] = {0, 0, 0};
  for (int s = line.from; s < line.to; ++s) {
    double sample[3] = {0, 0, 0};
    for (int k = -4; k <= 4; ++k) {
      const int x = line.column ? line.at + k : s;
      const int y = line.column ? s : line.at + k;
      for (int c = 0; c < 3; ++c) sample[c] += picture.At(x, y, c) / 9.0;
    }
    if (s > line.from) {
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(sample[c] - previous[c]));
    }
    std::copy(sample, sample + 3, previous);
  }
  return largest;
}

TEST(ShippedPicturesTest, TitleGradientsShowNoColourBands) {
  const Rgb title = ReadContentPicture("misc/title.png");
  ASSERT_EQ(title.width, 960);
  ASSERT_EQ(title.height, 540);
  // Lines through the dusk sky and the glow round the setting sun, clear of the name, the town,
  // the clouds, the lighthouse's beam and the three figures. A smooth gradient changes by a level
  // or so from one pixel to the next; a palette without dithering jumps by 3 to 10 at each band.
  const ScanLine lines[] = {{true, 520, 195, 318},  {true, 480, 195, 280}, {false, 300, 470, 540},
                            {false, 200, 440, 620}, {true, 60, 10, 100},   {true, 900, 140, 200},
                            {false, 260, 480, 540}};
  for (const ScanLine& line : lines) {
    EXPECT_LE(LargestStep(title, line), 2.0)
        << (line.column ? "column " : "row ") << line.at << " from " << line.from << " to " << line.to;
  }
}

TEST(ShippedPicturesTest, TownStreetsMeetTheSeaWithoutAStrip) {
  for (const char* time : {"morning", "afternoon", "evening"}) {
    const std::string path = std::string("backgrounds/bg_town_") + time + ".png";
    const Rgb town = ReadContentPicture(path);
    ASSERT_EQ(town.width, 690) << path;
    ASSERT_EQ(town.height, 382) << path;
    // Nothing in these pictures is near black: the darkest ink is a plum grey. A pixel darker
    // than this is a place no shape covers.
    int uncovered = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < town.height; ++y) {
      for (int x = 0; x < town.width; ++x) {
        if (town.At(x, y, 0) + town.At(x, y, 1) + town.At(x, y, 2) < 60) {
          if (uncovered++ == 0) firstX = x, firstY = y;
        }
      }
    }
    EXPECT_EQ(uncovered, 0) << path << ": first near-black pixel at (" << firstX << ", " << firstY << ")";
  }
}

}  // namespace
}  // namespace velmora
