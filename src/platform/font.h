#pragma once
// TrueType text. A FontSource holds a font file's bytes; a FontFace is that font at one pixel
// size. Glyphs are rendered once into atlas textures and drawn from there, so drawing a line of
// text is a handful of texture copies. Measuring and drawing use the same advances, so a
// measured width is exactly the drawn width.
//
// A font may name fallback fonts: a character it lacks is measured and drawn by the face of
// the first fallback that has it, at the same pixel size, on the same baseline.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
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
  // The same over bytes that outlive the program's fonts (the built-in tree's), not copied.
  [[nodiscard]] static Result<std::shared_ptr<FontSource>> ParseUnowned(std::span<const std::uint8_t> bytes);
  // The face of this font at a pixel size, made once per size and kept.
  [[nodiscard]] Result<std::shared_ptr<FontFace>> Face(int pixelSize);
  [[nodiscard]] std::span<const std::uint8_t> Data() const { return data_; }
  // The fonts, in order, that draw the characters this one lacks. They are held weakly (fonts
  // may fall back on each other; whoever loaded them keeps them): one that is gone is skipped,
  // as are null entries and this font itself. Faces already made forget what they measured,
  // so set the fallbacks before text is laid out.
  void SetFallbacks(const std::vector<std::shared_ptr<FontSource>>& fallbacks);

 private:
  friend class FontFace;
  FontSource(std::shared_ptr<const Bytes> owned, std::span<const std::uint8_t> data)
      : owned_(std::move(owned)), data_(data) {}
  [[nodiscard]] static Result<std::shared_ptr<FontSource>> Open(std::shared_ptr<const Bytes> owned,
                                                                std::span<const std::uint8_t> data);
  // The faces read data_ for their whole life and share owned_ (null when data_ is not ours).
  std::shared_ptr<const Bytes> owned_;
  std::span<const std::uint8_t> data_;
  std::map<int, std::shared_ptr<FontFace>> faces_;
  std::vector<std::weak_ptr<FontSource>> fallbacks_;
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
  // Sum of the advances of the text's code points (invalid UTF-8 counts as U+FFFD); a
  // character this font lacks takes the advance of the fallback face that draws it.
  [[nodiscard]] int Advance(std::string_view utf8);
  [[nodiscard]] int AdvanceOf(char32_t codePoint);
  // Whether this font itself has the character (fallbacks aside).
  [[nodiscard]] bool HasGlyph(char32_t codePoint) const;
  // Draws one line with its top-left at (x, y); colour multiplies white glyphs. Glyphs wholly
  // outside the target are neither drawn nor rendered into the atlas.
  void Draw(Image& target, std::string_view utf8, float x, float y, ColorScale color);
  // Bytes of pixels this face's glyph atlas holds.
  [[nodiscard]] std::size_t AtlasBytes() const;
  // Bytes of the atlases of every face together: at most kAtlasBudget. A face that needs room
  // takes it from the atlases drawn from least recently, its own last; glyphs of an atlas let go
  // are rendered again when next drawn.
  [[nodiscard]] static std::size_t TotalAtlasBytes();
  static constexpr std::size_t kAtlasBudget = 8u << 20;
  // Closes the faces that only their font holds and that have neither measured nor drawn
  // anything in the last `idleSeconds` (the font opens them again when next asked for a face of
  // that size); faces that drew from them as fallbacks measure their characters afresh. The same
  // clock and calling rhythm as ReleaseIdleAtlases. Returns the number of faces closed.
  static std::size_t ReleaseIdleFaces(double now, double idleSeconds);
  // Faces open, of every font and size (for memory reports).
  [[nodiscard]] static std::size_t OpenFaces();
  // Lets go of the atlas of every face that has an atlas page nothing was drawn from in the last
  // `idleSeconds`: a face that drew nothing, and one whose pages still hold glyphs of text long
  // gone (what it draws now is rendered again, into a page the size of that). `now` is the
  // caller's clock in seconds; pages are seen drawn only by these calls, so they should come
  // often (every second). The measurements of characters beyond ASCII go with the atlas, and
  // are taken again when next needed. Faces that rendered glyphs since the last call also let go
  // of the font library's copies of them. Returns the bytes of atlas released.
  static std::size_t ReleaseIdleAtlases(double now, double idleSeconds);
  // Whether any face read its font's bytes (opened, measured or rendered a character it had not,
  // looked for a fallback) since the last call. Once they are quiet, the pages of fonts read in
  // place may leave memory.
  [[nodiscard]] static bool FontsReadSinceLook();
  // Characters beyond ASCII this face has measured: at most kMaxKnownGlyphs.
  [[nodiscard]] std::size_t KnownGlyphs() const { return glyphs_.size(); }
  static constexpr std::size_t kMaxKnownGlyphs = 8192;

 private:
  friend class FontSource;
  struct Glyph {
    int advance = 0;
    int page = -1;  // -1: nothing to draw (space, missing)
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0;
    int fallback = -1;  // index in fallbackFaces_ of the face that draws it; -1: this face
  };
  struct Page {
    ImagePtr image;
    int size = 0;  // square
    int cursorX = 0, cursorY = 0, rowHeight = 0;
    bool drawnSinceLook = true;  // a glyph drawn from it since ReleaseIdleAtlases last looked
    double drawnAt = 0;          // that call's `now` when it last saw the page had been drawn from
  };
  const Glyph& GetGlyph(char32_t codePoint);
  const Glyph& MeasureGlyph(char32_t codePoint);
  void Rasterize(char32_t codePoint, Glyph& glyph);
  // Which fallback face has the character, -1 when none does (or it is this face's own).
  int FindFallback(char32_t codePoint);
  void ForgetGlyphs();
  void ForgetDisposedAtlas();
  // Drops the atlas pages; every glyph is rendered again when next drawn.
  void ForgetAtlas();
  // Lets go of other faces' atlases (least recently drawn first) until a page of this size fits.
  void MakeRoomInAtlas(std::size_t bytes);
  void Blit(Image& target, const Glyph& glyph, float x, float y, ColorScale color);
  // Whether a line of this face with its top at `top` would draw nothing on the target.
  [[nodiscard]] bool OutsideVertically(const Image& target, float top) const;

  std::weak_ptr<FontSource> source_;
  std::shared_ptr<const Bytes> bytes_;  // what the open font reads, when it is ours
  std::unique_ptr<Native> font_;        // after bytes_: closed before the bytes it reads are released
  int size_ = 0;
  FontMetrics metrics_;
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiKnown_{};
  std::array<bool, 128> asciiRasterized_{};
  std::unordered_map<char32_t, std::pair<Glyph, bool>> glyphs_;  // glyph, rasterized
  std::vector<Page> pages_;
  // The faces of the source's fallbacks at this size, found when a glyph is first missing.
  // Weak: fallback faces belong to their sources, and faces of fonts falling back on each
  // other must not keep each other alive. One that is gone draws nothing.
  std::vector<std::weak_ptr<FontFace>> fallbackFaces_;
  bool fallbacksFound_ = false;
  std::uint64_t lastDrawn_ = 0;
  bool usedSinceLook_ = true;         // measured or drew since ReleaseIdleFaces last looked
  bool rasterizedSinceLook_ = false;  // rendered a glyph since ReleaseIdleAtlases last looked
  double usedAt_ = 0;                 // that call's `now` when it last saw the face had been used
};

// Decodes one code point from UTF-8 at position i, advancing i; malformed input gives U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);
[[nodiscard]] std::size_t CountCodePoints(std::string_view text);
// The byte length of the first `count` code points of text (all of it when it has fewer).
[[nodiscard]] std::size_t CodePointPrefixBytes(std::string_view text, std::size_t count);

}  // namespace velmora::platform
