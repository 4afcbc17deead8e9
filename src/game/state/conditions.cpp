/*
 * Turns content conditions into yes or no by reading game variables without changing them. A
 * condition's type word is looked up and checked against the place asking, then a switch picks the
 * variable, and Compare applies the operator. Compare, SkillValue and HeroineValue answer nullopt
 * for a word they don't know. The lenient and strict evaluators share them and differ in what they
 * make of that nullopt: the lenient one goes on with a default, the strict one logs a warning and
 * fails.
 */
#include "game/state/conditions.h"

#include "game/types/vocabulary.h"
#include "platform/log.h"

namespace velmora::state {

namespace {

using types::ConditionPlace;
using types::ConditionTypeId;

// nullopt for an operator outside the six.
std::optional<bool> Compare(std::int64_t value, std::string_view op, std::int64_t target) {
  // Operators arrive as text from content, so an unknown one is kept apart from a comparison that
  // is merely false; callers decide whether to log it.
  const types::OperatorWord* word = types::FindOperator(op);
  if (word == nullptr) return std::nullopt;
  switch (word->id) {
    case types::OperatorId::Less: return value < target;
    case types::OperatorId::Greater: return value > target;
    case types::OperatorId::Equal: return value == target;
    case types::OperatorId::NotEqual: return value != target;
    case types::OperatorId::GreaterEqual: return value >= target;
    case types::OperatorId::LessEqual: return value <= target;
  }
  // Reached only if the table gives an id without a case above; it then counts as an unknown
  // operator.
  return std::nullopt;
}

// Picks which of a skill's two variables SkillValue reads, so that one lookup serves both
// condition types.
enum class Level { Current, Max };

// nullopt for a skill other than massage or fighting.
std::optional<std::int64_t> SkillValue(const GameVariables& vars, std::string_view skill, Level level) {
  const types::SkillWord* word = types::FindSkill(skill);
  if (word == nullptr) return std::nullopt;
  const bool current = level == Level::Current;
  switch (word->id) {
    case types::SkillId::Massage: return current ? vars.MassageLevel : vars.MaxMassageLevel;
    case types::SkillId::Fighting: return current ? vars.FightingLevel : vars.MaxFightingLevel;
  }
  return std::nullopt;
}

// Does for heroines what Level does for skills: progress and scenario share one name lookup.
enum class Counter { Progress, Scenario };

// nullopt for a character other than the three heroines.
std::optional<std::int64_t> HeroineValue(const GameVariables& vars, std::string_view character, Counter counter) {
  const types::HeroineWord* word = types::FindHeroine(character);
  if (word == nullptr) return std::nullopt;
  const bool progress = counter == Counter::Progress;
  switch (word->id) {
    case types::HeroineId::Aya: return progress ? vars.AyaProgress : vars.AyaScenario;
    case types::HeroineId::Yuiko: return progress ? vars.YuikoProgress : vars.YuikoScenario;
    case types::HeroineId::Shizuka: return progress ? vars.ShizukaProgress : vars.ShizukaScenario;
  }
  return std::nullopt;
}

// The condition's type when the place knows it, else null.
const types::ConditionTypeWord* KnownType(const types::MapCondition& c, ConditionPlace place) {
  // A word that exists but isn't known to this place gives null too, so callers treat it just like
  // a misspelt type.
  const types::ConditionTypeWord* word = types::FindConditionType(c.Type);
  return word != nullptr && word->KnownTo(place) ? word : nullptr;
}

// The lenient rules of script branches, choices, the shop and the gallery: unknown names count
// as 0, unknown types hold, so odd content never blocks the story.
bool EvaluateLenient(const types::MapCondition& c, const GameVariables& vars, ConditionPlace place) {
  const types::ConditionTypeWord* type = KnownType(c, place);
  if (type == nullptr) return true;
  switch (type->id) {
    // BoolValue is the wanted state, so a condition can also ask for a flag to be off: a false
    // flag with BoolValue false holds.
    case ConditionTypeId::Flag: return vars.GetFlag(c.Name) == c.BoolValue;
    case ConditionTypeId::Money: return CompareOrFalse(vars.Money, c.Operator, c.IntValue);
    case ConditionTypeId::Skill:
      // An unknown skill is compared as 0, not skipped: with ">=" and 0 the condition holds, with
      // ">=" and 1 it fails.
      return CompareOrFalse(SkillValue(vars, c.Skill, Level::Current).value_or(0), c.Operator, c.IntValue);
    case ConditionTypeId::MaxSkill:
      return CompareOrFalse(SkillValue(vars, c.Skill, Level::Max).value_or(0), c.Operator, c.IntValue);
    case ConditionTypeId::Number: return CompareOrFalse(vars.GetNumber(c.Name), c.Operator, c.IntValue);
    case ConditionTypeId::String: return vars.GetString(c.Name) == c.StrValue;
    case ConditionTypeId::Progress:
      return CompareOrFalse(HeroineValue(vars, c.Character, Counter::Progress).value_or(0), c.Operator, c.IntValue);
    case ConditionTypeId::Scenario:
      return CompareOrFalse(HeroineValue(vars, c.Character, Counter::Scenario).value_or(0), c.Operator, c.IntValue);
    // The operator is not looked at here; the strict evaluator reads it for this type.
    case ConditionTypeId::TimeOfDay: return vars.TimeOfDay == c.StrValue;
  }
  return true;
}

}  // namespace

// Merges an unknown operator with a false comparison, so a caller can't tell them apart;
// evaluateIntCondition is the variant that can.
bool CompareOrFalse(std::int64_t value, std::string_view op, std::int64_t target) {
  return Compare(value, op, target).value_or(false);
}

// The place passed on affects only which types KnownType accepts; a type unknown to it holds
// before any variable is read.
bool evaluateMapCondition(const types::MapCondition& condition, const GameVariables& vars) {
  return EvaluateLenient(condition, vars, ConditionPlace::Processor);
}

bool evaluateSingleCondition(const types::MapCondition& condition, const GameVariables& vars) {
  return EvaluateLenient(condition, vars, ConditionPlace::StoryScene);
}

bool evaluateIntCondition(std::int64_t value, std::string_view op, std::int64_t target) {
  // This tests whether there is a result, not whether it is true: 5 < 3 returns false here
  // quietly, and only an unknown operator goes on to the warning.
  if (const auto result = Compare(value, op, target)) return *result;
  log::Printf("Warning: unknown operator '{}' in map condition", op);
  return false;
}

namespace {

// Reports an unknown character before the operator is looked at, so a condition wrong in both logs
// one warning, about the character.
bool HeroineCondition(const types::MapCondition& c, const GameVariables& vars, Counter counter) {
  const auto value = HeroineValue(vars, c.Character, counter);
  if (!value) {
    log::Printf("Warning: unknown character '{}' in map condition", c.Character);
    return false;
  }
  return evaluateIntCondition(*value, c.Operator, c.IntValue);
}

}  // namespace

// The strict rules of the map: anything unrecognised hides the location and says why.
bool evaluateCondition(const types::MapCondition& c, const GameVariables& vars) {
  // Types known only to other places end here as unknown, so the switch below sees just what the
  // map accepts.
  const types::ConditionTypeWord* type = KnownType(c, ConditionPlace::Map);
  if (type == nullptr) {
    log::Printf("Warning: unknown condition type '{}' in map condition", c.Type);
    return false;
  }
  switch (type->id) {
    case ConditionTypeId::Flag: return vars.GetFlag(c.Name) == c.BoolValue;
    case ConditionTypeId::Money: return evaluateIntCondition(vars.Money, c.Operator, c.IntValue);
    case ConditionTypeId::Skill:
    case ConditionTypeId::MaxSkill: {
      // Both skill types share this branch; the type's id selects the variable, and the
      // missing-skill check stays the same for both.
      const auto level = SkillValue(vars, c.Skill, type->id == ConditionTypeId::Skill ? Level::Current : Level::Max);
      if (!level) {
        log::Printf("Warning: unknown skill '{}' in map condition", c.Skill);
        return false;
      }
      return evaluateIntCondition(*level, c.Operator, c.IntValue);
    }
    case ConditionTypeId::Number: return evaluateIntCondition(vars.GetNumber(c.Name), c.Operator, c.IntValue);
    case ConditionTypeId::String: return vars.GetString(c.Name) == c.StrValue;
    case ConditionTypeId::Progress: return HeroineCondition(c, vars, Counter::Progress);
    case ConditionTypeId::Scenario: return HeroineCondition(c, vars, Counter::Scenario);
    case ConditionTypeId::TimeOfDay:
      // Text has no order, so this bypasses Compare: "!=" inverts the test and every other
      // operator means equality, with no warning.
      if (c.Operator == "!=") return vars.TimeOfDay != c.StrValue;
      return vars.TimeOfDay == c.StrValue;
  }
  // An id without a case fails here, where EvaluateLenient lets it hold.
  return false;
}

// The evaluator passed in decides how odd members count: under a lenient one an unknown type
// doesn't fail the list, under evaluateCondition it does. It must not be null unless the list is
// empty.
bool AllConditionsHold(std::span<const types::MapCondition> conditions, const GameVariables& vars,
                       ConditionEvaluator evaluate) {
  for (const auto& condition : conditions) {
    if (!evaluate(condition, vars)) return false;
  }
  return true;
}

bool evaluateConditions(std::span<const types::MapCondition> conditions, const GameVariables& vars) {
  return AllConditionsHold(conditions, vars, evaluateSingleCondition);
}

// Passes nullopt on instead of turning it into 0 as the lenient conditions do, so the caller can
// tell an unknown skill from one at level 0.
std::optional<std::int64_t> SkillLevel(const GameVariables& vars, std::string_view skill) {
  return SkillValue(vars, skill, Level::Current);
}

std::optional<std::int64_t> HeroineProgress(const GameVariables& vars, std::string_view character) {
  return HeroineValue(vars, character, Counter::Progress);
}

std::optional<std::int64_t> HeroineScenario(const GameVariables& vars, std::string_view character) {
  return HeroineValue(vars, character, Counter::Scenario);
}

}  // namespace velmora::state
