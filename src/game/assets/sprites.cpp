/*
 * Connects the asset store to the animation manager. A reset makes a new global manager whose
 * callbacks fetch pictures from the store and pass sounds to the stored player, then walks the
 * sheet folder to register the sheets and their configurations. The switch check and the sound
 * player live in one shared state, so they outlast any single manager; the check is handed to each
 * manager on reset, while the player is looked up at each trigger. Random pictures come from the
 * store's path index, cut down to one key per file before the draw.
 */
#include "game/assets/sprites.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "game/assets/assets.h"
#include "platform/file_tree.h"
#include "platform/log.h"

namespace velmora::assets {

namespace {

constexpr std::string_view kSheetFolder = "spritesheet";
constexpr std::string_view kSheetExtension = ".png";

// Holds what has to survive when the manager is replaced. ResetAnimationManager clears only the
// folder set; ResetSpriteState clears it all.
struct SpriteState {
  animation::SwitchCheckCallback switchCheck;
  SoundPlayer soundPlayer;
  // Folders already reported empty since the manager was last reset: a trigger firing every
  // cycle logs its empty folder once per story scene, not once per cycle.
  std::set<std::string, std::less<>> reportedEmptyFolders;
};

SpriteState& State() {
  static SpriteState state;
  return state;
}

// "hero/smile" gives "smile", and a key without a slash comes back whole. The result points into
// the key passed in.
std::string_view LastPathElement(std::string_view key) {
  const auto slash = key.rfind('/');
  return slash == std::string_view::npos ? key : key.substr(slash + 1);
}

}  // namespace

Result<> loadSpriteAnimations(animation::Manager& manager) {
  const std::string prefix = std::string(kSheetFolder) + "/";
  return platform::Walk(Tree(), kSheetFolder, [&](const std::string& path, const platform::DirEntry& entry) {
    if (entry.isDir || platform::Extension(entry.name) != kSheetExtension) return platform::WalkAction::Continue;
    // The extension test above makes this cut valid. For example "spritesheet/hero/body.png" gives
    // the stem "spritesheet/hero/body" and the key "hero/body".
    const std::string stem = path.substr(0, path.size() - kSheetExtension.size());
    const std::string key = stem.starts_with(prefix) ? stem.substr(prefix.size()) : stem;
    // Done before the configuration is looked for, so a sheet with no readable .json can still be
    // fetched as a picture.
    RegisterImagePath(key, path);
    if (auto config = Tree().Read(stem + ".json")) {
      (void)manager.LoadAnimationFromJSON(key, nullptr, *config);
    }
    return platform::WalkAction::Continue;
  });
}

std::shared_ptr<animation::Manager> InstallAnimationManager() {
  auto manager = std::shared_ptr<animation::Manager>(animation::NewManager());
  manager->SetLoader([](const std::string& name) { return GetImage(name); });
  manager->SetPackedLoader([](const std::string& name, int frameWidth, int frameHeight) {
    return GetPackedSheet(name, frameWidth, frameHeight);
  });
  // Looked up at every trigger, so a player installed after the manager is used too.
  manager->SetSETriggerCallback([](const std::string& name, double volume) {
    if (State().soundPlayer) State().soundPlayer(name, volume);
  });
  manager->SetImageTriggerCallback([](const std::string& folder, const animation::Weights& weights) {
    return GetRandomImageFromFolder(folder, weights);
  });
  // Made global last, so whoever asks for the global manager finds it with its callbacks in place.
  animation::SetGlobalManager(manager);
  return manager;
}

// The new manager is already global when the walk starts, so after an error it stays in use with
// the sheets registered up to that point.
Result<> ResetAnimationManager() {
  State().reportedEmptyFolders.clear();
  const auto manager = InstallAnimationManager();
  if (State().switchCheck) manager->SetSwitchCheckCallback(State().switchCheck);
  return loadSpriteAnimations(*manager);
}

void SetSwitchCheckCallback(animation::SwitchCheckCallback callback) {
  State().switchCheck = std::move(callback);
  if (const auto manager = animation::GlobalManager()) manager->SetSwitchCheckCallback(State().switchCheck);
}

void SetSoundPlayer(SoundPlayer player) { State().soundPlayer = std::move(player); }

platform::ImagePtr GetRandomImageFromFolder(std::string_view folder, const animation::Weights& weights) {
  return GetRandomImageFromFolder(folder, weights, platform::GetRandom());
}

platform::ImagePtr GetRandomImageFromFolder(std::string_view folder, const animation::Weights& weights,
                                            platform::Random& random) {
  // The closing slash keeps folder "cg/a" from also matching "cg/ab/x.png".
  const std::string prefix = std::string(folder) + "/";
  // A file may have a path key and a bare-name key; the longer (path) key is taken, so the
  // choice does not depend on the registry's iteration order.
  std::map<std::string_view, std::string_view> keyOfPath;
  // keyOfPath holds views into the strings of this index, so the index must not change until the
  // keys have been copied out below.
  for (const auto& [key, path] : ImagePaths()) {
    if (!path.starts_with(prefix)) continue;
    const auto [it, inserted] = keyOfPath.try_emplace(path, key);
    const std::string_view held = it->second;
    // With keys "bg/day" and "day" for one file, the first wins by 6 characters to 3; between keys
    // of equal length the alphabetically smaller one wins.
    if (!inserted && (key.size() > held.size() || (key.size() == held.size() && key < held))) it->second = key;
  }
  if (keyOfPath.empty()) {
    if (State().reportedEmptyFolders.emplace(folder).second) log::Printf("No images found in folder: {}", folder);
    return nullptr;
  }
  std::vector<std::string> keys;
  keys.reserve(keyOfPath.size());
  for (const auto& [path, key] : keyOfPath) keys.emplace_back(key);
  // The map is ordered by path, not by key. Sorting the keys ties a given random number to the
  // same picture on each run.
  std::sort(keys.begin(), keys.end());
  return GetImage(weightedRandomChoice(keys, weights, random));
}

std::string weightedRandomChoice(const std::vector<std::string>& keys, const animation::Weights& weights,
                                 platform::Random& random) {
  if (keys.empty()) return {};
  if (weights.empty()) {
    return keys[static_cast<std::size_t>(random.IntN(static_cast<std::int64_t>(keys.size())))];
  }
  std::vector<double> keyWeights;
  keyWeights.reserve(keys.size());
  double total = 0;
  for (const std::string& key : keys) {
    const auto it = weights.find(std::string(LastPathElement(key)));
    // A weight that is missing, zero or negative counts as 1, so listing a picture with 0 does not
    // exclude it.
    const double weight = it != weights.end() && it->second > 0 ? it->second : 1.0;
    keyWeights.push_back(weight);
    total += weight;
  }
  // Each key owns a stretch of the range up to total as long as its weight. With weights 1 and 3
  // the total is 4: r = 0.5 falls below 1 and picks the first key, r = 2 passes 1 but not 4 and
  // picks the second.
  const double r = random.Float64() * total;
  double running = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    running += keyWeights[i];
    if (r < running) return keys[i];
  }
  return keys.back();  // rounding left r at the very top
}

void ResetSpriteState() {
  State() = SpriteState{};
  animation::ResetGlobalManager();
}

}  // namespace velmora::assets
