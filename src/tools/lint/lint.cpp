/*
 * Checks a content tree and collects what is wrong with it as findings, tied to a file and
 * sometimes to an index within it. CheckContent creates one Context and passes it from step to
 * step: RegisterAssets fills the maps from names to files, and the later checks look names up
 * there and add their findings. Picture sizes, scripts and maps are read through the Context,
 * which caches failures as well as results. A problem does not end the run, so one pass can report
 * faults in many files.
 */
#include "tools/lint/lint.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "game/assets/assets.h"
#include "game/types/vocabulary.h"
#include "game/ui/text.h"
#include "platform/graphics.h"
#include "platform/packed_sheet.h"
#include "tools/lint/lint_context.h"

namespace velmora::lint {
namespace detail {
namespace {

using platform::Bytes;

// The folders the asset store registers pictures from, in its order.
constexpr std::array kPictureFolders = {"backgrounds", "ui", "characters_face", "characters_scene", "misc", "kakimoji"};

// The extension is looked for in the last path component, so a dot in a folder name is not
// mistaken for one: "ui/heart.png" gives "ui/heart". The result is a view into the argument and
// must not outlive it.
std::string_view WithoutExtension(std::string_view path) {
  const std::string_view ext = platform::Extension(platform::BaseName(path));
  return path.substr(0, path.size() - ext.size());
}

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Placeholders the story fills in before showing a text; their own letters are never drawn.
const std::vector<std::string>& Placeholders() {
  // Built once, on first use. The tripled braces print a literal brace on both sides, so a word
  // named "x" becomes "{x}".
  static const std::vector<std::string> placeholders = [] {
    std::vector<std::string> list;
    for (const types::PlaceholderWord& word : types::kPlaceholders) list.push_back(fmt::format("{{{}}}", word.name));
    return list;
  }();
  return placeholders;
}

}  // namespace

// Reads only the header, so a size returned here does not prove that the pixels decode;
// DecodeAsTheGameDoes tests that. The 24-byte minimum covers the last byte read, at offset 23.
Result<PictureSize> ReadPngSize(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature, chunk length, "IHDR", width, height.
  if (bytes.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()) ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR") {
    return Fail("not a PNG file");
  }
  // PNG numbers are big-endian: the bytes 00 00 03 C0 give 3 * 256 + 192 = 960. Widening to 64
  // bits before the shift keeps a top byte of 0x80 or more from turning the result negative.
  const auto word = [&](std::size_t at) {
    return (std::int64_t{bytes[at]} << 24) | (std::int64_t{bytes[at + 1]} << 16) | (std::int64_t{bytes[at + 2]} << 8) |
           std::int64_t{bytes[at + 3]};
  };
  return PictureSize{word(16), word(20)};
}

void Context::Add(std::string file, std::optional<std::size_t> index, std::string message) {
  // A picture used in many places is reported once.
  Finding finding{std::move(file), index, std::move(message)};
  // The linear search keeps findings in the order they were first reported. File, index and
  // message together make up the finding that is compared.
  if (std::ranges::find(findings_, finding) == findings_.end()) findings_.push_back(std::move(finding));
}

void Context::Add(const Place& place, std::string_view message) {
  Add(place.file, place.index, place.what.empty() ? std::string(message) : fmt::format("{}: {}", place.what, message));
}

// Empty both for an unknown name and for a file whose size cannot be read. The cache is keyed by
// path rather than name, so the short and the long name of one picture share a single read, and a
// failed read is not tried again.
std::optional<PictureSize> Context::SizeOf(std::string_view name) {
  const auto path = pictures.find(std::string(name));
  if (path == pictures.end()) return std::nullopt;
  auto cached = sizes_.find(path->second);
  if (cached == sizes_.end()) {
    auto bytes = tree_.Read(path->second);
    Result<PictureSize> size = bytes ? ReadPngSize(*bytes) : Result<PictureSize>(std::unexpected(bytes.error()));
    cached = sizes_.emplace(path->second, std::move(size)).first;
  }
  if (!cached->second) return std::nullopt;  // reported once by CheckPictureFiles
  return *cached->second;
}

bool Context::FolderHasPictures(std::string_view folder) const {
  // The slash keeps a folder from matching a longer name that begins the same way: "ui" must not
  // match "ui2/a.png".
  const std::string prefix = std::string(folder) + "/";
  return std::ranges::any_of(pictures, [&](const auto& entry) { return entry.second.starts_with(prefix); });
}

// Loads a script on first request and keeps the outcome, so a broken one gives the same error
// again without another read. The pointer leads into the cache and is good only while this Context
// lives.
Result<const Script*> Context::GetScript(const std::string& name) {
  auto cached = scripts_.find(name);
  if (cached == scripts_.end()) {
    const std::string path = platform::JoinPath("scenarios", name);
    Result<Script> script = [&]() -> Result<Script> {
      auto bytes = tree_.Read(path);
      if (!bytes) return Fail("not found");
      auto commands = assets::ParseScenario(*bytes);
      if (!commands) return Fail("does not load as a script: {}", commands.error());
      Script loaded{std::move(*commands), {}};
      // The labels come from the commands in their new place, because the parsed result has just
      // been moved from.
      loaded.labels = assets::BuildLabelMap(loaded.commands);
      return loaded;
    }();
    cached = scripts_.emplace(name, std::move(script)).first;
  }
  if (!cached->second) return std::unexpected(cached->second.error());
  return &*cached->second;
}

// Lists only the scripts that GetScript has loaded successfully so far, so the answer depends on
// which checks have already run.
std::vector<std::string> Context::LoadedScripts() const {
  std::vector<std::string> names;
  for (const auto& [name, script] : scripts_) {
    if (script) names.push_back(name);
  }
  return names;
}

// Works like GetScript, with a cache of its own: maps are read from the same folder, failures are
// kept, and the pointer leads into the cache.
Result<const types::MapData*> Context::GetMap(const std::string& name) {
  auto cached = maps_.find(name);
  if (cached == maps_.end()) {
    const std::string path = platform::JoinPath("scenarios", name);
    Result<types::MapData> map = [&]() -> Result<types::MapData> {
      auto bytes = tree_.Read(path);
      if (!bytes) return Fail("not found");
      auto parsed = types::ParseMapData(*bytes);
      if (!parsed) return Fail("does not load as a map: {}", parsed.error());
      return std::move(*parsed);
    }();
    cached = maps_.emplace(name, std::move(map)).first;
  }
  if (!cached->second) return std::unexpected(cached->second.error());
  return &*cached->second;
}

// Records a text under its language for later checks. With Markup::None it is kept as given;
// otherwise the tags are parsed away and the placeholders cut out, leaving the letters that are
// really drawn.
void Context::Show(std::string_view language, std::string_view text, std::string file, std::optional<std::size_t> index,
                   Markup markup) {
  if (markup == Markup::None) {
    shown[std::string(language)].push_back({std::string(text), std::move(file), index});
    return;
  }
  std::string drawn;
  for (const ui::TextSegment& segment : ui::ParseTextTags(text, 24).Segments) drawn += segment.Text;
  for (const std::string& placeholder : Placeholders()) {
    // The search resumes at the same position after an erase, because the following text has moved
    // there. With a placeholder "{x}", the text "{x}{x}!" loses both copies and ends as "!".
    for (auto at = drawn.find(placeholder); at != std::string::npos; at = drawn.find(placeholder, at)) {
      drawn.erase(at, placeholder.size());
    }
  }
  shown[std::string(language)].push_back({std::move(drawn), std::move(file), index});
}

// Fills the lookup tables the other checks rely on, so it must run before them. Apart from sheet
// configurations, which are parsed here, it goes by file names and does not open the files.
void RegisterAssets(Context& context) {
  const platform::FileTree& tree = context.Tree();
  for (const char* folder : kPictureFolders) {
    // A missing folder is only a warning for the game; the pictures it should hold are reported
    // where content names them.
    (void)platform::Walk(tree, folder, [&](const std::string& path, const platform::DirEntry& entry) {
      if (!entry.isDir && platform::Extension(entry.name) == ".png") {
        // A picture gets two names: "ui/heart.png" answers to "ui/heart" and to "heart". Since
        // emplace leaves an existing entry alone, a short name found in two folders stays with the
        // one that comes first in kPictureFolders.
        context.pictures.emplace(std::string(WithoutExtension(path)), path);
        context.pictures.emplace(std::string(WithoutExtension(entry.name)), path);
      }
      return platform::WalkAction::Continue;
    });
  }
  if (auto entries = tree.List("audio")) {
    for (const platform::DirEntry& entry : *entries) {
      if (!entry.isDir && platform::Extension(entry.name) == ".ogg") {
        context.sounds.emplace(WithoutExtension(entry.name));
      }
    }
  }
  (void)platform::Walk(tree, "spritesheet", [&](const std::string& path, const platform::DirEntry& entry) {
    if (entry.isDir) return platform::WalkAction::Continue;
    // Sheet names keep their subfolder: "spritesheet/minigame/kintora_anime.json" becomes
    // "minigame/kintora_anime". The result is copied into a string because substr returns a
    // temporary that the view would outlive.
    const std::string key(WithoutExtension(path.substr(std::string_view("spritesheet/").size())));
    const std::string_view ext = platform::Extension(entry.name);
    if (ext == ".png") {
      context.sheetPictures.insert(key);
      // Unlike the emplace calls above, this replaces an earlier entry, so a sheet wins over an
      // ordinary picture of the same name.
      context.pictures.insert_or_assign(key, path);
    } else if (ext == ".json") {
      auto bytes = tree.Read(path);
      auto config = bytes ? animation::ParseAnimationConfig(*bytes)
                          : Result<animation::AnimationConfig>(std::unexpected(bytes.error()));
      if (!config) context.Add(path, std::nullopt, fmt::format("does not load: {}", config.error()));
      // An empty value marks a configuration that exists but does not load. Later checks can then
      // tell it from a missing one and skip it without a second report.
      context.sheetConfigs.emplace(key, config ? std::optional(*config) : std::nullopt);
    }
    return platform::WalkAction::Continue;
  });
}

namespace {

// Decodes a picture whole, or packed in frames of the given size when that works (the game falls
// back to a whole decode where it does not). Decoding is deterministic, so a process that checks
// many trees (the tests) decodes each distinct file once.
Result<> Decode(std::span<const std::uint8_t> bytes, std::optional<std::pair<int, int>> frames) {
  // The lock is held during the decode too, so two threads never decode the same file twice, but
  // decodes also run one at a time. Results stay for the life of the process.
  static std::mutex mutex;
  static std::unordered_map<std::string, Result<>> decoded;
  // The key holds the frame size and the file's full bytes, for example "690x382:" followed by the
  // content. The same file asked for whole and in frames therefore has two entries.
  std::string key = frames ? fmt::format("{}x{}:", frames->first, frames->second) : std::string(":");
  key.append(AsText(bytes));
  const std::scoped_lock lock(mutex);
  if (const auto known = decoded.find(key); known != decoded.end()) return known->second;
  Result<> result;
  // A failed packed decode is not an error by itself; the whole decode then decides the result.
  if (!frames || !platform::PackedSheet::Decode(bytes, frames->first, frames->second)) {
    result = platform::DecodePNGAndDiscard(bytes);
  }
  return decoded.emplace(std::move(key), std::move(result)).first->second;
}

// Decodes a picture the way the game would, pixels and all: a file whose header reads can still
// be cut short or damaged further in. Large sprite sheets are kept packed, decoded a strip of
// frames at a time in frames of their configuration's size.
Result<> DecodeAsTheGameDoes(const Context& context, std::string_view path, std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kSheets = "spritesheet/";
  std::optional<std::pair<int, int>> frames;
  if (path.starts_with(kSheets)) {
    const std::string key(WithoutExtension(path.substr(kSheets.size())));
    const auto config = context.sheetConfigs.find(key);
    const auto size = platform::PngSize(bytes);
    // Packing applies only to a sheet with a usable configuration and at least the minimum decoded
    // size, at four bytes a pixel. The product is taken in 64 bits: 4140 x 2292 comes to
    // 37,955,520 bytes, and larger headers could overflow an int.
    if (config != context.sheetConfigs.end() && config->second && size &&
        std::int64_t{size->first} * size->second * 4 >= assets::kPackedSheetMinBytes) {
      const std::int64_t width = config->second->FrameWidth, height = config->second->FrameHeight;
      constexpr std::int64_t kMaxSide = std::numeric_limits<int>::max();
      // The configuration holds 64-bit sizes while the decoder takes int, so the range is checked
      // before the casts. A size outside it leaves frames empty and the picture is decoded whole;
      // CheckSpriteSheets reports sizes of zero or below.
      if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        frames = std::pair(static_cast<int>(width), static_cast<int>(height));
      }
    }
  }
  return Decode(bytes, frames);
}

}  // namespace

void CheckPictureFiles(Context& context) {
  // One file can stand under several names in the map, so the paths are gathered in a set first
  // and each file is read once, in sorted order.
  std::set<std::string> paths;
  for (const auto& [key, path] : context.pictures) paths.insert(path);
  // The tests go from reading to header to pixels and stop at the first failure, so a file gets at
  // most one finding from this loop.
  for (const std::string& path : paths) {
    auto bytes = context.Tree().Read(path);
    if (!bytes) {
      context.Add(path, std::nullopt, fmt::format("cannot be read: {}", bytes.error()));
    } else if (auto size = ReadPngSize(*bytes); !size) {
      context.Add(path, std::nullopt, size.error().message);
    } else if (auto decoded = DecodeAsTheGameDoes(context, path, *bytes); !decoded) {
      context.Add(path, std::nullopt, fmt::format("does not decode: {}", decoded.error()));
    }
  }
  for (const std::string& name : context.sounds) {
    const std::string path = "audio/" + name + ".ogg";
    auto bytes = context.Tree().Read(path);
    // Only the opening "OggS" is compared; the audio itself is not decoded. An unreadable file
    // gets the same message as a wrong one.
    if (!bytes || !AsText(*bytes).starts_with("OggS")) context.Add(path, std::nullopt, "not an Ogg file");
  }
}

void CheckSpriteSheets(Context& context) {
  for (const auto& [key, config] : context.sheetConfigs) {
    const std::string json = "spritesheet/" + key + ".json";
    if (!context.sheetPictures.contains(key)) {
      context.Add(json, std::nullopt, fmt::format("has no sheet spritesheet/{}.png, so the game ignores it", key));
      continue;
    }
    if (!config) continue;  // reported when registered
    // This must come before the divisions below, which would otherwise divide by a zero frame
    // width or height.
    if (config->FrameWidth <= 0 || config->FrameHeight <= 0 || config->FrameCount <= 0 || config->FPS <= 0) {
      context.Add(json, std::nullopt,
                  fmt::format("frame_width, frame_height, frame_count and fps must be above 0 (are {}, {}, {}, {})",
                              config->FrameWidth, config->FrameHeight, config->FrameCount, config->FPS));
      continue;
    }
    const auto size = context.SizeOf(key);
    if (!size) continue;
    // Frames fill the sheet row by row; the last row may be partly empty.
    const std::int64_t columns = std::max<std::int64_t>(1, size->width / config->FrameWidth);
    // Division rounded up: a sheet 4140 wide with frames of 690 has 6 columns, so 31 frames need
    // (31 + 5) / 6 = 6 rows, and at 382 high a sheet of 2292 just holds them.
    const std::int64_t rows = (config->FrameCount + columns - 1) / columns;
    // The width needs its own test because columns is raised to at least 1 even when not a single
    // frame fits across.
    if (size->width < config->FrameWidth || size->height / config->FrameHeight < rows) {
      context.Add(json, std::nullopt,
                  fmt::format("the {}x{} sheet does not hold {} frames of {}x{}", size->width, size->height,
                              config->FrameCount, config->FrameWidth, config->FrameHeight));
    }
  }
}

void RequirePicture(Context& context, const Place& place, std::string_view role, std::string_view name) {
  if (!context.HasPicture(name)) context.Add(place, fmt::format("{} '{}' not found", role, name));
}

// Says nothing when the picture is missing or its size unreadable, since those are reported
// elsewhere. The finding names the picture's file rather than the place using it, so repeated uses
// in the same role merge into one.
void RequireSize(Context& context, std::string_view name, PictureSize expected, std::string_view role) {
  const auto size = context.SizeOf(name);
  if (!size || (size->width == expected.width && size->height == expected.height)) return;
  context.Add(
      context.pictures.at(std::string(name)), std::nullopt,
      fmt::format("is {}x{}, but {} must be {}x{}", size->width, size->height, role, expected.width, expected.height));
}

namespace {

// The folder serves only to word the report of a missing picture, as the lookup goes by short
// name. Without a size, only the picture's presence is checked.
struct FixedPicture {
  std::string name;
  std::string folder;
  std::optional<PictureSize> size;
};

// Pictures the game asks for by name, with the sizes its layouts are made for.
std::vector<FixedPicture> FixedPictures() {
  constexpr PictureSize kButton{48, 48};
  std::vector<FixedPicture> list = {
      {"window", "ui", PictureSize{24, 24}},
      {"heart", "ui", PictureSize{18, 15}},
      {"logo", "misc", PictureSize{500, 250}},
      {"title", "misc", PictureSize{960, 540}},
  };
  for (const char* heroine : {"aya", "yuiko", "shizuka"}) {
    list.push_back({fmt::format("{}_status", heroine), "ui", PictureSize{224, 72}});
    list.push_back({fmt::format("{}_save", heroine), "ui", PictureSize{180, 32}});
  }
  for (const char* button :
       {"anime_next", "panel_switch", "anime_switch1", "save", "load", "config", "play", "clear", "close"}) {
    list.push_back({button, "ui", kButton});
  }
  // Toggles have an on and an off picture.
  std::vector<std::string> toggles = {"zoom",         "fps10",        "fps15",  "fps20",  "anime_level1",
                                      "anime_level2", "anime_level3", "kiskip", "miskip", "auto"};
  // Adds parts1_switch to parts13_switch, which the next loop doubles into 26 pictures.
  for (int n = 1; n <= 13; ++n) toggles.push_back(fmt::format("parts{}_switch", n));
  for (const std::string& toggle : toggles) {
    list.push_back({toggle + "_on", "ui", kButton});
    list.push_back({toggle + "_off", "ui", kButton});
  }
  for (const char* set : {"hitofude_bg1", "hitofude_mainbg1"}) {
    // Nine cells, numbered 0 to 8, and a default picture make up a set; the empty braces leave
    // their size unchecked.
    for (int cell = 0; cell < 9; ++cell) list.push_back({fmt::format("{}_{}", set, cell), "characters_scene", {}});
    list.push_back({fmt::format("{}_default", set), "characters_scene", {}});
  }
  return list;
}

struct FixedSheet {
  const char* name;
  std::int64_t frames;
  bool mustLoop;
};

}  // namespace

void CheckFixedAssets(Context& context) {
  for (const FixedPicture& picture : FixedPictures()) {
    if (!context.HasPicture(picture.name)) {
      context.Add(fmt::format("{}/{}.png", picture.folder, picture.name), std::nullopt,
                  fmt::format("missing: the game draws picture '{}'", picture.name));
    } else if (picture.size) {
      RequireSize(context, picture.name, *picture.size, fmt::format("'{}'", picture.name));
    }
  }
  // Buttons of animation sets beyond the first are optional but drawn at the same size.
  for (int n = 2; context.HasPicture(fmt::format("anime_switch{}", n)); ++n) {
    RequireSize(context, fmt::format("anime_switch{}", n), {48, 48}, "a button");
  }
  // The training animations fill the picture area; the clear one ends its phase when it stops.
  for (const FixedSheet& sheet :
       {FixedSheet{"minigame/kintora_anime", 12, true}, FixedSheet{"minigame/kintora_clear_anime", 31, false}}) {
    const std::string base = fmt::format("spritesheet/{}", sheet.name);
    const auto config = context.sheetConfigs.find(sheet.name);
    if (!context.sheetPictures.contains(sheet.name)) {
      context.Add(base + ".png", std::nullopt, fmt::format("missing: the training minigame plays '{}'", sheet.name));
    }
    // The picture and the configuration are tested separately, so a sheet lacking both gets two
    // findings. Without a configuration there is nothing further to compare.
    if (config == context.sheetConfigs.end()) {
      context.Add(base + ".json", std::nullopt, fmt::format("missing: the training minigame plays '{}'", sheet.name));
      continue;
    }
    // RegisterAssets has already reported a configuration that does not load.
    if (!config->second) continue;
    const animation::AnimationConfig& c = *config->second;
    if (c.FrameWidth != 690 || c.FrameHeight != 382 || c.FrameCount != sheet.frames) {
      context.Add(base + ".json", std::nullopt,
                  fmt::format("has {} frames of {}x{}, but the training minigame needs {} frames of 690x382",
                              c.FrameCount, c.FrameWidth, c.FrameHeight, sheet.frames));
    }
    if (!sheet.mustLoop && c.Loop) {
      context.Add(base + ".json", std::nullopt, "must not loop: the clear phase lasts until the animation stops");
    }
  }
  for (const char* sound : {"decision", "cancel", "parts1_switch_on"}) {
    if (!context.sounds.contains(sound)) {
      context.Add(fmt::format("audio/{}.ogg", sound), std::nullopt,
                  fmt::format("missing: the interface plays sound '{}'", sound));
    }
  }
}

}  // namespace detail

// RegisterAssets has to come first, since the checks work from its tables; CheckPictureFiles also
// needs the sheet configurations to pick frame sizes. The findings are taken out last, after the
// final check has added its own.
std::vector<Finding> CheckContent(const platform::FileTree& tree) {
  detail::Context context(tree);
  detail::RegisterAssets(context);
  detail::CheckPictureFiles(context);
  detail::CheckSpriteSheets(context);
  detail::CheckFixedAssets(context);
  detail::CheckScenarioFiles(context);
  detail::CheckScriptFlow(context);
  detail::CheckUITexts(context);
  detail::CheckNovelTexts(context);
  detail::CheckGlyphs(context);
  detail::CheckTextsFit(context);
  return context.TakeFindings();
}

std::string FormatFinding(const Finding& finding) {
  if (finding.file.empty()) return finding.message;
  // This tests whether an index is present, not its value, so index 0 is printed as "[0]".
  if (finding.index) return fmt::format("{} [{}]: {}", finding.file, *finding.index, finding.message);
  return fmt::format("{}: {}", finding.file, finding.message);
}

}  // namespace velmora::lint
