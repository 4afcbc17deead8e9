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
// kMaxPngSide.
[[nodiscard]] Result<SurfacePtr> DecodePNGSurface(std::span<const std::uint8_t> png);

}  // namespace velmora::platform
