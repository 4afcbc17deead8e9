// The map file (map.json) as the map scene and the content check read it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "game/types/map_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  auto map = velmora::types::ParseMapData(std::span<const std::uint8_t>(data, size));
  (void)map;
  return 0;
}
