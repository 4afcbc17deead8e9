// Sprite-sheet animation configuration (the .json beside each sheet): parsed, entered into an
// animation manager without a sheet, then played for a few ticks, at base and at triple speed.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "game/animation/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  const std::span<const std::uint8_t> bytes(data, size);
  (void)animation::ParseAnimationConfig(bytes);
  animation::Manager manager;
  if (!manager.LoadAnimationFromJSON("sheet", nullptr, bytes)) return 0;
  manager.PlayAnimation("sheet");
  for (int tick = 0; tick < 8; ++tick) manager.Update();
  manager.AdvanceFrame("sheet");
  manager.SetFPSMultiplier(3);
  for (int tick = 0; tick < 8; ++tick) manager.Update();
  manager.RestartAnimation("sheet");
  manager.Update();
  return 0;
}
