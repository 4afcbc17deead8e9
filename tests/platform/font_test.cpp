#include "platform/font.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace velmora::platform {
namespace {

using testing::PixelAt;

class FontTest : public testing::HeadlessTest {
 protected:
  std::shared_ptr<FontFace> Face(const std::string& file, int size = 24) {
    auto bytes = OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read("fonts/" + file);
    EXPECT_TRUE(bytes.has_value()) << file;
    auto source = FontSource::Parse(std::move(*bytes));
    EXPECT_TRUE(source.has_value()) << file;
    auto face = (*source)->Face(size);
    EXPECT_TRUE(face.has_value());
    return *face;
  }
};

bool SamePixels(const Image& a, const Image& b) { return a.ReadPixels().value() == b.ReadPixels().value(); }

int InkColumns(const Image& image) {
  const auto pixels = image.ReadPixels().value();
  const auto width = static_cast<std::size_t>(image.Width());
  int columns = 0;
  for (int x = 0; x < image.Width(); ++x) {
    for (int y = 0; y < image.Height(); ++y) {
      if (pixels[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4 + 3] != 0) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

TEST_F(FontTest, DrawingAdvancesExactlyAsMeasured) {
  const struct {
    const char* file;
    const char* first;
    const char* second;
  } cases[] = {
      {"PixelMplus12-Regular.ttf", "Velmora 町の", "本屋です。"},
      {"fusion-pixel-12px-monospaced-zh_hans.ttf", "海边小镇", "书店 abc"},
      {"fusion-pixel-12px-monospaced-zh_hant.ttf", "海邊小鎮", "書店 abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto face = Face(c.file);
    const int firstWidth = face->Advance(c.first);
    EXPECT_GT(firstWidth, 0);
    EXPECT_EQ(face->Advance(std::string(c.first) + c.second), firstWidth + face->Advance(c.second));
    // The pair drawn in one call equals the two halves drawn at the measured offset.
    auto whole = Image::Create(400, 40).value();
    auto halves = Image::Create(400, 40).value();
    face->Draw(*whole, std::string(c.first) + c.second, 3, 2, ColorScale{});
    face->Draw(*halves, c.first, 3, 2, ColorScale{});
    face->Draw(*halves, c.second, 3 + static_cast<float>(firstWidth), 2, ColorScale{});
    EXPECT_TRUE(SamePixels(*whole, *halves));
    EXPECT_GT(InkColumns(*whole), firstWidth / 2);
    EXPECT_GT(face->Metrics().height, 20);
    EXPECT_LE(face->Metrics().height, 40);
  }
}

TEST_F(FontTest, CoversTheScriptsOfEachLanguage) {
  const auto ja = Face("PixelMplus12-Regular.ttf");
  const auto hans = Face("fusion-pixel-12px-monospaced-zh_hans.ttf");
  const auto hant = Face("fusion-pixel-12px-monospaced-zh_hant.ttf");
  for (char32_t c : {U'A', U'z', U'あ', U'ア', U'町', U'。', U'…'}) EXPECT_TRUE(ja->HasGlyph(c)) << static_cast<int>(c);
  for (char32_t c : {U'A', U'镇', U'书', U'。'}) EXPECT_TRUE(hans->HasGlyph(c)) << static_cast<int>(c);
  for (char32_t c : {U'A', U'鎮', U'書', U'。'}) EXPECT_TRUE(hant->HasGlyph(c)) << static_cast<int>(c);
}

TEST_F(FontTest, ColourScaleTintsGlyphsAndFacesAreSharedPerSize) {
  auto bytes = OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read("fonts/PixelMplus12-Regular.ttf");
  auto source = FontSource::Parse(std::move(*bytes)).value();
  const auto a = source->Face(24).value();
  EXPECT_EQ(source->Face(24).value(), a);
  EXPECT_NE(source->Face(16).value(), a);
  auto image = Image::Create(60, 40).value();
  image->Fill({0, 0, 0, 255});
  a->Draw(*image, "■", 0, 0, ColorScale{1, 0, 0, 1});
  bool sawRed = false, sawGreen = false;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 30; ++x) {
      const Color c = PixelAt(*image, x, y);
      sawRed |= c.r > 200;
      sawGreen |= c.g > 0;
    }
  }
  EXPECT_TRUE(sawRed);
  EXPECT_FALSE(sawGreen);
  EXPECT_FALSE(FontSource::Parse(testing::ToBytes("nope")).has_value());
}

}  // namespace
}  // namespace velmora::platform
