#pragma once
// The only door to the game's content. Load indexes the file tree once; pictures are decoded on
// first request and cached, sounds are held as undecoded bytes, scripts are parsed on request.
// Content is addressed by short names: a picture by its file name without extension or by its
// path without extension, a sound by its file name without extension.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/assets/scenario_command.h"
#include "game/localization/localization.h"
#include "game/types/types.h"
#include "platform/error.h"
#include "platform/file_tree.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/packed_sheet.h"

namespace velmora::assets {

// The tree Load and every later read use. nullptr selects the built-in tree. Not owned.
void SetFileTree(const platform::FileTree* tree);
[[nodiscard]] const platform::FileTree& Tree();

// Indexes pictures and sounds, loads fonts, reads the opening script, the recall list and the texts.
// An error means a later step was skipped.
[[nodiscard]] Result<> Load();

[[nodiscard]] platform::ImagePtr GetImage(std::string_view key);
// Sheets that would decode to more than this are kept packed frame by frame.
inline constexpr std::int64_t kPackedSheetMinBytes = 4 << 20;

// The fonts of the built-in tree: the default (Japanese and English) and the two Chinese ones.
inline constexpr const char* kDefaultFontPath = "fonts/PixelMplus12-Regular.ttf";
inline constexpr const char* kSimplifiedChineseFontPath = "fonts/fusion-pixel-12px-monospaced-zh_hans.ttf";
inline constexpr const char* kTraditionalChineseFontPath = "fonts/fusion-pixel-12px-monospaced-zh_hant.ttf";
// A character one font lacks is drawn by the first of the others that has it: the default font
// falls back on the simplified then the traditional Chinese one, each Chinese one on the other
// and then the default. Any of them may be missing.
void LinkFontFallbacks(const std::shared_ptr<platform::FontSource>& defaultFont,
                       const std::shared_ptr<platform::FontSource>& simplified,
                       const std::shared_ptr<platform::FontSource>& traditional);
// The sheet of that name kept packed in frames of the given size, when it decodes to at least
// kPackedSheetMinBytes; nullptr for smaller sheets and sheets that cannot be packed (load those
// with GetImage, which also reports what is wrong with a file).
// A sheet still held by someone is shared, not packed again.
[[nodiscard]] std::shared_ptr<platform::PackedSheet> GetPackedSheet(std::string_view key, int frameWidth,
                                                                    int frameHeight);
// The whole undecoded sound file; empty when the name is unknown or unreadable.
[[nodiscard]] std::shared_ptr<const platform::Bytes> GetAudio(std::string_view name);
// Lets go of the sound files that nothing has held or asked for in the last `idleSeconds` (they
// are read again when next played). The same clock and rhythm as ReleaseIdlePictures. Returns
// the bytes released.
std::int64_t ReleaseIdleAudio(double now, double idleSeconds);
void UnloadImage(std::string_view key);
// Releases the cached pictures that nothing has held or asked for in the last `idleSeconds`,
// so that memory settles back to what the screen shows. `now` is the caller's clock in
// seconds; a picture is seen held only by these calls, so they should come often (every
// second). Returns the bytes released.
std::int64_t ReleaseIdlePictures(double now, double idleSeconds);
[[nodiscard]] std::vector<std::string> GetImageNamesInFolder(std::string_view folder);

// Reads and parses a script of the tree; nothing is kept but what the caller holds.
[[nodiscard]] Result<ScriptPtr> LoadScript(std::string_view path);
// The file name (without folders) of the script read last, the one the story plays or will
// play; empty before any.
[[nodiscard]] const std::string& CurrentScenarioFile();
// Names the script of that path as the one played, for a script played again from the copy a
// caller kept rather than read anew.
void SetCurrentScenarioFile(std::string_view path);
[[nodiscard]] Result<> LoadRecallScenes(std::string_view path);
[[nodiscard]] Result<platform::Bytes> ReadEmbeddedFile(std::string_view path);

// Lets the pages of the built-in tree's files leave the resident set, the fonts read in place
// among them: the glyphs shown lately are in the atlases, pictures and sounds are decoded, and
// whatever is read next comes from the executable again. For when the game has gone quiet.
void ReleaseContentPages();
// The size-24 face for the current language.
[[nodiscard]] std::shared_ptr<platform::FontFace> GetFontFace();
// Whether any of the loaded faces (default, simplified and traditional Chinese) can draw it.
[[nodiscard]] bool AnyFontHasGlyph(char32_t codePoint);

// The opening script as read by Load (nullptr when it failed), where a new game starts.
[[nodiscard]] ScriptPtr OpeningScript();
[[nodiscard]] const std::vector<types::RecallSceneDefinition>& RecallScenes();

// Reads locales/<code>/novel/*.txt of every language, line ends folded into '#'.
[[nodiscard]] localization::NovelTexts LoadNovelTexts();

// Read-only views for tests and tools.
[[nodiscard]] const std::unordered_map<std::string, std::string>& ImagePaths();
[[nodiscard]] const std::unordered_map<std::string, std::string>& AudioPaths();
[[nodiscard]] bool IsImageCached(std::string_view key);
// The decoded pictures held by the cache: how many, and their pixels' bytes (4 a pixel).
struct ImageCacheUse {
  std::int64_t pictures = 0;
  std::int64_t bytes = 0;
  std::int64_t unheldBytes = 0;  // of pictures nothing but the cache holds
};
[[nodiscard]] ImageCacheUse ImageCacheSize();
// The names of the cached pictures something besides the cache holds (memory reports).
[[nodiscard]] std::vector<std::string> HeldPictureNames();

// Forgets everything (tests).
void ResetStore();

}  // namespace velmora::assets
