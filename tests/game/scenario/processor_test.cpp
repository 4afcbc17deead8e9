/*
 * Runs single scenario commands through a Processor and checks what comes out: the step result,
 * the calls made on the scene, the lines logged and the changes to the game variables. Most tests
 * are tables of JSON commands that one fixture method plays, with fresh variables and a fresh
 * recording control for each row, so no row depends on another. The pause tests build their
 * command by hand instead, and the last tests check colour parsing and placeholder replacement
 * directly. RecordingControl stands in for the scene and keeps its calls as text, which is why
 * expectations are written as strings such as "FadeIn(scene|1)".
 */
#include "game/scenario/processor.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "game/localization/localization.h"
#include "game/scenario/recording_control.h"
#include "game/types/vocabulary.h"
#include "test_support.h"

namespace velmora::scenario {
namespace {

using testing::LogCapture;
using testing::RecordingControl;

// Wraps one JSON object in brackets, because ParseScenario reads an array of commands, and returns
// the first element. A parse failure is reported with the JSON text but does not end the test: the
// caller gets a default command and its own expectations run on.
assets::ScenarioCommand Command(std::string_view json) {
  auto parsed = assets::ParseScenario("[" + std::string(json) + "]");
  EXPECT_TRUE(parsed.has_value()) << json;
  return parsed && !parsed->empty() ? parsed->front() : assets::ScenarioCommand{};
}

// One table row. The fields are filled by position, so a row that needs a later one, such as log,
// must write nullptr for the hooks before it. A row that gives only json, calls and result also
// demands that nothing is logged, since log defaults to empty and checkLog to true.
struct Case {
  const char* json;
  std::vector<std::string> calls;
  StepResult result;
  // Prepares the fresh variables before the command runs; an empty function leaves them as
  // NewGameVariables made them.
  std::function<void(state::GameVariables&)> before = nullptr;
  // Looks at the variables after the command has run, for effects that neither the result nor the
  // recorded calls show.
  std::function<void(const state::GameVariables&)> check = nullptr;
  // Lines the command itself logs; variable changes log their own lines and are not checked here.
  std::vector<std::string> log = {};
  bool checkLog = true;
};

// The commands run as if they stood at index 5. A non-zero start tells "go on to the next command"
// (6) apart from a result that merely counts from zero, and it collides with none of the label
// indexes 10, 20 and 30.
constexpr std::int64_t kIndex = 5;
// The first member is the index to run next, the second says whether the script pauses there. So
// kContinue is {6, false} and kStop is {6, true}: a pausing command still names its successor, and
// the script resumes after it rather than on it.
constexpr StepResult kContinue{kIndex + 1, false};
constexpr StepResult kStop{kIndex + 1, true};
// Results of a taken jump: the indexes match the labels "yes" and "no" that Run gives the
// processor.
constexpr StepResult kYes{10, false};
constexpr StepResult kNo{20, false};

class ProcessorTest : public ::testing::Test {
 protected:
  // Plays the rows one by one. The expectations are non-fatal, so a failing row does not keep the
  // later ones from running, and the trace names the JSON of the row that failed.
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.json);
      state::GameVariables vars = state::NewGameVariables();
      // Must come before the log capture below: setting up a flag or number can log lines of its
      // own, and these would otherwise be compared with the command's.
      if (c.before) c.before(vars);
      RecordingControl control;
      // The processor works on vars through a pointer, so check sees its changes afterwards. The
      // label with the empty name is there to show that a jump to "" finds index 30, while a
      // branch whose chosen target is "" just goes on to the next command.
      Processor processor(&vars, {{"yes", 10}, {"no", 20}, {"", 30}}, &control);
      LogCapture log;
      EXPECT_EQ(processor.Process(Command(c.json), kIndex), c.result);
      // Compares the whole list, so an extra call, a missing one or a different order fails the
      // row. Order matters for enter_animation_mode, which makes three calls.
      EXPECT_EQ(control.calls, c.calls);
      if (c.checkLog) {
        EXPECT_EQ(log.lines, c.log);
      }
      if (c.check) c.check(vars);
    }
  }
};

TEST_F(ProcessorTest, SceneCommandsCallTheSceneWithDefaults) {
  // Many rows leave a field out, or give a useless value, to pin down the default: a wait of -2
  // lasts 1 second, a fadeout_bgm of 0 takes 2, a volume of -1 becomes 1 and an unreadable colour
  // becomes opaque black. A scale left out of show_char, however, is passed on as 0. When
  // show_char has animation groups, the groups call is made and the plain animations are not
  // passed. Map and scenario files get the "scenarios/" prefix here, so scripts name them without
  // it.
  Run({
      {R"({"command":"label","name":"x"})", {}, kContinue},
      {R"({"command":"bg","image":"town"})", {"SetBackgroundImage(town)"}, kContinue},
      {R"({"command":"text","message":{"ja":"やあ","en":"hi"},"face_image":"aya"})", {"SetMessage(やあ|aya)"}, kStop},
      {R"({"command":"clear_message"})", {"ClearMessage()"}, kContinue},
      {R"({"command":"wait"})", {"Wait(1)"}, kStop},
      {R"({"command":"wait","duration":-2})", {"Wait(1)"}, kStop},
      {R"({"command":"wait","duration":0.25})", {"Wait(0.25)"}, kStop},
      {R"({"command":"show_char","id":"aya","image":"a","x":1,"y":2,"layer":3,"scale":1.5,"animations":[{}],"animation_sets":[{},{}]})",
       {"ShowCharacter(aya|a|1|2|3|1.5|1 animations|2 sets)"},
       kContinue},
      {R"({"command":"show_char","id":"aya","animations":[{}],"animation_groups":[{}]})",
       {"ShowCharacterWithGroups(aya||0|0|0|0|1 groups)"},
       kContinue},
      {R"({"command":"hide_char","id":"aya"})", {"HideCharacter(aya)"}, kContinue},
      {R"({"command":"enter_animation_mode"})",
       {"SetMessage(|)", "SetGameState(1)", "SetPanelState(switches)"},
       kContinue},
      {R"({"command":"end_animation_setup"})", {}, kStop},
      {R"({"command":"fade_in"})", {"FadeIn(scene|1)"}, kStop},
      {R"({"command":"fade_in","target":"screen","duration":3})", {"FadeIn(screen|3)"}, kStop},
      {R"({"command":"fade_out","color":"#FF8000","duration":0.5})", {"FadeOut(scene|255,128,0,255|0.5)"}, kStop},
      {R"({"command":"fade_out","target":"screen","color":"red"})", {"FadeOut(screen|0,0,0,255|1)"}, kStop},
      {R"({"command":"play_bgm","file":"town","loop":true})", {"PlayBGM(town|1|true)"}, kContinue},
      {R"({"command":"play_bgm","file":"town","volume":0.4})", {"PlayBGM(town|0.4|false)"}, kContinue},
      {R"({"command":"stop_bgm"})", {"StopBGM()"}, kContinue},
      {R"({"command":"fadein_bgm","file":"t","loop":true})", {"FadeInBGM(t|1|true|2)"}, kContinue},
      {R"({"command":"fadeout_bgm","duration":0})", {"FadeOutBGM(2)"}, kContinue},
      {R"({"command":"play_se","file":"door","volume":-1})", {"PlaySE(door|1)"}, kContinue},
      {R"({"command":"play_ambient","file":"rain","volume":0.3,"loop":true})",
       {"PlayAmbient(rain|0.3|true)"},
       kContinue},
      {R"({"command":"stop_ambient"})", {"StopAmbient()"}, kContinue},
      {R"({"command":"start_rain","state":"heavy"})", {"StartRain(heavy)"}, kContinue},
      {R"({"command":"stop_rain"})", {"StopRain()"}, kContinue},
      {R"({"command":"set_panel_state","state":"status"})", {"SetPanelState(status)"}, kContinue},
      {R"({"command":"show_map","file":"map.json","label":"eve"})", {"ShowMap(scenarios/map.json|eve)"}, kStop},
      {R"({"command":"change_scene","scene":"title"})", {"ChangeScene(title)"}, kStop},
      {R"({"command":"load_scenario","file":"aya.json","label":"aya_1"})",
       {"LoadScenario(scenarios/aya.json|aya_1)"},
       kScenarioReplaced},
      {R"({"command":"show_shop","items":[{},{}]})", {"ShowShop(2 items)"}, kStop},
      {R"({"command":"minigame_work","mode":"novel"})", {"StartWorkMinigame(novel)"}, kStop},
      {R"({"command":"minigame_kintora","mode":"unlimited"})", {"StartKintoraMinigame(unlimited)"}, kStop},
      {R"({"command":"minigame_massage"})", {"StartMassageMinigame()"}, kStop},
      {R"({"command":"enter_recall_mode"})", {"EnterRecallMode()"}, kStop},
      {R"({"command":"recall_scene_end"})", {"RecallSceneEnd()"}, kContinue},
      {R"({"command":"autosave"})",
       {"ExecuteAutoSave()"},
       kContinue,
       nullptr,
       nullptr,
       {"AutoSave completed successfully"}},
  });
}

// A command that is not recognised makes no call, logs nothing and moves to the next index, so a
// bad entry cannot stall a script. Names are case-sensitive: "Text" is not "text", and its message
// is never shown.
TEST_F(ProcessorTest, UnknownOrMalformedCommandsJustContinue) {
  Run({
      {R"({})", {}, kContinue},
      {R"({"command":""})", {}, kContinue},
      {R"({"command":"x"})", {}, kContinue},
      {R"({"command":"Text","message":"hi"})", {}, kContinue},
      {R"({"command":"a_command_name_that_is_far_too_long"})", {}, kContinue},
  });
}

TEST_F(ProcessorTest, JumpsAndBranches) {
  // Both helpers return a function that holds its argument by value. It has to, because the row
  // keeps the function and Run calls it long after the helper has returned.
  const auto flag = [](bool value) { return [value](state::GameVariables& v) { v.SetFlag("f", value); }; };
  const auto money = [](std::int64_t m) { return [m](state::GameVariables& v) { v.Money = m; }; };
  // A flag that was never set reads as false, and so does a missing bool_value: with f true and no
  // bool_value the branch goes to "no". An operator outside the known set, such as "=" or "=>",
  // makes the comparison false even when the numbers are equal. An unknown character has progress
  // 0. An if_flags with no conditions is true; otherwise one failing condition is enough for "no",
  // as with money 10 > 5 but f unset.
  Run({
      {R"({"command":"jump","target":"yes"})", {}, kYes},
      {R"({"command":"jump","target":""})", {}, {30, false}},  // the empty name is a label like any other
      {R"({"command":"jump","target":"nowhere"})", {}, kContinue, nullptr, nullptr, {"Jump target not found: nowhere"}},
      {R"({"command":"if_flag","name":"never","bool_value":false,"true_target":"yes","false_target":"no"})", {}, kYes},
      {R"({"command":"if_flag","name":"f","bool_value":true,"true_target":"yes","false_target":"no"})",
       {},
       kYes,
       flag(true)},
      {R"({"command":"if_flag","name":"f","true_target":"yes","false_target":"no"})", {}, kNo, flag(true)},
      {R"({"command":"if_money","operator":">=","value":100,"true_target":"yes","false_target":"no"})",
       {},
       kYes,
       money(100)},
      {R"({"command":"if_money","operator":"=","value":100,"true_target":"yes","false_target":"no"})",
       {},
       kNo,
       money(100)},
      {R"({"command":"if_money","operator":"=>","value":100,"true_target":"yes","false_target":"no"})",
       {},
       kNo,
       money(100)},
      {R"({"command":"if_money","operator":"<","value":100,"true_target":"yes"})", {}, kContinue, money(100)},
      {R"({"command":"if_number","name":"n","operator":"==","value":0,"true_target":"","false_target":"no"})",
       {},
       kContinue},
      {R"({"command":"if_number","name":"n","operator":"==","value":0,"true_target":"gone"})",
       {},
       kContinue,
       nullptr,
       nullptr,
       {"Jump target not found: gone"}},
      {R"({"command":"if_number","name":"n","operator":"!=","value":0,"true_target":"yes","false_target":"no"})",
       {},
       kYes,
       [](state::GameVariables& v) { v.SetNumber("n", -3); }},
      {R"({"command":"if_skill","skill":"fighting","operator":">","value":1,"true_target":"yes","false_target":"no"})",
       {},
       kYes,
       [](state::GameVariables& v) { v.FightingLevel = 2; }},
      {R"({"command":"if_skill","skill":"cooking","operator":"==","value":0,"true_target":"yes","false_target":"no"})",
       {},
       kYes,
       [](state::GameVariables& v) { v.FightingLevel = 2; }},
      {R"({"command":"if_progress","character":"yuiko","operator":"<=","value":3,"true_target":"yes","false_target":"no"})",
       {},
       kNo,
       [](state::GameVariables& v) { v.YuikoProgress = 4; }},
      {R"({"command":"if_progress","character":"nobody","operator":"==","value":0,"true_target":"yes"})", {}, kYes},
      {R"({"command":"if_scenario","character":"shizuka","operator":"==","value":2,"true_target":"yes","false_target":"no"})",
       {},
       kYes,
       [](state::GameVariables& v) { v.ShizukaScenario = 2; }},
      {R"({"command":"if_work_progress","operator":">","value":49,"true_target":"yes","false_target":"no"})",
       {},
       kYes,
       [](state::GameVariables& v) { v.WorkProgress = 50; }},
      {R"({"command":"if_time_of_day","str_value":"evening","true_target":"yes","false_target":"no"})",
       {},
       kYes,
       [](state::GameVariables& v) { v.TimeOfDay = "evening"; }},
      {R"({"command":"if_time_of_day","str_value":"Evening","true_target":"yes","false_target":"no"})",
       {},
       kNo,
       [](state::GameVariables& v) { v.TimeOfDay = "evening"; }},
      {R"({"command":"if_flags","conditions":[],"true_target":"yes","false_target":"no"})", {}, kYes},
      {R"({"command":"if_flags","conditions":[{"type":"money","operator":">","value":5},{"type":"flag","name":"f","bool_value":true}],"true_target":"yes","false_target":"no"})",
       {},
       kNo,
       money(10)},
  });
}

TEST_F(ProcessorTest, VariableCommandsChangeTheVariables) {
  // Levels stay between 0 and their maximum: 2 - 5 gives 0, and 2 + 3 with a maximum of 3 gives 3.
  // The largest 64-bit amount must not overflow when added to 2. Time runs morning, afternoon,
  // evening and round again, so evening plus 2 is afternoon. From "night", outside that cycle, 2
  // steps give evening, just as from morning. The largest amount leaves a remainder of 1 when
  // divided by 3, hence morning to afternoon.
  std::vector<Case> cases = {
      {R"({"command":"set_flag","name":"met"})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.SetFlag("met", true); },
       [](const state::GameVariables& v) { EXPECT_FALSE(v.GetFlag("met")); }},
      {R"({"command":"set_number","name":"n","value":7})",
       {},
       kContinue,
       nullptr,
       [](const state::GameVariables& v) { EXPECT_EQ(v.GetNumber("n"), 7); }},
      {R"({"command":"add_number","name":"n","delta":-2})",
       {},
       kContinue,
       nullptr,
       [](const state::GameVariables& v) { EXPECT_EQ(v.GetNumber("n"), -2); }},
      {R"({"command":"set_string","name":"s","str_value":"v"})",
       {},
       kContinue,
       nullptr,
       [](const state::GameVariables& v) { EXPECT_EQ(v.GetString("s"), "v"); }},
      {R"({"command":"add_money","amount":250})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.Money = 50; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.Money, 300); }},
      {R"({"command":"add_aya_progress","amount":2})",
       {},
       kContinue,
       nullptr,
       [](const state::GameVariables& v) { EXPECT_EQ(v.AyaProgress, 2); }},
      {R"({"command":"add_shizuka_scenario","amount":1})",
       {},
       kContinue,
       nullptr,
       [](const state::GameVariables& v) { EXPECT_EQ(v.ShizukaScenario, 1); }},
      {R"({"command":"add_fighting_level","amount":-5})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.FightingLevel = 2, v.MaxFightingLevel = 5; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.FightingLevel, 0); }},
      {R"({"command":"add_fighting_level","amount":3})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.FightingLevel = 2, v.MaxFightingLevel = 3; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.FightingLevel, 3); }},
      {R"({"command":"add_fighting_level","amount":9223372036854775807})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.FightingLevel = 2, v.MaxFightingLevel = 0; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.FightingLevel, 0); }},
      {R"({"command":"set_player_name","first_name":"湊"})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.SetPlayerName("海野", "太郎"); },
       [](const state::GameVariables& v) {
         // A name part missing from the command keeps its old value, so only the first name
         // changes.
         EXPECT_EQ(v.PlayerLastName, "海野");
         EXPECT_EQ(v.PlayerFirstName, "湊");
       }},
      {R"({"command":"set_time_of_day","time_of_day":"evening"})",
       {},
       kContinue,
       nullptr,
       [](const state::GameVariables& v) { EXPECT_EQ(v.TimeOfDay, "evening"); }},
      {R"({"command":"set_time_of_day","time_of_day":"night"})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.TimeOfDay = "morning"; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.TimeOfDay, "morning"); }},
      {R"({"command":"advance_time","amount":2})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.TimeOfDay = "evening"; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.TimeOfDay, "afternoon"); }},
      {R"({"command":"advance_time","amount":2})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.TimeOfDay = "night"; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.TimeOfDay, "evening"); }},
      {R"({"command":"advance_time"})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.TimeOfDay = "evening"; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.TimeOfDay, "morning"); }},
      // A script never turns the clock back: a negative amount is one step forward.
      {R"({"command":"advance_time","amount":-1})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.TimeOfDay = "morning"; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.TimeOfDay, "afternoon"); }},
      {R"({"command":"advance_time","amount":9223372036854775807})",
       {},
       kContinue,
       [](state::GameVariables& v) { v.TimeOfDay = "morning"; },
       [](const state::GameVariables& v) { EXPECT_EQ(v.TimeOfDay, "afternoon"); }},
  };
  // Switched off for the whole table here, which is why the table is a named vector and not passed
  // straight to Run as in the other tests.
  for (Case& c : cases) c.checkLog = false;
  Run(cases);
}

TEST_F(ProcessorTest, ChoicesAreFilteredByTheirConditions) {
  // In the first row a has no conditions and stays, b needs money of at least 100 and falls out at
  // 99, and c stays because it is morning. When no choice is left the scene is still called, with
  // an empty list, and the script still pauses.
  Run({
      {R"({"command":"show_choices","choices":[{"target":"a"},{"target":"b","conditions":[{"type":"money","operator":">=","value":100}]},{"target":"c","conditions":[{"type":"time_of_day","str_value":"morning"}]}]})",
       {"ShowChoices(a,c)"},
       kStop,
       [](state::GameVariables& v) { v.Money = 99, v.TimeOfDay = "morning"; }},
      {R"({"command":"show_choices","choices":[{"target":"b","conditions":[{"type":"flag","name":"x","bool_value":true}]}]})",
       {"ShowChoices()"},
       kStop},
  });
}

TEST_F(ProcessorTest, RecallEndAndAutosaveFailures) {
  state::GameVariables vars;
  RecordingControl control;
  Processor processor(&vars, {}, &control);
  // The recording control now reports that recall has replaced the scenario. The same command then
  // returns kScenarioReplaced, where the table above expects a plain step to the next index.
  control.recallTakesOver = true;
  EXPECT_EQ(processor.Process(Command(R"({"command":"recall_scene_end"})"), 3), kScenarioReplaced);
  control.autoSaveResult = std::unexpected(Error{"disk full"});
  LogCapture log;
  // A failed save is logged but does not hold up the script: index 3 moves on to 4 without a
  // pause, as after a successful one.
  EXPECT_EQ(processor.Process(Command(R"({"command":"autosave"})"), 3), (StepResult{4, false}));
  EXPECT_EQ(log.lines, std::vector<std::string>{"AutoSave failed: disk full"});
}

// A wait is a short pause: one of no number or of more than an hour waits the default or the
// hour, with a warning; the usual defaults stand for the rest.
TEST_F(ProcessorTest, WaitsAndFadesAreShortPauses) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Exactly 3600 passes without a warning, and 3600.5 is the first value here to be cut. Zero and
  // negative durations, minus infinity included, take the default of 1 silently. NaN compares
  // false with everything, so neither a "too small" nor a "too large" test catches it; it has its
  // own row, expecting the default with a warning.
  const struct {
    const char* command;
    double duration;
    const char* call;
    std::vector<std::string> log;
  } cases[] = {
      {"wait", 0.5, "Wait(0.5)", {}},
      {"wait", 3600, "Wait(3600)", {}},
      {"wait", 0, "Wait(1)", {}},
      {"wait", -7, "Wait(1)", {}},
      {"wait", -kInf, "Wait(1)", {}},
      {"wait", 3600.5, "Wait(3600)", {"Warning: wait of 3600.5 seconds is not a short pause; waiting 3600 seconds"}},
      {"wait", 1e300, "Wait(3600)", {"Warning: wait of 1e+300 seconds is not a short pause; waiting 3600 seconds"}},
      {"wait", kInf, "Wait(3600)", {"Warning: wait of inf seconds is not a short pause; waiting 3600 seconds"}},
      {"wait",
       std::numeric_limits<double>::quiet_NaN(),
       "Wait(1)",
       {"Warning: wait of nan seconds is not a short pause; waiting 1 seconds"}},
      {"fade_in", 2, "FadeIn(scene|2)", {}},
      {"fade_in",
       1e9,
       "FadeIn(scene|3600)",
       {"Warning: fade_in of 1000000000 seconds is not a short pause; waiting 3600 seconds"}},
      {"fade_out", 0, "FadeOut(scene|0,0,0,255|1)", {}},
      {"fade_out",
       kInf,
       "FadeOut(scene|0,0,0,255|3600)",
       {"Warning: fade_out of inf seconds is not a short pause; waiting 3600 seconds"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.command << " " << c.duration);
    state::GameVariables vars = state::NewGameVariables();
    RecordingControl control;
    Processor processor(&vars, {}, &control);
    // Filled in directly because JSON has no way to write infinity or NaN.
    assets::ScenarioCommand pause;
    pause.Command = c.command;
    pause.Duration = c.duration;
    LogCapture log;
    EXPECT_EQ(processor.Process(pause, kIndex), kStop);
    EXPECT_EQ(control.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(log.lines, c.log);
  }
}

TEST(ParseHexColorTest, ReadsSixHexDigitsElseBlack) {
  // Accepted text is six hex digits in either case with at most one "#" before them; alpha is 255
  // throughout. The rejected rows each break one rule: too short, too long, a second "#", a letter
  // beyond F. "#-12345" has the right length but holds a sign, which a general number parser might
  // accept.
  const struct {
    const char* text;
    platform::Color color;
  } cases[] = {
      {"#FF8000", {255, 128, 0, 255}}, {"ff8000", {255, 128, 0, 255}},
      {"#000000", {0, 0, 0, 255}},     {"#abcdef", {0xab, 0xcd, 0xef, 255}},
      {"red", {0, 0, 0, 255}},         {"", {0, 0, 0, 255}},
      {"#FFF", {0, 0, 0, 255}},        {"##FF8000", {0, 0, 0, 255}},
      {"#GG8000", {0, 0, 0, 255}},     {"#-12345", {0, 0, 0, 255}},
      {"#FF80001", {0, 0, 0, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseHexColor(c.text), c.color) << c.text;
}

TEST(ReplaceVariablesTest, FillsEveryPlaceholderFromTheVariables) {
  // Supplies the default names for characters whose name the variables leave empty. Below, only
  // one character's name and another's call name are set, so each names row mixes stored values
  // with these defaults.
  auto tree = platform::MakeMemoryTree({{"locales/ja/ui.json", testing::ToBytes(R"({
      "default_name_shizuka":"静香","default_name_aya":"彩","default_name_yuiko":"結衣子",
      "default_call_shizuka":"静香さん","default_call_aya":"彩ちゃん","default_call_yuiko":"結衣子さん",
      "default_player_name":"名無し"})")}});
  {
    // Keeps the lines logged while loading the texts out of the test output; the inner block ends
    // the capture once the language is set.
    LogCapture quiet;
    ASSERT_TRUE(localization::InitUITexts(tree.get()).has_value());
    localization::SetLanguage("ja");
  }
  state::GameVariables v;
  v.SetPlayerName("海野", "湊");
  v.AyaName = "アヤ";
  v.YuikoCallName = "ゆいちゃん";
  v.Money = 1200;
  // The values differ within each group, so placeholders that were swapped would show: the
  // progress row must read "123" and the scenario row "456".
  v.AyaProgress = 1, v.ShizukaProgress = 2, v.YuikoProgress = 3;
  v.AyaScenario = 4, v.ShizukaScenario = 5, v.YuikoScenario = 6;
  v.FightingLevel = 1, v.MassageLevel = 2, v.MaxFightingLevel = 7, v.MaxMassageLevel = 8;
  v.MassageExp = 9, v.MusclePoints = 10, v.TimeOfDay = "evening";
  RecordingControl control;
  const Processor processor(&v, {}, &control);
  // Built only after v is filled, because some expected strings are computed from v on the spot.
  // An unknown name or an unclosed brace stays as written, and so do markup such as {wait:1.0} and
  // colour tags. In "{{money}}" only the inner pair is replaced, giving "{1200}". Replacement
  // covers repeats too, as "{money} {money}" shows.
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"{player_last_name}{player_first_name}", "海野湊"},
      {"{player_full_name}", v.GetPlayerFullName()},
      {"{shizuka_name}/{aya_name}/{yuiko_name}", "静香/アヤ/結衣子"},
      {"{shizuka_call_name}/{aya_call_name}/{yuiko_call_name}", "静香さん/彩ちゃん/ゆいちゃん"},
      {"{money} {money}", "1200 1200"},
      {"{aya_progress}{shizuka_progress}{yuiko_progress}", "123"},
      {"{aya_scenario}{shizuka_scenario}{yuiko_scenario}", "456"},
      {"{fighting_level}{massage_level}{max_fighting_level}{max_massage_level}", "1278"},
      {"{massage_exp} {required_massage_exp}", "9 " + std::to_string(v.GetRequiredMassageExp())},
      {"{muscle_points} {required_muscle_points}", "10 " + std::to_string(v.GetRequiredMusclePoints())},
      {"{time_of_day}", "evening"},
      {"{unknown} {money", "{unknown} {money"},
      {"{{money}}", "{1200}"},
      {"<color=#ff0000>{aya_name}</color>{wait:1.0}", "<color=#ff0000>アヤ</color>{wait:1.0}"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(processor.ReplaceVariables(c.in), c.out) << c.in;
  // The texts and the language are shared by the whole process, so they are cleared for the tests
  // that run after this one.
  localization::ResetLocalization();
}

// The content check accepts every placeholder of the shared word list, so each must be filled in.
TEST(ReplaceVariablesTest, FillsEveryPlaceholderOfTheWordList) {
  state::GameVariables v = state::NewGameVariables();
  RecordingControl control;
  const Processor processor(&v, {}, &control);
  for (const types::PlaceholderWord& word : types::kPlaceholders) {
    const std::string written = "{" + std::string(word.name) + "}";
    // An unknown placeholder comes back unchanged, so any difference proves that the word was
    // recognised. The value itself is not checked here.
    EXPECT_NE(processor.ReplaceVariables(written), written) << written;
  }
}

TEST(ReplaceVariablesTest, TextTakesTheValueWhenTheCommandRuns) {
  state::GameVariables v;
  v.Money = 10;
  RecordingControl control;
  Processor processor(&v, {}, &control);
  (void)processor.Process(Command(R"({"command":"text","message":"{money}G"})"), 0);  // only the call matters
  // Changed after the command has run: the recorded message must still say 10G, which shows that
  // the text was filled in during Process and not when it is read later.
  v.Money = 99;
  EXPECT_EQ(control.calls, std::vector<std::string>{"SetMessage(10G|)"});
}

}  // namespace
}  // namespace velmora::scenario
