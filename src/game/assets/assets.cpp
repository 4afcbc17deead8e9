#include "game/assets/assets.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "game/animation/animation.h"
#include "game/assets/sprites.h"
#include "game/audio/manager.h"
#include "game/state/settings.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace velmora::assets {

namespace {

constexpr const char* kPictureFolders[] = {"backgrounds",      "ui",   "characters_face",
                                           "characters_scene", "misc", "kakimoji"};
constexpr int kFaceSize = 24;
// Decoded pictures that nothing but the cache holds are kept up to this many bytes of pixels
// (about four full-screen backgrounds); past it the least recently asked for are released, and
// decoded again (a few milliseconds, straight into their texture) if asked for later.
constexpr std::int64_t kUnheldImageBudget = 8LL * 1024 * 1024;

struct Store {
  const platform::FileTree* tree = nullptr;
  std::unordered_map<std::string, std::string> imagePaths;
  struct CachedImage {
    platform::ImagePtr image;
    std::uint64_t lastUse = 0;  // the request count when it was last asked for
    double lastSeen = 0;        // the idle clock when it was last asked for or seen held
  };
  std::unordered_map<std::string, CachedImage> imageCache;
  // Packed sheets by name and frame size, while anyone holds them.
  std::map<std::tuple<std::string, int, int>, std::weak_ptr<platform::PackedSheet>> packedSheets;
  std::uint64_t imageRequests = 0;
  double idleClock = 0;  // the `now` of the last ReleaseIdlePictures or ReleaseIdleAudio
  std::unordered_map<std::string, std::string> audioPaths;
  struct CachedAudio {
    std::shared_ptr<const platform::Bytes> bytes;
    double lastSeen = 0;  // the idle clock when it was last asked for or seen held
  };
  std::unordered_map<std::string, CachedAudio> audioCache;
  ScriptPtr opening;
  std::string currentScenarioFile;  // the file name of the script read last
  std::vector<types::RecallSceneDefinition> recallScenes;
  std::vector<std::shared_ptr<platform::FontSource>> fontSources;
  std::shared_ptr<platform::FontFace> defaultFace, zhHansFace, zhHantFace;
};

Store& S() {
  static Store store;
  return store;
}

void RegisterImagePaths() {
  Store& s = S();
  for (const char* folder : kPictureFolders) {
    auto walked = platform::Walk(Tree(), folder, [&](const std::string& path, const platform::DirEntry& entry) {
      if (entry.isDir || platform::Extension(entry.name) != ".png") return platform::WalkAction::Continue;
      const std::string key = path.substr(0, path.size() - 4);
      s.imagePaths[key] = path;
      const std::string bare = entry.name.substr(0, entry.name.size() - 4);
      s.imagePaths.try_emplace(bare, path);  // the first file to claim a bare name keeps it
      return platform::WalkAction::Continue;
    });
    if (!walked) log::Printf("Warning: Failed to scan dir {}: {}", folder, walked.error());
  }
}

void RegisterAudioPaths() {
  Store& s = S();
  auto entries = Tree().List("audio");
  if (!entries) {
    log::Printf("Warning: Failed to scan audio dir: {}", entries.error());
    return;
  }
  for (const auto& entry : *entries) {
    if (entry.isDir || platform::Extension(entry.name) != ".ogg") continue;
    const std::string path = platform::JoinPath("audio", entry.name);
    const std::string name = entry.name.substr(0, entry.name.rfind('.'));
    s.audioPaths[name] = path;
    log::Printf("Registered audio: {} -> {}", name, path);
  }
}

// A file of the tree: the built-in tree's bytes where they lie in the executable, a folder's read
// into memory. bytes stays valid while this lives.
struct TreeFile {
  platform::Bytes copy;
  std::span<const std::uint8_t> bytes;
};

[[nodiscard]] Result<TreeFile> ReadInPlace(std::string_view path) {
  TreeFile file;
  if (auto view = Tree().View(path)) {
    file.bytes = *view;
    return file;
  }
  auto read = Tree().Read(path);
  if (!read) return std::unexpected(read.error());
  file.copy = std::move(*read);
  file.bytes = file.copy;
  return file;
}

// The font file at path, parsed. The built-in tree's fonts are read where they lie in the
// executable (megabytes each, of which only the glyphs drawn are ever touched); a folder's are
// read into memory. unreadable tells a file that could not be read from one that is no font.
[[nodiscard]] Result<std::shared_ptr<platform::FontSource>> ParseFont(std::string_view path, bool& unreadable) {
  auto file = ReadInPlace(path);
  unreadable = !file;
  if (!file) return std::unexpected(file.error());
  if (file->copy.empty()) return platform::FontSource::ParseUnowned(file->bytes);
  return platform::FontSource::Parse(std::move(file->copy));
}

[[nodiscard]] Result<std::shared_ptr<platform::FontFace>> OpenFace(std::string_view path, bool& unreadable) {
  auto source = ParseFont(path, unreadable);
  if (!source) return std::unexpected(source.error());
  S().fontSources.push_back(*source);  // faces of other sizes are made from it later
  return (*source)->Face(kFaceSize);
}

std::shared_ptr<platform::FontFace> LoadOptionalFace(const char* path, const char* which) {
  bool unreadable = false;
  auto face = OpenFace(path, unreadable);
  if (!face) {
    log::Printf("Warning: Failed to {} {} font: {}", unreadable ? "load" : "parse", which, face.error());
    return nullptr;
  }
  return *face;
}

[[nodiscard]] Result<> LoadFonts() {
  Store& s = S();
  bool unreadable = false;
  auto face = OpenFace(kDefaultFontPath, unreadable);
  if (!face) return std::unexpected(face.error());
  s.defaultFace = *face;
  s.zhHansFace = LoadOptionalFace(kSimplifiedChineseFontPath, "zh_hans");
  s.zhHantFace = LoadOptionalFace(kTraditionalChineseFontPath, "zh_hant");
  const auto source = [](const std::shared_ptr<platform::FontFace>& loaded) {
    return loaded ? loaded->Source() : nullptr;
  };
  LinkFontFallbacks(source(s.defaultFace), source(s.zhHansFace), source(s.zhHantFace));
  return {};
}

}  // namespace

void LinkFontFallbacks(const std::shared_ptr<platform::FontSource>& defaultFont,
                       const std::shared_ptr<platform::FontSource>& simplified,
                       const std::shared_ptr<platform::FontSource>& traditional) {
  if (defaultFont) defaultFont->SetFallbacks({simplified, traditional});
  if (simplified) simplified->SetFallbacks({traditional, defaultFont});
  if (traditional) traditional->SetFallbacks({simplified, defaultFont});
}

namespace {

// "\r\n", then "\r", then "\n" become '#'; '#' runs at both ends are dropped.
std::string FoldNovelText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      text += '#';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else if (raw[i] == '\n') {
      text += '#';
    } else {
      text += raw[i];
    }
  }
  const auto first = text.find_first_not_of('#');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of('#');
  return text.substr(first, last - first + 1);
}

// The audio context and the global audio manager over it, with the player's volumes; animation
// sound triggers play through it.
void InstallAudioManager() {
  auto manager = audio::NewAudioManager(platform::AudioContext::Create(platform::kAudioSampleRate),
                                        [](const std::string& name) { return GetAudio(name); });
  if (const state::Settings* settings = state::CurrentSettings()) {
    manager->SetMasterVolume(settings->BGMVolume);
    manager->SetSEVolume(settings->SEVolume);
  }
  audio::SetGlobalManager(std::move(manager));
  SetSoundPlayer([](const std::string& name, double volume) {
    if (const auto sound = audio::GlobalManager()) sound->PlaySE(name, volume);
  });
}

}  // namespace

void SetFileTree(const platform::FileTree* tree) { S().tree = tree; }

const platform::FileTree& Tree() { return S().tree != nullptr ? *S().tree : platform::BuiltInTree(); }

Result<> Load() {
  Store& s = S();
  s.imageCache.clear();
  s.imagePaths.clear();
  s.audioCache.clear();
  s.audioPaths.clear();
  s.fontSources.clear();
  RegisterImagePaths();
  RegisterAudioPaths();
  if (auto fonts = LoadFonts(); !fonts) return fonts;
  s.opening.reset();
  auto opening = LoadScript("scenarios/opening.json");
  if (!opening) return std::unexpected(opening.error());
  s.opening = std::move(*opening);
  if (auto recall = LoadRecallScenes("scenarios/recall_scenes.json"); !recall) {
    log::Printf("Warning: Failed to load recall scenes: {}", recall.error());
  }
  // Sheets are only registered here; each is decoded when an animation first needs it.
  if (auto sheets = loadSpriteAnimations(*InstallAnimationManager()); !sheets) {
    log::Printf("Failed to register sprite animations: {}", sheets.error());
  }
  InstallAudioManager();
  if (auto texts = localization::InitUITexts(&Tree()); !texts) {
    log::Printf("Warning: Failed to initialize UI texts: {}", texts.error());
  }
  localization::InitNovelTexts(LoadNovelTexts());
  return {};
}

namespace {

std::int64_t PixelBytes(const platform::Image& image) { return std::int64_t{image.Width()} * image.Height() * 4; }

// Keeps the pictures only the cache holds within kUnheldImageBudget, releasing the least
// recently asked for first. Runs when a picture is decoded, never per frame.
void TrimImageCache() {
  Store& s = S();
  std::vector<std::pair<std::uint64_t, std::string>> unheld;
  std::int64_t unheldBytes = 0;
  for (const auto& [key, entry] : s.imageCache) {
    if (!entry.image || entry.image.use_count() != 1) continue;
    unheld.emplace_back(entry.lastUse, key);
    unheldBytes += PixelBytes(*entry.image);
  }
  if (unheldBytes <= kUnheldImageBudget) return;
  std::sort(unheld.begin(), unheld.end());
  int released = 0;
  std::int64_t releasedBytes = 0;
  for (const auto& [lastUse, key] : unheld) {
    if (unheldBytes <= kUnheldImageBudget) break;
    const auto it = s.imageCache.find(key);
    const std::int64_t bytes = PixelBytes(*it->second.image);
    s.imageCache.erase(it);
    unheldBytes -= bytes;
    releasedBytes += bytes;
    ++released;
  }
  log::Printf("Released {} cached pictures ({} KiB) not shown lately", released, releasedBytes / 1024);
}

// Lets go of the entries of a cache that nothing besides it held (as `held` tells) and nobody
// asked for in the last `idleSeconds`; an entry seen held counts as asked for now. Returns how
// many went and their bytes (as `bytes` tells).
template <typename Cache, typename Held, typename Size>
std::pair<int, std::int64_t> ReleaseIdleEntries(Cache& cache, double now, double idleSeconds, Held held, Size bytes) {
  int released = 0;
  std::int64_t releasedBytes = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    auto& entry = it->second;
    if (held(entry)) entry.lastSeen = now;
    if (now - entry.lastSeen < idleSeconds) {
      ++it;
      continue;
    }
    releasedBytes += bytes(entry);
    ++released;
    it = cache.erase(it);
  }
  return {released, releasedBytes};
}

}  // namespace

platform::ImagePtr GetImage(std::string_view key) {
  Store& s = S();
  const std::string name(key);
  ++s.imageRequests;
  if (auto cached = s.imageCache.find(name); cached != s.imageCache.end()) {
    cached->second.lastUse = s.imageRequests;
    cached->second.lastSeen = s.idleClock;
    return cached->second.image;
  }
  const auto path = s.imagePaths.find(name);
  if (path == s.imagePaths.end()) return nullptr;
  auto file = ReadInPlace(path->second);
  auto image = file ? platform::Image::DecodePNG(file->bytes) : std::unexpected(file.error());
  if (file && file->copy.empty()) Tree().DoneWithView(file->bytes);
  if (!image) {
    log::Printf("Failed to load image {}: {}", path->second, image.error());
    return nullptr;
  }
  TrimImageCache();
  s.imageCache[name] = Store::CachedImage{*image, s.imageRequests, s.idleClock};
  return *image;
}

std::int64_t ReleaseIdlePictures(double now, double idleSeconds) {
  Store& s = S();
  s.idleClock = now;
  const auto [released, releasedBytes] = ReleaseIdleEntries(
      s.imageCache, now, idleSeconds, [](const Store::CachedImage& entry) { return entry.image.use_count() > 1; },
      [](const Store::CachedImage& entry) { return entry.image ? PixelBytes(*entry.image) : 0; });
  if (released > 0) {
    log::Printf("Released {} cached pictures ({} KiB) not shown for {} s", released, releasedBytes / 1024, idleSeconds);
  }
  return releasedBytes;
}

std::shared_ptr<platform::PackedSheet> GetPackedSheet(std::string_view key, int frameWidth, int frameHeight) {
  Store& s = S();
  const auto path = s.imagePaths.find(std::string(key));
  if (path == s.imagePaths.end()) return nullptr;
  auto id = std::make_tuple(std::string(key), frameWidth, frameHeight);
  if (auto held = s.packedSheets.find(id); held != s.packedSheets.end()) {
    if (auto sheet = held->second.lock()) return sheet;
  }
  auto file = ReadInPlace(path->second);
  if (!file) return nullptr;  // GetImage says why
  const std::span<const std::uint8_t> bytes = file->bytes;
  const auto size = platform::PngSize(bytes);
  if (!size || static_cast<std::int64_t>(size->first) * size->second * 4 < kPackedSheetMinBytes) return nullptr;
  // A sheet that cannot be packed (an interlaced one cannot be read a strip at a time) is left to
  // GetImage, which decodes it whole or says why it cannot.
  auto sheet = platform::PackedSheet::Decode(bytes, frameWidth, frameHeight);
  if (!sheet) return nullptr;
  if (file->copy.empty()) Tree().DoneWithView(bytes);
  log::Printf("Packed sheet {}: {} frames, {} KiB", key, (*sheet)->Columns() * (*sheet)->Rows(),
              (*sheet)->PackedBytes() / 1024);
  std::erase_if(s.packedSheets, [](const auto& entry) { return entry.second.expired(); });
  s.packedSheets[std::move(id)] = *sheet;
  return *sheet;
}

void ReleaseContentPages() { Tree().DoneWithAll(); }

std::shared_ptr<const platform::Bytes> GetAudio(std::string_view name) {
  Store& s = S();
  const std::string key(name);
  if (auto cached = s.audioCache.find(key); cached != s.audioCache.end()) {
    cached->second.lastSeen = s.idleClock;
    return cached->second.bytes;
  }
  const auto path = s.audioPaths.find(key);
  if (path == s.audioPaths.end()) {
    log::Printf("Audio not found in registry: {}", key);
    return std::make_shared<const platform::Bytes>();
  }
  auto bytes = Tree().Read(path->second);
  if (!bytes) {
    log::Printf("Failed to load audio {}: {}", path->second, bytes.error());
    return std::make_shared<const platform::Bytes>();
  }
  auto shared = std::make_shared<const platform::Bytes>(std::move(*bytes));
  s.audioCache[key] = Store::CachedAudio{shared, s.idleClock};
  log::Printf("Loaded audio to memory: {} ({} bytes)", key, shared->size());
  return shared;
}

std::int64_t ReleaseIdleAudio(double now, double idleSeconds) {
  Store& s = S();
  s.idleClock = now;
  const auto [released, releasedBytes] = ReleaseIdleEntries(
      s.audioCache, now, idleSeconds, [](const Store::CachedAudio& entry) { return entry.bytes.use_count() > 1; },
      [](const Store::CachedAudio& entry) { return static_cast<std::int64_t>(entry.bytes->size()); });
  if (released > 0) {
    log::Printf("Released {} sound files ({} KiB) not played for {} s", released, releasedBytes / 1024, idleSeconds);
  }
  return releasedBytes;
}

void UnloadImage(std::string_view key) {
  Store& s = S();
  // Animations drawing from this picture, whole or packed into its frames, reload it when next
  // drawn instead of keeping a dead one (or, once nothing draws it, keeping it at all).
  if (const auto animations = animation::GlobalManager()) animations->ClearSpritesheetReference(key);
  const auto it = s.imageCache.find(std::string(key));
  if (it == s.imageCache.end()) return;
  // Dropped from the cache only: whoever still holds the picture keeps a working one, and its
  // memory goes with the last holder.
  s.imageCache.erase(it);
  log::Printf("Unloaded and disposed image: {}", key);
}

std::vector<std::string> GetImageNamesInFolder(std::string_view folder) {
  const std::string prefix = std::string(folder) + "/";
  std::vector<std::string> keys;
  for (const auto& [key, path] : S().imagePaths) {
    if (path.starts_with(prefix)) keys.push_back(key);
  }
  return keys;
}

Result<ScriptPtr> LoadScript(std::string_view path) {
  auto bytes = Tree().Read(path);
  if (!bytes) return std::unexpected(bytes.error());
  auto commands = ParseScenario(*bytes);
  if (!commands) return std::unexpected(commands.error());
  S().currentScenarioFile = std::string(platform::BaseName(path));
  return MakeScript(std::string(path), std::move(*commands));
}

const std::string& CurrentScenarioFile() { return S().currentScenarioFile; }

void SetCurrentScenarioFile(std::string_view path) { S().currentScenarioFile = std::string(platform::BaseName(path)); }

Result<> LoadRecallScenes(std::string_view path) {
  auto bytes = Tree().Read(path);
  if (!bytes) return std::unexpected(bytes.error());
  auto scenes = ParseRecallScenes(*bytes);
  if (!scenes) return std::unexpected(scenes.error());
  S().recallScenes = std::move(*scenes);
  log::Printf("Loaded {} recall scenes", S().recallScenes.size());
  return {};
}

Result<platform::Bytes> ReadEmbeddedFile(std::string_view path) { return Tree().Read(path); }

std::shared_ptr<platform::FontFace> GetFontFace() {
  const Store& s = S();
  const std::string& language = localization::GetLanguage();
  if (language == "zh-CN" && s.zhHansFace) return s.zhHansFace;
  if (language == "zh-TW" && s.zhHantFace) return s.zhHantFace;
  return s.defaultFace;
}

bool AnyFontHasGlyph(char32_t codePoint) {
  const Store& s = S();
  for (const auto* face : {&s.defaultFace, &s.zhHansFace, &s.zhHantFace}) {
    if (*face && (*face)->HasGlyph(codePoint)) return true;
  }
  return false;
}

ScriptPtr OpeningScript() { return S().opening; }
const std::vector<types::RecallSceneDefinition>& RecallScenes() { return S().recallScenes; }

localization::NovelTexts LoadNovelTexts() {
  localization::NovelTexts texts;
  for (const char* code : localization::kLanguages) {
    const std::string folder = fmt::format("locales/{}/novel", code);
    auto entries = Tree().List(folder);
    if (!entries) {
      log::Printf("No novel dir for {}, skipping", code);
      continue;
    }
    auto& table = texts[code];
    for (const auto& entry : *entries) {
      if (entry.isDir || platform::Extension(entry.name) != ".txt") continue;
      const std::string path = platform::JoinPath(folder, entry.name);
      auto bytes = Tree().Read(path);
      if (!bytes) {
        log::Printf("Failed to read novel file {}: {}", path, bytes.error());
        continue;
      }
      const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      table[entry.name.substr(0, entry.name.size() - 4)] = FoldNovelText(raw);
    }
  }
  return texts;
}

const std::unordered_map<std::string, std::string>& ImagePaths() { return S().imagePaths; }
const std::unordered_map<std::string, std::string>& AudioPaths() { return S().audioPaths; }
bool IsImageCached(std::string_view key) { return S().imageCache.contains(std::string(key)); }

ImageCacheUse ImageCacheSize() {
  ImageCacheUse use;
  for (const auto& [key, entry] : S().imageCache) {
    const platform::ImagePtr& image = entry.image;
    if (!image) continue;
    ++use.pictures;
    const std::int64_t bytes = PixelBytes(*image);
    use.bytes += bytes;
    if (image.use_count() == 1) use.unheldBytes += bytes;
  }
  return use;
}

std::vector<std::string> HeldPictureNames() {
  std::vector<std::string> names;
  for (const auto& [key, entry] : S().imageCache) {
    if (entry.image && entry.image.use_count() > 1) names.push_back(key);
  }
  return names;
}

void RegisterImagePath(const std::string& key, const std::string& path) { S().imagePaths[key] = path; }

void ResetStore() {
  const platform::FileTree* tree = S().tree;
  S() = Store{};
  S().tree = tree;
  ResetSpriteState();
  audio::ResetGlobalManager();
}

}  // namespace velmora::assets
