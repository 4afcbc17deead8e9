#pragma once
// The story scene's stage: the characters currently shown, keyed by the identifier that showed
// them, drawn in layer order. A character is a single picture or a stack of sprite-animation
// layers taken from its current set, each drawn through the animation manager.
//
// All character, layer and focus coordinates are picture-area coordinates (the 704 x 396 area
// beside the command panel); the stage adds the panel offset where it draws onto the screen, so
// nothing moves relative to the picture when the panel changes sides.
//
// Three drawing passes: the normal one onto the screen, the one into the zoom buffer (layers
// marked no_zoom left out), and the one drawing only those no_zoom layers onto the screen,
// unzoomed, over the zoomed picture.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/animation/animation.h"
#include "game/types/types.h"
#include "platform/graphics.h"

namespace velmora::character {

struct Character {
  platform::ImagePtr Image;                        // drawn only when there are no layers at all
  std::vector<types::AnimationInfo> Animations;    // plain layer list (no sets, no groups)
  std::vector<types::AnimationSet> AnimationSets;  // expanded sets, when there are no groups
  std::vector<types::AnimationGroup> AnimationGroups;
  std::int64_t CurrentSetIndex = 0;
  std::int64_t CurrentGroupID = 1;
  std::int64_t RelativeX = 0;
  std::int64_t Y = 0;
  std::int64_t Layer = 10;
  double Scale = 1;

  // The first group whose identifier is CurrentGroupID, or nullptr.
  [[nodiscard]] const types::AnimationGroup* getCurrentGroup() const;
  [[nodiscard]] const types::AnimationSet* CurrentSet() const;
  // The layers of the current set; the plain list without sets or groups; else none.
  [[nodiscard]] const std::vector<types::AnimationInfo>& getCurrentAnimInfos() const;
  // Screen x of the origin with the panel offset panelOffset.
  [[nodiscard]] std::int64_t GetAbsoluteX(int panelOffset) const;
  [[nodiscard]] std::int64_t GetCurrentY() const;
  // Every layer name of every set of every group (or of every set), then of the plain list.
  void ForEachLayerName(const std::function<void(const std::string&)>& visit) const;
};

// Switch n of the command panel: nullopt when the panel has no such switch, else whether it is on.
using SwitchLookup = std::function<std::optional<bool>(std::int64_t n)>;

// Does a layer's switch list let it show? 0 is ignored; n > 0 needs switch n to exist and be on;
// n < 0 needs switch -n to be missing or off.
[[nodiscard]] bool SwitchesAllow(const std::vector<std::int64_t>& switches, const SwitchLookup& lookup);

class Manager {
 public:
  Manager() = default;
  explicit Manager(SwitchLookup switches) : switches_(std::move(switches)) {}

  // Enters a character, replacing one of the same identifier.
  void Add(const std::string& id, Character character);
  void Remove(const std::string& id);
  [[nodiscard]] Character* Get(const std::string& id);
  [[nodiscard]] const std::map<std::string, Character>& GetAll() const { return visibleCharacters_; }
  void Clear();

  // animations may be null (nothing animated is drawn then). panelOffset is the main offset.
  void Draw(platform::Image& target, animation::Manager* animations, int panelOffset);
  void DrawToBuffer(platform::Image& buffer, animation::Manager* animations);
  void DrawNoZoom(platform::Image& target, animation::Manager* animations, int panelOffset);

  // Picture-area point the zoom view centres on: the topmost character's set focus when one has
  // both coordinates, else the middle of everything playing, else the area's centre.
  [[nodiscard]] std::pair<int, int> GetZoomFocusPoint(const animation::Manager* animations) const;

  // Characters in drawing order: by layer, then by identifier.
  [[nodiscard]] const std::vector<const std::pair<const std::string, Character>*>& getSortedCharacters() const {
    return sorted_;
  }
  // Whether the normal pass draws this layer of this character now.
  [[nodiscard]] bool IsLayerDrawn(const types::AnimationInfo& layer, const animation::Manager* animations) const;

 private:
  enum class Pass { Normal, Buffer, NoZoom };
  void drawInternal(platform::Image& target, animation::Manager* animations, int panelOffset, Pass pass);
  void resort();

  std::map<std::string, Character> visibleCharacters_;
  std::vector<const std::pair<const std::string, Character>*> sorted_;  // rebuilt on every change
  SwitchLookup switches_;
};

}  // namespace velmora::character
