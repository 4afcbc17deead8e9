#pragma once
// Tests of content conditions against the game variables. Three evaluators exist, one per place
// of use; they differ in the types they know and in what odd input does:
//   evaluateMapCondition    (script branches, choice options): an unknown type holds; `scenario`
//                           is not known to it.
//   evaluateSingleCondition (shop items, recall entries): an unknown type holds.
//   evaluateCondition       (map locations and backgrounds): odd input fails and is logged, so an
//                           unrecognised condition always hides the location; `max_skill` is
//                           not known to it; `time_of_day` honours the operator "!=".
// An unknown operator never holds. None of them changes the variables.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/state/variables.h"
#include "game/types/types.h"

namespace velmora::state {

using ConditionEvaluator = bool (*)(const types::MapCondition&, const GameVariables&);

[[nodiscard]] bool evaluateMapCondition(const types::MapCondition& condition, const GameVariables& vars);
[[nodiscard]] bool evaluateSingleCondition(const types::MapCondition& condition, const GameVariables& vars);
[[nodiscard]] bool evaluateCondition(const types::MapCondition& condition, const GameVariables& vars);

// The map's operator rule: value (operator) target, with a warning for an unknown operator.
// The six comparison operators; any other operator is false, silently.
[[nodiscard]] bool CompareOrFalse(std::int64_t value, std::string_view op, std::int64_t target);

[[nodiscard]] bool evaluateIntCondition(std::int64_t value, std::string_view op, std::int64_t target);

// A list holds when every member holds; it stops at the first that does not (so later members
// log nothing). An empty list holds.
[[nodiscard]] bool AllConditionsHold(std::span<const types::MapCondition> conditions, const GameVariables& vars,
                                     ConditionEvaluator evaluate);
// The story scene's list form, for the shop and the recall gallery.
[[nodiscard]] bool evaluateConditions(std::span<const types::MapCondition> conditions, const GameVariables& vars);

// The game values that conditions and script branches name by a word; nullopt for a word that
// names no skill or heroine.
[[nodiscard]] std::optional<std::int64_t> SkillLevel(const GameVariables& vars, std::string_view skill);
[[nodiscard]] std::optional<std::int64_t> HeroineProgress(const GameVariables& vars, std::string_view character);
[[nodiscard]] std::optional<std::int64_t> HeroineScenario(const GameVariables& vars, std::string_view character);

}  // namespace velmora::state
