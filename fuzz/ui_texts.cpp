// UI texts: locales/<code>/ui.json through InitUITexts (for Japanese, the fallback every lookup
// ends in), then every key it holds looked up and formatted as the game does with UIF, and the
// whole input used as a format string.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_common.h"
#include "game/localization/localization.h"
#include "game/types/json_read.h"
#include "platform/file_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  const std::string_view text = fuzz::AsText(data, size);
  (void)localization::FormatText(text, {7, -1, std::numeric_limits<std::int64_t>::min()});

  std::vector<std::pair<std::string, platform::Bytes>> files;
  files.emplace_back("locales/ja/ui.json", platform::Bytes(data, data + size));
  const auto tree = platform::MakeMemoryTree(std::move(files));
  localization::ResetLocalization();
  localization::SetLanguage("en");  // falls back to Japanese, the language loaded
  if (localization::InitUITexts(tree.get())) {
    if (auto json = types::ParseJson(text); json && json->is_object()) {
      for (auto it = json->begin(); it != json->end(); ++it) {
        (void)localization::UI(it.key());
        (void)localization::UIF(it.key(), {12, 3, std::numeric_limits<std::int64_t>::max()});
      }
    }
  }
  (void)localization::UI("menu_new_game");
  localization::ResetLocalization();
  return 0;
}
