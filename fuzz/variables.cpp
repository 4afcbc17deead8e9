// Game variables: GameVariables::FromJSON merged into a new game's record, and a record that
// took the input written out and read back, which must succeed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_common.h"
#include "game/state/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  auto vars = velmora::state::NewGameVariables();
  if (!vars.FromJSON(velmora::fuzz::AsText(data, size))) return 0;
  auto text = vars.ToJSON();
  if (!text) return 0;  // a value JSON cannot write (say, a non-finite number) is refused, not a fault
  auto again = velmora::state::NewGameVariables();
  if (!again.FromJSON(*text)) std::abort();  // what the game wrote it must read back
  return 0;
}
