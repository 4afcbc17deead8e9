#pragma once
// Expansion of a character's animation sets into flat lists of concrete layers. A composed set
// plays other sets one after another in an endless circle; expanding it copies their layers under
// derived names and links each layer to the one that takes over from it:
//
//   <layer>_composed<s>                 layer <layer> of a base set, copied into composed set s
//   GAP:<first>_layer<j>_composed<s>    stand-in for layer j of an entry whose base set has fewer
//                                       layers; <first> names that set's first layer
//
// Every entry contributes the same number of layers, so layer j of each entry hands over to layer
// j of the next and the circle is only ever broken by a missing base set.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/types/types.h"

namespace velmora::character {

// The set's x (or y) when it has one, else fallback.
[[nodiscard]] std::int64_t GetX(const types::AnimationSet& set, std::int64_t fallback);
[[nodiscard]] std::int64_t GetY(const types::AnimationSet& set, std::int64_t fallback);

// Sets with layers keyed by identifier; of two with one identifier the later is kept.
using BaseSetTable = std::map<std::int64_t, types::AnimationSet>;

// The sets with layers (each layer carrying its set's triggers), in order, followed by every set
// with a composed_of expanded, in order. A set with neither is dropped; a set with both is listed
// twice. The position in this list is the set index a character records.
[[nodiscard]] std::vector<types::AnimationSet> ExpandAnimationSets(const std::vector<types::AnimationSet>& sets);

// How many layers ExpandAnimationSets would make, counted without making them (saturating).
// A composed set makes entries x layers copies, so a short script can ask for millions.
[[nodiscard]] std::uint64_t ExpandedLayerCount(const std::vector<types::AnimationSet>& sets);

// Layers one character may expand to; far above any real scene (a few dozen).
inline constexpr std::uint64_t kMaxLayersPerCharacter = 4096;

// The set at which a character's layers, counted over its plain sets and then each group's sets,
// pass kMaxLayersPerCharacter; nullptr when they stay within it.
[[nodiscard]] const types::AnimationSet* FindOversizedSet(const std::vector<types::AnimationSet>& sets,
                                                          const std::vector<types::AnimationGroup>& groups);

// A layer's base animation name: cut at the last "_group" (when groupStep), then at the first
// "_composed"; a gap layer ("GAP:<first>_layer<j>...") names its entry's first layer's animation.
[[nodiscard]] std::string BaseName(std::string_view name, bool groupStep);
[[nodiscard]] bool IsGapLayer(std::string_view name);
// The command-panel switches a set uses: its layers' switch lists, its layers' image triggers'
// lists and its own image triggers' lists, as absolute values, zeros dropped.
[[nodiscard]] std::vector<std::int64_t> SetSwitchNumbers(const types::AnimationSet& set);

// One composed set expanded against the base sets.
[[nodiscard]] types::AnimationSet expandComposedSet(const BaseSetTable& table, const types::AnimationSet& composed);

}  // namespace velmora::character
