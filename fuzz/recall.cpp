// The recall list (recall_scenes.json) as assets load it from the file bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "game/assets/scenario_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  auto scenes = velmora::assets::ParseRecallScenes(std::span<const std::uint8_t>(data, size));
  (void)scenes;
  return 0;
}
