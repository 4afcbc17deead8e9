/*
 * Turns a character's configured sets into sets ready to play, building each composed set as a
 * chain of renamed layers that hand over to one another. Expansion registers the sets with layers
 * of their own first and then resolves the composed ones against that table, so a composed set may
 * refer to a set listed after it. The layer counts follow the same rules without building
 * anything, which lets a size limit be tested before expansion. The names made here carry a gap
 * prefix and a composed suffix that BaseName strips again, so both sides must agree on their form.
 */
#include "game/character/sets.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "platform/log.h"

namespace velmora::character {

namespace {

const types::AnimationSet* FindBaseSet(const BaseSetTable& table, std::int64_t id) {
  const auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

// GapName("idle", 2, "_composed7") gives "GAP:idle_layer2_composed7". IsGapLayer and BaseName rely
// on this shape.
std::string GapName(std::string_view first, std::size_t layer, std::string_view suffix) {
  return fmt::format("GAP:{}_layer{}{}", first, layer, suffix);
}

// The layer that takes over layer j of an entry: layer j of the next entry's base set, or the
// gap layer that stands in for it there.
std::string SuccessorName(const types::AnimationSet* next, std::size_t layer, std::string_view suffix) {
  // The result has to match, letter for letter, the name expandComposedSet gives layer j of the
  // next entry; otherwise the hand-over names a layer that does not exist.
  if (next != nullptr && layer < next->Animations.size()) return next->Animations[layer].Name + std::string(suffix);
  const std::string_view first =
      next != nullptr && !next->Animations.empty() ? std::string_view(next->Animations.front().Name) : "unknown";
  return GapName(first, layer, suffix);
}

}  // namespace

std::int64_t GetX(const types::AnimationSet& set, std::int64_t fallback) { return set.X.value_or(fallback); }
std::int64_t GetY(const types::AnimationSet& set, std::int64_t fallback) { return set.Y.value_or(fallback); }

// The result lists sets with layers first, then composed ones, so its indices can differ from the
// input's: a composed set followed by a plain one comes out the other way round. A set with
// neither is dropped, and a set with both appears twice.
std::vector<types::AnimationSet> ExpandAnimationSets(const std::vector<types::AnimationSet>& sets) {
  std::vector<types::AnimationSet> result;
  BaseSetTable table;
  for (const types::AnimationSet& set : sets) {
    if (set.Animations.empty()) continue;
    types::AnimationSet base = set;
    for (types::AnimationInfo& layer : base.Animations) {
      // The set's triggers replace whatever the layer itself carried.
      layer.SETriggers = set.SETriggers;
      layer.ImageTriggers = set.ImageTriggers;
    }
    log::Printf("Registered base set {} with {} animations", base.SetID, base.Animations.size());
    // With a repeated SetID the later set wins in the table, while both stay in the result. The
    // table must take its copy before base is moved away.
    table.insert_or_assign(base.SetID, base);
    result.push_back(std::move(base));
  }
  for (const types::AnimationSet& set : sets) {
    // Composed sets never enter the table, so one cannot be built from another and no cycle can
    // arise.
    if (!set.ComposedOf.empty()) result.push_back(expandComposedSet(table, set));
  }
  return result;
}

namespace {

// A wrapped total could fall back under the layer limit; a saturated one stays above it.
std::uint64_t SaturatingAddU(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint64_t>::max() : sum;
}

std::uint64_t SaturatingMulU(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::uint64_t>::max() : product;
}

// Layers the expansion gives a set: its own, or for a composed set entries found x widest entry.
std::uint64_t ComposedLayerCount(const std::map<std::int64_t, std::size_t>& baseLayers,
                                 const types::AnimationSet& composed) {
  // Entries with unknown ids add nothing and repeated ones count each time: entries of 3 and 5
  // layers plus an unknown id give 2 x 5 = 10, since shorter entries are padded to the widest.
  std::uint64_t widest = 0;
  std::uint64_t found = 0;
  for (const types::SetComposition& entry : composed.ComposedOf) {
    const auto it = baseLayers.find(entry.SetID);
    if (it == baseLayers.end()) continue;
    widest = std::max<std::uint64_t>(widest, it->second);
    ++found;
  }
  return SaturatingMulU(found, widest);
}

// Calls visit with each source set and its layer count, in the order ExpandAnimationSets produces
// them, until visit returns false. A set with both layers and a composition is visited twice, as
// it is also expanded twice.
template <typename Visit>
void CountLayers(const std::vector<types::AnimationSet>& sets, Visit visit) {
  std::map<std::int64_t, std::size_t> baseLayers;
  for (const types::AnimationSet& set : sets) {
    if (set.Animations.empty()) continue;
    baseLayers.insert_or_assign(set.SetID, set.Animations.size());
    if (!visit(set, set.Animations.size())) return;
  }
  for (const types::AnimationSet& set : sets) {
    if (!set.ComposedOf.empty() && !visit(set, ComposedLayerCount(baseLayers, set))) return;
  }
}

}  // namespace

// Sets of 2 and 4 layers and a composed set of both give 2 + 4 + 2 x 4 = 14.
std::uint64_t ExpandedLayerCount(const std::vector<types::AnimationSet>& sets) {
  std::uint64_t total = 0;
  CountLayers(sets, [&](const types::AnimationSet&, std::uint64_t layers) {
    total = SaturatingAddU(total, layers);
    return true;
  });
  return total;
}

// Returns the set at which the running total first passes the limit, which need not be the
// largest, or nullptr if the total stays within it; exactly the limit is allowed. The total runs
// on through all groups, and the pointer refers into the caller's vectors.
const types::AnimationSet* FindOversizedSet(const std::vector<types::AnimationSet>& sets,
                                            const std::vector<types::AnimationGroup>& groups) {
  std::uint64_t total = 0;
  const types::AnimationSet* over = nullptr;
  const auto count = [&](const types::AnimationSet& set, std::uint64_t layers) {
    total = SaturatingAddU(total, layers);
    if (total <= kMaxLayersPerCharacter) return true;
    over = &set;
    return false;
  };
  CountLayers(sets, count);
  for (const types::AnimationGroup& group : groups) {
    // The total stays over the limit, so without this test a later group's first counted set would
    // replace the one found.
    if (over == nullptr) CountLayers(group.Sets, count);
  }
  return over;
}

// Suffixes come off from the outside in: with groupStep, "GAP:idle_layer2_composed7_group3" loses
// "_group3", then "_composed7", then the gap parts, leaving "idle".
std::string BaseName(std::string_view name, bool groupStep) {
  if (groupStep) {
    if (const auto group = name.rfind("_group"); group != std::string_view::npos) name = name.substr(0, group);
  }
  if (const auto composed = name.find("_composed"); composed != std::string_view::npos) {
    name = name.substr(0, composed);
  }
  // Only gap names lose "_layer", so an ordinary "hair_layer1" keeps its name. Searching from the
  // end also keeps it in "GAP:hair_layer1_layer2".
  if (IsGapLayer(name)) {
    name.remove_prefix(4);
    if (const auto layer = name.rfind("_layer"); layer != std::string_view::npos) name = name.substr(0, layer);
  }
  return std::string(name);
}

bool IsGapLayer(std::string_view name) { return name.starts_with("GAP:"); }

// Gives the switch numbers without their sign, so {3, -5, 0} yields 3 and 5. Duplicates are kept,
// and are likely after expansion, when every layer holds a copy of its set's triggers.
std::vector<std::int64_t> SetSwitchNumbers(const types::AnimationSet& set) {
  std::vector<std::int64_t> numbers;
  const auto take = [&](const std::vector<std::int64_t>& switches) {
    for (const std::int64_t n : switches) {
      // The lowest int64 has no absolute value; no panel has such a switch anyway.
      if (n == 0 || n == std::numeric_limits<std::int64_t>::min()) continue;
      numbers.push_back(n < 0 ? -n : n);
    }
  };
  for (const types::AnimationInfo& layer : set.Animations) take(layer.Switch);
  for (const types::AnimationInfo& layer : set.Animations) {
    for (const types::ImageTrigger& trigger : layer.ImageTriggers) take(trigger.Switch);
  }
  for (const types::ImageTrigger& trigger : set.ImageTriggers) take(trigger.Switch);
  return numbers;
}

// Lays out a grid of entries by layers in which layer j of one entry names layer j of the next.
// With SetID 7, entry A (a0, a1) and entry B (b0), a1_composed7 leads to GAP:b0_layer1_composed7,
// which leads back to a1_composed7.
types::AnimationSet expandComposedSet(const BaseSetTable& table, const types::AnimationSet& composed) {
  types::AnimationSet result;
  result.SetID = composed.SetID;
  result.X = composed.X;
  result.Y = composed.Y;
  result.ZoomFocusX = composed.ZoomFocusX;
  result.ZoomFocusY = composed.ZoomFocusY;
  result.SETriggers = composed.SETriggers;
  result.ImageTriggers = composed.ImageTriggers;
  // The suffix keeps these copies apart from the base set's own layers and from other composed
  // sets using the same base.
  const std::string suffix = fmt::format("_composed{}", composed.SetID);

  // Stays 0 when no entry is found, and the result then has no layers.
  std::size_t layerCount = 0;
  for (const types::SetComposition& entry : composed.ComposedOf) {
    if (const types::AnimationSet* base = FindBaseSet(table, entry.SetID)) {
      layerCount = std::max(layerCount, base->Animations.size());
    }
  }
  log::Printf("Expanding composed set {}: max layers aligned to {}", composed.SetID, layerCount);

  const std::size_t entries = composed.ComposedOf.size();
  for (std::size_t i = 0; i < entries; ++i) {
    const types::SetComposition& entry = composed.ComposedOf[i];
    const types::AnimationSet* base = FindBaseSet(table, entry.SetID);
    if (base == nullptr) {
      log::Printf("Warning: Referenced set_id {} not found", entry.SetID);
      continue;
    }
    // The remainder makes the last entry lead back to the first; a single entry follows itself.
    const types::AnimationSet* next = FindBaseSet(table, composed.ComposedOf[(i + 1) % entries].SetID);
    const types::AnimationInfo first = base->Animations.empty() ? types::AnimationInfo{} : base->Animations.front();
    for (std::size_t j = 0; j < layerCount; ++j) {
      types::AnimationInfo layer;
      if (j < base->Animations.size()) {
        layer = base->Animations[j];
        layer.Name += suffix;
      } else {
        // Keeps time with the entry (same frames and rate as its first layer) but is never drawn.
        layer = first;
        layer.Name = GapName(first.Name, j, suffix);
        layer.Switch.clear();
      }
      // Only the first entry's layers start with the set; the rest are started by hand-overs.
      if (i > 0) layer.PlayOnStart = false;
      layer.SetLoopCount = entry.LoopCount;
      // The index is the place in ComposedOf and the total is its full length, so skipped entries
      // still count: with the second of three unknown, the indices are 0 and 2 of 3.
      layer.SetIndex = static_cast<std::int64_t>(i);
      layer.TotalSets = static_cast<std::int64_t>(entries);
      layer.CurrentLoopCount = 0;
      // Each layer, gap layers included, carries the triggers of its own base set; those of the
      // composed set stay on the result.
      layer.SETriggers = base->SETriggers;
      layer.ImageTriggers = base->ImageTriggers;
      layer.NextAnimationName = SuccessorName(next, j, suffix);
      result.Animations.push_back(std::move(layer));
    }
  }
  return result;
}

}  // namespace velmora::character
