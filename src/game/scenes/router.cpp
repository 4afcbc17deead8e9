#include "game/scenes/router.h"

#include <algorithm>
#include <filesystem>

#include "game/assets/assets.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/scene.h"
#include "game/scenes/title_scene.h"
#include "game/state/read_history.h"
#include "game/state/save_slots.h"
#include "platform/log.h"

namespace velmora::scenes {

namespace {

std::shared_ptr<state::GameVariables> FreshVariables() {
  return std::make_shared<state::GameVariables>(state::NewGameVariables());
}

}  // namespace

void StartFirstScene() {
  // The front scenes (logo, language selection) are not there yet: a new game starts on the
  // opening straight away.
  if (auto opening = assets::OpeningScript()) {
    GoToStory(std::move(opening), FreshVariables(), "");
    return;
  }
  GoToTitle();
}

std::shared_ptr<MainScene> GoToStory(assets::ScriptPtr script, std::shared_ptr<state::GameVariables> vars,
                                     const std::string& label, const PlayToggles* toggles) {
  auto scene = MainScene::NewMainSceneWithVariables(std::move(script), std::move(vars), label);
  if (toggles != nullptr) scene->ApplyToggles(*toggles);
  SetScene(scene);
  scene->Start();
  return scene;
}

std::shared_ptr<MainScene> GoToStoryFile(std::string_view path, std::shared_ptr<state::GameVariables> vars,
                                         const std::string& label, const PlayToggles* toggles) {
  auto script = assets::LoadScript(path);
  if (!script) {
    log::Printf("Error loading new scenario: {}", script.error());
    GoToTitle();
    return nullptr;
  }
  return GoToStory(std::move(*script), std::move(vars), label, toggles);
}

void GoToTitle() {
  // The player may quit from the title: the read marks go to disk first.
  (void)state::FlushReadHistory();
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
  const bool climbs = std::any_of(mapFile.begin(), mapFile.end(), [](const auto& part) { return part == ".."; });
  if (saved->MapFile.empty() || mapFile.is_absolute() || climbs) {
    return Fail("save slot {} names no usable map file: '{}'", slot, saved->MapFile);
  }
  GoToMap("scenarios/" + saved->MapFile, std::make_shared<state::GameVariables>(std::move(*saved->GameVariables)),
          saved->MapLabel);
  return {};
}

}  // namespace velmora::scenes
