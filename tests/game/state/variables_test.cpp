/*
 * Pins down how the GameVariables record behaves: its defaults, name fallbacks, saturating
 * arithmetic, level-ups, time of day, free values and JSON form. Many tests are tables whose rows
 * start from a new record, adjust it through a Change, perform one operation and compare the whole
 * record with an adjusted copy, so a side effect on another field fails too. Where an operation
 * logs, the captured lines are compared exactly. The name tests also depend on UI texts and a
 * language shared across the process, which their fixture loads and resets. The JSON tests use the
 * same whole-record equality for round trips, merging and refused input.
 */
#include "game/state/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/localization/localization.h"
#include "game/state/saturate.h"
#include "test_support.h"

namespace velmora::state {

// Failures show the record as its JSON form instead of raw bytes.
inline void PrintTo(const GameVariables& vars, std::ostream* os) {
  *os << vars.ToJSON().value_or("<not writable as JSON>");
}

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::LogCapture;

// The range is lopsided: kMin lies one further from zero than kMax, so negating kMin does not fit.
// Several tables below use the pair to tell saturation from wrapping.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

using Change = std::function<void(GameVariables&)>;

// Gives each caller its own record by value, so rows cannot affect one another. An empty
// std::function throws when called, which is why a nullptr change is tested first and simply
// leaves the new record as it is.
GameVariables Fresh(const Change& change = nullptr) {
  GameVariables vars = NewGameVariables();
  if (change) change(vars);
  return vars;
}

// Operands of opposite sign cannot overflow a sum, and operands of the same sign cannot overflow a
// difference, so those rows expect exact results: kMax + kMin is -1. The row -1 and kMin is the
// tight one for subtraction: -1 - kMin is exactly kMax and needs no clamping, while 0 - kMin is
// one more and must be cut to kMax.
TEST(SaturatingArithmeticTest, StopsAtTheLimits) {
  struct Case {
    std::int64_t a, b, sum, difference;
  };
  const Case cases[] = {
      {2, 3, 5, -1},
      {-7, 4, -3, -11},
      {kMax, 1, kMax, kMax - 1},
      {kMax - 5, 10, kMax, kMax - 15},
      {kMin, -1, kMin, kMin + 1},
      {kMin, 1, kMin + 1, kMin},
      {0, kMin, kMin, kMax},  // -kMin does not fit
      {-1, kMin, kMin, kMax},
      {1, kMin, kMin + 1, kMax},
      {kMax, kMin, -1, kMax},
      {kMin, kMax, -1, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " and " << c.b);
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum);
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference);
  }
}

// The expected record starts blank and sets just five fields, so the equality also proves that a
// new record leaves the others at their blank values. The two starting points differ in their
// dictionaries: a new record has them present but empty, a blank one has none. That difference
// survives in equality and in the JSON form.
TEST(GameVariablesTest, FreshRecordAndReaderBlank) {
  GameVariables expected;
  expected.Money = 10000;
  expected.TimeOfDay = "morning";
  expected.Flags = FlagMap{};
  expected.Numbers = NumberMap{};
  expected.Strings = StringMap{};
  EXPECT_EQ(NewGameVariables(), expected);

  const GameVariables blank;
  EXPECT_EQ(blank.Money, 0);
  EXPECT_EQ(blank.TimeOfDay, "");
  EXPECT_FALSE(blank.Flags.has_value());
  EXPECT_FALSE(blank.Numbers.has_value());
  EXPECT_FALSE(blank.Strings.has_value());
}

// Names fall back to the UI texts, so these tests load a small table.
class GameVariablesNamesTest : public ::testing::Test {
 protected:
  // The English table is left incomplete on purpose of the fallback rows: it has only two keys, so
  // other texts asked for in English must come from the Japanese table. A fatal failure here makes
  // GoogleTest skip the test body, so no name check runs without its texts.
  void SetUp() override {
    tree_ = platform::MakeMemoryTree({
        {"locales/ja/ui.json", testing::ToBytes(R"({"default_name_shizuka":"静香","default_name_aya":"彩",
            "default_name_yuiko":"結衣子","default_call_shizuka":"静香さん","default_call_aya":"彩ちゃん",
            "default_call_yuiko":"結衣子先輩","default_player_name":"主人公"})")},
        {"locales/en/ui.json", testing::ToBytes(R"({"default_name_aya":"Aya","default_player_name":"Hero"})")},
    });
    ASSERT_TRUE(localization::InitUITexts(tree_.get()).has_value());
  }
  // The loaded texts outlive the fixture object, so without this reset they would carry over into
  // later tests in the same process.
  void TearDown() override { localization::ResetLocalization(); }

  // The fixture owns the tree, while InitUITexts gets only a raw pointer to it. GoogleTest runs
  // TearDown before the members are destroyed, so localization is reset while the tree still
  // exists.
  std::unique_ptr<platform::FileTree> tree_;
};

// The lookup has three steps: a non-empty field wins, then the text of the current language, then
// the Japanese text. With "en" and no field set, GetAyaName finds "Aya", but GetYuikoName has no
// English entry and ends at "結衣子".
TEST_F(GameVariablesNamesTest, GettersPreferTheFieldOverTheLocalizedDefault) {
  struct Case {
    const char* language;
    Change set;
    // A pointer to a const member function lets one loop serve the six getters, and lets a row set
    // one field and read through the getter of another, as the last row does.
    std::string (GameVariables::*get)() const;
    std::string expected;
  };
  const Case cases[] = {
      {"ja", nullptr, &GameVariables::GetShizukaName, "静香"},
      {"ja", nullptr, &GameVariables::GetAyaName, "彩"},
      {"ja", nullptr, &GameVariables::GetYuikoName, "結衣子"},
      {"ja", nullptr, &GameVariables::GetShizukaCallName, "静香さん"},
      {"ja", nullptr, &GameVariables::GetAyaCallName, "彩ちゃん"},
      {"ja", nullptr, &GameVariables::GetYuikoCallName, "結衣子先輩"},
      {"en", nullptr, &GameVariables::GetAyaName, "Aya"},
      {"en", nullptr, &GameVariables::GetYuikoName, "結衣子"},  // Japanese fallback
      {"ja", [](GameVariables& v) { v.ShizukaName = "Sue"; }, &GameVariables::GetShizukaName, "Sue"},
      {"en", [](GameVariables& v) { v.AyaName = "Ayane"; }, &GameVariables::GetAyaName, "Ayane"},
      {"ja", [](GameVariables& v) { v.YuikoName = "Yui"; }, &GameVariables::GetYuikoName, "Yui"},
      {"ja", [](GameVariables& v) { v.ShizukaCallName = "Shi"; }, &GameVariables::GetShizukaCallName, "Shi"},
      {"ja", [](GameVariables& v) { v.AyaCallName = "A"; }, &GameVariables::GetAyaCallName, "A"},
      {"ja", [](GameVariables& v) { v.YuikoCallName = "Senpai"; }, &GameVariables::GetYuikoCallName, "Senpai"},
      // A name field does not stand in for the call name.
      {"ja", [](GameVariables& v) { v.AyaName = "Ayane"; }, &GameVariables::GetAyaCallName, "彩ちゃん"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The language is shared state, so it is set again for each row; otherwise the previous row's
    // choice would decide the result.
    localization::SetLanguage(c.language);
    const GameVariables vars = Fresh(c.set);
    // The parentheses around vars.*c.get are required, because a call binds tighter than the .*
    // operator.
    EXPECT_EQ((vars.*c.get)(), c.expected);
  }
}

// Japanese joins family and given name without a space; other languages write given name, space,
// family name, and keep the space even when one part is empty, giving "Taro " or " Yamada". Only
// when both parts are empty does the localized default name step in. For "zh-TW" no table is
// loaded here, so that default comes from the Japanese one.
TEST_F(GameVariablesNamesTest, PlayerFullNameOrderDependsOnLanguage) {
  struct Case {
    const char* language;
    const char* last;
    const char* first;
    std::string expected;
  };
  const Case cases[] = {
      {"ja", "山田", "太郎", "山田太郎"},
      {"en", "Yamada", "Taro", "Taro Yamada"},
      {"zh-CN", "Yamada", "Taro", "Taro Yamada"},
      {"", "Yamada", "Taro", "Taro Yamada"},    // first start: no language picked yet
      {"JA", "Yamada", "Taro", "Taro Yamada"},  // only exactly "ja" puts the family name first
      {"en", "", "Taro", "Taro "},
      {"en", "Yamada", "", " Yamada"},
      {"ja", "", "太郎", "太郎"},
      {"ja", "", "", "主人公"},
      {"en", "", "", "Hero"},
      {"zh-TW", "", "", "主人公"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.language << "/" << c.last << "/" << c.first);
    localization::SetLanguage(c.language);
    GameVariables vars = Fresh();
    vars.PlayerLastName = c.last;
    vars.PlayerFirstName = c.first;
    EXPECT_EQ(vars.GetPlayerFullName(), c.expected);
  }
}

// One operation on a record: what the record looks like before, what changes, and the log.
struct OperationCase {
  const char* name;
  // Applied before the log is captured; nullptr starts from an unchanged new record.
  Change before;
  Change operation;
  Change expectedChange;  // applied to the "before" record to give the expected one
  // The exact lines in order. An empty list demands that the operation logs nothing.
  std::vector<std::string> log;
};

// Runs each row against a record and a copy taken after the "before" step. Only the copy gets the
// expected change, so a row with a nullptr there states that the operation must leave the record
// untouched, whatever it logs.
void RunOperationCases(const std::vector<OperationCase>& cases) {
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameVariables vars = Fresh(c.before);
    GameVariables expected = vars;
    if (c.expectedChange) c.expectedChange(expected);
    // Capturing starts only after both records are prepared, so the list holds just what the
    // operation itself writes.
    LogCapture log;
    c.operation(vars);
    EXPECT_EQ(vars, expected);
    EXPECT_THAT(log.lines, ElementsAreArray(c.log));
  }
}

// Each setter writes its own fields and logs one line, and an empty name is stored as given, which
// makes the getter fall back to the localized default again. The row with "{}%d" guards the
// logging: a name must be passed as an argument, because inside the format string its braces would
// be taken for a placeholder.
TEST(GameVariablesTest, NameSettersStoreAndLog) {
  RunOperationCases({
      {"shizuka",
       nullptr,
       [](GameVariables& v) { v.SetShizukaName("Sue"); },
       [](GameVariables& v) { v.ShizukaName = "Sue"; },
       {"Shizuka name set to: Sue"}},
      {"aya",
       nullptr,
       [](GameVariables& v) { v.SetAyaName("彩音"); },
       [](GameVariables& v) { v.AyaName = "彩音"; },
       {"Aya name set to: 彩音"}},
      {"yuiko",
       nullptr,
       [](GameVariables& v) { v.SetYuikoName("Yui"); },
       [](GameVariables& v) { v.YuikoName = "Yui"; },
       {"Yuiko name set to: Yui"}},
      {"shizuka call",
       nullptr,
       [](GameVariables& v) { v.SetShizukaCallName("Shi"); },
       [](GameVariables& v) { v.ShizukaCallName = "Shi"; },
       {"Shizuka call name set to: Shi"}},
      {"aya call",
       nullptr,
       [](GameVariables& v) { v.SetAyaCallName("A-chan"); },
       [](GameVariables& v) { v.AyaCallName = "A-chan"; },
       {"Aya call name set to: A-chan"}},
      {"yuiko call",
       nullptr,
       [](GameVariables& v) { v.SetYuikoCallName("Senpai"); },
       [](GameVariables& v) { v.YuikoCallName = "Senpai"; },
       {"Yuiko call name set to: Senpai"}},
      {"clearing a name",
       [](GameVariables& v) { v.AyaName = "Old"; },
       [](GameVariables& v) { v.SetAyaName(""); },
       [](GameVariables& v) { v.AyaName = ""; },
       {"Aya name set to: "}},
      {"player",
       nullptr,
       [](GameVariables& v) { v.SetPlayerName("Yamada", "Taro"); },
       [](GameVariables& v) {
         v.PlayerLastName = "Yamada";
         v.PlayerFirstName = "Taro";
       },
       {"Player name set to: Yamada Taro"}},
      {"text with braces and percent is data",
       nullptr,
       [](GameVariables& v) { v.SetAyaName("{}%d"); },
       [](GameVariables& v) { v.AyaName = "{}%d"; },
       {"Aya name set to: {}%d"}},
  });
}

// The sum saturates first and is then raised to at least 0, so 300 - 500 ends at 0 and kMax - 1 +
// 5 at kMax. The log reports the amount asked for rather than the amount applied: the first of
// these writes "Money changed by -500, current: 0".
TEST(GameVariablesTest, MoneyNeverDropsBelowZeroNorWraps) {
  struct Case {
    std::int64_t money, amount, expected;
  };
  const Case cases[] = {
      {10000, 500, 10500}, {300, -500, 0},     {300, -300, 0}, {300, -299, 1},  {0, 0, 0},
      {kMax - 1, 5, kMax}, {kMax, kMax, kMax}, {100, kMin, 0}, {kMax, kMin, 0},  // kMax + kMin = -1, then the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money << " + " << c.amount);
    GameVariables vars = Fresh([&](GameVariables& v) { v.Money = c.money; });
    GameVariables expected = vars;
    expected.Money = c.expected;
    LogCapture log;
    vars.AddMoney(c.amount);
    EXPECT_EQ(vars, expected);
    EXPECT_THAT(log.lines, ElementsAreArray({fmt::format("Money changed by {}, current: {}", c.amount, c.expected)}));
  }
}

// The price is affordable when it does not exceed the money, so a price of zero or less passes
// even with no money. The row 0 against kMin rules out deciding by plain subtraction, since 0 -
// kMin overflows.
TEST(GameVariablesTest, CanAffordAtOrBelowTheMoney) {
  struct Case {
    std::int64_t money, price;
    bool expected;
  };
  const Case cases[] = {{1000, 1000, true}, {1000, 1001, false}, {1000, 0, true},    {0, 0, true},
                        {0, 1, false},      {0, -5, true},       {kMax, kMax, true}, {0, kMin, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money << " vs " << c.price);
    EXPECT_EQ(Fresh([&](GameVariables& v) { v.Money = c.money; }).CanAfford(c.price), c.expected);
  }
}

// Unlike money and levels, these counters have no floor at 0 and no cap, so -4 from a new record
// is a valid result. They stop only at the integer limits: kMax - 1 plus 10 gives kMax. Adding 0
// changes nothing but still logs the current value.
TEST(GameVariablesTest, HeroineCountersAddWithoutBoundsButSaturate) {
  RunOperationCases({
      {"aya progress",
       [](GameVariables& v) { v.AyaProgress = 2; },
       [](GameVariables& v) { v.AddAyaProgress(3); },
       [](GameVariables& v) { v.AyaProgress = 5; },
       {"Aya progress: 5"}},
      {"yuiko progress below 0",
       nullptr,
       [](GameVariables& v) { v.AddYuikoProgress(-4); },
       [](GameVariables& v) { v.YuikoProgress = -4; },
       {"Yuiko progress: -4"}},
      {"shizuka progress at the top",
       [](GameVariables& v) { v.ShizukaProgress = kMax - 1; },
       [](GameVariables& v) { v.AddShizukaProgress(10); },
       [](GameVariables& v) { v.ShizukaProgress = kMax; },
       {fmt::format("Shizuka progress: {}", kMax)}},
      {"aya scenario",
       [](GameVariables& v) { v.AyaScenario = 1; },
       [](GameVariables& v) { v.AddAyaScenario(1); },
       [](GameVariables& v) { v.AyaScenario = 2; },
       {"Aya scenario: 2"}},
      {"yuiko scenario at the bottom",
       [](GameVariables& v) { v.YuikoScenario = kMin + 1; },
       [](GameVariables& v) { v.AddYuikoScenario(-2); },
       [](GameVariables& v) { v.YuikoScenario = kMin; },
       {fmt::format("Yuiko scenario: {}", kMin)}},
      {"shizuka scenario by 0",
       [](GameVariables& v) { v.ShizukaScenario = 7; },
       [](GameVariables& v) { v.AddShizukaScenario(0); },
       nullptr,
       {"Shizuka scenario: 7"}},
  });
}

// The steps are a saturating add, then the floor at 0, then the cap, and their order shows in the
// last row: 0 + 1 is 1, the floor leaves it, and the cap -2 brings it to -2. With the floor last
// the result would be 0. Because the cap is applied on each call, even adding 0 pulls a level of 5
// under a cap of 3 down to 3.
TEST(GameVariablesTest, LevelsStayBetweenZeroAndTheCap) {
  struct Case {
    std::int64_t level, cap, amount, expected;
  };
  const Case cases[] = {
      {0, 3, 1, 1},          {1, 3, 5, 3},
      {2, 3, -5, 0},         {0, 0, 1, 0},  // locked skill
      {5, 3, 0, 3},                         // above the cap (cap lowered elsewhere) comes down
      {2, 3, kMax, 3},       {2, 3, kMin, 0},
      {kMax, kMax, 1, kMax}, {0, -2, 1, -2},  // a negative cap (hand-edited save) is applied after the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << " + " << c.amount << " cap " << c.cap);
    {
      GameVariables vars = Fresh([&](GameVariables& v) {
        v.FightingLevel = c.level;
        v.MaxFightingLevel = c.cap;
      });
      GameVariables expected = vars;
      expected.FightingLevel = c.expected;
      LogCapture log;
      vars.AddFightingLevel(c.amount);
      EXPECT_EQ(vars, expected);
      // Fighting levels change silently, while massage levels log below. This is also why a
      // massage level-up writes two lines and a fighting level-up only one.
      EXPECT_TRUE(log.lines.empty());
    }
    {
      // The same rows run against the massage pair of fields. The logged maximum is the stored
      // cap, so a cap of -2 appears as it is.
      GameVariables vars = Fresh([&](GameVariables& v) {
        v.MassageLevel = c.level;
        v.MaxMassageLevel = c.cap;
      });
      GameVariables expected = vars;
      expected.MassageLevel = c.expected;
      LogCapture log;
      vars.AddMassageLevel(c.amount);
      EXPECT_EQ(vars, expected);
      EXPECT_THAT(log.lines, ElementsAreArray({fmt::format("Massage level: {} (max: {})", c.expected, c.cap)}));
    }
  }
}

// A new record starts with both caps at 0, which locks the skills, but the setters raise anything
// below 1 to 1, so they cannot lock a skill again. Setting a cap below the current level keeps
// that level: 2 stays 2 under a cap of 1 until the next add applies the cap. The log shows the
// corrected cap, not the requested one.
TEST(GameVariablesTest, CapsAreAtLeastOneAndDoNotLowerTheLevel) {
  struct Case {
    std::int64_t cap, expected;
  };
  const Case cases[] = {{0, 1}, {-2, 1}, {kMin, 1}, {1, 1}, {3, 3}, {kMax, kMax}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    // Both levels start at 2 so that caps of 1 fall below them and would reveal a setter that
    // lowers the level.
    GameVariables vars = Fresh([](GameVariables& v) {
      v.FightingLevel = 2;
      v.MassageLevel = 2;
    });
    GameVariables expected = vars;
    expected.MaxFightingLevel = c.expected;
    expected.MaxMassageLevel = c.expected;
    LogCapture log;
    vars.SetMaxFightingLevel(c.cap);
    vars.SetMaxMassageLevel(c.cap);
    EXPECT_EQ(vars, expected);
    EXPECT_THAT(log.lines, ElementsAreArray({fmt::format("MaxFightingLevel set to: {}", c.expected),
                                             fmt::format("MaxMassageLevel set to: {}", c.expected)}));
  }
}

// Levels below 0 use the entry for level 0, and high levels share one value. The muscle
// requirement is not monotonic: it climbs 40, 50, 60 and drops back to 50 from level 3, while
// massage stays at 1000 from level 2.
TEST(GameVariablesTest, RequiredExperienceTables) {
  struct Case {
    std::int64_t level, muscle, massage;
  };
  const Case cases[] = {{0, 40, 600},  {1, 50, 800},     {2, 60, 1000}, {3, 50, 1000},
                        {9, 50, 1000}, {kMax, 50, 1000}, {-1, 40, 600}, {kMin, 40, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(RequiredMusclePointsForLevel(c.level), c.muscle);
    EXPECT_EQ(RequiredMassageExpForLevel(c.level), c.massage);
  }
}

// One row for either skill's experience test; "before" and "added" are experience, not levels. The
// number in the result is the level after the call, also when no level was gained.
struct ExperienceCase {
  const char* name;
  std::int64_t level, cap, before, added;
  LevelUpResult result;
  std::int64_t levelAfter, experienceAfter;
  std::vector<std::string> log;
};

// The cap is checked before anything is added, so at or above it the points stay as they were: 7
// remains 7 after adding 100. Below it the points are added with saturation and compared with the
// requirement of the current level. Reaching it, as 50 + 10 = 60 does at level 2, raises the level
// by one and sets the points to 0, so 1000 points at level 0 still give only level 1. Negative
// additions may take the points below 0.
TEST(GameVariablesTest, MusclePointsLevelUpAtMostOnceAndDropTheSurplus) {
  const ExperienceCase cases[] = {
      {"45 at level 0", 0, 3, 0, 45, {true, 1}, 1, 0, {"Muscle points added: 45, Level up: true, New level: 1"}},
      {"49 at level 1", 1, 3, 0, 49, {false, 1}, 1, 49, {"Muscle points added: 49, Current: 49/50"}},
      {"exactly the requirement",
       2,
       3,
       50,
       10,
       {true, 3},
       3,
       0,
       {"Muscle points added: 10, Level up: true, New level: 3"}},
      {"far more than one level",
       0,
       5,
       0,
       1000,
       {true, 1},
       1,
       0,
       {"Muscle points added: 1000, Level up: true, New level: 1"}},
      {"level 3 and above need 50",
       3,
       9,
       0,
       50,
       {true, 4},
       4,
       0,
       {"Muscle points added: 50, Level up: true, New level: 4"}},
      {"at the cap", 3, 3, 7, 100, {false, 3}, 3, 7, {"Fighting level is already at max (3)"}},
      {"fresh record: cap 0", 0, 0, 0, 100, {false, 0}, 0, 0, {"Fighting level is already at max (0)"}},
      {"above the cap", 4, 2, 0, 100, {false, 4}, 4, 0, {"Fighting level is already at max (2)"}},
      {"negative points", 0, 3, 10, -15, {false, 0}, 0, -5, {"Muscle points added: -15, Current: -5/40"}},
      {"saturates instead of wrapping",
       0,
       3,
       kMax,
       kMax,
       {true, 1},
       1,
       0,
       {fmt::format("Muscle points added: {}, Level up: true, New level: 1", kMax)}},
  };
  for (const ExperienceCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameVariables vars = Fresh([&](GameVariables& v) {
      v.FightingLevel = c.level;
      v.MaxFightingLevel = c.cap;
      v.MusclePoints = c.before;
    });
    GameVariables expected = vars;
    expected.FightingLevel = c.levelAfter;
    expected.MusclePoints = c.experienceAfter;
    LogCapture log;
    EXPECT_EQ(vars.AddMusclePoints(c.added), c.result);
    EXPECT_EQ(vars, expected);
    EXPECT_THAT(log.lines, ElementsAreArray(c.log));
  }
}

// The rules match those for muscle points, but the level is raised by AddMassageLevel, whose own
// log line therefore comes before the experience line. In the last row kMin - 1 must stay at kMin:
// a wrapped sum would become kMax and grant a level by mistake.
TEST(GameVariablesTest, MassageExpLevelsUpThroughAddMassageLevel) {
  const ExperienceCase cases[] = {
      {"2000 at level 0",
       0,
       3,
       0,
       2000,
       {true, 1},
       1,
       0,
       {"Massage level: 1 (max: 3)", "Massage exp added: 2000, Level up: true, New level: 1"}},
      {"short of level 1", 1, 3, 100, 600, {false, 1}, 1, 700, {"Massage exp added: 600, Current: 700/800"}},
      {"exactly 1000 at level 2",
       2,
       3,
       999,
       1,
       {true, 3},
       3,
       0,
       {"Massage level: 3 (max: 3)", "Massage exp added: 1, Level up: true, New level: 3"}},
      {"at the cap", 2, 2, 5, 9999, {false, 2}, 2, 5, {"Massage level is already at max (2)"}},
      {"fresh record: cap 0", 0, 0, 0, 600, {false, 0}, 0, 0, {"Massage level is already at max (0)"}},
      {"saturates instead of wrapping",
       0,
       3,
       kMin,
       -1,
       {false, 0},
       0,
       kMin,
       {fmt::format("Massage exp added: -1, Current: {}/600", kMin)}},
  };
  for (const ExperienceCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameVariables vars = Fresh([&](GameVariables& v) {
      v.MassageLevel = c.level;
      v.MaxMassageLevel = c.cap;
      v.MassageExp = c.before;
    });
    GameVariables expected = vars;
    expected.MassageLevel = c.levelAfter;
    expected.MassageExp = c.experienceAfter;
    LogCapture log;
    EXPECT_EQ(vars.AddMassageExp(c.added), c.result);
    EXPECT_EQ(vars, expected);
    EXPECT_THAT(log.lines, ElementsAreArray(c.log));
  }
}

// Follows one record from level 0 to its cap of 3. The 45 points pass the 40 needed and the
// surplus 5 is dropped, so the next 49 stand at 49 of 50 and one more point gives level 2. There
// 60 points reach level 3, where further points are refused and the requirement reads 0.
TEST(GameVariablesTest, MusclePointsAcrossCalls) {
  GameVariables vars = Fresh([](GameVariables& v) { v.MaxFightingLevel = 3; });
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(vars.AddMusclePoints(45), (LevelUpResult{true, 1}));
  EXPECT_EQ(vars.AddMusclePoints(49), (LevelUpResult{false, 1}));
  EXPECT_EQ(vars.MusclePoints, 49);
  EXPECT_EQ(vars.GetRequiredMusclePoints() - vars.MusclePoints, 1);
  EXPECT_EQ(vars.AddMusclePoints(1), (LevelUpResult{true, 2}));
  EXPECT_EQ(vars.AddMusclePoints(60), (LevelUpResult{true, 3}));
  EXPECT_EQ(vars.AddMusclePoints(60), (LevelUpResult{false, 3}));
  EXPECT_EQ(vars.GetRequiredMusclePoints(), 0);
}

TEST(GameVariablesTest, RequiredAndProgressTowardTheNextLevel) {
  struct Case {
    const char* name;
    std::int64_t level, cap, experience;
    std::int64_t requiredMuscle, requiredMassage;
    double muscleProgress, massageProgress;
  };
  const Case cases[] = {
      {"empty at level 0", 0, 3, 0, 40, 600, 0.0, 0.0},
      {"part way", 0, 3, 30, 40, 600, 0.75, 0.05},
      {"level 2", 2, 3, 30, 60, 1000, 0.5, 0.03},
      {"over the requirement", 1, 3, 900, 50, 800, 1.0, 1.0},
      {"negative experience", 0, 3, -20, 40, 600, -0.5, -20.0 / 600},
      {"at the cap", 2, 2, 30, 0, 0, 1.0, 1.0},
      {"locked skill", 0, 0, 10, 0, 0, 1.0, 1.0},
      // Massage counts as complete from level 3 whatever the cap; fighting goes on.
      {"level 3 under a higher cap", 3, 5, 25, 50, 1000, 0.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameVariables vars = Fresh([&](GameVariables& v) {
      // Both skills get the same numbers, so differences in the expected columns come from their
      // tables and rules alone.
      v.FightingLevel = v.MassageLevel = c.level;
      v.MaxFightingLevel = v.MaxMassageLevel = c.cap;
      v.MusclePoints = v.MassageExp = c.experience;
    });
    EXPECT_EQ(vars.GetRequiredMusclePoints(), c.requiredMuscle);
    EXPECT_EQ(vars.GetRequiredMassageExp(), c.requiredMassage);
    // Quotients such as 0.05 have no exact binary form, so the comparison allows for rounding in
    // the last places.
    EXPECT_DOUBLE_EQ(vars.GetMusclePointsProgress(), c.muscleProgress);
    EXPECT_DOUBLE_EQ(vars.GetMassageExpProgress(), c.massageProgress);
  }
}

// The three names form a cycle with positions 0 to 2, and steps count modulo 3 in both directions.
// In C++ the remainder of a negative number is not positive, so it must be brought back into
// range: morning with -4 steps is 0 - 1, which wraps to position 2, evening. A name outside the
// cycle is replaced even by 0 steps, so "night" becomes "morning".
TEST(GameVariablesTest, AdvanceTimeOfDayCycles) {
  struct Case {
    const char* from;
    std::int64_t steps;
    const char* to;
  };
  const Case cases[] = {
      {"morning", 1, "afternoon"},  {"afternoon", 1, "evening"},    {"evening", 1, "morning"},
      {"afternoon", 4, "evening"},  {"morning", -1, "evening"},     {"morning", -4, "evening"},
      {"evening", 0, "evening"},    {"evening", -2, "morning"},     {"", 1, "afternoon"},
      {"night", 0, "morning"},                                       // outside the cycle counts as morning
      {"Morning", 2, "evening"},    {"morning", kMax, "afternoon"},  // kMax % 3 == 1
      {"evening", kMin, "morning"},                                  // kMin % 3 == -2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " + " << c.steps);
    GameVariables vars = Fresh([&](GameVariables& v) { v.TimeOfDay = c.from; });
    GameVariables expected = vars;
    expected.TimeOfDay = c.to;
    LogCapture log;
    vars.AdvanceTimeOfDay(c.steps);
    EXPECT_EQ(vars, expected);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Names are compared exactly, so a capital letter or trailing space is enough for a name to be
// ignored, without a log line. This check belongs to the setter alone: reading JSON keeps other
// texts as written.
TEST(GameVariablesTest, SetTimeOfDayAcceptsOnlyTheThreeNames) {
  struct Case {
    const char* name;
    const char* result;
  };
  const Case cases[] = {{"morning", "morning"},   {"afternoon", "afternoon"}, {"evening", "evening"},
                        {"night", "afternoon"},   {"Evening", "afternoon"},   {"", "afternoon"},
                        {"evening ", "afternoon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at "afternoon" tells an ignored name apart from a reset to the default "morning".
    GameVariables vars = Fresh([](GameVariables& v) { v.TimeOfDay = "afternoon"; });
    LogCapture log;
    vars.SetTimeOfDay(c.name);
    EXPECT_EQ(vars.TimeOfDay, c.result);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Runs over a record with empty dictionaries and one without any, since a getter must handle both.
// The records are const here, so a read cannot go through the map's operator[], which would insert
// an entry.
TEST(GameVariablesTest, FreeValuesReadEmptyWhenMissing) {
  for (const GameVariables& vars : {NewGameVariables(), GameVariables{}}) {
    EXPECT_FALSE(vars.GetFlag("never_set"));
    EXPECT_EQ(vars.GetNumber("never_set"), 0);
    EXPECT_EQ(vars.GetString("never_set"), "");
  }
}

// These writes log nothing. Clearing a flag stores false instead of erasing the entry; GetFlag
// cannot tell the two apart, but record equality and the saved JSON can. AddNumber treats a
// missing entry as 0 and saturates like the counters.
TEST(GameVariablesTest, FreeValueWrites) {
  RunOperationCases({
      {"set flag",
       nullptr,
       [](GameVariables& v) { v.SetFlag("met_aya", true); },
       [](GameVariables& v) { (*v.Flags)["met_aya"] = true; },
       {}},
      {"clear flag keeps the entry",
       [](GameVariables& v) { (*v.Flags)["met_aya"] = true; },
       [](GameVariables& v) { v.SetFlag("met_aya", false); },
       [](GameVariables& v) { (*v.Flags)["met_aya"] = false; },
       {}},
      {"set number",
       nullptr,
       [](GameVariables& v) { v.SetNumber("visits", -3); },
       [](GameVariables& v) { (*v.Numbers)["visits"] = -3; },
       {}},
      {"add to a missing number",
       nullptr,
       [](GameVariables& v) { v.AddNumber("visits", 2); },
       [](GameVariables& v) { (*v.Numbers)["visits"] = 2; },
       {}},
      {"add to a number",
       [](GameVariables& v) { (*v.Numbers)["visits"] = 5; },
       [](GameVariables& v) { v.AddNumber("visits", -7); },
       [](GameVariables& v) { (*v.Numbers)["visits"] = -2; },
       {}},
      {"add saturates",
       [](GameVariables& v) { (*v.Numbers)["n"] = kMax - 1; },
       [](GameVariables& v) { v.AddNumber("n", 2); },
       [](GameVariables& v) { (*v.Numbers)["n"] = kMax; },
       {}},
      {"add saturates below",
       [](GameVariables& v) { (*v.Numbers)["n"] = kMin; },
       [](GameVariables& v) { v.AddNumber("n", -1); },
       nullptr,
       {}},
      {"set string",
       nullptr,
       [](GameVariables& v) { v.SetString("route", "aya"); },
       [](GameVariables& v) { (*v.Strings)["route"] = "aya"; },
       {}},
      // A record read from a file without dictionaries gets them back on the first write.
      {"write into an absent dictionary",
       [](GameVariables& v) {
         v.Flags.reset();
         v.Numbers.reset();
         v.Strings.reset();
       },
       [](GameVariables& v) {
         v.SetFlag("f", true);
         v.AddNumber("n", 4);
         v.SetString("s", "x");
       },
       [](GameVariables& v) {
         v.Flags = FlagMap{{"f", true}};
         v.Numbers = NumberMap{{"n", 4}};
         v.Strings = StringMap{{"s", "x"}};
       },
       {}},
  });
  // The rows above look at the dictionaries directly; this part checks that the getters find what
  // the setters stored.
  GameVariables vars = NewGameVariables();
  vars.SetFlag("f", true);
  vars.SetNumber("n", 12);
  vars.SetString("s", "text");
  EXPECT_TRUE(vars.GetFlag("f"));
  EXPECT_EQ(vars.GetNumber("n"), 12);
  EXPECT_EQ(vars.GetString("s"), "text");
}

// Compares the whole text, so key names, their order, the indentation and the missing final
// newline are all fixed. Non-ASCII text is written unescaped, and both 64-bit limits appear as
// plain integers without losing digits.
TEST(GameVariablesJsonTest, WritesEveryKeyInOrderWithSortedDictionaries) {
  GameVariables vars = NewGameVariables();
  vars.SetPlayerName("山田", "太郎");
  vars.AyaName = "A\"quoted\"";
  vars.Money = kMax;
  vars.AyaProgress = -2;
  vars.MaxFightingLevel = 3;
  // Entered out of order to show the sorting, which goes by byte value: the capital in "Alpha"
  // puts it before "alpha".
  vars.Flags = FlagMap{{"zeta", true}, {"Alpha", false}, {"alpha", true}};
  vars.Numbers = NumberMap{{"b", kMin}, {"a", 1}};
  // An absent dictionary is written as null, which keeps it distinct from an empty one.
  vars.Strings.reset();
  const auto text = vars.ToJSON();
  ASSERT_TRUE(text.has_value()) << text.error().message;
  EXPECT_EQ(*text, R"({
  "player_last_name": "山田",
  "player_first_name": "太郎",
  "shizuka_name": "",
  "aya_name": "A\"quoted\"",
  "yuiko_name": "",
  "aya_call_name": "",
  "yuiko_call_name": "",
  "shizuka_call_name": "",
  "money": 9223372036854775807,
  "aya_progress": -2,
  "yuiko_progress": 0,
  "shizuka_progress": 0,
  "aya_scenario": 0,
  "yuiko_scenario": 0,
  "shizuka_scenario": 0,
  "fighting_level": 0,
  "massage_level": 0,
  "muscle_points": 0,
  "massage_exp": 0,
  "max_fighting_level": 3,
  "max_massage_level": 0,
  "time_of_day": "morning",
  "work_progress": 0,
  "flags": {
    "Alpha": false,
    "alpha": true,
    "zeta": true
  },
  "numbers": {
    "a": 1,
    "b": -9223372036854775808
  },
  "strings": null
})");
}

// Present but empty dictionaries become {} and not null; otherwise reading the text back would
// turn them into absent ones.
TEST(GameVariablesJsonTest, FreshRecordWritesEmptyDictionaries) {
  const auto text = NewGameVariables().ToJSON();
  ASSERT_TRUE(text.has_value());
  EXPECT_THAT(*text, HasSubstr("\"flags\": {},\n  \"numbers\": {},\n  \"strings\": {}\n}"));
}

// The bytes 0xff and 0xfe cannot occur in UTF-8. SetString accepts them, and the error appears
// only when the record is written, so callers of ToJSON must handle failure. PrintTo has its
// substitute text for such records.
TEST(GameVariablesJsonTest, TextThatIsNotUtf8CannotBeWritten) {
  GameVariables vars = NewGameVariables();
  vars.SetString("broken", std::string("\xff\xfe", 2));
  const auto text = vars.ToJSON();
  ASSERT_FALSE(text.has_value());
  EXPECT_THAT(text.error().message, HasSubstr("UTF-8"));
}

// Covers dictionaries that are empty, absent, filled and mixed. The filled record gives its plain
// fields values that differ from one another, so two swapped keys or a forgotten field would break
// the equality.
TEST(GameVariablesJsonTest, RoundTripGivesTheSameRecord) {
  const GameVariables records[] = {
      NewGameVariables(),
      GameVariables{},
      Fresh([](GameVariables& v) {
        v.PlayerLastName = "山田";
        v.PlayerFirstName = "太郎";
        v.ShizukaName = "s";
        v.AyaName = "a";
        v.YuikoName = "y";
        v.AyaCallName = "ac";
        v.YuikoCallName = "yc";
        v.ShizukaCallName = "sc";
        v.Money = kMax;
        v.AyaProgress = 1;
        v.YuikoProgress = kMin;
        v.ShizukaProgress = 3;
        v.AyaScenario = 4;
        v.YuikoScenario = 5;
        v.ShizukaScenario = 6;
        v.FightingLevel = 7;
        v.MassageLevel = 8;
        v.MusclePoints = 9;
        v.MassageExp = 10;
        v.MaxFightingLevel = 11;
        v.MaxMassageLevel = 12;
        v.TimeOfDay = "evening";
        v.WorkProgress = 13;
        v.Flags = FlagMap{{"a", true}, {"b", false}, {"", true}};
        v.Numbers = NumberMap{{"x", -1}, {"y", kMax}};
        v.Strings = StringMap{{"route", "aya\n\"line\""}, {"empty", ""}};
      }),
      Fresh([](GameVariables& v) {
        v.Flags.reset();
        v.Strings.reset();
        v.TimeOfDay = "not a time";  // kept as written
      }),
  };
  for (const GameVariables& original : records) {
    const auto text = original.ToJSON();
    ASSERT_TRUE(text.has_value());
    SCOPED_TRACE(*text);
    // FromJSON merges into what is there, so the target starts blank; values left over from
    // another record could hide a key the writer omitted.
    GameVariables read;
    ASSERT_TRUE(read.FromJSON(*text).has_value());
    EXPECT_EQ(read, original);
  }
}

// The record has 26 known keys, so the two unknown ones sit at positions 26 and 27, after
// "strings" at 25. "zeta" comes before "alpha" because the order of the input is kept, not sorted.
// "Strings" matches a known key despite its capital, so it fills that dictionary and is not kept
// as a third unknown key.
TEST(GameVariablesJsonTest, UnknownKeysAreWrittenBackAfterTheKnownOnesInTheirOrder) {
  GameVariables vars = NewGameVariables();
  ASSERT_TRUE(vars.FromJSON(R"({"zeta": 1, "money": 5, "alpha": {"b": [true]}, "Strings": {"s": "x"}})"));
  const types::Json json = vars.ToJSONValue();
  ASSERT_EQ(json.size(), 28u);
  EXPECT_EQ(std::next(json.begin(), 25).key(), "strings");
  EXPECT_EQ(std::next(json.begin(), 26).key(), "zeta");
  EXPECT_EQ(std::next(json.begin(), 27).key(), "alpha");
  EXPECT_EQ(json["alpha"], types::Json::parse(R"({"b": [true]})"));
  EXPECT_EQ(json["money"], 5);
  // Unknown keys take part in record equality, so this also shows that a second pass neither loses
  // nor reorders them.
  GameVariables again;
  ASSERT_TRUE(again.FromJSONValue(json));
  EXPECT_EQ(again, vars) << "read back, the same record";
  EXPECT_EQ(NewGameVariables().ToJSONValue().size(), 26u) << "a new record has none";
}

// Keys missing from the text keep their fields, and dictionaries merge entry by entry: "b" and "c"
// applied to a and b leave "a" true. Null depends on the place: it removes a dictionary, leaves a
// plain field alone and stores 0 for a number entry. Of a repeated key the last value counts.
TEST(GameVariablesJsonTest, FromJsonMergesIntoTheRecord) {
  // The base holds values unlike the defaults, so a reader that replaced the record instead of
  // merging would be noticed.
  const Change base = [](GameVariables& v) {
    v.PlayerFirstName = "Taro";
    v.Money = 500;
    v.Flags = FlagMap{{"a", true}, {"b", true}};
    v.Numbers = NumberMap{{"n", 1}};
    v.Strings = StringMap{{"s", "old"}};
  };
  struct Case {
    const char* json;
    Change expectedChange;  // on the base record
  };
  const Case cases[] = {
      {"{}", nullptr},
      {R"({"money": 20, "time_of_day": "evening"})",
       [](GameVariables& v) {
         v.Money = 20;
         v.TimeOfDay = "evening";
       }},
      {R"({"flags": {"b": false, "c": true}})",
       [](GameVariables& v) {
         (*v.Flags)["b"] = false;
         (*v.Flags)["c"] = true;
       }},
      {R"({"numbers": {}, "strings": {"s": "new", "t": "x"}})",
       [](GameVariables& v) {
         *v.Strings = StringMap{{"s", "new"}, {"t", "x"}};
       }},
      {R"({"flags": null})", [](GameVariables& v) { v.Flags.reset(); }},
      {R"({"unknown": [1, 2], "player_first_name": "Jiro"})",  // an unknown key is kept as it stands
       [](GameVariables& v) {
         v.PlayerFirstName = "Jiro";
         v.UnknownKeys = types::Json::parse(R"({"unknown": [1, 2]})");
       }},
      {R"({"player_first_name": null, "money": null})", nullptr},  // null keeps a plain field
      {R"({"numbers": {"m": null}})", [](GameVariables& v) { (*v.Numbers)["m"] = 0; }},
      {R"({"MONEY": 7, "Flags": {"z": true}})",  // keys match regardless of ASCII case
       [](GameVariables& v) {
         v.Money = 7;
         (*v.Flags)["z"] = true;
       }},
      {R"({"money": 1, "money": 2})", [](GameVariables& v) { v.Money = 2; }},
      {R"({"money": 9223372036854775807, "aya_progress": -9223372036854775808})",
       [](GameVariables& v) {
         v.Money = kMax;
         v.AyaProgress = kMin;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GameVariables vars = Fresh(base);
    GameVariables expected = vars;
    if (c.expectedChange) c.expectedChange(expected);
    const auto read = vars.FromJSON(c.json);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(vars, expected);
  }
}

// A key missing from the text does not create its dictionary, so what a reader ends up with
// depends on the record it started from: blank stays absent, while a new record keeps its empty
// dictionaries.
TEST(GameVariablesJsonTest, DictionariesMissingFromTheFileStayAbsentInABlankRecord) {
  GameVariables vars;
  ASSERT_TRUE(vars.FromJSON(R"({"money": 5, "numbers": {"n": 3}})").has_value());
  EXPECT_FALSE(vars.Flags.has_value());
  EXPECT_EQ(vars.Numbers, (NumberMap{{"n", 3}}));
  EXPECT_FALSE(vars.Strings.has_value());
  EXPECT_EQ(vars.Money, 5);
}

// Reading either succeeds as a whole or changes nothing, even when earlier members were valid.
// Numbers are refused rather than adjusted: 9223372036854775808 is one above kMax and fails,
// although arithmetic on the record would saturate. A top-level null is an error too, unlike a
// null field. Messages name the path of the bad value, such as "flags.a".
TEST(GameVariablesJsonTest, BadInputFailsAndLeavesTheRecordAlone) {
  struct Case {
    const char* json;
    const char* error;  // part of the message
  };
  const Case cases[] = {
      {"", "json:"},
      {"{\"money\": 1", "json:"},
      {"{} {}", "json:"},
      {"[]", "cannot unmarshal array"},
      {"null", "cannot unmarshal null"},
      {R"({"money": 1.5})", "money"},
      {R"({"money": "100"})", "money"},
      {R"({"money": 9223372036854775808})", "money"},
      {R"({"player_last_name": 3})", "player_last_name"},
      {R"({"time_of_day": true})", "time_of_day"},
      {R"({"flags": []})", "flags"},
      {R"({"flags": {"a": 1}})", "flags.a"},
      {R"({"numbers": {"a": true}})", "numbers.a"},
      {R"({"strings": {"a": 1}})", "strings.a"},
      // The first member was fine, but a later one fails: nothing is kept.
      {R"({"money": 1, "flags": {"new": true}, "aya_progress": false})", "aya_progress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The existing flag makes the record differ from a new one, so a failed read that cleared or
    // reset it would show.
    GameVariables vars = Fresh([](GameVariables& v) { (*v.Flags)["old"] = true; });
    const GameVariables before = vars;
    const auto read = vars.FromJSON(c.json);
    ASSERT_FALSE(read.has_value());
    EXPECT_THAT(read.error().message, HasSubstr(c.error));
    EXPECT_EQ(vars, before);
  }
}

}  // namespace
}  // namespace velmora::state
