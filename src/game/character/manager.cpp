/*
 * Works out which layers each character on the stage shows and where, then draws them or derives
 * the zoom view's centre from them. Add, Remove and Clear change the character map and at once
 * bring sorted_ into line, because its entries are plain pointers into that map. The three public
 * draw calls all go through drawInternal, which walks sorted_ from back to front. Positions stay
 * in 64 bits with saturating sums and are cut to int only when handed on, so absurd script values
 * end up at a limit instead of wrapping round.
 */
#include "game/character/manager.h"

#include <algorithm>
#include <limits>

#include "config/layout.h"

namespace velmora::character {

namespace {

// getCurrentAnimInfos returns a reference, so the empty answer needs an object that outlives the
// call.
const std::vector<types::AnimationInfo>& NoLayers() {
  static const std::vector<types::AnimationInfo> none;
  return none;
}

// Truncation toward zero into 64 bits, saturated (0 for NaN): scales and offsets come from
// scripts and sheet configurations and may be absurd.
std::int64_t Trunc(double value) { return animation::FrameIndex(value); }

// A sum can only overflow when both operands have the same sign, so the sign of b alone tells
// which limit was passed.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

int ClampToInt(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

const types::AnimationGroup* Character::getCurrentGroup() const {
  for (const types::AnimationGroup& group : AnimationGroups) {
    if (group.GroupID == CurrentGroupID) return &group;
  }
  return nullptr;
}

// Groups take precedence: once a character has one, AnimationSets is not consulted, even if
// CurrentGroupID matches no group or the index lies past the group's sets. Both cases give
// nullptr, as does a negative index.
const types::AnimationSet* Character::CurrentSet() const {
  if (CurrentSetIndex < 0) return nullptr;
  const auto index = static_cast<std::size_t>(CurrentSetIndex);
  if (!AnimationGroups.empty()) {
    const types::AnimationGroup* group = getCurrentGroup();
    return group != nullptr && index < group->Sets.size() ? &group->Sets[index] : nullptr;
  }
  return index < AnimationSets.size() ? &AnimationSets[index] : nullptr;
}

// An index or group that matches nothing gives an empty list, not the plain one; Animations counts
// only for a character with neither sets nor groups.
const std::vector<types::AnimationInfo>& Character::getCurrentAnimInfos() const {
  if (AnimationGroups.empty() && AnimationSets.empty()) return Animations;
  const types::AnimationSet* set = CurrentSet();
  return set != nullptr ? set->Animations : NoLayers();
}

// The set's X replaces RelativeX rather than adding to it, and a set X of 0 counts as given: with
// X 0, RelativeX 100 and offset 320 the result is 320.
std::int64_t Character::GetAbsoluteX(int panelOffset) const {
  const types::AnimationSet* set = CurrentSet();
  const std::int64_t x = set != nullptr && set->X ? *set->X : RelativeX;
  return SaturatingAdd(x, panelOffset);
}

std::int64_t Character::GetCurrentY() const {
  const types::AnimationSet* set = CurrentSet();
  return set != nullptr && set->Y ? *set->Y : Y;
}

// Unlike getCurrentAnimInfos, this visits the plain list even when sets or groups exist, and a
// name used by several layers is visited once for each.
void Character::ForEachLayerName(const std::function<void(const std::string&)>& visit) const {
  if (!AnimationGroups.empty()) {
    for (const types::AnimationGroup& group : AnimationGroups) {
      for (const types::AnimationSet& set : group.Sets) {
        for (const types::AnimationInfo& layer : set.Animations) visit(layer.Name);
      }
    }
  } else {
    for (const types::AnimationSet& set : AnimationSets) {
      for (const types::AnimationInfo& layer : set.Animations) visit(layer.Name);
    }
  }
  for (const types::AnimationInfo& layer : Animations) visit(layer.Name);
}

// Every entry must pass, so an empty list allows the layer. {3, -5} needs switch 3 on and switch 5
// off or missing. An empty lookup treats all switches as missing: positive entries then fail and
// negative ones pass.
bool SwitchesAllow(const std::vector<std::int64_t>& switches, const SwitchLookup& lookup) {
  for (const std::int64_t n : switches) {
    if (n == 0) continue;
    if (n > 0) {
      const std::optional<bool> on = lookup ? lookup(n) : std::nullopt;
      if (!on || !*on) return false;
    } else {
      // The lowest int64 has no positive counterpart: no such switch exists, so the test passes.
      if (n == std::numeric_limits<std::int64_t>::min()) continue;
      const std::optional<bool> on = lookup ? lookup(-n) : std::nullopt;
      if (on && *on) return false;
    }
  }
  return true;
}

// Replacing assigns into the existing map node, so a pointer from Get for this id stays valid but
// then shows the new character. The order is rebuilt because its Layer may differ.
void Manager::Add(const std::string& id, Character character) {
  visibleCharacters_.insert_or_assign(id, std::move(character));
  resort();
}

// The erased node's pointer is still in sorted_, so the list must be rebuilt before anything
// draws. An unknown id changes nothing.
void Manager::Remove(const std::string& id) {
  if (visibleCharacters_.erase(id) > 0) resort();
}

// The pointer holds until this id is removed or the stage is cleared. A Layer changed through it
// affects the drawing order only after the next resort, that is, after an Add or a Remove that
// finds its id.
Character* Manager::Get(const std::string& id) {
  const auto it = visibleCharacters_.find(id);
  return it == visibleCharacters_.end() ? nullptr : &it->second;
}

void Manager::Clear() {
  visibleCharacters_.clear();
  sorted_.clear();
}

void Manager::resort() {
  // The dictionary is in identifier order, so a stable sort by layer gives (layer, identifier):
  // characters of equal layer never swap between frames.
  sorted_.clear();
  // Map nodes do not move when others come or go, so these addresses stay good between rebuilds.
  // With a on layer 10, b on 5 and c on 10, the order becomes b, a, c.
  for (const auto& entry : visibleCharacters_) sorted_.push_back(&entry);
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const auto* a, const auto* b) { return a->second.Layer < b->second.Layer; });
}

void Manager::Draw(platform::Image& target, animation::Manager* animations, int panelOffset) {
  drawInternal(target, animations, panelOffset, Pass::Normal);
}

void Manager::DrawToBuffer(platform::Image& buffer, animation::Manager* animations) {
  drawInternal(buffer, animations, 0, Pass::Buffer);
}

void Manager::DrawNoZoom(platform::Image& target, animation::Manager* animations, int panelOffset) {
  drawInternal(target, animations, panelOffset, Pass::NoZoom);
}

// The null test must come first, since the last test dereferences animations. All three passes use
// this check after their own no_zoom filter.
bool Manager::IsLayerDrawn(const types::AnimationInfo& layer, const animation::Manager* animations) const {
  return animations != nullptr && SwitchesAllow(layer.Switch, switches_) && animations->IsAnimationPlaying(layer.Name);
}

void Manager::drawInternal(platform::Image& target, animation::Manager* animations, int panelOffset, Pass pass) {
  // In the buffer everything is in picture-area coordinates; on the screen the offset is added.
  const int offset = pass == Pass::Buffer ? 0 : panelOffset;
  for (const auto* entry : sorted_) {
    const Character& character = entry->second;
    const int baseX = ClampToInt(character.GetAbsoluteX(offset));
    const int baseY = ClampToInt(character.GetCurrentY());
    const auto& layers = character.getCurrentAnimInfos();
    const bool hasLayers =
        !character.AnimationGroups.empty() || !character.AnimationSets.empty() || !character.Animations.empty();
    // This looks at the character's lists, not at the current set: a character with sets whose
    // index matches none draws nothing, not even its Image.
    if (!hasLayers) {
      // The picture already went into the zoom buffer, so the pass over the zoomed view leaves it
      // out.
      if (character.Image && pass != Pass::NoZoom) {
        platform::DrawOptions options;
        options.Scale(static_cast<float>(character.Scale), static_cast<float>(character.Scale));
        options.Translate(static_cast<float>(baseX), static_cast<float>(baseY));
        target.DrawImage(*character.Image, options);
      }
      continue;
    }
    if (animations == nullptr) continue;
    for (const types::AnimationInfo& layer : layers) {
      if (pass == Pass::Buffer && layer.NoZoom) continue;
      if (pass == Pass::NoZoom && !layer.NoZoom) continue;
      if (!IsLayerDrawn(layer, animations)) continue;
      int x = baseX;
      int y = baseY;
      // A layer's own coordinate replaces the character's, each axis by itself. It is a
      // picture-area value, so x needs the offset again, although baseX already includes it: layer
      // X 40 with offset 320 gives 360.
      if (pass == Pass::Normal) {
        if (layer.X) x = ClampToInt(SaturatingAdd(*layer.X, offset));
        if (layer.Y) y = ClampToInt(*layer.Y);
      } else {
        // The zoom passes prefer the zoom coordinates and fall back per axis: with X 40, Y 10 and
        // only ZoomX 60 set, the layer goes to x 60 plus offset, y 10.
        const std::optional<std::int64_t> lx = layer.ZoomX ? layer.ZoomX : layer.X;
        const std::optional<std::int64_t> ly = layer.ZoomY ? layer.ZoomY : layer.Y;
        if (lx) x = ClampToInt(SaturatingAdd(*lx, offset));
        if (ly) y = ClampToInt(*ly);
      }
      animations->DrawAtPositionWithScale(target, layer.Name, x, y, character.Scale);
    }
  }
}

std::pair<int, int> Manager::GetZoomFocusPoint(const animation::Manager* animations) const {
  const std::pair<int, int> centre{config::kMainWindowWidth / 2, config::kMainWindowHeight / 2};
  // The topmost character with a focus of its own decides.
  for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
    // A set with only one of the two coordinates is passed over and the next character below is
    // tried.
    const types::AnimationSet* set = (*it)->second.CurrentSet();
    if (set != nullptr && set->ZoomFocusX && set->ZoomFocusY) {
      return {ClampToInt(*set->ZoomFocusX), ClampToInt(*set->ZoomFocusY)};
    }
  }
  if (animations == nullptr) return centre;
  // The box starts inside out, so the first sprite sets all four edges. counted guards the result,
  // as these extremes mean nothing if no sprite was found.
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t top = std::numeric_limits<std::int64_t>::max();
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
  bool counted = false;
  for (const auto* entry : sorted_) {
    const Character& character = entry->second;
    const double s = character.Scale;
    const std::int64_t ax = character.GetAbsoluteX(0);
    const std::int64_t ay = character.GetCurrentY();
    for (const types::AnimationInfo& layer : character.getCurrentAnimInfos()) {
      const animation::SpriteAnimation* sprite = animations->GetAnimation(layer.Name);
      // Playing is the only condition besides a non-empty frame; switches are not consulted, so a
      // layer they hide still widens the box.
      if (sprite == nullptr || !sprite->IsPlaying || sprite->FrameWidth == 0 || sprite->FrameHeight == 0) continue;
      const auto offsetX = static_cast<double>(sprite->OffsetX);
      const auto offsetY = static_cast<double>(sprite->OffsetY);
      // Offset and size are scaled together, relative to the character's origin: origin 100,
      // OffsetX 10, FrameWidth 200 and scale 0.5 give a left edge of 105 and a right edge of 205.
      left = std::min(left, SaturatingAdd(ax, Trunc(offsetX * s)));
      right = std::max(right, SaturatingAdd(ax, Trunc((static_cast<double>(sprite->FrameWidth) + offsetX) * s)));
      top = std::min(top, SaturatingAdd(ay, Trunc(offsetY * s)));
      bottom = std::max(bottom, SaturatingAdd(ay, Trunc((static_cast<double>(sprite->FrameHeight) + offsetY) * s)));
      counted = true;
    }
  }
  if (!counted) return centre;
  // (a + b) / 2 truncated toward zero, without overflowing: bounds of one sign are halved first.
  const auto middle = [](std::int64_t a, std::int64_t b) {
    // Bounds of opposite sign cannot overflow when added. Otherwise the two remainders restore
    // what halving lost: 5 and 7 give 2 + 3 + (1 + 1) / 2 = 6.
    if ((a < 0) != (b < 0)) return (a + b) / 2;
    return a / 2 + b / 2 + (a % 2 + b % 2) / 2;
  };
  return {ClampToInt(middle(right, left)), ClampToInt(middle(bottom, top))};
}

}  // namespace velmora::character
