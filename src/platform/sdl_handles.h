#pragma once
// The SDL objects behind the opaque handles of graphics.h, and the decoded PNG surfaces, for the
// platform's own files only.
// SDL is a private dependency of the platform library, so this header (which needs <SDL.h>)
// cannot be included anywhere else; the game sees the handles as incomplete types.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/graphics.h"

namespace velmora::platform {

// The renderer of a Graphics context; stands for the SDL renderer in SDL calls.
struct RendererHandle {
  RendererHandle(SDL_Renderer* r) : renderer(r) {}     // NOLINT(google-explicit-constructor)
  operator SDL_Renderer*() const { return renderer; }  // NOLINT(google-explicit-constructor)
  SDL_Renderer* renderer;
};

// A texture to draw onto, or nullptr for the window.
struct TargetHandle {
  TargetHandle(SDL_Texture* t) : texture(t) {}  // NOLINT(google-explicit-constructor)
  SDL_Texture* texture;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The one PNG decoder of the program (pictures and window icons), with the checks described at
// kMaxPngSide: the header first, then the pixels as 32-bit ARGB (SDL_PIXELFORMAT_ARGB8888,
// straight alpha) into memory the caller provides, so a picture can be decoded straight into
// its texture.
class PngDecoder {
 public:
  [[nodiscard]] static Result<PngDecoder> Open(std::span<const std::uint8_t> png);
  ~PngDecoder();
  PngDecoder(PngDecoder&&) noexcept;
  PngDecoder& operator=(PngDecoder&&) noexcept;

  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  // False when the file has neither an alpha channel nor transparent colours.
  [[nodiscard]] bool MayBeTransparent() const { return mayBeTransparent_; }
  // Decodes every row, pitch bytes apart (at least 4 × Width()). Once only.
  [[nodiscard]] Result<> ReadInto(std::uint8_t* pixels, int pitch);

 private:
  PngDecoder();
  struct Native;
  std::unique_ptr<Native> native_;
  bool mayBeTransparent_ = false;
};

// The whole picture as a new ARGB8888 surface.
[[nodiscard]] Result<SurfacePtr> DecodePNGSurface(std::span<const std::uint8_t> png);

}  // namespace velmora::platform
