#include "test_support.h"

#include <SDL.h>
#include <SDL_image.h>

namespace velmora::testing {

platform::Bytes SolidPng(int width, int height, platform::Color color) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
  platform::Bytes bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + 1024);
  SDL_RWops* ops = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  IMG_SavePNG_RW(surface, ops, 0);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(ops)));
  SDL_RWclose(ops);
  SDL_FreeSurface(surface);
  return bytes;
}

platform::Color PixelAt(const platform::Image& image, int x, int y) {
  auto pixels = image.ReadPixels();
  if (!pixels || x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return {};
  // Inside the picture, so neither coordinate is negative.
  const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width());
  const std::size_t i = (row + static_cast<std::size_t>(x)) * 4;
  return {(*pixels)[i], (*pixels)[i + 1], (*pixels)[i + 2], (*pixels)[i + 3]};
}

}  // namespace velmora::testing
