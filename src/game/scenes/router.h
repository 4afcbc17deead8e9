#pragma once
// The one place that makes scenes and puts them into the slot. A scene asks the router for the
// next one; nothing else writes the slot. A new scene is made current before it runs anything
// that may itself ask for another scene, so such a request is never overwritten.
#include <memory>
#include <string>
#include <string_view>

#include "game/assets/scenario_command.h"
#include "game/state/variables.h"

namespace velmora::ui {
class SaveLoadWindow;
}

namespace velmora::scenes {

class MainScene;
class MapScene;
struct PlayToggles;

// The program's first scene, the logo; called once the renderer exists, so that the first
// pictures decode.
void StartFirstScene();

// A story scene on a loaded script, from a label (empty: the start), with the given variables.
// Returns the scene (it may already have handed the slot on, e.g. to the map).
std::shared_ptr<MainScene> GoToStory(assets::ScriptPtr script, std::shared_ptr<state::GameVariables> vars,
                                     const std::string& label, const PlayToggles* toggles = nullptr);
// The same from a script path of the content tree; a script that does not load is logged and
// leads to the title scene.
std::shared_ptr<MainScene> GoToStoryFile(std::string_view path, std::shared_ptr<state::GameVariables> vars,
                                         const std::string& label, const PlayToggles* toggles = nullptr);

void GoToTitle();
// After the logo: the language choice until one was ever made, then the title.
void GoToFrontAfterLogo();
// A new game: the name input with fresh variables; it starts the opening with the names.
void GoToNameInput(std::shared_ptr<state::GameVariables> vars);

// The town map on a map file of the content tree (scenarios/ included) with the given variables,
// opened at a label, made current.
std::shared_ptr<MapScene> GoToMap(std::string_view path, std::shared_ptr<state::GameVariables> vars,
                                  const std::string& label);

// Loads a save slot and resumes on its map with its variables. Fails (changing nothing) for a
// slot that does not load, a save without variables, or a map path that is empty, absolute or
// climbs out of the scenarios folder.
[[nodiscard]] Result<> ResumeFromSave(int slot);
// The same from a load window: a successful load hides it; a failed one is logged as "Load
// failed: ..." and the window stays, showing what the folder holds now.
void ResumeFromSaveIn(ui::SaveLoadWindow& window, int slot);
// Shows the window in load mode, resuming from the slot picked; close hides it.
void ShowResumeLoadWindow(ui::SaveLoadWindow& window);

}  // namespace velmora::scenes
