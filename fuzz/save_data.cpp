// Save files: the JSON form behind LoadSlot and the load lists, read without touching the disk.
#include <cstddef>
#include <cstdint>

#include "fuzz_common.h"
#include "game/state/save_slots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  auto save = velmora::state::SaveDataFromJSON(velmora::fuzz::AsText(data, size));
  if (save) (void)velmora::state::SaveDataToJSON(*save);
  return 0;
}
