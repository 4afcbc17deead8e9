// Read history: savedata/read_history.json as InitReadHistory reads it (a broken file is kept
// beside as .corrupt and replaced), then one mark and its write, in a scratch folder.
#include <cstddef>
#include <cstdint>

#include "fuzz_common.h"
#include "game/state/read_history.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  fuzz::EnterScratchDir();
  fuzz::WriteSaveFile("read_history.json", data, size);
  state::ResetReadHistory();
  state::InitReadHistory();
  (void)state::IsRead("opening.json", 3, "text");
  state::MarkAsRead("opening.json", 3, "text");
  (void)state::FlushReadHistory();
  state::ResetReadHistory();
  return 0;
}
