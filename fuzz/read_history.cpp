// Read history: the text of savedata/read_history.json parsed as loading does; the entries it
// gave must write a file that reads back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_common.h"
#include "game/state/read_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  auto entries = state::ParseReadHistory(fuzz::AsText(data, size));
  if (!entries) return 0;
  state::ReadHistory history;
  history.ReadMessages = std::move(*entries);
  auto again = state::ParseReadHistory(state::ReadHistoryToJSON(history));
  if (!again || *again != history.ReadMessages) std::abort();
  return 0;
}
