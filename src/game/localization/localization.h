#pragma once
// The interface language, the user-interface and novel texts, and the window titles. Every
// lookup falls back to Japanese, the language the content is complete in; a text that is
// missing everywhere shows as its key.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/file_tree.h"

namespace velmora::localization {

inline constexpr const char* kLanguages[] = {"ja", "en", "zh-CN", "zh-TW"};

// Any text is accepted; an unknown code makes every lookup fall back to Japanese.
void SetLanguage(std::string_view code);
[[nodiscard]] const std::string& GetLanguage();

// Reads locales/<code>/ui.json of every language. Fails only when no language loaded (or
// when there is no tree to read from).
[[nodiscard]] Result<> InitUITexts(const platform::FileTree* tree);
[[nodiscard]] const std::string& UI(std::string_view key);
// UI(key) with %d, %02d and %% filled from the arguments in order. A directive without an
// argument is kept as written; surplus arguments are ignored.
[[nodiscard]] std::string UIF(std::string_view key, std::initializer_list<std::int64_t> args);
// The formatter UIF uses, for texts that do not come from the UI table.
[[nodiscard]] std::string FormatText(std::string_view format, std::initializer_list<std::int64_t> args);

// language code -> (text key -> text)
using NovelTexts = std::map<std::string, std::map<std::string, std::string>>;
void InitNovelTexts(NovelTexts texts);
[[nodiscard]] const NovelTexts& GetNovelTexts();
[[nodiscard]] const std::string& Novel(std::string_view key);

// The window title of a language, else the Japanese one.
[[nodiscard]] const std::string& GetWindowTitle(std::string_view code);

// Restores the start state (tests).
void ResetLocalization();

}  // namespace velmora::localization
