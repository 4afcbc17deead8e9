#pragma once
// The words content files use: script command names, condition types and their operators,
// skills, heroines, times of day, shop effect types and text placeholders. The processor, the
// condition evaluators, the game variables and the content check all read these tables, so a
// word known to one is known to all. The content build's Python checker reads the same lists
// from content-src/scenarios/vocabulary.json, which a test keeps equal to these tables.
//
// Every table with an id column lists its rows in id order (checked below), so a switch over
// the id must handle every word (-Wswitch), and a word cannot be added without its id.
#include <array>
#include <cstddef>
#include <string_view>

namespace velmora::types {

// ---------------------------------------------------------------- script commands

enum class CommandId {
  Label,
  Bg,
  Text,
  ClearMessage,
  Wait,
  Jump,
  ShowChoices,
  ShowChar,
  HideChar,
  EnterAnimationMode,
  EndAnimationSetup,
  FadeIn,
  FadeOut,
  PlayBgm,
  StopBgm,
  FadeinBgm,
  FadeoutBgm,
  PlaySe,
  PlayAmbient,
  StopAmbient,
  StartRain,
  StopRain,
  SetPanelState,
  ShowMap,
  ChangeScene,
  LoadScenario,
  ShowShop,
  MinigameWork,
  MinigameKintora,
  MinigameMassage,
  EnterRecallMode,
  RecallSceneEnd,
  Autosave,
  SetFlag,
  IfFlag,
  IfFlags,
  SetNumber,
  AddNumber,
  IfNumber,
  SetString,
  AddMoney,
  IfMoney,
  IfSkill,
  IfProgress,
  IfScenario,
  IfWorkProgress,
  IfTimeOfDay,
  AddAyaProgress,
  AddYuikoProgress,
  AddShizukaProgress,
  AddAyaScenario,
  AddYuikoScenario,
  AddShizukaScenario,
  AddMassageLevel,
  AddFightingLevel,
  SetMaxMassageLevel,
  SetMaxFightingLevel,
  SetPlayerName,
  SetTimeOfDay,
  AdvanceTime,  // AdvanceTime stays last
};

struct CommandWord {
  std::string_view name;
  CommandId id;
  bool branches = false;    // jumps to true_target or false_target
  bool compares = false;    // tests a value with `operator`
  bool playsSound = false;  // `file` names a sound
};

inline constexpr std::array<CommandWord, static_cast<std::size_t>(CommandId::AdvanceTime) + 1> kCommands = {{
    {"label", CommandId::Label},
    {"bg", CommandId::Bg},
    {"text", CommandId::Text},
    {"clear_message", CommandId::ClearMessage},
    {"wait", CommandId::Wait},
    {"jump", CommandId::Jump},
    {"show_choices", CommandId::ShowChoices},
    {"show_char", CommandId::ShowChar},
    {"hide_char", CommandId::HideChar},
    {"enter_animation_mode", CommandId::EnterAnimationMode},
    {"end_animation_setup", CommandId::EndAnimationSetup},
    {"fade_in", CommandId::FadeIn},
    {"fade_out", CommandId::FadeOut},
    {"play_bgm", CommandId::PlayBgm, false, false, true},
    {"stop_bgm", CommandId::StopBgm},
    {"fadein_bgm", CommandId::FadeinBgm, false, false, true},
    {"fadeout_bgm", CommandId::FadeoutBgm},
    {"play_se", CommandId::PlaySe, false, false, true},
    {"play_ambient", CommandId::PlayAmbient, false, false, true},
    {"stop_ambient", CommandId::StopAmbient},
    {"start_rain", CommandId::StartRain},
    {"stop_rain", CommandId::StopRain},
    {"set_panel_state", CommandId::SetPanelState},
    {"show_map", CommandId::ShowMap},
    {"change_scene", CommandId::ChangeScene},
    {"load_scenario", CommandId::LoadScenario},
    {"show_shop", CommandId::ShowShop},
    {"minigame_work", CommandId::MinigameWork},
    {"minigame_kintora", CommandId::MinigameKintora},
    {"minigame_massage", CommandId::MinigameMassage},
    {"enter_recall_mode", CommandId::EnterRecallMode},
    {"recall_scene_end", CommandId::RecallSceneEnd},
    {"autosave", CommandId::Autosave},
    {"set_flag", CommandId::SetFlag},
    {"if_flag", CommandId::IfFlag, true},
    {"if_flags", CommandId::IfFlags, true},
    {"set_number", CommandId::SetNumber},
    {"add_number", CommandId::AddNumber},
    {"if_number", CommandId::IfNumber, true, true},
    {"set_string", CommandId::SetString},
    {"add_money", CommandId::AddMoney},
    {"if_money", CommandId::IfMoney, true, true},
    {"if_skill", CommandId::IfSkill, true, true},
    {"if_progress", CommandId::IfProgress, true, true},
    {"if_scenario", CommandId::IfScenario, true, true},
    {"if_work_progress", CommandId::IfWorkProgress, true, true},
    {"if_time_of_day", CommandId::IfTimeOfDay, true},
    {"add_aya_progress", CommandId::AddAyaProgress},
    {"add_yuiko_progress", CommandId::AddYuikoProgress},
    {"add_shizuka_progress", CommandId::AddShizukaProgress},
    {"add_aya_scenario", CommandId::AddAyaScenario},
    {"add_yuiko_scenario", CommandId::AddYuikoScenario},
    {"add_shizuka_scenario", CommandId::AddShizukaScenario},
    {"add_massage_level", CommandId::AddMassageLevel},
    {"add_fighting_level", CommandId::AddFightingLevel},
    {"set_max_massage_level", CommandId::SetMaxMassageLevel},
    {"set_max_fighting_level", CommandId::SetMaxFightingLevel},
    {"set_player_name", CommandId::SetPlayerName},
    {"set_time_of_day", CommandId::SetTimeOfDay},
    {"advance_time", CommandId::AdvanceTime},
}};

// ---------------------------------------------------------------- conditions

enum class ConditionTypeId {
  Flag,
  Money,
  Skill,
  MaxSkill,
  Number,
  String,
  Progress,
  Scenario,
  TimeOfDay,  // TimeOfDay stays last
};

// The three places that evaluate conditions; each knows its own set of types.
enum class ConditionPlace {
  Processor,   // script branches (if_flags) and choice options
  StoryScene,  // shop items and recall entries
  Map,         // map locations and conditional backgrounds
};

struct ConditionTypeWord {
  std::string_view name;
  ConditionTypeId id;
  bool numeric;  // compares a game value with `value` by `operator`
  // Whether each place tests the type; a place that does not treats it like an unknown type
  // (it holds in a script or a list filter and fails on the map).
  bool processor;
  bool storyScene;
  bool map;

  [[nodiscard]] constexpr bool KnownTo(ConditionPlace place) const {
    switch (place) {
      case ConditionPlace::Processor: return processor;
      case ConditionPlace::StoryScene: return storyScene;
      case ConditionPlace::Map: return map;
    }
    return false;
  }
};

inline constexpr std::array<ConditionTypeWord, static_cast<std::size_t>(ConditionTypeId::TimeOfDay) + 1>
    kConditionTypes = {{
        // name, id, numeric, known to: processor, story scene, map
        {"flag", ConditionTypeId::Flag, false, true, true, true},
        {"money", ConditionTypeId::Money, true, true, true, true},
        {"skill", ConditionTypeId::Skill, true, true, true, true},
        {"max_skill", ConditionTypeId::MaxSkill, true, true, true, false},
        {"number", ConditionTypeId::Number, true, true, true, true},
        {"string", ConditionTypeId::String, false, true, true, true},
        {"progress", ConditionTypeId::Progress, true, true, true, true},
        {"scenario", ConditionTypeId::Scenario, true, false, true, true},
        {"time_of_day", ConditionTypeId::TimeOfDay, false, true, true, true},
    }};

enum class OperatorId { Less, Greater, Equal, NotEqual, GreaterEqual, LessEqual };

struct OperatorWord {
  std::string_view name;
  OperatorId id;
};

inline constexpr std::array<OperatorWord, 6> kOperators = {{
    {"<", OperatorId::Less},
    {">", OperatorId::Greater},
    {"==", OperatorId::Equal},
    {"!=", OperatorId::NotEqual},
    {">=", OperatorId::GreaterEqual},
    {"<=", OperatorId::LessEqual},
}};

// ---------------------------------------------------------------- game values

enum class SkillId { Massage, Fighting };

struct SkillWord {
  std::string_view name;
  SkillId id;
};

inline constexpr std::array<SkillWord, 2> kSkills = {{{"massage", SkillId::Massage}, {"fighting", SkillId::Fighting}}};

enum class HeroineId { Aya, Yuiko, Shizuka };

struct HeroineWord {
  std::string_view name;
  HeroineId id;
};

inline constexpr std::array<HeroineWord, 3> kHeroines = {
    {{"aya", HeroineId::Aya}, {"yuiko", HeroineId::Yuiko}, {"shizuka", HeroineId::Shizuka}}};

// The day's cycle, in order: advancing from the last one starts the next day at the first.
inline constexpr std::array<std::string_view, 3> kTimesOfDay = {"morning", "afternoon", "evening"};

// What a shop item's effects may do; any other type does nothing.
inline constexpr std::array<std::string_view, 17> kShopEffectTypes = {"set_flag",
                                                                      "add_money",
                                                                      "add_number",
                                                                      "set_number",
                                                                      "set_string",
                                                                      "add_aya_progress",
                                                                      "add_aya_scenario",
                                                                      "add_yuiko_progress",
                                                                      "add_yuiko_scenario",
                                                                      "add_shizuka_progress",
                                                                      "add_shizuka_scenario",
                                                                      "add_massage_level",
                                                                      "add_fighting_level",
                                                                      "set_max_massage_level",
                                                                      "set_max_fighting_level",
                                                                      "jump",
                                                                      "load_scenario"};

// ---------------------------------------------------------------- text placeholders

// Written in script texts as the name in braces: {money}.
enum class PlaceholderId {
  PlayerLastName,
  PlayerFirstName,
  PlayerFullName,
  ShizukaName,
  AyaName,
  YuikoName,
  ShizukaCallName,
  AyaCallName,
  YuikoCallName,
  Money,
  AyaProgress,
  ShizukaProgress,
  YuikoProgress,
  AyaScenario,
  ShizukaScenario,
  YuikoScenario,
  FightingLevel,
  MassageLevel,
  MaxFightingLevel,
  MaxMassageLevel,
  MassageExp,
  RequiredMassageExp,
  TimeOfDay,
  MusclePoints,
  RequiredMusclePoints,  // RequiredMusclePoints stays last
};

struct PlaceholderWord {
  std::string_view name;
  PlaceholderId id;
};

inline constexpr std::array<PlaceholderWord, static_cast<std::size_t>(PlaceholderId::RequiredMusclePoints) + 1>
    kPlaceholders = {{
        {"player_last_name", PlaceholderId::PlayerLastName},
        {"player_first_name", PlaceholderId::PlayerFirstName},
        {"player_full_name", PlaceholderId::PlayerFullName},
        {"shizuka_name", PlaceholderId::ShizukaName},
        {"aya_name", PlaceholderId::AyaName},
        {"yuiko_name", PlaceholderId::YuikoName},
        {"shizuka_call_name", PlaceholderId::ShizukaCallName},
        {"aya_call_name", PlaceholderId::AyaCallName},
        {"yuiko_call_name", PlaceholderId::YuikoCallName},
        {"money", PlaceholderId::Money},
        {"aya_progress", PlaceholderId::AyaProgress},
        {"shizuka_progress", PlaceholderId::ShizukaProgress},
        {"yuiko_progress", PlaceholderId::YuikoProgress},
        {"aya_scenario", PlaceholderId::AyaScenario},
        {"shizuka_scenario", PlaceholderId::ShizukaScenario},
        {"yuiko_scenario", PlaceholderId::YuikoScenario},
        {"fighting_level", PlaceholderId::FightingLevel},
        {"massage_level", PlaceholderId::MassageLevel},
        {"max_fighting_level", PlaceholderId::MaxFightingLevel},
        {"max_massage_level", PlaceholderId::MaxMassageLevel},
        {"massage_exp", PlaceholderId::MassageExp},
        {"required_massage_exp", PlaceholderId::RequiredMassageExp},
        {"time_of_day", PlaceholderId::TimeOfDay},
        {"muscle_points", PlaceholderId::MusclePoints},
        {"required_muscle_points", PlaceholderId::RequiredMusclePoints},
    }};

// ---------------------------------------------------------------- look-ups

namespace vocabulary_detail {

template <typename Row, std::size_t N>
constexpr const Row* Find(const std::array<Row, N>& rows, std::string_view name) {
  for (const Row& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

template <typename Row, std::size_t N>
constexpr bool InIdOrder(const std::array<Row, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].id) != i) return false;
  }
  return true;
}

constexpr std::string_view NameOf(std::string_view name) { return name; }

template <typename Row>
constexpr std::string_view NameOf(const Row& row) {
  return row.name;
}

template <typename T, std::size_t N>
constexpr bool Unique(const std::array<T, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (NameOf(rows[i]) == NameOf(rows[j])) return false;
    }
  }
  return true;
}

static_assert(InIdOrder(kCommands) && Unique(kCommands));
static_assert(InIdOrder(kConditionTypes) && Unique(kConditionTypes));
static_assert(InIdOrder(kOperators) && Unique(kOperators));
static_assert(InIdOrder(kSkills) && Unique(kSkills));
static_assert(InIdOrder(kHeroines) && Unique(kHeroines));
static_assert(InIdOrder(kPlaceholders) && Unique(kPlaceholders));
static_assert(Unique(kTimesOfDay) && Unique(kShopEffectTypes));

}  // namespace vocabulary_detail

// Null for a name that is not in the table (names are exact and case-sensitive).
[[nodiscard]] constexpr const CommandWord* FindCommand(std::string_view name) {
  return vocabulary_detail::Find(kCommands, name);
}
[[nodiscard]] constexpr const ConditionTypeWord* FindConditionType(std::string_view name) {
  return vocabulary_detail::Find(kConditionTypes, name);
}
[[nodiscard]] constexpr const OperatorWord* FindOperator(std::string_view name) {
  return vocabulary_detail::Find(kOperators, name);
}
[[nodiscard]] constexpr const SkillWord* FindSkill(std::string_view name) {
  return vocabulary_detail::Find(kSkills, name);
}
[[nodiscard]] constexpr const HeroineWord* FindHeroine(std::string_view name) {
  return vocabulary_detail::Find(kHeroines, name);
}
[[nodiscard]] constexpr const PlaceholderWord* FindPlaceholder(std::string_view name) {
  return vocabulary_detail::Find(kPlaceholders, name);
}

// The names of a table, in its order.
template <typename Row, std::size_t N>
[[nodiscard]] constexpr std::array<std::string_view, N> NamesOf(const std::array<Row, N>& rows) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = rows[i].name;
  return names;
}

}  // namespace velmora::types
