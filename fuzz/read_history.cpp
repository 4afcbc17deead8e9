// Read history: the text of savedata/read_history.json parsed as loading does; the entries and
// the unknown keys it gave must write a file that reads back to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_common.h"
#include "game/state/read_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  auto history = state::ParseReadHistoryFile(fuzz::AsText(data, size));
  if (!history) return 0;
  auto again = state::ParseReadHistoryFile(state::ReadHistoryToJSON(*history));
  if (!again || again->ReadMessages != history->ReadMessages || again->UnknownKeys != history->UnknownKeys) {
    std::abort();
  }
  return 0;
}
