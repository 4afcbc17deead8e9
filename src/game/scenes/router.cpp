/*
 * Builds each scene with its variables, puts it into the slot with SetScene, and picks another way
 * when something cannot be loaded. Story starts run from GoToStoryFile, which loads the script, to
 * GoToStory, which makes the scene current and then starts it; a failed load ends at the title
 * instead. Saves go through ResumeFromSave, which checks the slot and its map path before GoToMap
 * changes the scene, so a refused save leaves the current scene in place.
 */
#include "game/scenes/router.h"

#include <algorithm>
#include <filesystem>

#include "game/assets/assets.h"
#include "game/scenes/language_select_scene.h"
#include "game/scenes/logo_scene.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/name_input_scene.h"
#include "game/scenes/scene.h"
#include "game/scenes/title_scene.h"
#include "game/state/read_history.h"
#include "game/state/save_slots.h"
#include "game/state/settings.h"
#include "game/ui/save_load_window.h"
#include "platform/log.h"

namespace velmora::scenes {

void StartFirstScene() { SetScene(LogoScene::NewLogoScene()); }

void GoToFrontAfterLogo() {
  if (state::IsFirstLaunch()) {
    SetScene(LanguageSelectScene::NewLanguageSelectScene());
  } else {
    GoToTitle();
  }
}

void GoToNameInput(std::shared_ptr<state::GameVariables> vars) {
  SetScene(NameInputScene::NewNameInputScene(std::move(vars)));
}

std::shared_ptr<MainScene> GoToStory(assets::ScriptPtr script, std::shared_ptr<state::GameVariables> vars,
                                     const std::string& label, const PlayToggles* toggles) {
  auto scene = MainScene::NewMainSceneWithVariables(std::move(script), std::move(vars), label);
  // The toggles go in before Start, so the first commands of the script already run under them.
  if (toggles != nullptr) scene->ApplyToggles(*toggles);
  SetScene(scene);
  // Start may put another scene into the slot; the local pointer keeps this one alive until it
  // returns.
  scene->Start();
  return scene;
}

std::shared_ptr<MainScene> GoToStoryFile(std::string_view path, std::shared_ptr<state::GameVariables> vars,
                                         const std::string& label, const PlayToggles* toggles) {
  auto script = assets::LoadScript(path);
  if (!script) {
    log::Printf("Error loading new scenario: {}", script.error());
    GoToTitle();
    // Callers that use the result have to expect null here; the title is already current by then.
    return nullptr;
  }
  return GoToStory(std::move(*script), std::move(vars), label, toggles);
}

void GoToTitle() {
  // The player may quit from the title: the read marks go to disk first.
  (void)state::FlushReadHistory();
  // The result of the flush is ignored, so a failed write does not keep the player from the title.
  SetScene(TitleScene::NewTitleScene());
}

std::shared_ptr<MapScene> GoToMap(std::string_view path, std::shared_ptr<state::GameVariables> vars,
                                  const std::string& label) {
  auto scene = MapScene::NewMapSceneWithVars(std::string(path), std::move(vars), label);
  SetScene(scene);
  return scene;
}

Result<> ResumeFromSave(int slot) {
  auto saved = state::LoadSlot(slot);
  if (!saved) return std::unexpected(saved.error());
  const std::filesystem::path mapFile(saved->MapFile);
  // Looks at whole path parts: "../x" and "a/../x" are refused, while a name such as "a..b"
  // passes.
  const bool climbs = std::any_of(mapFile.begin(), mapFile.end(), [](const auto& part) { return part == ".."; });
  if (saved->MapFile.empty() || mapFile.is_absolute() || climbs) {
    return Fail("save slot {} names no usable map file: '{}'", slot, saved->MapFile);
  }
  // The saved path is relative to the scenarios folder, so the prefix is added after the checks,
  // which need the bare path to recognise an absolute one.
  GoToMap("scenarios/" + saved->MapFile, std::make_shared<state::GameVariables>(std::move(*saved->GameVariables)),
          saved->MapLabel);
  return {};
}

void ResumeFromSaveIn(ui::SaveLoadWindow& window, int slot) {
  if (auto resumed = ResumeFromSave(slot); !resumed) {
    log::Printf("Load failed: {}", resumed.error());
    // Reads the slots again, so the window that stays open does not go on showing an outdated
    // list.
    window.refreshSlots();
    return;
  }
  // Runs after the map scene has become current, so the window has to survive that change.
  window.Hide();
}

void ShowResumeLoadWindow(ui::SaveLoadWindow& window) {
  // The window belongs to the scene that shows it and outlives its own actions.
  window.Show(
      ui::SaveLoadMode::Load, nullptr, [&window](int slot) { ResumeFromSaveIn(window, slot); },
      [&window] { window.Hide(); });
}

}  // namespace velmora::scenes
