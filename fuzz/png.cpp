// Pictures: the PNG structure check, the whole-picture decode that pictures and window icons go
// through (here into a surface, no renderer), and the row-by-row decode that packs large sprite
// sheets frame by frame, with a frame size from the last two bytes (a file may go on after its end chunk).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "platform/packed_sheet.h"
#include "platform/sdl_handles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  const std::span<const std::uint8_t> bytes(data, size);
  auto surface = velmora::platform::DecodePNGSurface(bytes);
  (void)surface;
  const int frameWidth = size > 0 ? data[size - 1] % 64 + 1 : 1;
  const int frameHeight = size > 1 ? data[size - 2] % 64 + 1 : 1;
  auto sheet = velmora::platform::PackedSheet::Decode(bytes, frameWidth, frameHeight);
  (void)sheet;
  return 0;
}
