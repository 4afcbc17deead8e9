/*
 * Turns the JSON text of a script into commands and packs them, with an index of their labels,
 * into one shared script. ReadJson ties each JSON key to its field; the byte overloads only view
 * their input as text and then take the same path as the text ones. The label index holds
 * positions in the command vector, so MakeScript builds both from the same vector and hands them
 * out behind a pointer to const, which keeps the positions true.
 */
#include "game/assets/scenario_command.h"

namespace velmora::assets {

namespace {

// Borrows the bytes without copying, so the view is good only while the caller's buffer lives. The
// length comes from the span; no closing zero is needed.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// A field added to ScenarioCommand is read only once it is listed here. Mind the pair "value" and
// "bool_value": the first fills the integer IntValue, the second the bool Value.
Result<> ReadJson(const types::Json& json, ScenarioCommand& out, const types::JsonPath& path) {
  using types::Field;
  return types::ReadObject(
      json, path, Field("command", out.Command), Field("animations", out.Animations),
      Field("animation_sets", out.AnimationSets), Field("animation_groups", out.AnimationGroups), Field("id", out.ID),
      Field("image", out.Image), Field("x", out.X), Field("y", out.Y), Field("layer", out.Layer),
      Field("scale", out.Scale), Field("message", out.Message), Field("scene", out.Scene), Field("file", out.File),
      Field("state", out.State), Field("duration", out.Duration), Field("color", out.Color), Field("loop", out.Loop),
      Field("volume", out.Volume), Field("set_id", out.SetID), Field("destination", out.Destination),
      Field("label", out.Label), Field("face_image", out.FaceImage), Field("choices", out.Choices),
      Field("conditions", out.Conditions), Field("name", out.Name), Field("target", out.Target),
      Field("last_name", out.LastName), Field("first_name", out.FirstName), Field("amount", out.Amount),
      Field("operator", out.Operator), Field("value", out.IntValue), Field("character", out.Character),
      Field("skill", out.Skill), Field("true_target", out.TrueTarget), Field("false_target", out.FalseTarget),
      Field("bool_value", out.Value), Field("str_value", out.StrValue), Field("delta", out.Delta),
      Field("time_of_day", out.TimeOfDay), Field("mode", out.Mode), Field("items", out.Items));
}

Result<std::vector<ScenarioCommand>> ParseScenario(std::string_view text) {
  return types::ParseArrayDocument<ScenarioCommand>(text);
}

Result<std::vector<ScenarioCommand>> ParseScenario(std::span<const std::uint8_t> bytes) {
  return ParseScenario(AsText(bytes));
}

Result<std::vector<types::RecallSceneDefinition>> ParseRecallScenes(std::string_view text) {
  return types::ParseArrayDocument<types::RecallSceneDefinition>(text);
}

Result<std::vector<types::RecallSceneDefinition>> ParseRecallScenes(std::span<const std::uint8_t> bytes) {
  return ParseRecallScenes(AsText(bytes));
}

std::unordered_map<std::string, std::size_t> BuildLabelMap(const std::vector<ScenarioCommand>& commands) {
  std::unordered_map<std::string, std::size_t> labels;
  for (std::size_t index = 0; index < commands.size(); ++index) {
    if (commands[index].Command == "label") {
      // Overwrites on purpose: with label "a" at commands 0 and 3 the map ends as a -> 3, the
      // label command's own index.
      labels.insert_or_assign(commands[index].Name, index);
    }
  }
  return labels;
}

ScriptPtr MakeScript(std::string path, std::vector<ScenarioCommand> commands) {
  auto script = std::make_shared<Script>();
  script->path = std::move(path);
  // Must come before the move below, which empties the vector the labels are read from.
  script->labels = BuildLabelMap(commands);
  script->commands = std::move(commands);
  return script;
}

}  // namespace velmora::assets
