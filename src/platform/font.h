#pragma once
// TrueType text. A FontSource holds a font file's bytes; a FontFace is that font at one pixel
// size. Glyphs are rendered once into atlas textures and drawn from there, so drawing a line of
// text is a handful of texture copies. Measuring and drawing use the same advances, so a
// measured width is exactly the drawn width.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/error.h"
#include "platform/file_tree.h"
#include "platform/graphics.h"

namespace velmora::platform {

class FontFace;

class FontSource : public std::enable_shared_from_this<FontSource> {
 public:
  // Fails when the bytes are not a font FreeType can read.
  [[nodiscard]] static Result<std::shared_ptr<FontSource>> Parse(Bytes bytes);
  // The face of this font at a pixel size, made once per size and kept.
  [[nodiscard]] Result<std::shared_ptr<FontFace>> Face(int pixelSize);
  [[nodiscard]] const Bytes& Data() const { return *bytes_; }

 private:
  explicit FontSource(Bytes bytes) : bytes_(std::make_shared<const Bytes>(std::move(bytes))) {}
  std::shared_ptr<const Bytes> bytes_;  // shared with the faces, which read it for their whole life
  std::map<int, std::shared_ptr<FontFace>> faces_;
};

struct FontMetrics {
  int ascent = 0;   // above the baseline, positive
  int descent = 0;  // below the baseline, positive
  int lineGap = 0;
  int height = 0;  // ascent + descent
};

class FontFace {
 public:
  struct Native;  // the open font file, known to font.cpp only
  FontFace(std::weak_ptr<FontSource> source, std::shared_ptr<const Bytes> bytes, std::unique_ptr<Native> font,
           int size);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  [[nodiscard]] int Size() const { return size_; }
  [[nodiscard]] const FontMetrics& Metrics() const { return metrics_; }
  // The font this face was made from (to make faces of other sizes); null once it is gone.
  [[nodiscard]] std::shared_ptr<FontSource> Source() const { return source_.lock(); }
  // Sum of the advances of the text's code points (invalid UTF-8 counts as U+FFFD).
  [[nodiscard]] int Advance(std::string_view utf8);
  [[nodiscard]] int AdvanceOf(char32_t codePoint);
  [[nodiscard]] bool HasGlyph(char32_t codePoint) const;
  // Draws one line with its top-left at (x, y); colour multiplies white glyphs.
  void Draw(Image& target, std::string_view utf8, float x, float y, ColorScale color);

 private:
  struct Glyph {
    int advance = 0;
    int page = -1;  // -1: nothing to draw (space, missing)
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0;
  };
  struct Page {
    ImagePtr image;
    int cursorX = 0, cursorY = 0, rowHeight = 0;
  };
  const Glyph& GetGlyph(char32_t codePoint);
  const Glyph& MeasureGlyph(char32_t codePoint);
  void Rasterize(char32_t codePoint, Glyph& glyph);

  std::weak_ptr<FontSource> source_;
  std::shared_ptr<const Bytes> bytes_;
  std::unique_ptr<Native> font_;  // after bytes_: closed before the bytes it reads are released
  int size_ = 0;
  FontMetrics metrics_;
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiKnown_{};
  std::array<bool, 128> asciiRasterized_{};
  std::unordered_map<char32_t, std::pair<Glyph, bool>> glyphs_;  // glyph, rasterized
  std::vector<Page> pages_;
};

// Decodes one code point from UTF-8 at position i, advancing i; malformed input gives U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);
[[nodiscard]] std::size_t CountCodePoints(std::string_view text);

}  // namespace velmora::platform
