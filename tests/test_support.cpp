/*
 * Makes PNG fixtures in memory, reads single pixels back and loads the game's assets from a list
 * of files. StripPng paints frames side by side on an SDL surface, with SolidPng as its one-frame
 * case, while WritePng has libpng encode raw samples in a chosen format.
 */
#include "test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include "game/assets/assets.h"
#include "game/state/settings.h"

namespace velmora::testing {

platform::Bytes StripPng(int frameWidth, int height, const std::vector<platform::Color>& colors) {
  const int width = frameWidth * static_cast<int>(colors.size());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const SDL_Rect frame{static_cast<int>(i) * frameWidth, 0, frameWidth, height};
    SDL_FillRect(surface, &frame, SDL_MapRGBA(surface->format, colors[i].r, colors[i].g, colors[i].b, colors[i].a));
  }
  // Room for the raw pixels at 4 bytes each plus 1024 for what PNG adds, because a memory stream
  // cannot grow its buffer.
  platform::Bytes bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + 1024);
  SDL_RWops* ops = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 0 keeps the stream open, since its position is needed next as the length of the file.
  IMG_SavePNG_RW(surface, ops, 0);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(ops)));
  SDL_RWclose(ops);
  SDL_FreeSurface(surface);
  return bytes;
}

platform::Bytes WritePng(int width, int height, std::uint32_t format, const std::vector<std::uint8_t>& pixels,
                         const std::vector<std::uint8_t>& colormap) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // Entries, not bytes: 12 bytes of RGBA or 9 of RGB both give 3, and an empty map gives 0.
  image.colormap_entries = static_cast<png_uint_32>(colormap.size() / PNG_IMAGE_SAMPLE_CHANNELS(format));
  png_alloc_size_t size = 0;
  const void* map = colormap.empty() ? nullptr : colormap.data();
  // Without a buffer libpng only reports the size it needs; the second call writes the file.
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map), 0);
  platform::Bytes bytes(size);
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, map), 0) << image.message;
  bytes.resize(size);
  return bytes;
}

platform::Bytes SolidPng(int width, int height, platform::Color color) { return StripPng(width, height, {color}); }

platform::Color PixelAt(const platform::Image& image, int x, int y) {
  auto pixels = image.ReadPixels();
  // A failed read or a point outside the picture gives a default Color. This must come before the
  // index is computed, as a negative coordinate would turn into a huge unsigned one.
  if (!pixels || x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return {};
  // Inside the picture, so neither coordinate is negative.
  const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width());
  const std::size_t i = (row + static_cast<std::size_t>(x)) * 4;
  return {(*pixels)[i], (*pixels)[i + 1], (*pixels)[i + 2], (*pixels)[i + 3]};
}

std::unique_ptr<platform::FileTree> LoadAssetsFrom(std::vector<std::pair<std::string, platform::Bytes>> files) {
  files.emplace_back("scenarios/opening.json", ToBytes("[]"));
  files.emplace_back("scenarios/recall_scenes.json", ToBytes("[]"));
  auto tree = platform::MakeMemoryTree(std::move(files));
  // Passes a plain pointer: tree keeps ownership and hands it to the caller on success.
  assets::SetFileTree(tree.get());
  LogCapture quiet;
  state::InitSettings();
  if (!assets::Load()) return nullptr;
  return tree;
}

}  // namespace velmora::testing
