// Settings: the text of savedata/settings.json applied to the defaults as loading does; a record
// that took it must write a file that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_common.h"
#include "game/state/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  state::Settings settings;
  if (!state::SettingsFromJSON(fuzz::AsText(data, size), settings)) return 0;
  const std::string written = state::SettingsToJSON(settings);
  state::Settings again;
  if (!state::SettingsFromJSON(written, again)) std::abort();
  if (state::SettingsToJSON(again) != written) std::abort();
  return 0;
}
