#pragma once
// The state of one play-through: names, money, heroine progress, skills, time of day and the free
// values scripts use. One record exists per play-through and is passed by reference between
// scenes; every change goes through the operations below or, for plain counters, their owners.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/types/json_read.h"
#include "platform/error.h"

namespace velmora::state {

using FlagMap = std::map<std::string, bool>;
using NumberMap = std::map<std::string, std::int64_t>;
using StringMap = std::map<std::string, std::string>;

// What AddMusclePoints and AddMassageExp report: whether a level was gained and the level now.
struct LevelUpResult {
  bool leveledUp = false;
  std::int64_t level = 0;

  bool operator==(const LevelUpResult&) const = default;
};

// A record made directly is the reader's blank: zeros, empty texts and absent dictionaries. A new
// game starts from NewGameVariables().
struct GameVariables {
  std::string PlayerLastName{};
  std::string PlayerFirstName{};
  std::string ShizukaName{};  // empty: the localized default name
  std::string AyaName{};
  std::string YuikoName{};
  std::string AyaCallName{};  // empty: the localized default form of address
  std::string YuikoCallName{};
  std::string ShizukaCallName{};
  std::int64_t Money = 0;
  std::int64_t AyaProgress = 0;
  std::int64_t YuikoProgress = 0;
  std::int64_t ShizukaProgress = 0;
  std::int64_t AyaScenario = 0;
  std::int64_t YuikoScenario = 0;
  std::int64_t ShizukaScenario = 0;
  std::int64_t FightingLevel = 0;
  std::int64_t MassageLevel = 0;
  std::int64_t MusclePoints = 0;
  std::int64_t MassageExp = 0;
  std::int64_t MaxFightingLevel = 0;  // 0 keeps the skill locked until something raises the cap
  std::int64_t MaxMassageLevel = 0;
  std::string TimeOfDay{};  // morning, afternoon or evening
  std::int64_t WorkProgress = 0;
  // Absent only in a record read from a file without them; a write creates them again.
  std::optional<FlagMap> Flags{};
  std::optional<NumberMap> Numbers{};
  std::optional<StringMap> Strings{};
  // Keys of the JSON form this version does not know (a newer version's), in the order read;
  // written back after the known ones. Null when there are none.
  types::Json UnknownKeys{};
  // The unknown top-level keys of the save this play-through was loaded from: not part of this
  // record's JSON form, but written back at the top level of the next save made from it.
  types::Json SaveUnknownKeys{};

  bool operator==(const GameVariables&) const = default;

  // Names, falling back to the localized defaults when not set.
  [[nodiscard]] std::string GetShizukaName() const;
  [[nodiscard]] std::string GetAyaName() const;
  [[nodiscard]] std::string GetYuikoName() const;
  [[nodiscard]] std::string GetShizukaCallName() const;
  [[nodiscard]] std::string GetAyaCallName() const;
  [[nodiscard]] std::string GetYuikoCallName() const;
  // Family name first without a space in Japanese, "given family" in every other language.
  [[nodiscard]] std::string GetPlayerFullName() const;
  // The same in a given language, whatever the interface shows.
  [[nodiscard]] std::string GetPlayerFullName(std::string_view language) const;
  void SetShizukaName(std::string_view name);
  void SetAyaName(std::string_view name);
  void SetYuikoName(std::string_view name);
  void SetShizukaCallName(std::string_view name);
  void SetAyaCallName(std::string_view name);
  void SetYuikoCallName(std::string_view name);
  void SetPlayerName(std::string_view lastName, std::string_view firstName);

  // Money never drops below 0.
  void AddMoney(std::int64_t amount);
  [[nodiscard]] bool CanAfford(std::int64_t price) const;
  void AddAyaProgress(std::int64_t amount);
  void AddYuikoProgress(std::int64_t amount);
  void AddShizukaProgress(std::int64_t amount);
  void AddAyaScenario(std::int64_t amount);
  void AddYuikoScenario(std::int64_t amount);
  void AddShizukaScenario(std::int64_t amount);

  // Levels stay within 0 ... cap; caps are at least 1 once set.
  void AddFightingLevel(std::int64_t amount);
  void AddMassageLevel(std::int64_t amount);
  void SetMaxFightingLevel(std::int64_t cap);
  void SetMaxMassageLevel(std::int64_t cap);
  // At most one level per call; the surplus experience is dropped.
  LevelUpResult AddMusclePoints(std::int64_t points);
  LevelUpResult AddMassageExp(std::int64_t experience);
  // 0 once the level has reached its cap.
  [[nodiscard]] std::int64_t GetRequiredMusclePoints() const;
  [[nodiscard]] std::int64_t GetRequiredMassageExp() const;
  // Share of the way to the next level, at most 1.0 (1.0 at the cap).
  [[nodiscard]] double GetMusclePointsProgress() const;
  [[nodiscard]] double GetMassageExpProgress() const;

  // Moves through morning, afternoon, evening and round again; negative steps go back.
  void AdvanceTimeOfDay(std::int64_t steps);
  // Ignores anything but the three names.
  void SetTimeOfDay(std::string_view name);

  void SetFlag(std::string_view key, bool value);
  [[nodiscard]] bool GetFlag(std::string_view key) const;
  void SetNumber(std::string_view key, std::int64_t value);
  [[nodiscard]] std::int64_t GetNumber(std::string_view key) const;
  void AddNumber(std::string_view key, std::int64_t amount);
  void SetString(std::string_view key, std::string_view value);
  [[nodiscard]] std::string GetString(std::string_view key) const;

  // The JSON form: every field in declaration order, dictionaries with sorted keys, an absent
  // dictionary as null, then the unknown keys. ToJSON indents by two spaces.
  [[nodiscard]] types::Json ToJSONValue() const;
  [[nodiscard]] Result<std::string> ToJSON() const;
  // Merges a JSON form into this record: fields present replace, dictionary entries present are
  // added or replaced, unknown keys are kept, nothing else is cleared. On error the record is
  // left unchanged.
  [[nodiscard]] Result<> FromJSONValue(const types::Json& json);
  [[nodiscard]] Result<> FromJSON(std::string_view text);
};

// The record a new game starts from.
[[nodiscard]] GameVariables NewGameVariables();

// Experience needed at a level to reach the next one.
[[nodiscard]] std::int64_t RequiredMusclePointsForLevel(std::int64_t level);
[[nodiscard]] std::int64_t RequiredMassageExpForLevel(std::int64_t level);

}  // namespace velmora::state
