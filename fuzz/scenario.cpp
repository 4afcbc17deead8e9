// Scenario scripts: the parser behind assets::LoadScript, fed the raw file bytes as LoadScript
// does, and once more as text (the overload the tools use).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "game/assets/scenario_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  auto fromBytes = velmora::assets::ParseScenario(std::span<const std::uint8_t>(data, size));
  if (fromBytes) {
    for (const auto& command : *fromBytes) (void)command;
  }
  auto fromText = velmora::assets::ParseScenario(velmora::fuzz::AsText(data, size));
  (void)fromText;
  return 0;
}
