/*
 * Runs the same condition records through three evaluators and pins down where their answers agree
 * and where they part. Small builders make a MapCondition, Sample makes the variables it is tested
 * against, and RunCases passes each table row to evaluateMapCondition, evaluateSingleCondition and
 * evaluateCondition, comparing three results and the log. The first two let an unknown type hold
 * and read an unknown skill or character as 0, silently; evaluateCondition answers false to both
 * and logs a warning. Lists go through evaluateConditions and AllConditionsHold, which stop at the
 * first condition that fails.
 */
#include "game/state/conditions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace velmora::state {

// Failures show the record as its JSON form instead of raw bytes.
inline void PrintTo(const GameVariables& vars, std::ostream* os) {
  *os << vars.ToJSON().value_or("<not writable as JSON>");
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::LogCapture;
using types::MapCondition;

// The ends of the 64-bit range, used as right-hand sides. An evaluator that compared by
// subtracting would overflow on them.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Sets just the type, operator and integer and leaves the other fields at their defaults. Skill,
// Heroine and NumberVar build on it and add the name that their type is looked up by.
MapCondition Numeric(std::string type, std::string op, std::int64_t value) {
  MapCondition c;
  c.Type = std::move(type);
  c.Operator = std::move(op);
  c.IntValue = value;
  return c;
}

// Serves both "skill" and "max_skill". The type picks the value compared: for massage in the
// sample record that is 1 for the level and 4 for the maximum.
MapCondition Skill(std::string type, std::string skill, std::string op, std::int64_t value) {
  MapCondition c = Numeric(std::move(type), std::move(op), value);
  c.Skill = std::move(skill);
  return c;
}

// Serves both "progress" and "scenario", which read different counters of the same character: for
// aya the sample holds 5 and 8.
MapCondition Heroine(std::string type, std::string character, std::string op, std::int64_t value) {
  MapCondition c = Numeric(std::move(type), std::move(op), value);
  c.Character = std::move(character);
  return c;
}

// Leaves the operator empty, which is fine for flags and strings because their result does not
// depend on it.
MapCondition Named(std::string type, std::string name) {
  MapCondition c;
  c.Type = std::move(type);
  c.Name = std::move(name);
  return c;
}

// The bool is the value the condition asks for, not the state of the flag. Flag("cleared", false)
// therefore holds on the sample, where that flag is false.
MapCondition Flag(std::string name, bool value) {
  MapCondition c = Named("flag", std::move(name));
  c.BoolValue = value;
  return c;
}

MapCondition Str(std::string name, std::string value) {
  MapCondition c = Named("string", std::move(name));
  c.StrValue = std::move(value);
  return c;
}

// The name goes into Name, as for flags and strings, while the operator and integer are used as
// for money.
MapCondition NumberVar(std::string name, std::string op, std::int64_t value) {
  MapCondition c = Numeric("number", std::move(op), value);
  c.Name = std::move(name);
  return c;
}

// The wanted time goes into StrValue, and the default empty operator stands for equality in all
// three evaluators.
MapCondition Time(std::string value, std::string op = "") {
  MapCondition c;
  c.Type = "time_of_day";
  c.StrValue = std::move(value);
  c.Operator = std::move(op);
  return c;
}

// The record the cases test against, each value distinct so a wrong field shows.
state::GameVariables Sample() {
  state::GameVariables v = state::NewGameVariables();
  v.Money = 1000;
  v.FightingLevel = 2;
  v.MaxFightingLevel = 3;
  v.MassageLevel = 1;
  v.MaxMassageLevel = 4;
  v.AyaProgress = 5;
  v.YuikoProgress = 6;
  v.ShizukaProgress = 7;
  v.AyaScenario = 8;
  v.YuikoScenario = 9;
  v.ShizukaScenario = 10;
  v.TimeOfDay = "afternoon";
  v.SetFlag("met_aya", true);
  // Stored as false rather than left out, so the tables cover both a false flag and one that was
  // never set. Both have to read as false.
  v.SetFlag("cleared", false);
  v.SetNumber("visits", 3);
  v.SetString("route", "aya");
  return v;
}

// One table row with its expected answer from each evaluator. The processor and story scene
// answers differ only in scenario rows. An empty mapLog is itself a check, since it demands that
// the map logs nothing, and change adjusts the record before evaluation when the sample does not
// fit the case.
struct Case {
  const char* name;
  MapCondition condition;
  bool processor;   // evaluateMapCondition
  bool storyScene;  // evaluateSingleCondition
  bool map;         // evaluateCondition
  std::vector<std::string> mapLog{};
  std::function<void(state::GameVariables&)> change{};  // on the sample record
};

// Evaluates every row on a fresh sample, so a change made for one row cannot leak into the next.
// The checks are EXPECTs under a trace with the row's name, so one bad row is named and the rest
// still run.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state::GameVariables vars = Sample();
    if (c.change) c.change(vars);
    // Copied after the row's own change, so the comparison at the end catches only what the
    // evaluators altered, such as a lookup that inserts a missing name.
    const state::GameVariables before = vars;
    {
      // The scope ends this capture before the map's begins. The two silent evaluators share one
      // log that must stay empty, and the map's log then holds its own lines alone.
      LogCapture log;
      EXPECT_EQ(evaluateMapCondition(c.condition, vars), c.processor) << "processor";
      EXPECT_EQ(evaluateSingleCondition(c.condition, vars), c.storyScene) << "story scene";
      EXPECT_TRUE(log.lines.empty()) << "only the map reports odd input";
    }
    {
      LogCapture log;
      EXPECT_EQ(evaluateCondition(c.condition, vars), c.map) << "map";
      // Compares the number, order and full text of the lines, so a warning logged twice fails as
      // well as a missing one.
      EXPECT_THAT(log.lines, ElementsAreArray(c.mapLog));
    }
    EXPECT_EQ(vars, before);
  }
}

// A flag holds when its stored value equals the wanted one, with an unset flag read as false.
// Asking for false on "never" thus holds and asking for true does not. The last row drops the
// whole flag dictionary, which must read the same way instead of failing: "met_aya" is then false
// although the sample set it.
TEST(ConditionsTest, Flags) {
  RunCases({
      {"set flag, wanted true", Flag("met_aya", true), true, true, true},
      {"set flag, wanted false", Flag("met_aya", false), false, false, false},
      {"false flag, wanted false", Flag("cleared", false), true, true, true},
      {"never set, wanted false", Flag("never", false), true, true, true},
      {"never set, wanted true", Flag("never", true), false, false, false},
      {"names are case-sensitive", Flag("Met_Aya", true), false, false, false},
      {"absent dictionary reads false",
       Flag("met_aya", false),
       true,
       true,
       true,
       {},
       [](state::GameVariables& v) { v.Flags.reset(); }},
  });
}

// Each operator is tried on both sides of its boundary at 1000: "<" holds against 1001 but not
// against 1000, and "<=" holds against 1000 but not against 999. Any operator outside these six is
// false everywhere, even where the numbers would satisfy the intended one, as with "=" against
// 1000. Operators are not trimmed either, so " >= " is unknown. Only the map names the bad
// operator in the log.
TEST(ConditionsTest, OperatorRule) {
  // money 1000 against each operator and boundary
  RunCases({
      {"< below", Numeric("money", "<", 1001), true, true, true},
      {"< equal", Numeric("money", "<", 1000), false, false, false},
      {"> above", Numeric("money", ">", 999), true, true, true},
      {"> equal", Numeric("money", ">", 1000), false, false, false},
      {"== equal", Numeric("money", "==", 1000), true, true, true},
      {"== other", Numeric("money", "==", 999), false, false, false},
      {"!= other", Numeric("money", "!=", 999), true, true, true},
      {"!= equal", Numeric("money", "!=", 1000), false, false, false},
      {">= equal", Numeric("money", ">=", 1000), true, true, true},
      {">= above", Numeric("money", ">=", 1001), false, false, false},
      {"<= equal", Numeric("money", "<=", 1000), true, true, true},
      {"<= below", Numeric("money", "<=", 999), false, false, false},
      {"extreme right-hand side", Numeric("money", ">", kMin), true, true, true},
      {"extreme right-hand side, max", Numeric("money", "<", kMax), true, true, true},
      {"=> never holds",
       Numeric("money", "=>", 1000),
       false,
       false,
       false,
       {"Warning: unknown operator '=>' in map condition"}},
      {"= never holds",
       Numeric("money", "=", 1000),
       false,
       false,
       false,
       {"Warning: unknown operator '=' in map condition"}},
      {"=< never holds",
       Numeric("money", "=<", 0),
       false,
       false,
       false,
       {"Warning: unknown operator '=<' in map condition"}},
      {"<> never holds",
       Numeric("money", "<>", 0),
       false,
       false,
       false,
       {"Warning: unknown operator '<>' in map condition"}},
      {"padded operator never holds",
       Numeric("money", " >= ", 0),
       false,
       false,
       false,
       {"Warning: unknown operator ' >= ' in map condition"}},
      {"empty operator never holds",
       Numeric("money", "", 1000),
       false,
       false,
       false,
       {"Warning: unknown operator '' in map condition"}},
  });
}

// An unknown skill reads as 0 in the first two evaluators, so "cooking" == 0 holds there and >= 1
// does not. "Massage" < 1 shows that the zero is really used, because the true level of 1 would
// make it false. On the map the skill name is checked before the operator, so a row with both
// wrong gives only the skill warning. A "max_skill" row is false on the map whatever its numbers,
// with a warning about the type.
TEST(ConditionsTest, Skills) {
  RunCases({
      {"massage level", Skill("skill", "massage", "==", 1), true, true, true},
      {"fighting level", Skill("skill", "fighting", ">=", 2), true, true, true},
      {"fighting level too low", Skill("skill", "fighting", ">=", 3), false, false, false},
      {"unknown skill counts as 0",
       Skill("skill", "cooking", "==", 0),
       true,
       true,
       false,
       {"Warning: unknown skill 'cooking' in map condition"}},
      {"unknown skill compared as 0",
       Skill("skill", "cooking", ">=", 1),
       false,
       false,
       false,
       {"Warning: unknown skill 'cooking' in map condition"}},
      {"skill names are case-sensitive",
       Skill("skill", "Massage", "<", 1),
       true,
       true,
       false,
       {"Warning: unknown skill 'Massage' in map condition"}},
      {"unknown skill wins over unknown operator on the map",
       Skill("skill", "", "=>", 0),
       false,
       false,
       false,
       {"Warning: unknown skill '' in map condition"}},
      {"skill with an unknown operator",
       Skill("skill", "massage", "=>", 0),
       false,
       false,
       false,
       {"Warning: unknown operator '=>' in map condition"}},
      // The map does not know max_skill at all.
      {"max massage",
       Skill("max_skill", "massage", "==", 4),
       true,
       true,
       false,
       {"Warning: unknown condition type 'max_skill' in map condition"}},
      {"max fighting",
       Skill("max_skill", "fighting", ">=", 3),
       true,
       true,
       false,
       {"Warning: unknown condition type 'max_skill' in map condition"}},
      {"max fighting too low",
       Skill("max_skill", "fighting", ">", 3),
       false,
       false,
       false,
       {"Warning: unknown condition type 'max_skill' in map condition"}},
      {"max of an unknown skill counts as 0",
       Skill("max_skill", "cooking", "==", 0),
       true,
       true,
       false,
       {"Warning: unknown condition type 'max_skill' in map condition"}},
  });
}

// Names that were never set read as 0 or as empty text in all three evaluators, and unlike an
// unknown skill this is not reported. Strings are compared exactly, so a different case or a
// trailing space makes them unequal.
TEST(ConditionsTest, NumbersAndStrings) {
  RunCases({
      {"number", NumberVar("visits", "==", 3), true, true, true},
      {"number compared", NumberVar("visits", ">", 3), false, false, false},
      {"missing number is 0", NumberVar("never", "==", 0), true, true, true},
      {"missing number is 0, not 1", NumberVar("never", ">=", 1), false, false, false},
      {"number with an unknown operator",
       NumberVar("visits", "===", 3),
       false,
       false,
       false,
       {"Warning: unknown operator '===' in map condition"}},
      {"string equal", Str("route", "aya"), true, true, true},
      {"string differs in case", Str("route", "Aya"), false, false, false},
      {"string with trailing space", Str("route", "aya "), false, false, false},
      {"missing string is empty", Str("never", ""), true, true, true},
      {"missing string is not text", Str("never", "x"), false, false, false},
      {"string ignores the operator",
       [] {
         // Sets "!=" on a string that matches. The condition must still hold, because string
         // conditions test equality whatever the operator says.
         MapCondition c = Str("route", "aya");
         c.Operator = "!=";
         return c;
       }(),
       true, true, true},
  });
}

// Progress is tested by all three evaluators, but scenario only by the last two. That is why "aya"
// >= 9 against a counter of 8 is true for the processor and false for the others. An unknown or
// empty character reads as 0 in the story scene, while the map refuses it even when 0 would
// satisfy the condition.
TEST(ConditionsTest, HeroineCounters) {
  RunCases({
      {"aya progress", Heroine("progress", "aya", "==", 5), true, true, true},
      {"yuiko progress", Heroine("progress", "yuiko", "==", 6), true, true, true},
      {"shizuka progress", Heroine("progress", "shizuka", "==", 7), true, true, true},
      {"progress compared", Heroine("progress", "aya", ">", 5), false, false, false},
      {"progress of another character counts as 0",
       Heroine("progress", "mika", "==", 0),
       true,
       true,
       false,
       {"Warning: unknown character 'mika' in map condition"}},
      {"progress of another character compared as 0",
       Heroine("progress", "mika", ">", 0),
       false,
       false,
       false,
       {"Warning: unknown character 'mika' in map condition"}},
      {"character names are case-sensitive",
       Heroine("progress", "Aya", "<", 1),
       true,
       true,
       false,
       {"Warning: unknown character 'Aya' in map condition"}},
      // The processor does not know scenario conditions: they always hold there.
      {"aya scenario", Heroine("scenario", "aya", "==", 8), true, true, true},
      {"yuiko scenario", Heroine("scenario", "yuiko", "==", 9), true, true, true},
      {"shizuka scenario", Heroine("scenario", "shizuka", "==", 10), true, true, true},
      {"scenario not reached", Heroine("scenario", "aya", ">=", 9), true, false, false},
      {"scenario with an unknown operator",
       Heroine("scenario", "aya", "=>", 0),
       true,
       false,
       false,
       {"Warning: unknown operator '=>' in map condition"}},
      {"scenario of another character counts as 0",
       Heroine("scenario", "", "==", 0),
       true,
       true,
       false,
       {"Warning: unknown character '' in map condition"}},
      {"scenario of another character compared as 0",
       Heroine("scenario", "mika", ">=", 1),
       true,
       false,
       false,
       {"Warning: unknown character 'mika' in map condition"}},
  });
}

// In the first two evaluators every operator means equality, so "!=" with "evening" is true in the
// evening and false in the afternoon, the reverse of the map's answer. The map gives "!=" its
// usual meaning, takes the other operators tried here as equality, and unlike for numbers logs no
// warning for an unknown one.
TEST(ConditionsTest, TimeOfDay) {
  RunCases({
      {"equal", Time("afternoon"), true, true, true},
      {"other", Time("evening"), false, false, false},
      {"case-sensitive", Time("Afternoon"), false, false, false},
      {"== is equality everywhere", Time("afternoon", "=="), true, true, true},
      // Only the map honours "!=".
      {"!= evening in the afternoon", Time("evening", "!="), false, false, true},
      {"!= evening in the morning",
       Time("evening", "!="),
       false,
       false,
       true,
       {},
       [](state::GameVariables& v) { v.TimeOfDay = "morning"; }},
      {"!= evening in the evening",
       Time("evening", "!="),
       true,
       true,
       false,
       {},
       [](state::GameVariables& v) { v.TimeOfDay = "evening"; }},
      {"other operators mean equality on the map", Time("afternoon", ">"), true, true, true},
      {"an unknown operator is not reported", Time("evening", "<>"), false, false, false},
  });
}

TEST(ConditionsTest, UnknownTypesHoldExceptOnTheMap) {
  RunCases({
      {"capitalised type",
       [] {
         // The flag it asks for is not set, so a type lookup that ignored case would answer false.
         // True from the first two evaluators proves that "Flag" was taken as an unknown type.
         MapCondition c = Flag("never", true);
         c.Type = "Flag";
         return c;
       }(),
       true,
       true,
       false,
       {"Warning: unknown condition type 'Flag' in map condition"}},
      {"empty type", MapCondition{}, true, true, false, {"Warning: unknown condition type '' in map condition"}},
      {"made-up type",
       Numeric("weather", "==", 0),
       true,
       true,
       false,
       {"Warning: unknown condition type 'weather' in map condition"}},
      {"padded type",
       Numeric(" money", ">=", kMax),
       true,
       true,
       false,
       {"Warning: unknown condition type ' money' in map condition"}},
  });
}

// Whether evaluation stops early cannot be seen from the result, so the warnings are used as a
// trace. Each evaluated condition of unknown type leaves one line on the map.
TEST(ConditionsTest, ListsHoldWhenEveryMemberHoldsAndStopAtTheFirstFailure) {
  const state::GameVariables vars = Sample();
  const MapCondition holds = Numeric("money", ">=", 1000);
  const MapCondition fails = Numeric("money", ">", 1000);
  const MapCondition unknown = Named("weather", "");
  struct ListCase {
    const char* name;
    std::vector<MapCondition> list;
    bool lenient;  // the story scene's list form
    bool map;
    std::vector<std::string> mapLog;
  };
  // With two unknown types the map logs one line, since the first already fails the list. With a
  // failing money condition in front it logs none, since the unknown type is never reached. The
  // lenient form lets unknown types hold and so goes on to the end. An empty list holds in both.
  const ListCase cases[] = {
      {"empty", {}, true, true, {}},
      {"all hold", {holds, Flag("met_aya", true)}, true, true, {}},
      {"one fails", {holds, fails, holds}, false, false, {}},
      {"an unknown type",
       {holds, unknown},
       true,
       false,
       {"Warning: unknown condition type 'weather' in map condition"}},
      {"warned once, then stopped",
       {unknown, unknown},
       true,
       false,
       {"Warning: unknown condition type 'weather' in map condition"}},
      {"nothing after the first failure is evaluated", {fails, unknown}, false, false, {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(evaluateConditions(c.list, vars), c.lenient);
    EXPECT_EQ(AllConditionsHold(c.list, vars, evaluateSingleCondition), c.lenient);
    // Created after the two lenient evaluations, so it records the map's run alone.
    LogCapture log;
    EXPECT_EQ(AllConditionsHold(c.list, vars, evaluateCondition), c.map);
    EXPECT_THAT(log.lines, ElementsAreArray(c.mapLog));
  }
  // A scenario condition on a choice holds; the same on a shop item is tested.
  const std::vector<MapCondition> scenario = {Heroine("scenario", "aya", ">=", 100)};
  // The counter for aya is 8, far below 100. The result is still true because evaluateMapCondition
  // does not test scenario conditions, whereas evaluateConditions compares the numbers and fails.
  EXPECT_TRUE(AllConditionsHold(scenario, vars, evaluateMapCondition));
  EXPECT_FALSE(evaluateConditions(scenario, vars));
}

// Calls the comparison directly, without a record. The extremes must order correctly, and "eq"
// must be false even for two equal zeros. The single line expected at the end also shows that the
// two valid operators logged nothing.
TEST(ConditionsTest, IntConditionReportsUnknownOperators) {
  LogCapture log;
  EXPECT_TRUE(evaluateIntCondition(kMin, "<", kMax));
  EXPECT_FALSE(evaluateIntCondition(kMax, "<=", kMin));
  EXPECT_FALSE(evaluateIntCondition(0, "eq", 0));
  EXPECT_THAT(log.lines, ElementsAre("Warning: unknown operator 'eq' in map condition"));
}

}  // namespace
}  // namespace velmora::state
