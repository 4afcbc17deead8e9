// The story scene's character commands: showing layered characters (registering their layer
// copies, linking composed cycles, installing triggers and starting the first set), hiding them,
// switching sets and levels from the command panel, and clearing everything when animation mode
// ends.
#include <algorithm>
#include <set>
#include <unordered_set>

#include "config/layout.h"
#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/character/sets.h"
#include "game/scenes/main_scene.h"
#include "game/ui/command_panel.h"
#include "platform/log.h"

namespace velmora::scenes {

namespace {

// A fresh copy of a base animation for one layer: same frames, loop and offsets, at the base
// rate times the current speed (never the base's current rate, so speeds cannot compound), at
// frame 0, stopped, with no triggers, hand-over or sheet. A gap layer names no picture and so
// keeps time with its entry without ever being drawn.
animation::SpriteAnimation LayerCopy(const animation::SpriteAnimation& base, const std::string& name, double speed) {
  // The members not assigned here keep their defaults, which is how the copy comes out stopped, at
  // frame 0 and without links. A new field on the base type reaches the layers only if it is
  // copied here too.
  animation::SpriteAnimation copy;
  copy.ImageName = character::IsGapLayer(name) ? name : base.ImageName;
  copy.FrameWidth = base.FrameWidth;
  copy.FrameHeight = base.FrameHeight;
  copy.FrameCount = base.FrameCount;
  copy.Loop = base.Loop;
  copy.OffsetX = base.OffsetX;
  copy.OffsetY = base.OffsetY;
  copy.BaseFPS = base.BaseFPS;
  // The base rate is multiplied, not the current one: with BaseFPS 12, a show at speed 1.5 gives
  // 18 and a later show at speed 2 gives 24, not 36. A rate of zero or below is passed on
  // unscaled.
  copy.FPS = base.BaseFPS > 0 ? base.BaseFPS * speed : base.BaseFPS;
  return copy;
}

// A layer that leaves PlayOnStart unset starts with its set; an explicit false is what makes
// startSet pass over it.
bool StartsWithSet(const types::AnimationInfo& layer) { return layer.PlayOnStart.value_or(true); }

// Shortens a name for the warnings: "walk_composed2" becomes "walk". Without the marker, find
// gives npos and substr returns the whole name.
std::string CutAtComposed(const std::string& name) { return name.substr(0, name.find("_composed")); }

// The result depends on which list is handed in. The show commands pass the sets as scripted,
// before expansion, while SwitchAnimationGroup passes the expanded sets of one level.
std::set<std::int64_t> ComposedIDs(const std::vector<types::AnimationSet>& sets) {
  std::set<std::int64_t> ids;
  for (const types::AnimationSet& set : sets) {
    if (!set.ComposedOf.empty()) ids.insert(set.SetID);
  }
  return ids;
}

}  // namespace

bool MainScene::isImageTracked(const std::string& key) const { return tempLoadedSet_.contains(key); }

// The set answers whether a key is known and the vector keeps the order of first use, so both must
// change together. The false for a duplicate is what keeps trackLayerSheet from queuing the same
// sheet twice.
bool MainScene::trackImage(const std::string& key) {
  if (!tempLoadedSet_.insert(key).second) return false;
  tempLoadedImages_.push_back(key);
  return true;
}

bool MainScene::refuseOversizedCharacter(const std::string& id, const std::vector<types::AnimationSet>& sets,
                                         const std::vector<types::AnimationGroup>& groups) {
  // The callers ask this before replaceCharacter, which already stops the old layers. A refused
  // show therefore leaves a character of the same id on stage and playing as before.
  const types::AnimationSet* over = character::FindOversizedSet(sets, groups);
  if (over == nullptr) return false;
  log::Printf("Warning: Animation set {} of character {} expands to more than {} layers; not shown", over->SetID, id,
              character::kMaxLayersPerCharacter);
  return true;
}

character::Character MainScene::replaceCharacter(const std::string& id, std::int64_t x, std::int64_t y,
                                                 std::int64_t layer, double scale) {
  // The old record must still be in the manager here, since its layer names are read from it. The
  // new record is not on stage until the caller adds it.
  stopCharacterLayers(id);
  character::Character shown;
  shown.RelativeX = x;
  shown.Y = y;
  // Zero stands for the default in both fields: layer 0 becomes 10 and scale 0 becomes 1. Other
  // values, negative ones included, are kept as given.
  shown.Layer = layer == 0 ? 10 : layer;
  shown.Scale = scale == 0 ? 1 : scale;
  return shown;
}

const animation::SpriteAnimation* MainScene::trackLayerSheet(animation::Manager* animations, const std::string& layer,
                                                             const std::string& base,
                                                             std::vector<std::string>& preload) {
  // A missing manager also gives nullptr, so a non-null result tells the callers that they may use
  // the manager without another check.
  const animation::SpriteAnimation* original = animations != nullptr ? animations->GetAnimation(base) : nullptr;
  // Tracking goes by picture, not by base: when two bases share one sheet, or an earlier show
  // tracked it, only the first base is queued. A gap layer draws nothing, so it tracks nothing,
  // but its base is still returned for the timing copy.
  if (original != nullptr && !original->ImageName.empty() && !character::IsGapLayer(layer) &&
      trackImage(original->ImageName)) {
    preload.push_back(base);
  }
  return original;
}

void MainScene::loadLayerSheets(animation::Manager* animations, const std::vector<std::string>& bases) {
  if (animations == nullptr) return;
  // The result is dropped on purpose: startSet asks again for the layers it starts and logs a
  // failure there.
  for (const std::string& base : bases) (void)animations->EnsureSpritesheetLoaded(base);
}

void MainScene::stopCharacterLayers(const std::string& id) {
  character::Character* shown = charManager_.Get(id);
  const auto animations = animation::GlobalManager();
  if (shown == nullptr || !animations) return;
  // Layers another visible character uses (plain-form characters share base animations) go on.
  std::unordered_set<std::string> usedByOthers;
  // For example, if two plain-form characters both play "walk", hiding one finds the name in use
  // by the other and leaves it running. Stopping by name alone would freeze both.
  for (const auto& [otherID, other] : charManager_.GetAll()) {
    if (otherID != id) other.ForEachLayerName([&](const std::string& name) { usedByOthers.insert(name); });
  }
  shown->ForEachLayerName([&](const std::string& name) {
    if (!usedByOthers.contains(name)) animations->StopAnimation(name);
  });
}

void MainScene::installLayerLinks(const types::AnimationSet& set, const std::set<std::int64_t>& composedIDs) {
  const auto animations = animation::GlobalManager();
  if (!animations) return;
  const bool composed = composedIDs.contains(set.SetID);
  for (const types::AnimationInfo& layer : set.Animations) {
    // Hand-overs belong to composed cycles; a next animation named in another set is not linked
    // here.
    if (composed && !layer.NextAnimationName.empty()) {
      animations->SetTransition(layer.Name, layer.NextAnimationName, layer.SetLoopCount);
    }
    if (!layer.SETriggers.empty()) {
      animations->SetSETriggers(layer.Name, layer.SETriggers);
    } else {
      // Clearing matters as much as setting. A plain-form layer can be the registered base
      // animation itself, which would otherwise keep firing triggers installed by an earlier show.
      animations->ClearSETriggers(layer.Name);
    }
    if (!layer.ImageTriggers.empty()) {
      animations->SetImageTriggers(layer.Name, layer.ImageTriggers);
    } else {
      animations->ClearImageTriggers(layer.Name);
    }
  }
}

// Starts the layers in list order and ties the later ones to one master so that they keep time
// together. The load mode decides where the sheet comes from and also how the master is chosen.
void MainScene::startSet(const types::AnimationSet& set, SheetLoad load) {
  const auto animations = animation::GlobalManager();
  if (!animations) return;
  std::string master;
  bool firstLayer = true;
  for (const types::AnimationInfo& layer : set.Animations) {
    // The flag is used up before the skip below, so a first layer that does not start still counts
    // as the first and no later layer takes its place.
    const bool isFirst = std::exchange(firstLayer, false);
    if (!StartsWithSet(layer)) continue;
    switch (load) {
      case SheetLoad::Layer:
        if (!animations->EnsureSpritesheetLoaded(layer.Name)) {
          log::Printf("Warning: Failed to load spritesheet for: {}", layer.Name);
        }
        break;
      case SheetLoad::BaseOfShow:
      case SheetLoad::BaseOfSwitch:
        if (!character::IsGapLayer(layer.Name)) {
          const std::string base = character::BaseName(layer.Name, true);
          // Success leaves the switch from here; only a failure goes on to the warnings. The layer
          // is played either way, so a missing sheet does not upset the timing of the set.
          if (animations->EnsureSpritesheetLoaded(base)) break;
          if (load == SheetLoad::BaseOfShow) {
            log::Printf("Warning: Failed to load spritesheet for base animation: {}", base);
          } else {
            log::Printf("Warning: Failed to load spritesheet for: {}", base);
          }
        }
        break;
      case SheetLoad::None: break;
    }
    animations->PlayAnimation(layer.Name);
    if (load == SheetLoad::None) {
      // A plain set switch: only a started first layer leads; without it nothing is synchronised.
      if (isFirst) {
        master = layer.Name;
      } else if (!master.empty()) {
        animations->SetSync(layer.Name, master);
      }
      continue;
    }
    if (master.empty()) {
      master = layer.Name;
    } else {
      animations->SetSync(layer.Name, master);
    }
  }
}

void MainScene::ShowCharacter(const std::string& id, const std::string& image, std::int64_t x, std::int64_t y,
                              std::int64_t layer, double scale, const std::vector<types::AnimationInfo>& animationList,
                              const std::vector<types::AnimationSet>& sets) {
  if (refuseOversizedCharacter(id, sets, {})) return;
  character::Character shown = replaceCharacter(id, x, y, layer, scale);
  // A still picture is used only when the command brings neither animations nor sets. If it cannot
  // be found the character is still added, just without a picture.
  if (!image.empty() && animationList.empty() && sets.empty()) {
    shown.Image = assets::GetImage(image);
    if (!shown.Image) log::Printf("Warning: Image not found: {}", image);
  }

  const auto animations = animation::GlobalManager();
  const double speed = commandPanel_->GetSpeedMultiplier();
  std::vector<types::AnimationSet> expanded = character::ExpandAnimationSets(sets);
  std::vector<std::string> preload;
  for (const types::AnimationSet& set : expanded) {
    for (const types::AnimationInfo& info : set.Animations) {
      const std::string base = character::BaseName(info.Name, false);
      const animation::SpriteAnimation* original = trackLayerSheet(animations.get(), info.Name, base, preload);
      // Layers without the marker play the registered base animation directly and need no copy;
      // their sheet has been tracked above all the same.
      if (info.Name.find("_composed") == std::string::npos) continue;
      if (original != nullptr) {
        // The copy is built from the original before AddAnimation runs, so the pointer into the
        // manager is not read after the registration.
        animations->AddAnimation(info.Name, LayerCopy(*original, info.Name, speed));
      } else {
        log::Printf("Warning: Original animation not found: {} (ref: {})", CutAtComposed(info.Name), base);
      }
    }
  }
  loadLayerSheets(animations.get(), preload);

  if (!expanded.empty()) {
    // The IDs come from the sets as scripted, whereas the links go onto the layers of the expanded
    // sets, matched by SetID.
    const std::set<std::int64_t> composedIDs = ComposedIDs(sets);
    for (const types::AnimationSet& set : expanded) {
      installLayerLinks(set, composedIDs);
      if (set.SetID == expanded.front().SetID) commandPanel_->SetActiveSwitches(character::SetSwitchNumbers(set));
    }
    // Starting comes after all links are installed, so hand-overs and triggers are in place from
    // the first frame. The move into the record has to stay last, because front() is read up to
    // this point.
    startSet(expanded.front(), SheetLoad::Layer);
    shown.AnimationSets = std::move(expanded);
  }
  // The plain form has no levels, so a maximum left by an earlier grouped character is reset.
  commandPanel_->SetMaxGroupID(0);
  charManager_.Add(id, std::move(shown));
  dirty_ = true;
}

void MainScene::ShowCharacterWithGroups(const std::string& id, const std::string& /*image*/, std::int64_t x,
                                        std::int64_t y, std::int64_t layer, double scale,
                                        const std::vector<types::AnimationGroup>& groups) {
  if (refuseOversizedCharacter(id, {}, groups)) return;
  character::Character shown = replaceCharacter(id, x, y, layer, scale);

  const auto animations = animation::GlobalManager();
  const double speed = commandPanel_->GetSpeedMultiplier();
  std::vector<std::string> preload;
  for (const types::AnimationGroup& group : groups) {
    // Each level gets its own registered copies: "idle" in group 2 becomes "idle_group2". Frames,
    // links and synchronisation of one level then leave the other levels alone.
    const std::string suffix = fmt::format("_group{}", group.GroupID);
    types::AnimationGroup kept{group.GroupID, character::ExpandAnimationSets(group.Sets)};
    for (types::AnimationSet& set : kept.Sets) {
      for (types::AnimationInfo& info : set.Animations) {
        // The base is looked up while the name is still unsuffixed; after the renaming below this
        // call would see the level's suffix as part of the name.
        const std::string base = character::BaseName(info.Name, false);
        const animation::SpriteAnimation* original = trackLayerSheet(animations.get(), info.Name, base, preload);
        // Pictures an image trigger may place are loaded when first picked, released with the rest.
        for (const types::ImageTrigger& trigger : info.ImageTriggers) {
          for (const std::string& key : assets::GetImageNamesInFolder(trigger.Folder)) (void)trackImage(key);
        }
        const std::string unsuffixed = info.Name;
        info.Name += suffix;
        // The next name needs the same suffix, or the cycle would hand over to an animation
        // outside this level. An empty name stays empty, as it marks the absence of a hand-over.
        if (!info.NextAnimationName.empty()) info.NextAnimationName += suffix;
        if (original != nullptr) {
          animations->AddAnimation(info.Name, LayerCopy(*original, info.Name, speed));
        } else {
          log::Printf("Warning: Original animation not found: {} (base: {})", CutAtComposed(unsuffixed), base);
        }
      }
    }
    shown.AnimationGroups.push_back(std::move(kept));
  }
  loadLayerSheets(animations.get(), preload);

  std::int64_t maxGroup = 0;
  // This is the highest ID, not the number of levels: groups 1, 5 and 2 give 5. Without groups it
  // stays 0.
  for (const types::AnimationGroup& group : shown.AnimationGroups) maxGroup = std::max(maxGroup, group.GroupID);
  if (!shown.AnimationGroups.empty()) {
    std::set<std::int64_t> composedIDs;
    // The IDs of all levels are merged into one set, so an ID that is composed in one level makes
    // installLayerLinks treat the same ID as composed in the others.
    for (const types::AnimationGroup& group : groups) composedIDs.merge(ComposedIDs(group.Sets));
    for (const types::AnimationGroup& group : shown.AnimationGroups) {
      for (const types::AnimationSet& set : group.Sets) installLayerLinks(set, composedIDs);
    }
    // The level that plays is the first group listed, and the panel shows that one as current.
    const types::AnimationGroup& first = shown.AnimationGroups.front();
    shown.CurrentGroupID = first.GroupID;
    // An empty first level is still the current one; it just plays nothing and offers no switches.
    if (first.Sets.empty()) {
      commandPanel_->SetActiveSwitches({});
    } else {
      commandPanel_->SetActiveSwitches(character::SetSwitchNumbers(first.Sets.front()));
      startSet(first.Sets.front(), SheetLoad::BaseOfShow);
    }
  }
  commandPanel_->SetMaxGroupID(maxGroup);
  commandPanel_->SetCurrentGroupID(shown.CurrentGroupID);
  charManager_.Add(id, std::move(shown));
  dirty_ = true;
}

void MainScene::HideCharacter(const std::string& id) {
  if (charManager_.Get(id) == nullptr) return;
  // Stopping has to come before the removal, since the layer names are found through the record.
  // The pictures stay tracked until unloadTempImages.
  stopCharacterLayers(id);
  charManager_.Remove(id);
  dirty_ = true;
}

void MainScene::SwitchAnimationSet(const std::string& id) {
  character::Character* shown = charManager_.Get(id);
  const auto animations = animation::GlobalManager();
  if (shown == nullptr || !animations) return;
  const auto stopSet = [&](const types::AnimationSet* set) {
    if (set == nullptr) return;
    for (const types::AnimationInfo& layer : set->Animations) animations->StopAnimation(layer.Name);
  };
  const auto activate = [&](const types::AnimationSet& set) {
    commandPanel_->SetActiveSwitches(character::SetSwitchNumbers(set));
    // The button index follows the SetID, not the position in the list: set 3 gives index 2.
    commandPanel_->SetAnimeSwitchButtonIndex(set.SetID - 1);
  };
  if (!shown->AnimationGroups.empty()) {
    const types::AnimationGroup* group = shown->getCurrentGroup();
    // Returning before anything is stopped keeps the stage unchanged, and it also rules out a
    // modulo by zero below.
    if (group == nullptr || group->Sets.empty()) return;
    // The old set is stopped before the index moves on, because CurrentSet afterwards refers to
    // the new one.
    stopSet(shown->CurrentSet());
    const auto count = static_cast<std::int64_t>(group->Sets.size());
    // The index wraps around: with three sets it goes 0, 1, 2, 0. A negative index starts at 0,
    // and a single set is stopped and started again.
    shown->CurrentSetIndex = shown->CurrentSetIndex < 0 ? 0 : (shown->CurrentSetIndex + 1) % count;
    const types::AnimationSet& next = group->Sets[static_cast<std::size_t>(shown->CurrentSetIndex)];
    activate(next);
    startSet(next, SheetLoad::BaseOfSwitch);
  } else if (!shown->AnimationSets.empty()) {
    stopSet(shown->CurrentSet());
    const auto count = static_cast<std::int64_t>(shown->AnimationSets.size());
    shown->CurrentSetIndex = shown->CurrentSetIndex < 0 ? 0 : (shown->CurrentSetIndex + 1) % count;
    const types::AnimationSet& next = shown->AnimationSets[static_cast<std::size_t>(shown->CurrentSetIndex)];
    activate(next);
    startSet(next, SheetLoad::None);
  }
  dirty_ = true;
}

void MainScene::SwitchAnimationGroup(const std::string& id, std::int64_t groupID) {
  character::Character* shown = charManager_.Get(id);
  const auto animations = animation::GlobalManager();
  if (shown == nullptr || !animations || shown->AnimationGroups.empty()) return;
  const types::AnimationGroup* current = shown->getCurrentGroup();
  if (current == nullptr) return;
  const types::AnimationGroup* target = nullptr;
  for (const types::AnimationGroup& group : shown->AnimationGroups) {
    if (group.GroupID == groupID) {
      target = &group;
      break;
    }
  }
  if (target == nullptr) {
    log::Printf("Warning: Group {} not found", groupID);
    return;
  }
  // Asking for the level already shown ends here, before anything is stopped, so its animations
  // run on without a restart.
  if (groupID == shown->CurrentGroupID) return;

  // The player's switch states are kept across the level change: they are read before the panel
  // calls below and put back once the new set has started.
  const auto saved = commandPanel_->GetSwitchStates();
  if (const types::AnimationSet* set = shown->CurrentSet()) {
    for (const types::AnimationInfo& layer : set->Animations) animations->StopAnimation(layer.Name);
  }
  shown->CurrentGroupID = groupID;
  commandPanel_->SetCurrentGroupID(groupID);
  // The set position carries over when the new level has it: index 2 stays 2 in a level of four
  // sets but falls back to 0 in a level of two.
  if (shown->CurrentSetIndex < 0 || static_cast<std::size_t>(shown->CurrentSetIndex) >= target->Sets.size()) {
    shown->CurrentSetIndex = 0;
  }
  if (target->Sets.empty()) {
    commandPanel_->SetActiveSwitches({});
  } else {
    const types::AnimationSet& set = target->Sets[static_cast<std::size_t>(shown->CurrentSetIndex)];
    commandPanel_->SetActiveSwitches(character::SetSwitchNumbers(set));
    // Only sets that carry a composition of their own are linked again (resetting their cycles);
    // expanded circles keep the links and counters made when the character was shown.
    const std::set<std::int64_t> composedIDs = ComposedIDs(target->Sets);
    for (const types::AnimationSet& candidate : target->Sets) {
      if (!composedIDs.contains(candidate.SetID)) continue;
      for (const types::AnimationInfo& layer : candidate.Animations) {
        if (!layer.NextAnimationName.empty()) {
          animations->SetTransition(layer.Name, layer.NextAnimationName, layer.SetLoopCount);
        }
      }
    }
    startSet(set, SheetLoad::BaseOfShow);
  }
  commandPanel_->SetSwitchStates(saved);
  log::Printf("Switched to group {}", groupID);
  dirty_ = true;
}

void MainScene::clearCharactersAndAnimations() {
  // The order matters: the animations are found through the characters, so the manager can be
  // cleared only afterwards, and the pictures are released once nothing plays them.
  stopCharacterAnimations();
  unloadTempImages();
  charManager_.Clear();
  commandPanel_->SetZoomOn(false);
  dirty_ = true;
}

void MainScene::stopCharacterAnimations() {
  if (const auto animations = animation::GlobalManager()) {
    for (const auto& [id, shown] : charManager_.GetAll()) {
      const bool plainForm = shown.AnimationGroups.empty();
      shown.ForEachLayerName([&](const std::string& name) {
        // A plain-form character plays the registered base animations themselves: they are put
        // back as registered, so another character of this scene can still play them.
        if (plainForm && name.find("_composed") == std::string::npos && !character::IsGapLayer(name)) {
          animations->ResetAnimation(name);
        } else {
          // Copies made for a show, which include every layer of a grouped character, are dropped
          // from the manager. The next show registers them afresh at the speed then set.
          animations->RemoveAnimation(name);
        }
      });
    }
  }
}

void MainScene::unloadTempImages() {
  if (tempLoadedImages_.empty()) return;
  for (const std::string& key : tempLoadedImages_) assets::UnloadImage(key);
  tempLoadedImages_.clear();
  // Both containers are emptied together. A key left in the set would make trackImage turn the
  // picture down next time, and it would then not be unloaded.
  tempLoadedSet_.clear();
  log::Printf("Unloaded animation temp images.");
}

void MainScene::dumpCharacters(nlohmann::ordered_json& out) const {
  const auto animations = animation::GlobalManager();
  nlohmann::ordered_json characters = nlohmann::ordered_json::array();
  for (const auto* entry : charManager_.getSortedCharacters()) {
    const character::Character& shown = entry->second;
    nlohmann::ordered_json layers = nlohmann::ordered_json::array();
    for (const types::AnimationInfo& layer : shown.getCurrentAnimInfos()) {
      // A layer whose animation is not registered is still listed, as not playing and at frame 0.
      const animation::SpriteAnimation* sprite = animations ? animations->GetAnimation(layer.Name) : nullptr;
      layers.push_back({{"name", layer.Name},
                        {"playing", sprite != nullptr && sprite->IsPlaying},
                        {"frame", sprite != nullptr ? animation::FrameIndex(sprite->CurrentFrame) : 0},
                        {"drawn", charManager_.IsLayerDrawn(layer, animations.get())}});
    }
    characters.push_back({{"id", entry->first},
                          {"layer", shown.Layer},
                          {"x", shown.GetAbsoluteX(config::GetMainWindowX())},
                          {"y", shown.GetCurrentY()},
                          {"scale", shown.Scale},
                          {"group", shown.CurrentGroupID},
                          {"set_index", shown.CurrentSetIndex},
                          {"picture", shown.Image != nullptr},
                          {"layers", std::move(layers)}});
  }
  out["characters"] = std::move(characters);
  // Created as an object so that the output holds an empty object rather than null when there is
  // no manager. It lists everything registered, including animations no character on stage uses.
  nlohmann::ordered_json registered = nlohmann::ordered_json::object();
  if (animations) {
    for (const auto& [name, sprite] : animations->All()) {
      registered[name] = {{"playing", sprite.IsPlaying},
                          {"frame", animation::FrameIndex(sprite.CurrentFrame)},
                          {"fps", sprite.FPS},
                          {"sync_with", sprite.SyncWith}};
    }
  }
  out["animations"] = std::move(registered);
  out["zoom_focus"] = {zoomFocusX_, zoomFocusY_};
  out["temp_images"] = tempLoadedImages_;
}

}  // namespace velmora::scenes
