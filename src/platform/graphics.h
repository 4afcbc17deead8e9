#pragma once
// Pictures and drawing. Blending uses straight (not premultiplied) alpha, right for drawing onto
// opaque pictures such as the screen; fill an offscreen picture opaque before drawing onto it.
// An Image owns a texture (or views a rectangle of another image's
// texture); images made with Create can be drawn onto. All drawing goes through the one
// renderer of the current Graphics context (a window, or headless in memory).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"

namespace velmora::platform {

// The renderer and a render target, defined for the platform's own files in sdl_handles.h.
struct RendererHandle;
struct TargetHandle;

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// Multiplies the colour of drawn pixels (1 keeps them). Values above 1 are clamped to 1.
struct ColorScale {
  float r = 1, g = 1, b = 1, a = 1;
  void Scale(float sr, float sg, float sb, float sa) { r *= sr, g *= sg, b *= sb, a *= sa; }
  void ScaleAlpha(float sa) { a *= sa; }
};

enum class Filter { Linear, Nearest };

// Blend mixes by the source's alpha; Copy replaces the destination's pixels (much faster in
// software, right for opaque pictures). Opaque pictures are copied whenever that looks the same.
enum class Blend { Blend, Copy };

// Where a picture lands: x' = scaleX * x + translateX, y' = scaleY * y + translateY.
struct DrawOptions {
  float scaleX = 1, scaleY = 1, translateX = 0, translateY = 0;
  ColorScale color;
  Filter filter = Filter::Linear;
  Blend blend = Blend::Blend;

  DrawOptions& Scale(float sx, float sy) {
    scaleX *= sx, scaleY *= sy, translateX *= sx, translateY *= sy;
    return *this;
  }
  DrawOptions& Translate(float tx, float ty) {
    translateX += tx, translateY += ty;
    return *this;
  }
};

class Image;
using ImagePtr = std::shared_ptr<Image>;

// Pictures are PNG files only, and none larger than this on either side. Before decoding, a
// file's signature and chunks are checked: IHDR first with a size of 1..kMaxPngSide on each side,
// every chunk inside the data, an IDAT, and IEND closing it. Anything else, other image formats
// included, is refused with a message saying why.
inline constexpr std::uint32_t kMaxPngSide = 8192;

// The width and height of a PNG file that passes those checks, without decoding it.
[[nodiscard]] Result<std::pair<int, int>> PngSize(std::span<const std::uint8_t> png);

// Decodes a whole PNG file as Image::DecodePNG does, into memory that is let go at once: the
// error says why the file would not show. Needs no renderer (content checks).
[[nodiscard]] Result<> DecodePNGAndDiscard(std::span<const std::uint8_t> png);

struct Texture;  // shared by an image and its sub-images

class Image {
 public:
  // A transparent picture that can be drawn onto.
  [[nodiscard]] static Result<ImagePtr> Create(int width, int height);
  // A picture from RGBA bytes (row-major, 4 bytes a pixel, not premultiplied).
  [[nodiscard]] static Result<ImagePtr> FromRGBA(int width, int height, std::span<const std::uint8_t> rgba);
  [[nodiscard]] static Result<ImagePtr> DecodePNG(std::span<const std::uint8_t> png);
  // A transparent picture whose pixels are written with WritePixels (glyph atlases).
  [[nodiscard]] static Result<ImagePtr> CreateWritable(int width, int height);

  Image(std::shared_ptr<Texture> texture, int x, int y, int width, int height);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  // A view of a rectangle of this picture (clipped to it), sharing its texture.
  [[nodiscard]] ImagePtr SubImage(int x, int y, int width, int height) const;

  void Clear();
  void Fill(Color color);
  void DrawImage(const Image& source, const DrawOptions& options);
  void FillRect(float x, float y, float width, float height, Color color);
  void StrokeRect(float x, float y, float width, float height, float strokeWidth, Color color);
  void DrawLine(float x0, float y0, float x1, float y1, float strokeWidth, Color color, Blend blend = Blend::Blend);
  void FillCircle(float cx, float cy, float radius, Color color, Blend blend = Blend::Blend);
  // Draws a rectangle of source unscaled with its top-left at (dx, dy).
  void DrawRegion(const Image& source, int sx, int sy, int sw, int sh, float dx, float dy, ColorScale color);
  // Replaces a rectangle of a CreateWritable picture with 32-bit ARGB pixels (pitch in bytes).
  [[nodiscard]] Result<> WritePixels(int x, int y, int width, int height, const void* argb, int pitch);

  // Frees the texture; drawing from or onto a disposed picture does nothing.
  void Dispose();
  [[nodiscard]] bool IsDisposed() const;
  // Every pixel is fully opaque (known for decoded pictures).
  [[nodiscard]] bool IsOpaque() const;
  // Says whether every pixel of a CreateWritable picture is now opaque (after WritePixels): an
  // opaque picture is copied where it is drawn, not blended.
  void MarkOpaque(bool opaque);

  // The pixels as RGBA bytes, row-major (tests, screenshots).
  [[nodiscard]] Result<std::vector<std::uint8_t>> ReadPixels() const;
  [[nodiscard]] Result<> SavePNG(const std::string& path) const;
  // Clears the window to black and copies this picture into its letterboxed logical area.
  void CopyToWindow() const;

 private:
  [[nodiscard]] bool BeginDrawOnto() const;
  std::shared_ptr<Texture> texture_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

// The renderer every Image uses. One exists at a time.
class Graphics {
 public:
  // Headless: SDL's software renderer into memory, no window, no display needed.
  [[nodiscard]] static Result<std::unique_ptr<Graphics>> CreateHeadless();
  // Over a renderer made for a window (the window code owns the renderer's lifetime).
  [[nodiscard]] static std::unique_ptr<Graphics> Adopt(RendererHandle renderer);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  [[nodiscard]] RendererHandle Renderer() const;
  // Pixel bytes of every texture alive (pictures, atlases, screens), for memory reports.
  [[nodiscard]] static std::size_t LiveTextureBytes();
  // Makes texture the render target (nullptr: the window) unless it already is.
  void SetTarget(TargetHandle texture);

 private:
  struct State;
  explicit Graphics(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The current context, or nullptr before one was made.
[[nodiscard]] Graphics* CurrentGraphics();

// How the picture is scaled to a window of another size: smoothly when the scale is not whole
// (the default), or always sharp (each pixel the nearest one).
void SetSmoothWindowScaling(bool smooth);
[[nodiscard]] bool SmoothWindowScaling();

}  // namespace velmora::platform
