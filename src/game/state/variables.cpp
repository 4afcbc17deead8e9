/*
 * Implements the game variables record: names, money, story counters, two skills with levels and
 * caps, the time of day and three free dictionaries, together with its JSON form. Changes go
 * through small methods that saturate instead of overflowing and, for money and levels, clamp the
 * result. Skill points feed level-ups through shared requirement tables, and the getters for bars
 * and labels read the same tables. ToJSONValue and FromJSONValue must agree on key names; reading
 * merges into a copy and commits it only when the whole object was accepted, and keys it does not
 * know are kept and written back last.
 */
#include "game/state/variables.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "game/localization/localization.h"
#include "game/state/saturate.h"
#include "game/state/unknown_keys.h"
#include "game/types/vocabulary.h"
#include "platform/log.h"

namespace velmora::state {

namespace {

using types::kTimesOfDay;

// The default is looked up at each call and is not stored, so the record keeps an empty name and
// the save does too.
std::string OrDefault(const std::string& value, std::string_view defaultKey) {
  return value.empty() ? std::string(localization::UI(defaultKey)) : value;
}

// Levels below 0 only come from hand-edited saves; they count as the first level.
std::int64_t FromTable(std::int64_t level, const std::array<std::int64_t, 4>& table) {
  // The last row also serves the levels beyond the table: level 7 reads row 3, level -2 reads row
  // 0.
  const std::int64_t row = std::clamp<std::int64_t>(level, 0, static_cast<std::int64_t>(table.size()) - 1);
  return table[static_cast<std::size_t>(row)];
}

std::int64_t ClampLevel(std::int64_t level, std::int64_t cap) {
  // Floor first, then the cap: a cap below 0 (only from a hand-edited save) wins, where std::clamp
  // would be undefined.
  level = std::max<std::int64_t>(level, 0);
  // With a cap of 3, level 5 gives 3 and level -2 gives 0; with a cap of -1 the result is -1.
  return std::min(level, cap);
}

// The divisor comes from the requirement tables, whose entries are all positive, so there is no
// division by zero. 30 of 40 gives 0.75 and 90 of 40 is cut to 1.0; there is no lower bound, so
// negative points give a negative share.
double Progress(std::int64_t have, std::int64_t required) {
  return std::min(1.0, static_cast<double>(have) / static_cast<double>(required));
}

// An absent dictionary and an absent key give the same answer: false, 0 or an empty string.
// Nothing is inserted, so asking for a key does not make it appear in the next save.
template <typename Map>
typename Map::mapped_type Lookup(const std::optional<Map>& map, std::string_view key) {
  if (!map) return {};
  const auto it = map->find(std::string(key));
  return it == map->end() ? typename Map::mapped_type{} : it->second;
}

// The first write to an absent dictionary creates it, which also turns its null in the JSON into
// an object.
template <typename Map>
Map& Ensure(std::optional<Map>& map) {
  if (!map) map.emplace();
  return *map;
}

template <typename Map>
types::Json DictionaryJson(const std::optional<Map>& map) {
  // Absent is written as null and empty as {}; MergeDictionary keeps the two apart when reading.
  if (!map) return nullptr;
  types::Json object = types::Json::object();
  for (const auto& [key, value] : *map) object[key] = value;  // std::map iterates in byte order
  return object;
}

// A null scalar leaves the field as it was.
template <typename T>
Result<> MergeScalar(const types::Json& json, T& field, const types::JsonPath& path) {
  if (json.is_null()) return {};
  return types::ReadJson(json, field, path);
}

// A null dictionary is an absent one; an object adds to (or replaces entries of) the record's.
template <typename Map>
Result<> MergeDictionary(const types::Json& json, std::optional<Map>& field, const types::JsonPath& path) {
  if (json.is_null()) {
    field.reset();
    return {};
  }
  if (!json.is_object()) return types::TypeMismatch(json, path, "object");
  Map& map = Ensure(field);
  for (auto member = json.begin(); member != json.end(); ++member) {
    typename Map::mapped_type value{};
    // An error here leaves the entries already read in the map. That is acceptable because
    // FromJSONValue passes fields of its working copy, which it discards on failure.
    if (auto read = types::ReadOrZero(member.value(), value, path.Key(member.key())); !read) return read;
    map.insert_or_assign(member.key(), std::move(value));
  }
  return {};
}

}  // namespace

// The dictionaries are created empty rather than left absent, so a new game saves them as {} and
// not null. Fields not set here keep the defaults of the struct.
GameVariables NewGameVariables() {
  GameVariables vars;
  vars.Money = 10000;
  vars.TimeOfDay = "morning";
  vars.Flags.emplace();
  vars.Numbers.emplace();
  vars.Strings.emplace();
  return vars;
}

// Points needed to leave a level: 40 from level 0, 50 from 1, 60 from 2, and 50 from 3 and each
// level above it.
std::int64_t RequiredMusclePointsForLevel(std::int64_t level) { return FromTable(level, {40, 50, 60, 50}); }

// Experience needed to leave a level: 600 from level 0, 800 from 1, then 1000 from 2 upwards.
std::int64_t RequiredMassageExpForLevel(std::int64_t level) { return FromTable(level, {600, 800, 1000, 1000}); }

// Names

std::string GameVariables::GetShizukaName() const { return OrDefault(ShizukaName, "default_name_shizuka"); }
std::string GameVariables::GetAyaName() const { return OrDefault(AyaName, "default_name_aya"); }
std::string GameVariables::GetYuikoName() const { return OrDefault(YuikoName, "default_name_yuiko"); }
std::string GameVariables::GetShizukaCallName() const { return OrDefault(ShizukaCallName, "default_call_shizuka"); }
std::string GameVariables::GetAyaCallName() const { return OrDefault(AyaCallName, "default_call_aya"); }
std::string GameVariables::GetYuikoCallName() const { return OrDefault(YuikoCallName, "default_call_yuiko"); }

std::string GameVariables::GetPlayerFullName() const { return GetPlayerFullName(localization::GetLanguage()); }

// With last name "Sato" and first name "Ken", "ja" gives "SatoKen" and other languages give "Ken
// Sato". The default name is used only when both parts are empty, and its lookup is not given the
// language argument.
std::string GameVariables::GetPlayerFullName(std::string_view language) const {
  if (PlayerLastName.empty() && PlayerFirstName.empty()) return localization::UI("default_player_name");
  if (language == "ja") return PlayerLastName + PlayerFirstName;
  return PlayerFirstName + " " + PlayerLastName;
}

// Setting an empty name, here and in the five setters that follow, brings the localized default
// back through the matching getter.
void GameVariables::SetShizukaName(std::string_view name) {
  ShizukaName = name;
  log::Printf("Shizuka name set to: {}", name);
}

void GameVariables::SetAyaName(std::string_view name) {
  AyaName = name;
  log::Printf("Aya name set to: {}", name);
}

void GameVariables::SetYuikoName(std::string_view name) {
  YuikoName = name;
  log::Printf("Yuiko name set to: {}", name);
}

void GameVariables::SetShizukaCallName(std::string_view name) {
  ShizukaCallName = name;
  log::Printf("Shizuka call name set to: {}", name);
}

void GameVariables::SetAyaCallName(std::string_view name) {
  AyaCallName = name;
  log::Printf("Aya call name set to: {}", name);
}

void GameVariables::SetYuikoCallName(std::string_view name) {
  YuikoCallName = name;
  log::Printf("Yuiko call name set to: {}", name);
}

void GameVariables::SetPlayerName(std::string_view lastName, std::string_view firstName) {
  PlayerLastName = lastName;
  PlayerFirstName = firstName;
  log::Printf("Player name set to: {} {}", lastName, firstName);
}

// Money and counters

void GameVariables::AddMoney(std::int64_t amount) {
  // Spending more than there is stops at 0: 300 with -500 leaves 0, not -200. A purchase that must
  // be paid in full therefore needs CanAfford before this call. The log line shows the requested
  // amount, not the part that took effect.
  Money = std::max<std::int64_t>(SaturatingAdd(Money, amount), 0);
  log::Printf("Money changed by {}, current: {}", amount, Money);
}

bool GameVariables::CanAfford(std::int64_t price) const { return Money >= price; }

// This and the five counters after it saturate at the int64 limits but have no floor, so a
// negative amount can take them below 0.
void GameVariables::AddAyaProgress(std::int64_t amount) {
  AyaProgress = SaturatingAdd(AyaProgress, amount);
  log::Printf("Aya progress: {}", AyaProgress);
}

void GameVariables::AddYuikoProgress(std::int64_t amount) {
  YuikoProgress = SaturatingAdd(YuikoProgress, amount);
  log::Printf("Yuiko progress: {}", YuikoProgress);
}

void GameVariables::AddShizukaProgress(std::int64_t amount) {
  ShizukaProgress = SaturatingAdd(ShizukaProgress, amount);
  log::Printf("Shizuka progress: {}", ShizukaProgress);
}

void GameVariables::AddAyaScenario(std::int64_t amount) {
  AyaScenario = SaturatingAdd(AyaScenario, amount);
  log::Printf("Aya scenario: {}", AyaScenario);
}

void GameVariables::AddYuikoScenario(std::int64_t amount) {
  YuikoScenario = SaturatingAdd(YuikoScenario, amount);
  log::Printf("Yuiko scenario: {}", YuikoScenario);
}

void GameVariables::AddShizukaScenario(std::int64_t amount) {
  ShizukaScenario = SaturatingAdd(ShizukaScenario, amount);
  log::Printf("Shizuka scenario: {}", ShizukaScenario);
}

// Skills

void GameVariables::AddFightingLevel(std::int64_t amount) {
  // The sum is saturated before it is clamped, so a huge amount ends at the cap instead of
  // wrapping round.
  FightingLevel = ClampLevel(SaturatingAdd(FightingLevel, amount), MaxFightingLevel);
}

void GameVariables::AddMassageLevel(std::int64_t amount) {
  MassageLevel = ClampLevel(SaturatingAdd(MassageLevel, amount), MaxMassageLevel);
  log::Printf("Massage level: {} (max: {})", MassageLevel, MaxMassageLevel);
}

// The current level is not touched. With level 3 and a new cap of 2 the level stays 3 until the
// next AddFightingLevel, which clamps it to 2; AddMusclePoints only reports it as being at the
// maximum.
void GameVariables::SetMaxFightingLevel(std::int64_t cap) {
  MaxFightingLevel = cap <= 0 ? 1 : cap;
  log::Printf("MaxFightingLevel set to: {}", MaxFightingLevel);
}

void GameVariables::SetMaxMassageLevel(std::int64_t cap) {
  // As with the fighting cap, 0 and negative values become 1, so at least one level can be
  // reached.
  MaxMassageLevel = cap <= 0 ? 1 : cap;
  log::Printf("MaxMassageLevel set to: {}", MaxMassageLevel);
}

// Adds training points and raises the level by at most one per call. At the cap the points are
// discarded rather than saved up for a later, higher cap.
LevelUpResult GameVariables::AddMusclePoints(std::int64_t points) {
  if (FightingLevel >= MaxFightingLevel) {
    log::Printf("Fighting level is already at max ({})", MaxFightingLevel);
    return {false, FightingLevel};
  }
  MusclePoints = SaturatingAdd(MusclePoints, points);
  // Has to be read before AddFightingLevel runs, since the requirement belongs to the level being
  // left.
  const std::int64_t required = RequiredMusclePointsForLevel(FightingLevel);
  if (MusclePoints >= required) {
    // The surplus is lost. At level 1 with 45 points, adding 20 gives 65, which meets the 50
    // needed: the level becomes 2 and the points start again at 0, not 15.
    MusclePoints = 0;
    const std::int64_t before = FightingLevel;
    AddFightingLevel(1);
    // The level is read back after clamping instead of being assumed to be one higher: a level of
    // -3 from an edited save goes straight to 0.
    const bool rose = FightingLevel > before;
    log::Printf("Muscle points added: {}, Level up: {}, New level: {}", points, rose, FightingLevel);
    return {rose, FightingLevel};
  }
  log::Printf("Muscle points added: {}, Current: {}/{}", points, MusclePoints, required);
  return {false, FightingLevel};
}

// Follows the same steps as AddMusclePoints with its own table: at level 0, 550 plus 100 meets the
// 600 needed, so the level becomes 1 and the experience 0. It goes on collecting above level 3 if
// the cap allows, even though GetMassageExpProgress already reports 1.0 there.
LevelUpResult GameVariables::AddMassageExp(std::int64_t experience) {
  if (MassageLevel >= MaxMassageLevel) {
    log::Printf("Massage level is already at max ({})", MaxMassageLevel);
    return {false, MassageLevel};
  }
  MassageExp = SaturatingAdd(MassageExp, experience);
  const std::int64_t required = RequiredMassageExpForLevel(MassageLevel);
  if (MassageExp >= required) {
    MassageExp = 0;
    const std::int64_t before = MassageLevel;
    AddMassageLevel(1);
    const bool rose = MassageLevel > before;
    log::Printf("Massage exp added: {}, Level up: {}, New level: {}", experience, rose, MassageLevel);
    return {rose, MassageLevel};
  }
  log::Printf("Massage exp added: {}, Current: {}/{}", experience, MassageExp, required);
  return {false, MassageLevel};
}

// 0 means that the cap is reached and nothing more is needed, so a caller must not divide by the
// result. GetMusclePointsProgress avoids that by testing the cap itself and reading the table
// directly.
std::int64_t GameVariables::GetRequiredMusclePoints() const {
  if (FightingLevel >= MaxFightingLevel) return 0;
  return RequiredMusclePointsForLevel(FightingLevel);
}

std::int64_t GameVariables::GetRequiredMassageExp() const {
  if (MassageLevel >= MaxMassageLevel) return 0;
  return RequiredMassageExpForLevel(MassageLevel);
}

double GameVariables::GetMusclePointsProgress() const {
  // At the cap the bar is full whatever MusclePoints holds; it is usually 0 right after the last
  // level-up.
  if (FightingLevel >= MaxFightingLevel) return 1.0;
  return Progress(MusclePoints, RequiredMusclePointsForLevel(FightingLevel));
}

double GameVariables::GetMassageExpProgress() const {
  // Massage counts as complete from level 3 on, whatever the cap says.
  if (MassageLevel >= 3 || MassageLevel >= MaxMassageLevel) return 1.0;
  return Progress(MassageExp, RequiredMassageExpForLevel(MassageLevel));
}

// Time of day

void GameVariables::AdvanceTimeOfDay(std::int64_t steps) {
  const auto current = std::find(kTimesOfDay.begin(), kTimesOfDay.end(), TimeOfDay);
  // A name that is not in the table counts as its first entry. Even 0 steps then replaces the
  // unknown name with that entry.
  const std::int64_t index = current == kTimesOfDay.end() ? 0 : current - kTimesOfDay.begin();
  // Reduce the steps first so that no step count can overflow the sum.
  std::int64_t next = (index + steps % 3) % 3;
  // The remainder keeps the sign of its left operand in C++, so going back one step from index 0
  // gives -1, which becomes 2. The fixed 3 has to match the number of entries in kTimesOfDay.
  if (next < 0) next += 3;
  TimeOfDay = kTimesOfDay[static_cast<std::size_t>(next)];
}

// Unknown names are ignored here, but FromJSONValue stores whatever string the save holds, which
// is why AdvanceTimeOfDay must cope with one.
void GameVariables::SetTimeOfDay(std::string_view name) {
  if (std::find(kTimesOfDay.begin(), kTimesOfDay.end(), name) != kTimesOfDay.end()) TimeOfDay = name;
}

// Free values

void GameVariables::SetFlag(std::string_view key, bool value) {
  Ensure(Flags).insert_or_assign(std::string(key), value);
}

// A flag that was never set cannot be told apart from one set to false.
bool GameVariables::GetFlag(std::string_view key) const { return Lookup(Flags, key); }

void GameVariables::SetNumber(std::string_view key, std::int64_t value) {
  Ensure(Numbers).insert_or_assign(std::string(key), value);
}

std::int64_t GameVariables::GetNumber(std::string_view key) const { return Lookup(Numbers, key); }

void GameVariables::AddNumber(std::string_view key, std::int64_t amount) {
  // A missing key starts at 0, so adding 5 to it stores 5, and adding 0 still creates the entry.
  std::int64_t& entry = Ensure(Numbers)[std::string(key)];
  entry = SaturatingAdd(entry, amount);
}

void GameVariables::SetString(std::string_view key, std::string_view value) {
  Ensure(Strings).insert_or_assign(std::string(key), std::string(value));
}

std::string GameVariables::GetString(std::string_view key) const { return Lookup(Strings, key); }

// JSON

types::Json GameVariables::ToJSONValue() const {
  types::Json json = types::Json::object();
  json["player_last_name"] = PlayerLastName;
  json["player_first_name"] = PlayerFirstName;
  json["shizuka_name"] = ShizukaName;
  json["aya_name"] = AyaName;
  json["yuiko_name"] = YuikoName;
  json["aya_call_name"] = AyaCallName;
  json["yuiko_call_name"] = YuikoCallName;
  json["shizuka_call_name"] = ShizukaCallName;
  json["money"] = Money;
  json["aya_progress"] = AyaProgress;
  json["yuiko_progress"] = YuikoProgress;
  json["shizuka_progress"] = ShizukaProgress;
  json["aya_scenario"] = AyaScenario;
  json["yuiko_scenario"] = YuikoScenario;
  json["shizuka_scenario"] = ShizukaScenario;
  json["fighting_level"] = FightingLevel;
  json["massage_level"] = MassageLevel;
  json["muscle_points"] = MusclePoints;
  json["massage_exp"] = MassageExp;
  json["max_fighting_level"] = MaxFightingLevel;
  json["max_massage_level"] = MaxMassageLevel;
  json["time_of_day"] = TimeOfDay;
  json["work_progress"] = WorkProgress;
  json["flags"] = DictionaryJson(Flags);
  json["numbers"] = DictionaryJson(Numbers);
  json["strings"] = DictionaryJson(Strings);
  // Goes last because the clash check compares against the keys already in the object: an unknown
  // key cannot replace a known one.
  AppendUnknownKeys(json, UnknownKeys);
  return json;
}

Result<std::string> GameVariables::ToJSON() const {
  try {
    // Strict: a text that is not valid UTF-8 is an error rather than a file that cannot be read back.
    return ToJSONValue().dump(2, ' ', false, types::Json::error_handler_t::strict);
  } catch (const std::exception& error) {
    // dump reports invalid text by throwing; the exception stops here, so callers only have to
    // check the Result.
    return Fail("json: {}", error.what());
  }
}

// Merges instead of replacing: fields whose keys are absent or null keep their present values,
// while a null dictionary becomes absent. To get exactly what a save holds, start from a fresh
// record. A top-level null is an error here, unlike in the settings reader.
Result<> GameVariables::FromJSONValue(const types::Json& json) {
  if (!json.is_object()) return types::TypeMismatch(json, types::JsonPath{}, "object");
  // Merge into a copy so that a failed read leaves the record as it was.
  GameVariables merged = *this;
  const types::JsonPath root;
  for (auto member = json.begin(); member != json.end(); ++member) {
    const std::string& key = member.key();
    const types::Json& value = member.value();
    const types::JsonPath path = root.Key(key);
    const auto is = [&key](std::string_view name) { return types::KeyMatches(key, name); };
    // Starts as success, so the unknown-key branch, which assigns nothing to it, passes the check
    // after the chain.
    Result<> read;
    if (is("player_last_name")) read = MergeScalar(value, merged.PlayerLastName, path);
    else if (is("player_first_name")) read = MergeScalar(value, merged.PlayerFirstName, path);
    else if (is("shizuka_name")) read = MergeScalar(value, merged.ShizukaName, path);
    else if (is("aya_name")) read = MergeScalar(value, merged.AyaName, path);
    else if (is("yuiko_name")) read = MergeScalar(value, merged.YuikoName, path);
    else if (is("aya_call_name")) read = MergeScalar(value, merged.AyaCallName, path);
    else if (is("yuiko_call_name")) read = MergeScalar(value, merged.YuikoCallName, path);
    else if (is("shizuka_call_name")) read = MergeScalar(value, merged.ShizukaCallName, path);
    else if (is("money")) read = MergeScalar(value, merged.Money, path);
    else if (is("aya_progress")) read = MergeScalar(value, merged.AyaProgress, path);
    else if (is("yuiko_progress")) read = MergeScalar(value, merged.YuikoProgress, path);
    else if (is("shizuka_progress")) read = MergeScalar(value, merged.ShizukaProgress, path);
    else if (is("aya_scenario")) read = MergeScalar(value, merged.AyaScenario, path);
    else if (is("yuiko_scenario")) read = MergeScalar(value, merged.YuikoScenario, path);
    else if (is("shizuka_scenario")) read = MergeScalar(value, merged.ShizukaScenario, path);
    else if (is("fighting_level")) read = MergeScalar(value, merged.FightingLevel, path);
    else if (is("massage_level")) read = MergeScalar(value, merged.MassageLevel, path);
    else if (is("muscle_points")) read = MergeScalar(value, merged.MusclePoints, path);
    else if (is("massage_exp")) read = MergeScalar(value, merged.MassageExp, path);
    else if (is("max_fighting_level")) read = MergeScalar(value, merged.MaxFightingLevel, path);
    else if (is("max_massage_level")) read = MergeScalar(value, merged.MaxMassageLevel, path);
    else if (is("time_of_day")) read = MergeScalar(value, merged.TimeOfDay, path);
    else if (is("work_progress")) read = MergeScalar(value, merged.WorkProgress, path);
    else if (is("flags")) read = MergeDictionary(value, merged.Flags, path);
    else if (is("numbers")) read = MergeDictionary(value, merged.Numbers, path);
    else if (is("strings")) read = MergeDictionary(value, merged.Strings, path);
    else KeepUnknownKey(merged.UnknownKeys, key, value);
    // The first bad value ends the read and the copy is dropped, so the record ends up either
    // wholly updated or unchanged.
    if (!read) return read;
  }
  *this = std::move(merged);
  return {};
}

Result<> GameVariables::FromJSON(std::string_view text) {
  auto json = types::ParseJson(text);
  if (!json) return std::unexpected(json.error());
  return FromJSONValue(*json);
}

}  // namespace velmora::state
