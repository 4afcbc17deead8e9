#pragma once
// The town map between story scenes: a background and the locations whose conditions hold, each
// a picture to tap. A tap fades out, writes an autosave pointing back to this map, and starts
// the location's story at its label. The command panel stands beside it in map mode.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/effects/fader.h"
#include "game/scenes/scene.h"
#include "game/state/variables.h"
#include "game/types/map_data.h"
#include "game/ui/image_button.h"
#include "game/ui/nineslice.h"
#include "game/ui/static_layer.h"

namespace velmora::ui {
class CommandPanel;
class ConfigWindow;
class SaveLoadWindow;
}  // namespace velmora::ui

namespace velmora::scenes {

// A location shown on the map, as it was placed.
struct MapLocation {
  ui::ImageButton button;
  std::string image;
  std::string destination;
  std::string target;
};

class MapScene final : public Scene {
 public:
  // A map on a file of the content tree (scenarios/ included), with the variables that travel
  // from scene to scene, opened at a label (empty: the top-level map).
  [[nodiscard]] static std::shared_ptr<MapScene> NewMapSceneWithVars(std::string mapFile,
                                                                     std::shared_ptr<state::GameVariables> vars,
                                                                     std::string label);
  ~MapScene() override;

  [[nodiscard]] Result<> Update() override;
  void Draw(platform::Image& screen) override;
  [[nodiscard]] std::string_view Kind() const override { return "map"; }
  void DumpState(nlohmann::ordered_json& out) const override;
  [[nodiscard]] bool NeedsRedraw() const override { return dirty_; }

  [[nodiscard]] std::pair<std::string, std::string> GetCurrentMapInfo() const {
    return {currentMapFile_, currentLabel_};
  }
  // An autosave of the variables pointing back to this map and label.
  [[nodiscard]] Result<> ExecuteAutoSave();

  [[nodiscard]] const std::vector<MapLocation>& Locations() const { return locations_; }
  [[nodiscard]] bool IsTransitioning() const { return isTransitioning_; }
  [[nodiscard]] const effects::Fader& SceneFader() const { return *fader_; }
  [[nodiscard]] const state::GameVariables& Variables() const { return *gameVars_; }
  [[nodiscard]] ui::CommandPanel& Panel() { return *commandPanel_; }
  [[nodiscard]] ui::SaveLoadWindow& SaveLoad() { return *saveLoadWindow_; }
  [[nodiscard]] ui::ConfigWindow& Config() { return *configWindow_; }

 private:
  MapScene(std::string mapFile, std::shared_ptr<state::GameVariables> vars, std::string label);
  void loadMapData();
  void clickLocation(const std::string& destination, const std::string& target);
  void depart(const std::string& destination, const std::string& target);
  void saveToSlot(int slot);
  void loadFromSlot(int slot);

  std::optional<ui::NineSlice> windowNine_;
  ui::StaticLayer frames_;
  platform::ImagePtr bgImage_;
  std::string bgName_;
  std::vector<MapLocation> locations_;
  std::shared_ptr<state::GameVariables> gameVars_;
  std::unique_ptr<effects::Fader> fader_;
  std::shared_ptr<ui::CommandPanel> commandPanel_;
  std::unique_ptr<ui::SaveLoadWindow> saveLoadWindow_;
  std::unique_ptr<ui::ConfigWindow> configWindow_;
  bool isInConfig_ = false;
  bool isTransitioning_ = false;
  std::function<void()> transitionCallback_;
  bool fadeInOnStart_ = false;
  bool fadeOutOnExit_ = false;
  platform::Color fadeColor_{0, 0, 0, 255};
  double fadeDuration_ = 1.0;
  std::string currentLabel_;
  std::string currentMapFile_;
  bool dirty_ = true;
};

// The background whose conditions hold first, else the default.
[[nodiscard]] std::string resolveBackground(const std::string& defaultImage,
                                            const std::vector<types::ConditionalBackground>& backgrounds,
                                            const state::GameVariables& vars);

// The map's fade colour: "#RRGGBB" or "RRGGBB", read pair by pair; a pair that is not
// hexadecimal leaves its channel and the later ones at 0 (unlike a script's fade, which turns
// black). Any other length is opaque black.
[[nodiscard]] platform::Color parseHexColor(std::string_view text);

// A map file as saves store it: without its "scenarios/" prefix.
[[nodiscard]] std::string SavedMapFile(const std::string& mapFile);

}  // namespace velmora::scenes
