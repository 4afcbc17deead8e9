#pragma once
// Shared state of one content check: the tree's registries as the asset store builds them, the
// scripts and maps loaded so far, and the texts each language shows (for the glyph check).
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/animation/animation.h"
#include "game/assets/scenario_command.h"
#include "game/types/map_data.h"
#include "game/types/types.h"
#include "game/types/vocabulary.h"
#include "platform/error.h"
#include "platform/file_tree.h"
#include "tools/lint/lint.h"

namespace velmora::lint::detail {

inline constexpr const char* kLanguages[] = {"ja", "en", "zh-CN", "zh-TW"};

// A sample of every command form with blank values; no content plays it.
inline constexpr std::string_view kSampleScript = "command.json";

struct PictureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// Width and height from a PNG's header, without decoding it.
[[nodiscard]] Result<PictureSize> ReadPngSize(std::span<const std::uint8_t> bytes);

struct Script {
  std::vector<assets::ScenarioCommand> commands;
  std::unordered_map<std::string, std::size_t> labels;
};

// A text shown in one language, and where it comes from.
struct ShownText {
  std::string text;  // markup and placeholders already removed
  std::string file;
  std::optional<std::size_t> index;
};

// Where a finding about one command, entry or file belongs.
struct Place {
  std::string file;
  std::optional<std::size_t> index;
  std::string what;  // message prefix: "bg", "location 3 (home)", ...
};

class Context {
 public:
  explicit Context(const platform::FileTree& tree) : tree_(tree) {}

  [[nodiscard]] const platform::FileTree& Tree() const { return tree_; }
  void Add(std::string file, std::optional<std::size_t> index, std::string message);
  void Add(const Place& place, std::string_view message);
  [[nodiscard]] std::vector<Finding> TakeFindings() { return std::move(findings_); }

  // Registries: picture key -> path (both key forms, sprite sheets as <set>/<layer>), sound
  // names, and sprite sheet layers with the files each has.
  std::map<std::string, std::string> pictures;
  std::set<std::string> sounds;
  std::set<std::string> sheetPictures;                                            // <set>/<layer> with a .png
  std::map<std::string, std::optional<animation::AnimationConfig>> sheetConfigs;  // with a .json

  [[nodiscard]] bool HasPicture(std::string_view name) const { return pictures.contains(std::string(name)); }
  // The size of a registered picture; nullopt (with a finding) when it is not a PNG.
  std::optional<PictureSize> SizeOf(std::string_view name);
  // True when some picture lies below the folder.
  [[nodiscard]] bool FolderHasPictures(std::string_view folder) const;

  // A script or map by file name relative to scenarios/, loaded once. Null when it is missing or
  // does not load; the reason is in the error.
  Result<const Script*> GetScript(const std::string& name);
  // The names of the scripts loaded so far that load, in name order.
  [[nodiscard]] std::vector<std::string> LoadedScripts() const;
  Result<const types::MapData*> GetMap(const std::string& name);

  // Records a text shown in a language. Script texts carry rich-text markup and placeholders,
  // which are never drawn as written.
  enum class Markup { None, Script };
  void Show(std::string_view language, std::string_view text, std::string file, std::optional<std::size_t> index,
            Markup markup);
  std::map<std::string, std::vector<ShownText>> shown;  // language -> texts

 private:
  const platform::FileTree& tree_;
  std::vector<Finding> findings_;
  std::map<std::string, Result<Script>> scripts_;
  std::map<std::string, Result<types::MapData>> maps_;
  std::map<std::string, Result<PictureSize>> sizes_;
};

// The individual checks, in the order CheckContent runs them.
void RegisterAssets(Context& context);
void CheckPictureFiles(Context& context);
void CheckSpriteSheets(Context& context);
void CheckFixedAssets(Context& context);
void CheckScenarioFiles(Context& context);
void CheckScriptFlow(Context& context);
void CheckUITexts(Context& context);
void CheckNovelTexts(Context& context);
void CheckGlyphs(Context& context);
void CheckTextsFit(Context& context);

// What a command does to the run of commands within one update: it waits (the rest runs in a
// later update, or another scene takes over), goes on with the next command, jumps to a label,
// tests and goes to one of two places, or replaces the script.
enum class CommandFlow { Waits, Continues, Jumps, Branches, Loads };
[[nodiscard]] CommandFlow FlowOf(types::CommandId id);

// Text helpers shared by the checks.
void CheckLocalized(Context& context, const Place& place, std::string_view field, const types::LocalizedString& text,
                    bool required);
void RequirePicture(Context& context, const Place& place, std::string_view role, std::string_view name);
void RequireSize(Context& context, std::string_view name, PictureSize expected, std::string_view role);

}  // namespace velmora::lint::detail
