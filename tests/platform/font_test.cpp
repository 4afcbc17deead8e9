#include "platform/font.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "test_support.h"

namespace velmora::platform {
namespace {

using testing::PixelAt;

constexpr const char* kJa = "PixelMplus12-Regular.ttf";
constexpr const char* kHans = "fusion-pixel-12px-monospaced-zh_hans.ttf";
constexpr const char* kHant = "fusion-pixel-12px-monospaced-zh_hant.ttf";

class FontTest : public testing::HeadlessTest {
 protected:
  static std::shared_ptr<FontSource> Source(const std::string& file) {
    auto bytes = OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read("fonts/" + file);
    EXPECT_TRUE(bytes.has_value()) << file;
    auto source = FontSource::Parse(std::move(*bytes));
    EXPECT_TRUE(source.has_value()) << file;
    return *source;
  }
  std::shared_ptr<FontFace> Face(const std::string& file, int size = 24) {
    auto face = Source(file)->Face(size);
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
      {kJa, "Velmora 町の", "本屋です。"},
      {kHans, "海边小镇", "书店 abc"},
      {kHant, "海邊小鎮", "書店 abc"},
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
  const auto ja = Face(kJa);
  const auto hans = Face(kHans);
  const auto hant = Face(kHant);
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

// Drawing thousands of different characters large keeps the atlas within its budget: it starts
// over when full, and a character drawn before that draws the same afterwards.
TEST_F(FontTest, GlyphAtlasStaysWithinItsBudget) {
  const auto face = Face(kJa, 96);
  auto before = Image::Create(120, 120).value();
  auto after = Image::Create(120, 120).value();
  before->Fill({0, 0, 0, 255});
  after->Fill({0, 0, 0, 255});
  face->Draw(*before, "字", 0, 0, ColorScale{});
  auto scratch = Image::Create(120, 120).value();
  std::size_t largest = 0, restarts = 0, last = face->AtlasBytes();
  for (char32_t c = 0x4E00; c < 0x4E00 + 1200; ++c) {
    std::string text;
    AppendUtf8(text, c);
    face->Draw(*scratch, text, 0, 0, ColorScale{});
    largest = std::max(largest, face->AtlasBytes());
    if (face->AtlasBytes() < last) ++restarts;
    last = face->AtlasBytes();
  }
  EXPECT_LE(largest, FontFace::kAtlasBudget);
  EXPECT_GE(restarts, 1u) << "1,200 glyphs of 96 pixels fill the budget";
  face->Draw(*after, "字", 0, 0, ColorScale{});
  EXPECT_GT(InkColumns(*after), 40);
  EXPECT_TRUE(SamePixels(*before, *after));
}

// A line that runs past the target's right edge, or lies above or below it, renders into the
// atlas only the glyphs that show, and shows them as a line that fits would.
TEST_F(FontTest, GlyphsOutsideTheTargetAreNotRendered) {
  const auto face = Face(kJa, 200);
  const std::string line = "字町本屋海辺小鎮書店";
  auto target = Image::Create(150, 150).value();
  face->Draw(*target, line, 0, 150, ColorScale{});
  face->Draw(*target, line, 0, -1000, ColorScale{});
  EXPECT_EQ(face->AtlasBytes(), 0u) << "lines below and above the picture";
  target->Fill({0, 0, 0, 255});
  face->Draw(*target, line, 10, -20, ColorScale{});
  // The same character alone, through a face of its own, takes the same room and pixels.
  const auto own = Face(kJa, 200);
  auto alone = Image::Create(150, 150).value();
  alone->Fill({0, 0, 0, 255});
  own->Draw(*alone, "字", 10, -20, ColorScale{});
  EXPECT_GT(face->AtlasBytes(), 0u);
  EXPECT_EQ(face->AtlasBytes(), own->AtlasBytes()) << "only the first of ten glyphs shows";
  EXPECT_GT(InkColumns(*target), 100);
  EXPECT_TRUE(SamePixels(*target, *alone));
}

// Faces of many sizes share one budget: drawing with one takes room from the atlases drawn from
// least recently, and a face whose atlas was let go draws the same pixels again.
TEST_F(FontTest, AtlasesOfAllFacesShareOneBudget) {
  const auto source = Source(kJa);
  std::vector<std::shared_ptr<FontFace>> faces;
  for (int size = 40; size <= 120; size += 8) faces.push_back(source->Face(size).value());
  auto first = Image::Create(130, 130).value(), again = Image::Create(130, 130).value();
  first->Fill({0, 0, 0, 255});
  again->Fill({0, 0, 0, 255});
  faces.front()->Draw(*first, "字", 0, 0, ColorScale{});
  auto scratch = Image::Create(130, 130).value();
  std::size_t largest = 0;
  for (const auto& face : faces) {
    for (char32_t c = 0x4E00; c < 0x4E00 + 150; ++c) {
      std::string text;
      AppendUtf8(text, c);
      face->Draw(*scratch, text, 0, 0, ColorScale{});
      largest = std::max(largest, FontFace::TotalAtlasBytes());
    }
  }
  EXPECT_LE(largest, FontFace::kAtlasBudget);
  EXPECT_GT(faces.back()->AtlasBytes(), 0u) << "the face drawn last keeps its glyphs";
  EXPECT_EQ(faces.front()->AtlasBytes(), 0u) << "the face drawn first gave its room away";
  faces.front()->Draw(*again, "字", 0, 0, ColorScale{});
  EXPECT_GT(InkColumns(*again), 20);
  EXPECT_TRUE(SamePixels(*first, *again));
}

// A face that has drawn nothing for the idle time lets its atlas go and draws the same pixels
// afterwards; a face drawing meanwhile keeps its own.
TEST_F(FontTest, AtlasesNotDrawnForAWhileAreReleased) {
  const auto source = Source(kJa);
  const auto idle = source->Face(40).value(), busy = source->Face(48).value();
  auto first = Image::Create(60, 60).value(), again = Image::Create(60, 60).value();
  first->Fill({0, 0, 0, 255});
  again->Fill({0, 0, 0, 255});
  idle->Draw(*first, "字", 0, 0, ColorScale{});
  busy->Draw(*first, "町", 0, 0, ColorScale{});
  const std::size_t idleBytes = idle->AtlasBytes();
  EXPECT_GT(idleBytes, 0u);
  // Faces of other tests may share the ledger: the figures looked at are these two faces'.
  (void)FontFace::ReleaseIdleAtlases(1000, 60);
  EXPECT_EQ(idle->AtlasBytes(), idleBytes) << "both drew since the last look";
  auto scratch = Image::Create(60, 60).value();
  busy->Draw(*scratch, "町", 0, 0, ColorScale{});
  (void)FontFace::ReleaseIdleAtlases(1030, 60);
  EXPECT_EQ(idle->AtlasBytes(), idleBytes) << "idle for 30 s only";
  busy->Draw(*scratch, "町", 0, 0, ColorScale{});
  EXPECT_GE(FontFace::ReleaseIdleAtlases(1060, 60), idleBytes);
  EXPECT_EQ(idle->AtlasBytes(), 0u);
  EXPECT_GT(busy->AtlasBytes(), 0u);
  idle->Draw(*again, "字", 0, 0, ColorScale{});
  busy->Draw(*again, "町", 0, 0, ColorScale{});
  EXPECT_TRUE(SamePixels(*first, *again));
}

// A face still drawing, whose atlas grew with text long gone, starts over with what it draws
// now: a page nothing was drawn from for a minute lets the atlas go.
TEST_F(FontTest, AtlasPagesOfTextLongGoneAreReleased) {
  const auto face = Source(kJa)->Face(44).value();
  auto first = Image::Create(60, 60).value(), scratch = Image::Create(60, 60).value();
  first->Fill({0, 0, 0, 255});
  face->Draw(*first, "町", 0, 0, ColorScale{});
  const std::size_t onePage = face->AtlasBytes();
  for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) {
    std::string text;
    AppendUtf8(text, c);
    face->Draw(*scratch, text, 0, 0, ColorScale{});
  }
  ASSERT_GT(face->AtlasBytes(), onePage) << "the atlas grew past its first page";
  (void)FontFace::ReleaseIdleAtlases(2000, 60);
  face->Draw(*scratch, "町", 0, 0, ColorScale{});
  (void)FontFace::ReleaseIdleAtlases(2030, 60);
  face->Draw(*scratch, "町", 0, 0, ColorScale{});
  EXPECT_GT(face->AtlasBytes(), onePage) << "the other pages idle for 30 s only";
  EXPECT_EQ(face->KnownGlyphs(), 201u);
  EXPECT_GT(FontFace::ReleaseIdleAtlases(2060, 60), onePage);
  EXPECT_EQ(face->AtlasBytes(), 0u);
  EXPECT_EQ(face->KnownGlyphs(), 0u) << "the measurements go with the atlas";
  auto again = Image::Create(60, 60).value();
  again->Fill({0, 0, 0, 255});
  face->Draw(*again, "町", 0, 0, ColorScale{});
  EXPECT_EQ(face->AtlasBytes(), onePage);
  EXPECT_TRUE(SamePixels(*first, *again));
}

// Glyphs rendered into the atlas are not kept twice: by the next look the font library's own
// copies of them are let go. Whether faces read their fonts shows when they have gone quiet.
TEST_F(FontTest, FontsGoQuietOnceTheirGlyphsAreInTheAtlas) {
  const auto face = Source(kJa)->Face(44).value();
  auto first = Image::Create(60, 60).value(), scratch = Image::Create(60, 60).value();
  first->Fill({0, 0, 0, 255});
  (void)FontFace::FontsReadSinceLook();
  face->Draw(*first, "町", 0, 0, ColorScale{});
  EXPECT_TRUE(FontFace::FontsReadSinceLook()) << "a new character is read from the font";
  face->Draw(*scratch, "町", 0, 0, ColorScale{});
  EXPECT_FALSE(FontFace::FontsReadSinceLook()) << "drawn again from the atlas";
  (void)face->AdvanceOf(U'村');
  EXPECT_TRUE(FontFace::FontsReadSinceLook()) << "measured for the first time";
  for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) {
    std::string text;
    AppendUtf8(text, c);
    face->Draw(*scratch, text, 0, 0, ColorScale{});
  }
  const std::size_t atlas = face->AtlasBytes();
#if defined(__GLIBC__)
  // Heap and large blocks together; 0 where a sanitizer's allocator answers.
  const auto allocated = [] {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
  };
  const std::size_t before = allocated();
#endif
  const std::size_t released = FontFace::ReleaseIdleAtlases(10, 60);
  EXPECT_EQ(face->AtlasBytes(), atlas) << "nothing here is idle";
  EXPECT_TRUE(FontFace::FontsReadSinceLook());
#if defined(__GLIBC__)
  // 44 px glyphs, about 2 KiB each in the font library's copies.
  if (before > 0) {
    EXPECT_GT(before - allocated(), released + 200 * 1024);
  }
#endif
  auto again = Image::Create(60, 60).value();
  again->Fill({0, 0, 0, 255});
  face->Draw(*again, "町", 0, 0, ColorScale{});
  EXPECT_FALSE(FontFace::FontsReadSinceLook());
  EXPECT_TRUE(SamePixels(*first, *again));
}

// Measuring text of every script keeps a bounded table of characters, and a character measured
// again after the face started over measures the same.
TEST_F(FontTest, MeasuredCharactersStayWithinTheLimit) {
  const auto face = Face(kJa, 20);
  const int first = face->Advance("字あa");
  std::size_t largest = 0;
  for (char32_t c = 0x3000; c < 0x3000 + 3 * FontFace::kMaxKnownGlyphs; ++c) {
    (void)face->AdvanceOf(c);
    largest = std::max(largest, face->KnownGlyphs());
  }
  EXPECT_LE(largest, FontFace::kMaxKnownGlyphs);
  EXPECT_GT(largest, FontFace::kMaxKnownGlyphs / 2);
  EXPECT_EQ(face->Advance("字あa"), first);
}

// "a军ǎb" from the Japanese font falling back on the simplified Chinese one: the hanzi and the
// pinyin letter are the Chinese face's glyphs, advances and all, on the Japanese baseline.
TEST_F(FontTest, FallbackFontDrawsWhatTheFontLacks) {
  const auto ja = Source(kJa), hans = Source(kHans), hant = Source(kHant);
  // The size 24 face measures and draws the text once before it has fallbacks.
  ja->Face(24).value()->Draw(*Image::Create(120, 60).value(), "a军ǎb", 0, 0, ColorScale{});
  ja->SetFallbacks({hant, nullptr, hans, ja});  // hant lacks both
  for (const int size : {24, 16, 32}) {
    SCOPED_TRACE(size);
    const auto face = ja->Face(size).value();
    const auto chinese = hans->Face(size).value();
    for (const char32_t c : {U'军', U'ǎ'}) {
      ASSERT_FALSE(face->HasGlyph(c));
      ASSERT_FALSE(hant->Face(size).value()->HasGlyph(c));
      ASSERT_TRUE(chinese->HasGlyph(c));
      EXPECT_EQ(face->AdvanceOf(c), chinese->AdvanceOf(c));
    }
    const int a = face->Advance("a"), borrowed = chinese->Advance("军ǎ");
    EXPECT_EQ(face->Advance("a军ǎb"), a + borrowed + face->Advance("b"));

    auto whole = Image::Create(120, 60).value();
    auto pieces = Image::Create(120, 60).value();
    face->Draw(*whole, "a军ǎb", 3, 2, ColorScale{});
    face->Draw(*pieces, "a", 3, 2, ColorScale{});
    const int baseline = face->Metrics().ascent - chinese->Metrics().ascent;
    chinese->Draw(*pieces, "军ǎ", static_cast<float>(3 + a), static_cast<float>(2 + baseline), ColorScale{});
    face->Draw(*pieces, "b", static_cast<float>(3 + a + borrowed), 2, ColorScale{});
    EXPECT_TRUE(SamePixels(*whole, *pieces));
  }
}

// A face only its font holds, unused for a minute, is closed and opened again when asked for;
// a face that drew characters from it as a fallback draws them the same afterwards.
TEST_F(FontTest, FacesNotUsedForAMinuteAreClosed) {
  const auto ja = Source(kJa), hans = Source(kHans);
  ja->SetFallbacks({hans});
  const auto face = ja->Face(30).value();  // held here, so never closed
  auto first = Image::Create(120, 60).value(), scratch = Image::Create(120, 60).value();
  face->Draw(*first, "a军", 0, 0, ColorScale{});
  const std::weak_ptr<FontFace> chinese = hans->Face(30).value(), unused = hans->Face(31).value();
  (void)FontFace::ReleaseIdleFaces(3000, 60);
  face->Draw(*scratch, "a", 0, 0, ColorScale{});
  (void)FontFace::ReleaseIdleFaces(3030, 60);
  EXPECT_FALSE(chinese.expired()) << "idle for 30 s only";
  face->Draw(*scratch, "a", 0, 0, ColorScale{});
  EXPECT_GE(FontFace::ReleaseIdleFaces(3060, 60), 2u);
  EXPECT_TRUE(chinese.expired());
  EXPECT_TRUE(unused.expired());
  auto again = Image::Create(120, 60).value();
  face->Draw(*again, "a军", 0, 0, ColorScale{});
  EXPECT_TRUE(SamePixels(*first, *again));
  EXPECT_FALSE(SamePixels(*scratch, *again)) << "the fallback's character is drawn";
}

TEST_F(FontTest, CharacterNoFontHasMeasuresAndDrawsAsWithoutFallbacks) {
  const auto ja = Source(kJa), hans = Source(kHans), hant = Source(kHant);
  ja->SetFallbacks({hans, hant});
  const auto face = ja->Face(24).value();
  const auto plain = Face(kJa);
  constexpr char32_t kNowhere = 0x10FFFD;  // a private use character no shipped font draws
  for (const auto& font : {ja, hans, hant}) ASSERT_FALSE(font->Face(24).value()->HasGlyph(kNowhere));
  std::string text = "a";
  AppendUtf8(text, kNowhere);
  text += " b";
  EXPECT_EQ(face->Advance(text), plain->Advance(text));
  auto withFallbacks = Image::Create(160, 40).value();
  auto without = Image::Create(160, 40).value();
  face->Draw(*withFallbacks, text, 1, 1, ColorScale{});
  plain->Draw(*without, text, 1, 1, ColorScale{});
  EXPECT_TRUE(SamePixels(*withFallbacks, *without));
}

// Fonts falling back on each other keep neither alive: a face whose fallback font is gone
// keeps the advances it measured and draws nothing in that glyph's place.
TEST_F(FontTest, FallbackFontThatIsGoneDrawsNothing) {
  auto ja = Source(kJa), hans = Source(kHans);
  ja->SetFallbacks({hans});
  hans->SetFallbacks({ja});
  const auto face = ja->Face(24).value();
  const std::weak_ptr<FontFace> chinese = hans->Face(24).value();
  const int width = face->Advance("军");
  auto image = Image::Create(60, 40).value();
  face->Draw(*image, "军", 0, 0, ColorScale{});
  EXPECT_GT(InkColumns(*image), 0);
  hans.reset();
  EXPECT_TRUE(chinese.expired());
  EXPECT_EQ(face->Advance("军"), width);
  image = Image::Create(60, 40).value();
  face->Draw(*image, "军", 0, 0, ColorScale{});
  EXPECT_EQ(InkColumns(*image), 0);
  // A character first met now, which only the lost font had, is the font's own missing glyph.
  ASSERT_FALSE(face->HasGlyph(U'乡'));
  EXPECT_EQ(face->AdvanceOf(U'乡'), Face(kJa)->AdvanceOf(U'乡'));
}

}  // namespace
}  // namespace velmora::platform
