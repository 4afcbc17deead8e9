// The story scene's shop and recall gallery: buying items whose effects change the story, and
// replaying unlocked scenes on a throw-away copy of the game, coming back exactly where the
// player was.
#include <algorithm>
#include <array>
#include <set>

#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/animation/animation.h"
#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/router.h"
#include "game/state/conditions.h"
#include "game/state/read_history.h"
#include "game/ui/command_panel.h"
#include "game/ui/recall_gallery.h"
#include "game/ui/shop_handler.h"
#include "platform/app.h"
#include "platform/log.h"

namespace velmora::scenes {

// --- Shop ------------------------------------------------------------------------------------

void MainScene::makeShop() {
  // The callbacks capture the scene and read its members when they are called, so a shop opened
  // during recall playback prices, tests conditions and charges against the copied variables that
  // gameVars_ then holds.
  shopHandler_ = std::make_unique<ui::ShopHandler>(
      [this](const std::string& text) { return scenarioProcessor_->ReplaceVariables(text); },
      [this](const std::vector<types::MapCondition>& conditions) {
        return state::evaluateConditions(conditions, *gameVars_);
      },
      [this] { return gameVars_->Money; }, [this](types::ShopItem item) { buyShopItem(std::move(item)); },
      [this] { advanceScenario(); });
}

void MainScene::ShowShop(const std::vector<types::ShopItem>& items) {
  // The list belongs to the command being run: the shop keeps its own copies.
  shopHandler_->Open(items);
  dirty_ = true;
}

// The price is taken before the effects run, so an item priced 500 with an add_money effect of 200
// calls AddMoney(-500) and then AddMoney(200). A price of -50 is raised to 0 first and charges
// nothing.
void MainScene::buyShopItem(types::ShopItem item) {
  // The item is the shop's copy handed over by value: effects may replace the script (and with
  // it the command the shop was opened from) or leave this scene altogether.
  const std::shared_ptr<Scene> self = GetScene();
  // A negative price is free, never a payment to the player.
  gameVars_->AddMoney(-std::max<std::int64_t>(item.Price, 0));
  applyShopEffects(item.Effects);
  // When this scene is the current one, self keeps it alive even if an effect made SetScene() drop
  // it, so its members can still be used here. A different current scene means this one was left,
  // and its shop must not stay open.
  if (GetScene() != self) shopHandler_->Stop();
  dirty_ = true;
}

// Runs the effects in list order, each one seeing what the earlier ones changed. A type that
// matches no branch is passed over silently. The list must outlive a script change made by one of
// its own effects; buyShopItem() ensures that by owning the item.
void MainScene::applyShopEffects(const std::vector<types::ShopEffect>& effects) {
  const std::shared_ptr<Scene> self = GetScene();
  for (const types::ShopEffect& effect : effects) {
    state::GameVariables& vars = *gameVars_;  // read again: an effect may change the record in use
    const std::string& type = effect.Type;
    if (type == "set_flag") {
      vars.SetFlag(effect.Name, effect.BoolVal);
    } else if (type == "add_money") {
      vars.AddMoney(effect.Amount);  // logs the change itself
    } else if (type == "add_number") {
      vars.AddNumber(effect.Name, effect.Amount);
    } else if (type == "set_number") {
      vars.SetNumber(effect.Name, effect.IntValue);
    } else if (type == "set_string") {
      vars.SetString(effect.Name, effect.StrValue);
    } else if (type == "add_aya_progress") {
      vars.AddAyaProgress(effect.Amount);
    } else if (type == "add_aya_scenario") {
      vars.AddAyaScenario(effect.Amount);
    } else if (type == "add_yuiko_progress") {
      vars.AddYuikoProgress(effect.Amount);
    } else if (type == "add_yuiko_scenario") {
      vars.AddYuikoScenario(effect.Amount);
    } else if (type == "add_shizuka_progress") {
      vars.AddShizukaProgress(effect.Amount);
    } else if (type == "add_shizuka_scenario") {
      vars.AddShizukaScenario(effect.Amount);
    } else if (type == "add_massage_level") {
      vars.AddMassageLevel(effect.Amount);
    } else if (type == "add_fighting_level") {
      vars.AddFightingLevel(effect.Amount);
    } else if (type == "set_max_massage_level") {
      vars.SetMaxMassageLevel(effect.Amount);
    } else if (type == "set_max_fighting_level") {
      vars.SetMaxFightingLevel(effect.Amount);
    } else if (type == "jump") {
      // The label is looked up in whatever script_ holds at this moment, so a jump listed after a
      // load_scenario uses the script in place by then. An unknown label leaves the position as it
      // was. The index is stored one before the label: a label at 12 gives 11, and one at 0 gives
      // -1, which is why the cast to a signed type comes before the subtraction. Later effects
      // still run, and a later jump overrides this one.
      if (const auto it = script_->labels.find(effect.Target); it != script_->labels.end()) {
        scenarioIndex_ = static_cast<std::int64_t>(it->second) - 1;
      }
    } else if (type == "load_scenario") {
      LoadScenario(platform::JoinPath("scenarios", effect.File), "");
      // A failed load has left for the title: nothing further belongs to this scene.
      if (GetScene() != self) return;
    }
  }
}

// --- Recall mode -----------------------------------------------------------------------------

bool MainScene::EnterRecallMode() {
  // A second entry would overwrite the saved script, position and variables with those of the
  // playback, and the player's real place would be lost.
  if (inRecallMode_) {
    log::Printf("Warning: enter_recall_mode during recall playback ignored");
    return false;
  }
  recallSavedScript_ = script_;
  recallSavedScenarioFile_ = currentScenarioFile_;
  recallSavedIndex_ = scenarioIndex_;
  recallSavedBGM_ = currentBGM_;
  // Must come before the message, choices and characters are cleared below, or the snapshot would
  // hold an empty stage.
  recallScreen_ = keepScreenForRecall();

  // One copy serves the whole visit; the real record is kept aside untouched.
  recallSavedGameVars_ = gameVars_;
  // Has to run while inRecallMode_ is still false, since it does nothing otherwise. Scenes it
  // marks here already count as unlocked when the gallery list is built below.
  rememberUnlockedScenes();
  useGameVariables(std::make_shared<state::GameVariables>(*gameVars_));

  ClearMessage();
  choiceHandler_->Clear();
  clearCharactersAndAnimations();

  if (!recallGallery_) {
    recallGallery_ = std::make_unique<ui::RecallGallery>(
        [this](const std::string& text) { return scenarioProcessor_->ReplaceVariables(text); });
  }
  // Scenes unlocked in an earlier play-through stay in the gallery of a new one.
  std::vector<types::RecallSceneDefinition> scenes = assets::RecallScenes();
  // The list is a local copy, so dropping the conditions of an unlocked scene opens it for this
  // visit without changing what assets::RecallScenes() holds.
  for (auto& scene : scenes) {
    if (state::IsSceneUnlocked(scene.ID)) scene.Conditions.clear();
  }
  recallGallery_->Open(
      scenes,
      [this](const std::vector<types::MapCondition>& conditions) {
        return state::evaluateConditions(conditions, *gameVars_);
      },
      !config::CommandPanelRight());
  inRecallMode_ = true;
  SetGameState(StateRecallGallery);
  ++scriptGeneration_;
  dirty_ = true;
  return true;
}

// Records which scenes the real game has reached. Playback is excluded because it runs on copied
// variables, and what a replayed scene sets there must not unlock others for good.
void MainScene::rememberUnlockedScenes() {
  if (inRecallMode_ || !gameVars_) return;
  bool changed = false;
  for (const auto& scene : assets::RecallScenes()) {
    // A scene without conditions has nothing to earn, and one already recorded needs no second
    // test.
    if (scene.Conditions.empty() || state::IsSceneUnlocked(scene.ID)) continue;
    // The compound assignment evaluates its right side each time, so a scene is still marked after
    // changed has become true. A short-circuiting form would stop marking after the first.
    if (state::evaluateConditions(scene.Conditions, *gameVars_)) changed |= state::MarkSceneUnlocked(scene.ID);
  }
  // One save covers the whole pass, and none is made when nothing new was marked. A failed save is
  // logged and play goes on.
  if (changed) {
    if (auto saved = state::SaveReadHistory(); !saved) log::Printf("Failed to save unlocked scenes: {}", saved.error());
  }
}

// Tells the caller whether recall has taken over the end of the scene. On false nothing was done
// and the normal ending is the caller's to handle; on true the next queued scene or the gallery is
// already in place.
bool MainScene::RecallSceneEnd() {
  if (!inRecallMode_) return false;
  startNextRecallScene();
  return true;
}

void MainScene::StartRecallPlayback() {
  if (recallGallery_ && !recallGallery_->QueueEmpty()) startNextRecallScene();
}

// The three holders must change together, or text replacement and the panel would go on showing
// the other record. The processor receives a bare pointer, so the record has to stay owned by
// gameVars_ for as long as the processor uses it.
void MainScene::useGameVariables(std::shared_ptr<state::GameVariables> vars) {
  gameVars_ = std::move(vars);
  scenarioProcessor_->SetGameVars(gameVars_.get());
  commandPanel_->SetGameVars(gameVars_);
}

// Returns to the list without leaving recall mode: inRecallMode_, the saved state and the copied
// variables stay as they are, so the next replay sees what the previous ones changed.
void MainScene::backToGallery() {
  clearCharactersAndAnimations();
  ClearMessage();
  choiceHandler_->Clear();
  commandPanel_->SetState(ui::CommandPanel::kStatusScreen);
  SetGameState(StateRecallGallery);
}

// Takes one scene off the queue and starts it. An empty queue, a file that does not load or a
// missing start label each lead back to the gallery; a failure does not go on to the next queued
// scene by itself.
void MainScene::startNextRecallScene() {
  // Whatever script was running stops here: the caller's loop must not run on.
  ++scriptGeneration_;
  dirty_ = true;
  if (shopHandler_->IsActive()) shopHandler_->Stop();
  // Dropped directly and not through endMinigame(), so an interrupted game shows no completion
  // message over the next scene.
  minigame_.reset();
  const auto next = recallGallery_ ? recallGallery_->PopNextQueuedScene() : std::nullopt;
  if (!next) {
    backToGallery();
    return;
  }
  auto loaded = assets::LoadScript(platform::JoinPath("scenarios", next->File));
  if (!loaded) {
    log::Printf("Failed to load recall scene file {}: {}", next->File, loaded.error());
    backToGallery();
    return;
  }
  // Checked on the loaded script before script_ is replaced, so a bad entry leaves the current
  // script, file name and label map consistent with each other.
  const auto start = (*loaded)->labels.find(next->StartTarget);
  if (start == (*loaded)->labels.end()) {
    log::Printf("Recall scene start_target not found: {} (file: {})", next->StartTarget, next->File);
    backToGallery();
    return;
  }
  // Only the pointer moves, not the script it points to, so the iterator start remains valid for
  // the index set below.
  script_ = std::move(*loaded);
  currentScenarioFile_ = next->File;
  scenarioProcessor_->SetLabelMap(script_->labels);
  scenarioIndex_ = static_cast<std::int64_t>(start->second) - 1;
  clearCharactersAndAnimations();
  ClearMessage();
  charCounter_ = 0;
  updateCounter_ = 0;
  choiceHandler_->Clear();
  commandPanel_->SetState(ui::CommandPanel::kStatusScreen);
  SetGameState(StateMessage);
  isMessageFinished_ = true;
  advanceScenario();
}

// Undoes EnterRecallMode() in a fixed order: script and variables first, then the replay's stage
// is cleared, then sound and screen come back, and the story goes on last.
void MainScene::ExitRecallMode() {
  if (!inRecallMode_) return;
  ++scriptGeneration_;
  if (shopHandler_->IsActive()) shopHandler_->Stop();
  minigame_.reset();
  script_ = std::move(recallSavedScript_);
  // The label map is read through script_ on the lines below, so an empty script takes the place
  // of a null one.
  if (!script_) script_ = assets::MakeScript("", {});
  currentScenarioFile_ = recallSavedScenarioFile_;
  scenarioProcessor_->SetLabelMap(script_->labels);
  // Everything the playback changed goes with the copy.
  useGameVariables(std::move(recallSavedGameVars_));

  ClearMessage();
  choiceHandler_->Clear();
  clearCharactersAndAnimations();

  if (recallSavedBGM_.playing) {
    PlayBGM(recallSavedBGM_.name, recallSavedBGM_.volume, recallSavedBGM_.loop);
  } else {
    StopBGM();
  }
  // Without a kept screen the scene falls back to a plain message state. New faders discard a fade
  // that the replay may have left half done.
  if (recallScreen_) {
    restoreScreenAfterRecall(std::move(*recallScreen_));
    recallScreen_.reset();
  } else {
    StopAmbient();
    StopRain();
    sceneFader_ = std::make_unique<effects::Fader>(config::kPictureWidth, config::kPictureHeight);
    screenFader_ = std::make_unique<effects::Fader>(platform::kScreenWidth, platform::kScreenHeight);
    commandPanel_->SetState(ui::CommandPanel::kStatusScreen);
    SetGameState(StateMessage);
  }

  recallGallery_->Close();
  // Cleared before advanceScenario(), so that a scene end reached from there is refused by
  // RecallSceneEnd() and handled as part of the real story.
  inRecallMode_ = false;
  scenarioIndex_ = recallSavedIndex_;
  isMessageFinished_ = true;
  dirty_ = true;
  advanceScenario();
}

// Takes copies and changes nothing in the scene, so the replay can overwrite the live members
// freely. What is added here needs its counterpart in restoreScreenAfterRecall().
MainScene::RecallScreen MainScene::keepScreenForRecall() const {
  RecallScreen kept;
  kept.state = currentState_;
  kept.panelScreen = commandPanel_->GetState();
  kept.windowHidden = windowHidden_;
  kept.background = bgImage_;
  kept.backgroundName = bgName_;
  kept.message = message_;
  kept.parsedMessage = parsedMessage_;
  kept.inlineWaits = inlineWaits_;
  kept.messageLength = messageLength_;
  kept.face = currentFaceImage_;
  kept.isMessageRead = isMessageRead_;
  kept.updateCounter = updateCounter_;

  kept.characters = charManager_.GetAll();
  if (const auto animations = animation::GlobalManager()) {
    // Characters refer to their layers by name and may share one; the set makes sure each layer is
    // copied once.
    std::set<std::string> names;
    for (const auto& [id, shown] : kept.characters) {
      shown.ForEachLayerName([&](const std::string& name) { names.insert(name); });
    }
    // Whole records, sheets included: the pictures stay alive with them while the gallery is open.
    for (const std::string& name : names) {
      if (const animation::SpriteAnimation* layer = animations->GetAnimation(name))
        kept.layers.emplace_back(name, *layer);
    }
  }
  kept.tempImages = tempLoadedImages_;
  // Switches are numbered from 1 here, and being active and being on are kept as separate lists
  // because a switch can be in one without the other.
  for (std::int64_t n = 1; n <= commandPanel_->SwitchCount(); ++n) {
    if (commandPanel_->IsSwitchActive(n)) kept.activeSwitches.push_back(n);
    if (commandPanel_->IsSwitchOn(n)) kept.switchesOn.push_back(n);
  }
  kept.currentGroupID = commandPanel_->GetCurrentGroupID();
  kept.maxGroupID = commandPanel_->GetMaxGroupID();
  if (const ui::AnimeSwitchButton* button = commandPanel_->GetAnimeSwitchButton()) {
    kept.animeSwitchIndex = static_cast<std::int64_t>(button->CurrentIndex);
  }
  kept.zoomOn = commandPanel_->IsZoomOn();
  kept.zoomFocusX = zoomFocusX_;
  kept.zoomFocusY = zoomFocusY_;

  kept.sceneFader = *sceneFader_;
  kept.screenFader = *screenFader_;
  kept.rain = *rainEffect_;
  if (const auto sound = audio::GlobalManager()) {
    // Held and playing are kept apart: an ambient sound may be held while none is reported as
    // playing, and the restore treats that case differently from having none at all.
    kept.ambientHeld = sound->HasAmbient();
    if (const auto ambient = sound->PlayingAmbient()) {
      kept.ambientPlaying = true;
      kept.ambientName = ambient->name;
      kept.ambientVolume = ambient->volume;
      kept.ambientLoop = ambient->loop;
    }
  }
  return kept;
}

// Runs after the replayed scene's stage has been cleared.
void MainScene::restoreScreenAfterRecall(RecallScreen kept) {
  bgImage_ = std::move(kept.background);
  bgName_ = std::move(kept.backgroundName);
  message_ = std::move(kept.message);
  parsedMessage_ = std::move(kept.parsedMessage);
  inlineWaits_ = std::move(kept.inlineWaits);
  messageLength_ = kept.messageLength;
  currentFaceImage_ = std::move(kept.face);
  isMessageRead_ = kept.isMessageRead;
  updateCounter_ = kept.updateCounter;
  completeMessage();
  // The whole message is put up at once, so the player returns to the finished text and does not
  // watch it being typed again.
  displayedText_ = message_;

  if (const auto animations = animation::GlobalManager()) {
    // Layers go back before the characters that name them. They are moved out of the snapshot,
    // which is used up by this call.
    for (auto& [name, layer] : kept.layers) animations->AddAnimation(name, std::move(layer));
  }
  for (const std::string& key : kept.tempImages) (void)trackImage(key);
  for (auto& [id, shown] : kept.characters) charManager_.Add(id, std::move(shown));
  commandPanel_->SetActiveSwitches(kept.activeSwitches);
  std::array<bool, ui::CommandPanel::kSwitchCount> on{};
  // Converts the switch number to an array index: switch 3 sets on[2]. Switches not listed stay
  // false.
  for (const std::int64_t n : kept.switchesOn) on[static_cast<std::size_t>(n - 1)] = true;
  commandPanel_->SetSwitchStates(on);
  commandPanel_->SetCurrentGroupID(kept.currentGroupID);
  commandPanel_->SetMaxGroupID(kept.maxGroupID);
  if (kept.animeSwitchIndex >= 0) commandPanel_->SetAnimeSwitchButtonIndex(kept.animeSwitchIndex);
  commandPanel_->SetZoomOn(kept.zoomOn);
  zoomFocusX_ = kept.zoomFocusX;
  zoomFocusY_ = kept.zoomFocusY;
  commandPanel_->SetState(kept.panelScreen);

  if (kept.sceneFader) *sceneFader_ = *kept.sceneFader;
  if (kept.screenFader) *screenFader_ = *kept.screenFader;
  if (kept.rain) *rainEffect_ = std::move(*kept.rain);
  if (const auto sound = audio::GlobalManager()) {
    const auto playing = sound->PlayingAmbient();
    if (kept.ambientPlaying) {
      // Left alone when the replayed scenes did not change it; else it starts again as it was.
      const audio::AudioManager::AmbientSound was{kept.ambientName, kept.ambientVolume, kept.ambientLoop};
      // No ambient sound playing now also counts as a difference, so a sound the replay stopped is
      // started again.
      if (playing != was) sound->PlayAmbient(was.name, was.volume, was.loop);
    } else if (playing || !kept.ambientHeld) {
      sound->StopAmbient();
    }
  }

  windowHidden_ = kept.windowHidden;
  // Animation mode comes back as it was, without the reset of its speeds that entering it does.
  currentState_ = kept.state == StateAnimation ? StateAnimation : StateMessage;
}

void MainScene::updateRecallGallery() {
  dirty_ = true;
  recallGallery_->Update();
  // The action is taken out as a copy before it is carried out, because both branches change the
  // gallery. An empty queue makes "play" do nothing, and other values leave the gallery open.
  const std::string action = recallGallery_->ConsumeAction();
  if (action == "play") {
    StartRecallPlayback();
  } else if (action == "close") {
    ExitRecallMode();
  }
}

void MainScene::dumpWorld(nlohmann::ordered_json& out) const {
  shopHandler_->DumpState(out["shop"]);
  nlohmann::ordered_json& recall = out["recall"];
  recall["in_recall_mode"] = inRecallMode_;
  // The gallery is created on the first visit to recall mode; until then these empty values keep
  // the keys present in the dump.
  if (recallGallery_) {
    recallGallery_->DumpState(recall);
  } else {
    recall["available_ids"] = nlohmann::ordered_json::array();
    recall["queue_ids"] = nlohmann::ordered_json::array();
    recall["available_scroll"] = 0;
    recall["queue_scroll"] = 0;
    recall["pending_action"] = "";
  }
  // During recall gameVars_ is the copy, so the player's real record is written out separately.
  if (inRecallMode_ && recallSavedGameVars_) recall["saved_game_variables"] = recallSavedGameVars_->ToJSONValue();
}

}  // namespace velmora::scenes
