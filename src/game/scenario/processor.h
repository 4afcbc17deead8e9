#pragma once
// Executes one script command at a time for the story scene: changes the game variables itself
// and asks the scene for everything visible or audible. For each command it answers which
// command runs next and whether the scene must stop and wait.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/assets/scenario_command.h"
#include "game/scenario/scene_control.h"
#include "game/state/variables.h"
#include "platform/graphics.h"

namespace velmora::scenario {

struct StepResult {
  std::int64_t next = 0;
  bool wait = false;
  bool operator==(const StepResult&) const = default;
};

// The scene has already replaced the script and set its own position.
inline constexpr StepResult kScenarioReplaced{-999, true};

using LabelMap = std::unordered_map<std::string, std::size_t>;

class Processor {
 public:
  Processor(state::GameVariables* gameVars, LabelMap labelMap, SceneControl* control)
      : gameVars_(gameVars), labelMap_(std::make_shared<const LabelMap>(std::move(labelMap))), control_(control) {}

  void SetGameVars(state::GameVariables* gameVars) { gameVars_ = gameVars; }
  void SetLabelMap(LabelMap labelMap) { labelMap_ = std::make_shared<const LabelMap>(std::move(labelMap)); }
  // Uses a map that never changes (a loaded script's) without a copy, so a load costs the same
  // however many labels its script has.
  void ShareLabelMap(std::shared_ptr<const LabelMap> labelMap) { labelMap_ = std::move(labelMap); }
  [[nodiscard]] const LabelMap& Labels() const { return *labelMap_; }

  [[nodiscard]] StepResult Process(const assets::ScenarioCommand& command, std::int64_t index);
  [[nodiscard]] std::string ReplaceVariables(std::string_view text) const;

 private:
  [[nodiscard]] StepResult jumpTo(std::string_view label, std::int64_t index) const;
  [[nodiscard]] StepResult jump(std::string_view label, std::int64_t index) const;
  [[nodiscard]] StepResult branch(bool condition, const assets::ScenarioCommand& command, std::int64_t index) const;

  state::GameVariables* gameVars_;
  std::shared_ptr<const LabelMap> labelMap_;
  SceneControl* control_;
};

// "#RRGGBB" or "RRGGBB" to an opaque colour; anything else is opaque black.
[[nodiscard]] platform::Color parseHexColor(std::string_view text);

}  // namespace velmora::scenario
