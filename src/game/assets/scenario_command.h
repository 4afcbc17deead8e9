#pragma once
// One command of a scenario script, the script and recall-list readers, and the label map.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/types/json_read.h"
#include "game/types/types.h"
#include "platform/error.h"

namespace velmora::assets {

// Every key is optional; which fields a command reads depends on its name.
struct ScenarioCommand {
  std::string Command{};  // exact, case-sensitive; an unknown name does nothing
  std::vector<types::AnimationInfo> Animations{};
  std::vector<types::AnimationSet> AnimationSets{};
  std::vector<types::AnimationGroup> AnimationGroups{};
  std::string ID{};
  std::string Image{};
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::int64_t Layer = 0;
  double Scale = 0;
  types::LocalizedString Message{};
  std::string Scene{};
  std::string File{};
  std::string State{};
  double Duration = 0;  // seconds
  std::string Color{};
  bool Loop = false;
  double Volume = 0;
  std::int64_t SetID = 0;
  std::string Destination{};
  std::string Label{};
  std::string FaceImage{};
  std::vector<types::Choice> Choices{};
  std::vector<types::MapCondition> Conditions{};
  std::string Name{};
  std::string Target{};
  std::string LastName{};
  std::string FirstName{};
  std::int64_t Amount = 0;
  std::string Operator{};
  std::int64_t IntValue = 0;  // key "value"
  std::string Character{};
  std::string Skill{};
  std::string TrueTarget{};
  std::string FalseTarget{};
  bool Value = false;  // key "bool_value"
  std::string StrValue{};
  std::int64_t Delta = 0;
  std::string TimeOfDay{};
  std::string Mode{};
  std::vector<types::ShopItem> Items{};

  bool operator==(const ScenarioCommand&) const = default;
};

[[nodiscard]] Result<> ReadJson(const types::Json& json, ScenarioCommand& out, const types::JsonPath& path);

// A script file: a JSON array of commands. Any fault fails the whole file; nothing is partly read.
[[nodiscard]] Result<std::vector<ScenarioCommand>> ParseScenario(std::string_view text);
[[nodiscard]] Result<std::vector<ScenarioCommand>> ParseScenario(std::span<const std::uint8_t> bytes);

// The recall list: a JSON array of gallery entries, read by the same rules.
[[nodiscard]] Result<std::vector<types::RecallSceneDefinition>> ParseRecallScenes(std::string_view text);
[[nodiscard]] Result<std::vector<types::RecallSceneDefinition>> ParseRecallScenes(std::span<const std::uint8_t> bytes);

// Label name -> command index of every "label" command; of two labels with one name the later
// wins, and an empty name is a label like any other.
[[nodiscard]] std::unordered_map<std::string, std::size_t> BuildLabelMap(const std::vector<ScenarioCommand>& commands);

// A loaded script: never changed after loading, shared by whoever plays it. A scene swaps the
// pointer it holds; a command being run stays alive in the old script until its step ends.
struct Script {
  std::string path;  // as loaded from the content tree, e.g. "scenarios/opening.json"
  std::vector<ScenarioCommand> commands;
  std::unordered_map<std::string, std::size_t> labels;
};
using ScriptPtr = std::shared_ptr<const Script>;

[[nodiscard]] ScriptPtr MakeScript(std::string path, std::vector<ScenarioCommand> commands);

}  // namespace velmora::assets
