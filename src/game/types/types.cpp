/*
 * Binds the JSON keys of the content records to their members. Except for LocalizedString, which
 * accepts two JSON shapes and is read by hand, each overload hands its whole key list to
 * ReadObject. Records nest through the member types: a group reads its sets, and a set reads its
 * animations, compositions and triggers. The path passed along records the position in the
 * document.
 */
#include "game/types/types.h"

namespace velmora::types {

Result<> ReadJson(const Json& json, LocalizedString& out, const JsonPath& path) {
  if (json.is_string()) {
    // Replaces the whole map, so earlier languages do not linger: "Hi" gives exactly {"ja": "Hi"}.
    out.texts = {{"ja", json.get_ref<const std::string&>()}};
    return {};
  }
  // Neither string nor object: a number, array, boolean or null that gets here is a type mismatch.
  if (!json.is_object()) {
    return TypeMismatch(json, path, "localized string");
  }
  // Every entry must be text: a null entry is as wrong as a number, not an empty message.
  std::map<std::string, std::string> texts;
  // An empty object skips the loop and gives an empty map, which counts as success.
  for (auto member = json.begin(); member != json.end(); ++member) {
    std::string text;
    // The string member type selects the plain text reader, not this overload. Adding the language
    // code to the path ties a failure to its entry, and the first failure ends the read.
    if (auto read = ReadJson(member.value(), text, path.Key(member.key())); !read) {
      return read;
    }
    texts.insert_or_assign(member.key(), std::move(text));
  }
  // Assigned only after every entry was read, so a failure halfway leaves out as it was.
  out.texts = std::move(texts);
  return {};
}

// The key "value" fills IntValue, while the text and boolean operands have keys of their own. Type
// and Operator are stored as plain strings and are not checked against the vocabulary tables here.
Result<> ReadJson(const Json& json, MapCondition& out, const JsonPath& path) {
  return ReadObject(json, path, Field("type", out.Type), Field("character", out.Character), Field("skill", out.Skill),
                    Field("name", out.Name), Field("operator", out.Operator), Field("value", out.IntValue),
                    Field("str_value", out.StrValue), Field("bool_value", out.BoolValue));
}

Result<> ReadJson(const Json& json, Choice& out, const JsonPath& path) {
  return ReadObject(json, path, Field("text", out.Text), Field("destination", out.Destination),
                    Field("target", out.Target), Field("conditions", out.Conditions));
}

// Unlike in a condition, the integer key here is "int_value", so the two records' keys are not
// interchangeable.
Result<> ReadJson(const Json& json, ShopEffect& out, const JsonPath& path) {
  return ReadObject(json, path, Field("type", out.Type), Field("name", out.Name), Field("amount", out.Amount),
                    Field("int_value", out.IntValue), Field("bool_value", out.BoolVal),
                    Field("str_value", out.StrValue), Field("target", out.Target), Field("file", out.File));
}

Result<> ReadJson(const Json& json, ShopItem& out, const JsonPath& path) {
  return ReadObject(json, path, Field("id", out.ID), Field("name", out.Name), Field("description", out.Description),
                    Field("price", out.Price), Field("conditions", out.Conditions), Field("effects", out.Effects));
}

Result<> ReadJson(const Json& json, RecallSceneDefinition& out, const JsonPath& path) {
  return ReadObject(json, path, Field("id", out.ID), Field("name", out.Name), Field("file", out.File),
                    Field("start_target", out.StartTarget), Field("conditions", out.Conditions));
}

Result<> ReadJson(const Json& json, SETrigger& out, const JsonPath& path) {
  return ReadObject(json, path, Field("frame", out.Frame), Field("se", out.SE), Field("volume", out.Volume),
                    Field("switch", out.Switch));
}

Result<> ReadJson(const Json& json, ImageTrigger& out, const JsonPath& path) {
  return ReadObject(json, path, Field("start_frame", out.StartFrame), Field("end_frame", out.EndFrame),
                    Field("folder", out.Folder), Field("x", out.X), Field("y", out.Y), Field("switch", out.Switch),
                    Field("probability", out.Probability), Field("weights", out.Weights));
}

// The members that set expansion fills are deliberately not bound; binding one would let content
// set runtime state.
Result<> ReadJson(const Json& json, AnimationInfo& out, const JsonPath& path) {
  return ReadObject(json, path, Field("name", out.Name), Field("switch", out.Switch),
                    Field("play_on_start", out.PlayOnStart), Field("x", out.X), Field("y", out.Y),
                    Field("no_zoom", out.NoZoom), Field("zoom_x", out.ZoomX), Field("zoom_y", out.ZoomY));
}

// The set id is stored as a bare number; nothing here checks that such a set exists.
Result<> ReadJson(const Json& json, SetComposition& out, const JsonPath& path) {
  return ReadObject(json, path, Field("set_id", out.SetID), Field("loop_count", out.LoopCount));
}

// Triggers read here belong to the set; they are not copied into its animations at this point.
Result<> ReadJson(const Json& json, AnimationSet& out, const JsonPath& path) {
  return ReadObject(json, path, Field("set_id", out.SetID), Field("animations", out.Animations),
                    Field("composed_of", out.ComposedOf), Field("se_triggers", out.SETriggers),
                    Field("image_triggers", out.ImageTriggers), Field("x", out.X), Field("y", out.Y),
                    Field("zoom_focus_x", out.ZoomFocusX), Field("zoom_focus_y", out.ZoomFocusY));
}

Result<> ReadJson(const Json& json, AnimationGroup& out, const JsonPath& path) {
  return ReadObject(json, path, Field("group_id", out.GroupID), Field("sets", out.Sets));
}

}  // namespace velmora::types
