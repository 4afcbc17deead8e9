// Pictures: the PNG structure check and the decode to a surface that Image::DecodePNG does
// before any renderer is involved.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "platform/sdl_handles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  auto surface = velmora::platform::DecodePNGSurface(std::span<const std::uint8_t>(data, size));
  (void)surface;
  return 0;
}
