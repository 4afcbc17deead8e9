#pragma once
// The content records that scripts and the recall list carry. They are plain data read from JSON
// only; absent keys give zero values, and the fields marked optional tell "absent" from 0/false.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/types/json_read.h"
#include "platform/error.h"

namespace velmora::types {

// Text in several languages. A plain JSON string stands for the Japanese text.
struct LocalizedString {
  std::map<std::string, std::string> texts{};  // language code -> text

  // The current language's text, else the Japanese one, else any; defined with the language state.
  [[nodiscard]] const std::string& Get() const;
  // The same for a given language.
  [[nodiscard]] const std::string& Get(const std::string& language) const;

  bool operator==(const LocalizedString&) const = default;
};

// One test on the game variables.
struct MapCondition {
  std::string Type{};
  std::string Character{};
  std::string Skill{};
  std::string Name{};
  std::string Operator{};
  std::int64_t IntValue = 0;
  std::string StrValue{};
  bool BoolValue = false;

  bool operator==(const MapCondition&) const = default;
};

// One option of a choice list.
struct Choice {
  LocalizedString Text{};
  std::string Destination{};
  std::string Target{};
  std::vector<MapCondition> Conditions{};

  bool operator==(const Choice&) const = default;
};

struct ShopEffect {
  std::string Type{};
  std::string Name{};
  std::int64_t Amount = 0;
  std::int64_t IntValue = 0;
  bool BoolVal = false;
  std::string StrValue{};
  std::string Target{};
  std::string File{};

  bool operator==(const ShopEffect&) const = default;
};

struct ShopItem {
  std::string ID{};
  LocalizedString Name{};
  LocalizedString Description{};
  std::int64_t Price = 0;
  std::vector<MapCondition> Conditions{};
  std::vector<ShopEffect> Effects{};

  bool operator==(const ShopItem&) const = default;
};

// One entry of the recall gallery.
struct RecallSceneDefinition {
  std::string ID{};
  LocalizedString Name{};
  std::string File{};
  std::string StartTarget{};
  std::vector<MapCondition> Conditions{};

  bool operator==(const RecallSceneDefinition&) const = default;
};

// A sound played when a layer reaches a frame.
struct SETrigger {
  std::int64_t Frame = 0;
  std::string SE{};
  double Volume = 0;
  std::vector<std::int64_t> Switch{};

  bool operator==(const SETrigger&) const = default;
};

// A picture shown while a layer is within a frame range.
struct ImageTrigger {
  std::int64_t StartFrame = 0;
  std::int64_t EndFrame = 0;
  std::string Folder{};
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::vector<std::int64_t> Switch{};
  double Probability = 0;
  std::map<std::string, double> Weights{};

  bool operator==(const ImageTrigger&) const = default;
};

// One sprite-animation layer of a character.
struct AnimationInfo {
  std::string Name{};
  std::vector<std::int64_t> Switch{};
  std::optional<bool> PlayOnStart{};
  std::optional<std::int64_t> X{};
  std::optional<std::int64_t> Y{};
  bool NoZoom = false;
  std::optional<std::int64_t> ZoomX{};
  std::optional<std::int64_t> ZoomY{};

  // Runtime fields, filled by set expansion and never read from JSON, go below.
  std::int64_t SetLoopCount = 0;    // cycles of this layer's composition entry
  std::int64_t SetIndex = 0;        // index of that entry in its composed set
  std::int64_t TotalSets = 0;       // number of entries in that composed set
  std::string NextAnimationName{};  // layer that takes over; empty outside composed sets
  std::int64_t CurrentLoopCount = 0;
  std::vector<SETrigger> SETriggers{};  // the set-level triggers of the layer's set
  std::vector<ImageTrigger> ImageTriggers{};

  bool operator==(const AnimationInfo&) const = default;
};

// One entry of a composed set: which set plays, and for how many cycles.
struct SetComposition {
  std::int64_t SetID = 0;
  std::int64_t LoopCount = 0;

  bool operator==(const SetComposition&) const = default;
};

// One pose of a character: layers playing together, or a circle of other sets.
struct AnimationSet {
  std::int64_t SetID = 0;
  std::vector<AnimationInfo> Animations{};
  std::vector<SetComposition> ComposedOf{};
  std::vector<SETrigger> SETriggers{};
  std::vector<ImageTrigger> ImageTriggers{};
  std::optional<std::int64_t> X{};
  std::optional<std::int64_t> Y{};
  std::optional<std::int64_t> ZoomFocusX{};
  std::optional<std::int64_t> ZoomFocusY{};

  bool operator==(const AnimationSet&) const = default;
};

// One intensity level: the sets the player cycles through.
struct AnimationGroup {
  std::int64_t GroupID = 0;
  std::vector<AnimationSet> Sets{};

  bool operator==(const AnimationGroup&) const = default;
};

// A string is the Japanese text; an object maps language codes to texts.
[[nodiscard]] Result<> ReadJson(const Json& json, LocalizedString& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, MapCondition& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, Choice& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, ShopEffect& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, ShopItem& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, RecallSceneDefinition& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, SETrigger& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, ImageTrigger& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, AnimationInfo& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, SetComposition& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, AnimationSet& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, AnimationGroup& out, const JsonPath& path);

}  // namespace velmora::types
