/*
 * Checks how animation sets written as JSON are expanded into the layers a character plays. Base
 * sets are registered by number; a composed set then copies their layers under new names, pads
 * shorter entries with gap layers and links each layer to its counterpart in the next entry. The
 * helpers turn JSON text into sets, append a composed set 3 to two fixed base sets, and compare
 * the resulting layers field by field. Further tests cover the layer budget, which is counted
 * without expanding, and the way back from a layer name to its base animation.
 */
#include "game/character/sets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/types/json_read.h"
#include "test_support.h"

namespace velmora::character {
namespace {

using types::AnimationInfo;
using types::AnimationSet;

// A parse or decoding failure is recorded as a test failure and yields an empty list, so callers
// should check the size before indexing.
std::vector<AnimationSet> Sets(std::string_view json) {
  auto parsed = types::ParseJson(json);
  EXPECT_TRUE(parsed.has_value());
  auto sets = types::Decode<std::vector<AnimationSet>>(parsed.value_or(types::Json::array()));
  EXPECT_TRUE(sets.has_value()) << (sets ? "" : sets.error().message);
  return sets.value_or(std::vector<AnimationSet>{});
}

// What a test states about one expanded layer.
struct Layer {
  std::string name;
  // No value means that play_on_start was absent from the JSON, which is kept apart from an
  // explicit false.
  std::optional<bool> playOnStart;
  std::int64_t loopCount;
  // Position of the source entry within composed_of, counted from 0; entries whose set is missing
  // still use up a number.
  std::int64_t index;
  // Name of the layer that follows this one; it may be the layer itself or a name that no layer
  // has.
  std::string next;
};

// The size check comes first and leaves the helper on a mismatch, so the loop can't index past the
// end. The total is the same for the whole set, and a freshly expanded layer must have its running
// loop count at 0.
void ExpectLayers(const AnimationSet& set, const std::vector<Layer>& expected, std::int64_t totalSets) {
  ASSERT_EQ(set.Animations.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const AnimationInfo& layer = set.Animations[i];
    EXPECT_EQ(layer.Name, expected[i].name);
    EXPECT_EQ(layer.PlayOnStart, expected[i].playOnStart);
    EXPECT_EQ(layer.SetLoopCount, expected[i].loopCount);
    EXPECT_EQ(layer.SetIndex, expected[i].index);
    EXPECT_EQ(layer.TotalSets, totalSets);
    EXPECT_EQ(layer.NextAnimationName, expected[i].next);
    EXPECT_EQ(layer.CurrentLoopCount, 0);
  }
}

// Two base sets without the enclosing brackets, so that a third can be appended. Set 1 has two
// layers and set 2 has one, which forces a gap layer whenever both are combined.
constexpr std::string_view kBodyAndArm = R"(
  {"set_id": 1, "animations": [{"name": "a/body"}, {"name": "a/arm", "play_on_start": false, "switch": [2]}],
   "se_triggers": [{"frame": 2, "se": "s1"}], "zoom_focus_x": 10, "zoom_focus_y": 20},
  {"set_id": 2, "animations": [{"name": "a/body2", "switch": [5], "no_zoom": true, "x": 0}],
   "se_triggers": [{"frame": 0, "se": "s2"}],
   "image_triggers": [{"start_frame": 1, "end_frame": 3, "folder": "kakimoji/p"}]})";

// Takes the composed_of array as raw JSON text and closes the list with set 3. That set's own
// trigger "s3" makes it visible if set-level triggers leak into layers.
std::vector<AnimationSet> WithComposed(std::string_view composedOf) {
  return Sets(std::string("[") + std::string(kBodyAndArm) + R"(, {"set_id": 3, "composed_of": )" +
              std::string(composedOf) + R"(, "x": 300, "se_triggers": [{"frame": 1, "se": "s3"}]}])");
}

// The longest entry has two layers, so both entries are brought to two, giving 2 x 2 = 4. Layer 0
// links to layer 0 of the next entry and layer 1 to layer 1, and the last entry wraps round to the
// first. Layers of later entries get play_on_start false, because they must wait for their
// predecessor.
TEST(AnimationSetsTest, WorkedExampleExpandsToFourLinkedLayers) {
  testing::LogCapture log;
  const auto expanded =
      ExpandAnimationSets(WithComposed(R"([{"set_id": 1, "loop_count": 3}, {"set_id": 2, "loop_count": 1}])"));
  ASSERT_EQ(expanded.size(), 3u);
  EXPECT_EQ(expanded[0].SetID, 1);
  EXPECT_EQ(expanded[1].SetID, 2);
  const AnimationSet& composed = expanded[2];
  EXPECT_EQ(composed.SetID, 3);
  EXPECT_TRUE(composed.ComposedOf.empty());
  EXPECT_EQ(composed.X, 300);
  ExpectLayers(composed,
               {
                   {"a/body_composed3", std::nullopt, 3, 0, "a/body2_composed3"},
                   {"a/arm_composed3", false, 3, 0, "GAP:a/body2_layer1_composed3"},
                   {"a/body2_composed3", false, 1, 1, "a/body_composed3"},
                   {"GAP:a/body2_layer1_composed3", false, 1, 1, "a/arm_composed3"},
               },
               2);
  // The whole log is compared, so this also fixes the order: base sets are registered before the
  // composed set is expanded.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Registered base set 1 with 2 animations",
                                                 "Registered base set 2 with 1 animations",
                                                 "Expanding composed set 3: max layers aligned to 2"}));

  // The gap layer is a switch-less copy of its entry's first layer.
  const AnimationInfo& gap = composed.Animations[3];
  // The source layer a/body2 needs switch 5, but the gap copy drops that condition while keeping
  // no_zoom and the explicit x of 0.
  EXPECT_TRUE(gap.Switch.empty());
  EXPECT_TRUE(gap.NoZoom);
  EXPECT_EQ(gap.X, 0);
  EXPECT_EQ(composed.Animations[2].Switch, (std::vector<std::int64_t>{5}));
  EXPECT_EQ(composed.Animations[1].Switch, (std::vector<std::int64_t>{2}));
}

TEST(AnimationSetsTest, LayersCarryTheirBaseSetsTriggersOnly) {
  const auto expanded = ExpandAnimationSets(WithComposed(R"([{"set_id": 1, "loop_count": 3}, {"set_id": 2}])"));
  ASSERT_EQ(expanded.size(), 3u);
  // Lists a layer's sound names in order, so that a missing, extra or doubled trigger shows in the
  // comparison.
  const auto soundsOf = [](const AnimationInfo& layer) {
    std::vector<std::string> names;
    for (const auto& trigger : layer.SETriggers) names.push_back(trigger.SE);
    return names;
  };
  for (const AnimationInfo& layer : expanded[0].Animations)
    EXPECT_EQ(soundsOf(layer), (std::vector<std::string>{"s1"}));
  EXPECT_EQ(soundsOf(expanded[1].Animations[0]), (std::vector<std::string>{"s2"}));
  EXPECT_EQ(expanded[1].Animations[0].ImageTriggers.size(), 1u);
  const auto& layers = expanded[2].Animations;
  ASSERT_EQ(layers.size(), 4u);
  // Layers 0 and 1 come from set 1, and 2 and 3 from set 2. The last is a gap layer and still
  // carries its base set's triggers; "s3" appears on none of them.
  const std::vector<std::vector<std::string>> expected = {{"s1"}, {"s1"}, {"s2"}, {"s2"}};
  for (std::size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(soundsOf(layers[i]), expected[i]) << layers[i].Name;
  EXPECT_TRUE(layers[0].ImageTriggers.empty());
  EXPECT_EQ(layers[3].ImageTriggers.size(), 1u);
  EXPECT_EQ(expanded[2].SETriggers.size(), 1u) << "the composed set keeps its own triggers at set level";
  EXPECT_EQ(layers[3].SetLoopCount, 0) << "an absent loop count stays 0; the manager plays it once";
}

// A single entry has itself as successor, so its layers link to their own names. Using set 1 twice
// gives both copies the same names, as the suffix holds just the composed set's number; SetIndex,
// the loop count and play_on_start tell them apart.
TEST(AnimationSetsTest, SingleAndDuplicateEntries) {
  struct Case {
    const char* composedOf;
    std::vector<Layer> layers;
    std::int64_t total;
  };
  const Case cases[] = {
      {R"([{"set_id": 1, "loop_count": 2}])",
       {{"a/body_composed3", std::nullopt, 2, 0, "a/body_composed3"},
        {"a/arm_composed3", false, 2, 0, "a/arm_composed3"}},
       1},
      {R"([{"set_id": 1, "loop_count": 1}, {"set_id": 1, "loop_count": 2}])",
       {{"a/body_composed3", std::nullopt, 1, 0, "a/body_composed3"},
        {"a/arm_composed3", false, 1, 0, "a/arm_composed3"},
        {"a/body_composed3", false, 2, 1, "a/body_composed3"},
        {"a/arm_composed3", false, 2, 1, "a/arm_composed3"}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.composedOf);
    const auto expanded = ExpandAnimationSets(WithComposed(c.composedOf));
    ASSERT_EQ(expanded.size(), 3u);
    ExpectLayers(expanded[2], c.layers, c.total);
  }
}

// Set 9 adds no layers, but its place still counts: set 2 keeps index 2 and the total stays 3. The
// layers before it point to "GAP:unknown" names that no layer carries, so the chain stops there,
// while the last entry still links back to the first.
TEST(AnimationSetsTest, MissingSetLeavesItsEntryOutAndBreaksTheChain) {
  testing::LogCapture log;
  const auto expanded = ExpandAnimationSets(WithComposed(
      R"([{"set_id": 1, "loop_count": 3}, {"set_id": 9, "loop_count": 1}, {"set_id": 2, "loop_count": 2}])"));
  ASSERT_EQ(expanded.size(), 3u);
  ExpectLayers(expanded[2],
               {
                   {"a/body_composed3", std::nullopt, 3, 0, "GAP:unknown_layer0_composed3"},
                   {"a/arm_composed3", false, 3, 0, "GAP:unknown_layer1_composed3"},
                   {"a/body2_composed3", false, 2, 2, "a/body_composed3"},
                   {"GAP:a/body2_layer1_composed3", false, 2, 2, "a/arm_composed3"},
               },
               3);
  EXPECT_TRUE(log.Contains("Warning: Referenced set_id 9 not found"));
  EXPECT_TRUE(log.Contains("Expanding composed set 3: max layers aligned to 2"));
}

TEST(AnimationSetsTest, WhichSetsAreListed) {
  struct Case {
    const char* name;
    const char* json;
    std::vector<std::int64_t> ids;
    std::vector<std::size_t> layerCounts;
  };
  // Sets with layers come first in input order, then the composed ones. A set with both is listed
  // once for each role, and one with neither disappears. Entries are looked up among sets that
  // have layers of their own, so naming a purely composed set adds nothing, yet the set that names
  // it stays listed with 0 layers.
  const Case cases[] = {
      {"base sets then composed",
       R"([{"set_id": 3, "composed_of": [{"set_id": 1}]},
          {"set_id": 1, "animations": [{"name": "a/x"}]}, {"set_id": 2, "animations": [{"name": "a/y"}]}])",
       {1, 2, 3},
       {1, 1, 1}},
      {"neither layers nor entries dropped",
       R"([{"set_id": 4}, {"set_id": 1, "animations": [{"name": "a/x"}]}])",
       {1},
       {1}},
      {"layers and entries listed twice",
       R"([{"set_id": 1, "animations": [{"name": "a/x"}]},
          {"set_id": 2, "animations": [{"name": "a/y"}, {"name": "a/z"}], "composed_of": [{"set_id": 1}]}])",
       {1, 2, 2},
       {1, 2, 1}},
      {"every entry missing", R"([{"set_id": 3, "composed_of": [{"set_id": 7}, {"set_id": 8}]}])", {3}, {0}},
      {"entry naming a composed set without layers",
       R"([{"set_id": 1, "animations": [{"name": "a/x"}]}, {"set_id": 2, "composed_of": [{"set_id": 1}]},
          {"set_id": 3, "composed_of": [{"set_id": 2}]}])",
       {1, 2, 3},
       {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto expanded = ExpandAnimationSets(Sets(c.json));
    std::vector<std::int64_t> ids;
    std::vector<std::size_t> counts;
    for (const auto& set : expanded) {
      ids.push_back(set.SetID);
      counts.push_back(set.Animations.size());
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(counts, c.layerCounts);
  }
}

// Both sets numbered 1 stay in the output, but the second replaces the first in the lookup, so the
// composed set copies "a/new".
TEST(AnimationSetsTest, LaterBaseSetWithSameIdentifierWins) {
  testing::LogCapture log;
  const auto expanded = ExpandAnimationSets(Sets(R"([
      {"set_id": 1, "animations": [{"name": "a/old"}]},
      {"set_id": 1, "animations": [{"name": "a/new"}]},
      {"set_id": 3, "composed_of": [{"set_id": 1}]}])"));
  ASSERT_EQ(expanded.size(), 3u);
  EXPECT_EQ(expanded[0].Animations[0].Name, "a/old");
  EXPECT_EQ(expanded[1].Animations[0].Name, "a/new");
  ExpectLayers(expanded[2], {{"a/new_composed3", std::nullopt, 0, 0, "a/new_composed3"}}, 1);
  EXPECT_EQ(log.Count("Registered base set 1 with 1 animations"), 2);
}

TEST(AnimationSetsTest, PositionFallsBackOnlyWhenAbsent) {
  const auto sets = Sets(R"([{"set_id": 1, "x": 0, "y": -5}, {"set_id": 2}])");
  ASSERT_EQ(sets.size(), 2u);
  // An explicit 0 is a real position and must not be mistaken for an absent one, which would give
  // 480.
  EXPECT_EQ(GetX(sets[0], 480), 0);
  EXPECT_EQ(GetY(sets[0], 270), -5);
  EXPECT_EQ(GetX(sets[1], 480), 480);
  EXPECT_EQ(GetY(sets[1], 270), 270);
}

TEST(LayerBudgetTest, CountsWithoutExpandingAndNamesTheSetThatPassesTheBudget) {
  const auto sets = Sets(R"([{"set_id":1,"animations":[{"name":"a/x"},{"name":"a/y"}]},
                             {"set_id":2,"animations":[{"name":"a/z"}]},
                             {"set_id":3,"composed_of":[{"set_id":1,"loop_count":3},{"set_id":2,"loop_count":1},
                                                        {"set_id":9,"loop_count":1}]}])");
  // 2 + 1 base layers, then 2 entries found x 2 layers each.
  EXPECT_EQ(ExpandedLayerCount(sets), 7u);
  // The count is compared with a real expansion, so a change to the expansion rules that the
  // counter doesn't follow fails here.
  EXPECT_EQ(ExpandedLayerCount(sets), [&] {
    std::uint64_t made = 0;
    for (const AnimationSet& set : ExpandAnimationSets(sets)) made += set.Animations.size();
    return made;
  }());
  // A null result means that no set passes the budget.
  EXPECT_EQ(FindOversizedSet(sets, {}), nullptr);

  // A composed set of 3000 entries over a two-layer base: 6000 layers from a few kilobytes.
  AnimationSet huge;
  huge.SetID = 7;
  // Each of the 3000 entries names set 1, which has two layers.
  huge.ComposedOf.assign(3000, types::SetComposition{1, 1});
  std::vector<AnimationSet> oversized = sets;
  oversized.push_back(huge);
  const AnimationSet* over = FindOversizedSet(oversized, {});
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->SetID, 7);
  // Spread over groups, the budget is the character's, not each group's.
  types::AnimationGroup group{1, {sets[0], sets[1], huge}};
  // With the 3 base layers a group comes to 2403, which fits by itself. Two such groups make 4806
  // and pass the budget, and the composed set 7 is the one named.
  group.Sets.back().ComposedOf.resize(1200);  // 2400 layers
  types::AnimationGroup second = group;
  second.GroupID = 2;
  const std::vector<types::AnimationGroup> groups{group, second};  // the result points into these
  over = FindOversizedSet({}, groups);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->SetID, 7);
  EXPECT_EQ(FindOversizedSet({}, {group}), nullptr);
}

// The composed suffix is removed in any case, the group suffix just when the flag is set:
// "a/b_group2" without it is taken as a plain name. Gap layers also lose their "GAP:" prefix and
// layer number.
TEST(LayerNamesTest, BaseNamesOfCopiesAndGapLayers) {
  const std::vector<std::tuple<std::string, bool, std::string>> cases = {
      {"a/b", false, "a/b"},
      {"a/b_composed3", false, "a/b"},
      {"a/b_composed3_group1", true, "a/b"},
      {"a/b_group2", false, "a/b_group2"},
      {"GAP:a/b_layer2_composed3_group1", true, "a/b"},
      {"GAP:a/b_layer2_composed3", false, "a/b"},
  };
  for (const auto& [name, groupStep, base] : cases) EXPECT_EQ(BaseName(name, groupStep), base) << name;
}

TEST(LayerNamesTest, SwitchNumbersOfASetAreAbsoluteAndSkipZero) {
  const auto sets = Sets(R"([{"set_id":1,"animations":[{"name":"a","switch":[1,-3,0]},{"name":"b","switch":[5]}],
                              "image_triggers":[{"folder":"f","switch":[-7]}],
                              "se_triggers":[{"frame":0,"se":"s","switch":[9]}]}])");
  const auto expanded = ExpandAnimationSets(sets);
  ASSERT_EQ(expanded.size(), 1u);
  // Layer switches, then the set's triggers carried by each layer, then the set's own triggers;
  // sound-trigger switches are not the panel's business.
  EXPECT_EQ(SetSwitchNumbers(expanded[0]), (std::vector<std::int64_t>{1, 3, 5, 7, 7, 7}));
}

}  // namespace
}  // namespace velmora::character
