// Novel texts: a locales/<code>/novel/<key>.txt file read through assets::LoadNovelTexts (line
// ends folded, '#' runs trimmed), then looked up as the story does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_common.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "platform/file_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  std::vector<std::pair<std::string, platform::Bytes>> files;
  files.emplace_back("locales/ja/novel/intro.txt", platform::Bytes(data, data + size));
  files.emplace_back("locales/en/novel/intro.txt.txt", platform::Bytes(data, data + size));
  const auto tree = platform::MakeMemoryTree(std::move(files));
  assets::SetFileTree(tree.get());
  localization::ResetLocalization();
  localization::InitNovelTexts(assets::LoadNovelTexts());
  localization::SetLanguage("en");  // no English text of that key: falls back to Japanese
  (void)localization::Novel("intro");
  (void)localization::Novel("intro.txt");
  assets::SetFileTree(nullptr);
  localization::ResetLocalization();
  return 0;
}
