#pragma once
// The asset store's side of the sprite animations: registering every sprite sheet, making the
// global animation manager with its callbacks, and the weighted random picture that image
// triggers place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/animation/animation.h"
#include "platform/error.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace velmora::assets {

// Plays a sound effect by name at a volume.
using SoundPlayer = std::function<void(const std::string& name, double volume)>;

// Walks spritesheet/: each <set>/<layer>.png becomes picture <set>/<layer>, and its .json
// sibling, when readable, is entered into manager under that name with no sheet (the sheet is
// decoded when first needed). Configurations that do not parse are skipped. A folder that cannot
// be listed ends the walk with its error.
[[nodiscard]] Result<> loadSpriteAnimations(animation::Manager& manager);

// A new empty animation manager made global: pictures through GetImage, sound triggers through
// the sound player, image triggers through GetRandomImageFromFolder, no switch check.
std::shared_ptr<animation::Manager> InstallAnimationManager();

// A fresh global manager (as InstallAnimationManager, plus the stored switch check) with every
// sprite sheet registered again; returns the walk's error.
[[nodiscard]] Result<> ResetAnimationManager();

// Stored for later managers and set on the current one, if any.
void SetSwitchCheckCallback(animation::SwitchCheckCallback callback);

// Where sound triggers go. Until one is set (the audio manager does so once it exists), sound
// triggers are silent.
void SetSoundPlayer(SoundPlayer player);

// A weighted random picture of the folder (pictures in its sub-folders count too), or nullptr
// with a log line when it holds none. Each picture counts once, under its longest key.
[[nodiscard]] platform::ImagePtr GetRandomImageFromFolder(std::string_view folder, const animation::Weights& weights);
[[nodiscard]] platform::ImagePtr GetRandomImageFromFolder(std::string_view folder, const animation::Weights& weights,
                                                          platform::Random& random);

// A key drawn with the chance of its weight: the weight of the key's last path element when it is
// listed and > 0, else 1. Without weights every key is equally likely. Empty for no keys.
[[nodiscard]] std::string weightedRandomChoice(const std::vector<std::string>& keys, const animation::Weights& weights,
                                               platform::Random& random);

// Enters a picture path under a key, replacing an earlier entry (defined by the asset store).
void RegisterImagePath(const std::string& key, const std::string& path);

// Forgets the switch check, the sound player and the global animation manager (tests).
void ResetSpriteState();

}  // namespace velmora::assets
