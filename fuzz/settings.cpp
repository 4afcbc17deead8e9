// Settings: savedata/settings.json as InitSettings reads it at start (a broken file is replaced
// by a clean one), then LoadSettings on what is there, in a scratch folder.
#include <cstddef>
#include <cstdint>

#include "fuzz_common.h"
#include "game/state/settings.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  fuzz::EnterScratchDir();
  fuzz::WriteSaveFile("settings.json", data, size);
  state::ResetSettings();
  state::InitSettings();
  (void)state::LoadSettings();
  if (const auto* settings = state::CurrentSettings()) (void)state::SettingsToJSON(*settings);
  state::ResetSettings();
  return 0;
}
