#include "game/state/conditions.h"

#include <optional>

#include "platform/log.h"

namespace velmora::state {

namespace {

// nullopt for an operator outside the six.
std::optional<bool> Compare(std::int64_t value, std::string_view op, std::int64_t target) {
  if (op == "<") return value < target;
  if (op == ">") return value > target;
  if (op == "==") return value == target;
  if (op == "!=") return value != target;
  if (op == ">=") return value >= target;
  if (op == "<=") return value <= target;
  return std::nullopt;
}


enum class Level { Current, Max };

// nullopt for a skill other than massage or fighting.
std::optional<std::int64_t> SkillValue(const GameVariables& vars, std::string_view skill, Level level) {
  if (skill == "massage") return level == Level::Current ? vars.MassageLevel : vars.MaxMassageLevel;
  if (skill == "fighting") return level == Level::Current ? vars.FightingLevel : vars.MaxFightingLevel;
  return std::nullopt;
}

enum class Counter { Progress, Scenario };

// nullopt for a character other than the three heroines.
std::optional<std::int64_t> HeroineValue(const GameVariables& vars, std::string_view character, Counter counter) {
  const bool progress = counter == Counter::Progress;
  if (character == "aya") return progress ? vars.AyaProgress : vars.AyaScenario;
  if (character == "yuiko") return progress ? vars.YuikoProgress : vars.YuikoScenario;
  if (character == "shizuka") return progress ? vars.ShizukaProgress : vars.ShizukaScenario;
  return std::nullopt;
}

enum class Place { Processor, StoryScene };

// The lenient rules of script branches, choices, the shop and the gallery: unknown names count
// as 0, unknown types hold, so odd content never blocks the story.
bool EvaluateLenient(const types::MapCondition& c, const GameVariables& vars, Place place) {
  const std::string_view type = c.Type;
  if (type == "flag") return vars.GetFlag(c.Name) == c.BoolValue;
  if (type == "money") return CompareOrFalse(vars.Money, c.Operator, c.IntValue);
  if (type == "skill") return CompareOrFalse(SkillValue(vars, c.Skill, Level::Current).value_or(0), c.Operator, c.IntValue);
  if (type == "max_skill") return CompareOrFalse(SkillValue(vars, c.Skill, Level::Max).value_or(0), c.Operator, c.IntValue);
  if (type == "number") return CompareOrFalse(vars.GetNumber(c.Name), c.Operator, c.IntValue);
  if (type == "string") return vars.GetString(c.Name) == c.StrValue;
  if (type == "progress") {
    return CompareOrFalse(HeroineValue(vars, c.Character, Counter::Progress).value_or(0), c.Operator, c.IntValue);
  }
  if (type == "scenario" && place == Place::StoryScene) {
    return CompareOrFalse(HeroineValue(vars, c.Character, Counter::Scenario).value_or(0), c.Operator, c.IntValue);
  }
  if (type == "time_of_day") return vars.TimeOfDay == c.StrValue;
  return true;
}

}  // namespace

bool CompareOrFalse(std::int64_t value, std::string_view op, std::int64_t target) {
  return Compare(value, op, target).value_or(false);
}

bool evaluateMapCondition(const types::MapCondition& condition, const GameVariables& vars) {
  return EvaluateLenient(condition, vars, Place::Processor);
}

bool evaluateSingleCondition(const types::MapCondition& condition, const GameVariables& vars) {
  return EvaluateLenient(condition, vars, Place::StoryScene);
}

bool evaluateIntCondition(std::int64_t value, std::string_view op, std::int64_t target) {
  if (const auto result = Compare(value, op, target)) return *result;
  log::Printf("Warning: unknown operator '{}' in map condition", op);
  return false;
}

// The strict rules of the map: anything unrecognised hides the location and says why.
bool evaluateCondition(const types::MapCondition& c, const GameVariables& vars) {
  const std::string_view type = c.Type;
  if (type == "flag") return vars.GetFlag(c.Name) == c.BoolValue;
  if (type == "money") return evaluateIntCondition(vars.Money, c.Operator, c.IntValue);
  if (type == "skill") {
    const auto level = SkillValue(vars, c.Skill, Level::Current);
    if (!level) {
      log::Printf("Warning: unknown skill '{}' in map condition", c.Skill);
      return false;
    }
    return evaluateIntCondition(*level, c.Operator, c.IntValue);
  }
  if (type == "number") return evaluateIntCondition(vars.GetNumber(c.Name), c.Operator, c.IntValue);
  if (type == "string") return vars.GetString(c.Name) == c.StrValue;
  if (type == "progress" || type == "scenario") {
    const auto value = HeroineValue(vars, c.Character, type == "progress" ? Counter::Progress : Counter::Scenario);
    if (!value) {
      log::Printf("Warning: unknown character '{}' in map condition", c.Character);
      return false;
    }
    return evaluateIntCondition(*value, c.Operator, c.IntValue);
  }
  if (type == "time_of_day") {
    if (c.Operator == "!=") return vars.TimeOfDay != c.StrValue;
    return vars.TimeOfDay == c.StrValue;
  }
  log::Printf("Warning: unknown condition type '{}' in map condition", c.Type);
  return false;
}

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

std::optional<std::int64_t> SkillLevel(const GameVariables& vars, std::string_view skill) {
  return SkillValue(vars, skill, Level::Current);
}

std::optional<std::int64_t> MaxSkillLevel(const GameVariables& vars, std::string_view skill) {
  return SkillValue(vars, skill, Level::Max);
}

std::optional<std::int64_t> HeroineProgress(const GameVariables& vars, std::string_view character) {
  return HeroineValue(vars, character, Counter::Progress);
}

std::optional<std::int64_t> HeroineScenario(const GameVariables& vars, std::string_view character) {
  return HeroineValue(vars, character, Counter::Scenario);
}

}  // namespace velmora::state
