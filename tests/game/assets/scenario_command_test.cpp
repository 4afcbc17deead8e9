/*
 * Parses scenario and recall-list JSON from inline text and fixture files and compares the result,
 * largely as whole structs, with hand-written expected values. The tests fix where the reader is
 * lenient and where it is strict: absent, null, unknown and differently cased keys are accepted,
 * while a wrongly typed value of a known field rejects the whole file with an error that gives its
 * path. BuildLabelMap is tested on scripts built by hand and on a parsed one, since it works on
 * the command list ParseScenario returns. The tests share no state, so their order does not
 * matter.
 */
#include "game/assets/scenario_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::assets {
namespace {

using ::testing::HasSubstr;
using types::AnimationGroup;
using types::AnimationInfo;
using types::AnimationSet;
using types::Choice;
using types::ImageTrigger;
using types::LocalizedString;
using types::MapCondition;
using types::RecallSceneDefinition;
using types::SetComposition;
using types::SETrigger;
using types::ShopEffect;
using types::ShopItem;

// Opened in binary mode so that the parser sees the file's bytes unchanged on every platform. A
// file that cannot be opened marks the test failed and yields an empty string, which the parser
// then rejects as bad JSON.
std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(VELMORA_FIXTURES_DIR) + "/scripts/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// Wraps a single JSON object in an array, because the parser accepts nothing else at the top
// level. A rejected object fails the test and gives back a default command, so the caller's
// comparison can go on.
ScenarioCommand ParseOne(std::string_view object) {
  auto commands = ParseScenario("[" + std::string(object) + "]");
  // The message is built only when the check fails, so error() is not read from a successful
  // result.
  EXPECT_TRUE(commands.has_value()) << object << "\n" << commands.error().message;
  if (!commands || commands->size() != 1) return {};
  return commands->front();
}

// Comparing the whole struct also shows a key that sets a second field or none. A new field has to
// be added both to the JSON and to the expected command: left out of both, it is default on either
// side and the test says nothing about it.
TEST(ParseScenarioTest, EveryKeyReachesItsOwnField) {
  // Distinct values everywhere, so a key bound to the wrong field shows.
  const ScenarioCommand command = ParseOne(R"({
    "command": "show_char", "animations": [{"name": "l0"}], "animation_sets": [{"set_id": 5}],
    "animation_groups": [{"group_id": 6}], "id": "aya", "image": "img", "x": 1, "y": 2,
    "layer": 3, "scale": 1.25, "message": "msg", "scene": "title", "file": "f.json",
    "state": "heavy", "duration": 0.5, "color": "#102030", "loop": true, "volume": 0.75,
    "set_id": 4, "destination": "dest.json", "label": "lab", "face_image": "face",
    "choices": [{"target": "t1"}], "conditions": [{"type": "flag"}], "name": "nm",
    "target": "tg", "last_name": "ln", "first_name": "fn", "amount": 7, "operator": ">=",
    "value": 8, "character": "yuiko", "skill": "massage", "true_target": "tt",
    "false_target": "ft", "bool_value": true, "str_value": "sv", "delta": -9,
    "time_of_day": "night", "mode": "hard", "items": [{"id": "item"}]
  })");

  ScenarioCommand expected;
  expected.Command = "show_char";
  expected.Animations = {AnimationInfo{.Name = "l0"}};
  expected.AnimationSets = {AnimationSet{.SetID = 5}};
  expected.AnimationGroups = {AnimationGroup{.GroupID = 6}};
  expected.ID = "aya";
  expected.Image = "img";
  expected.X = 1;
  expected.Y = 2;
  expected.Layer = 3;
  expected.Scale = 1.25;
  // A plain string is stored as the Japanese text, under "ja".
  expected.Message = LocalizedString{{{"ja", "msg"}}};
  expected.Scene = "title";
  expected.File = "f.json";
  expected.State = "heavy";
  expected.Duration = 0.5;
  expected.Color = "#102030";
  expected.Loop = true;
  expected.Volume = 0.75;
  expected.SetID = 4;
  expected.Destination = "dest.json";
  expected.Label = "lab";
  expected.FaceImage = "face";
  expected.Choices = {Choice{.Target = "t1"}};
  expected.Conditions = {MapCondition{.Type = "flag"}};
  expected.Name = "nm";
  expected.Target = "tg";
  expected.LastName = "ln";
  expected.FirstName = "fn";
  expected.Amount = 7;
  expected.Operator = ">=";
  // The names cross here: "value" fills IntValue, while Value, a few lines down, holds
  // "bool_value".
  expected.IntValue = 8;
  expected.Character = "yuiko";
  expected.Skill = "massage";
  expected.TrueTarget = "tt";
  expected.FalseTarget = "ft";
  expected.Value = true;
  expected.StrValue = "sv";
  expected.Delta = -9;
  expected.TimeOfDay = "night";
  expected.Mode = "hard";
  expected.Items = {ShopItem{.ID = "item"}};
  EXPECT_EQ(command, expected);
}

// A null element counts as an empty object, and a null member as an absent one. A null in place of
// the whole list is another matter and is rejected, as RejectsWholeFileOnAnyWrongType shows.
TEST(ParseScenarioTest, AbsentKeysGiveZeroValues) {
  auto commands = ParseScenario(R"([{}, null, {"command": null, "message": null, "choices": null}])");
  ASSERT_TRUE(commands.has_value()) << commands.error().message;
  ASSERT_EQ(commands->size(), 3u);
  for (const auto& command : *commands) EXPECT_EQ(command, ScenarioCommand{});
}

TEST(ParseScenarioTest, ReadsLenientForms) {
  struct Case {
    const char* object;
    ScenarioCommand expected;
  };
  // Field names match in any case, and of two spellings of the same name the later one wins, so
  // "label" followed by "jump" leaves "jump". An unknown key is skipped together with whatever is
  // nested in it. A whole number is accepted for a double, so 1 is read as 1.0; the reverse, 1.0
  // for an integer, is refused further down.
  const Case cases[] = {
      {R"({"duration": 1})", {.Duration = 1.0}},
      {R"({"Command": "text", "MESSAGE": "hi", "Face_Image": "f"})",
       {.Command = "text", .Message = {{{"ja", "hi"}}}, .FaceImage = "f"}},
      {R"({"command": "label", "COMMAND": "jump"})", {.Command = "jump"}},
      {R"({"command": "set_flag", "name": "met", "some_future_key": {"x": [1.5]}})",
       {.Command = "set_flag", .Name = "met"}},
      // "value" is the integer, "bool_value" the flag; neither stands in for the other.
      {R"({"value": 3, "bool_value": false})", {.IntValue = 3}},
      {R"({"bool_value": true})", {.Value = true}},
      // The command name is kept as written; matching it is the processor's business.
      {R"({"command": "Label"})", {.Command = "Label"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseOne(c.object), c.expected) << c.object;
  }
}

TEST(ParseScenarioTest, ReadsEveryFormOfLocalizedString) {
  struct Case {
    const char* message;
    std::map<std::string, std::string> texts;
  };
  // A plain string goes under "ja", even an empty one, so "" gives one entry while null and {}
  // give none. Language codes, unlike field names, keep their case: "en" and "EN" are two entries,
  // but a second "en" replaces the first. No text is filled in for a missing language: {"en":
  // "Hello"} has no "ja".
  const Case cases[] = {
      {R"("こんにちは")", {{"ja", "こんにちは"}}},
      {R"("")", {{"ja", ""}}},
      {R"({"en": "Hello", "ja": "やあ", "zh-CN": "你好"})", {{"en", "Hello"}, {"ja", "やあ"}, {"zh-CN", "你好"}}},
      {R"({"en": "Hello"})", {{"en", "Hello"}}},
      {R"({"en": "a", "EN": "b"})", {{"EN", "b"}, {"en", "a"}}},
      {R"({"en": "a", "en": "b"})", {{"en", "b"}}},
      {R"({})", {}},
      {R"(null)", {}},
  };
  for (const auto& c : cases) {
    const ScenarioCommand command = ParseOne(std::string(R"({"message": )") + c.message + "}");
    EXPECT_EQ(command.Message.texts, c.texts) << c.message;
  }
}

TEST(ParseScenarioTest, RejectsWholeFileOnAnyWrongType) {
  // The error is a part of the expected message, so many rows give no more than the path and type
  // at its end; those that quote the start also fix the wording for the value found.
  struct Case {
    const char* file;
    const char* error;
  };
  // Paths count list elements from 0 and spell a key as the file does, hence .Target with a
  // capital. Numbers are judged by how they are written: 1.0 and 1e1 are refused for an integer
  // though their values are whole. 9223372036854775808 is 2^63, one more than an int64 holds, and
  // is an error rather than wrapping round. In the row with two jump commands the null target of
  // [0] passes and the fault is reported at [1]. Where both en and ja are wrong, the error names
  // en, the first in the file.
  const Case cases[] = {
      // Top level.
      {R"({"command": "text"})", "json: cannot unmarshal object into value of type array"},
      {"1", "json: cannot unmarshal number 1 into value of type array"},
      {"null", "json: cannot unmarshal null into value of type array"},
      {R"("text")", "json: cannot unmarshal string into value of type array"},
      {"[1]", "json: cannot unmarshal number 1 into field [0] of type object"},
      {R"([{"command": "text"}, [] ])", "json: cannot unmarshal array into field [1] of type object"},
      // Scalars of commands.
      {R"([{"command": "show_char", "x": 1.0}])", "cannot unmarshal number 1.0 into field [0].x of type int64"},
      {R"([{"command": "show_char", "x": "1"}])", "cannot unmarshal string into field [0].x of type int64"},
      {R"([{"command": "show_char", "layer": 1e1}])", "into field [0].layer of type int64"},
      {R"([{"command": "add_money", "amount": 9223372036854775808}])", "into field [0].amount of type int64"},
      {R"([{"command": "set_flag", "bool_value": 1}])",
       "cannot unmarshal number 1 into field [0].bool_value of type bool"},
      {R"([{"command": "play_bgm", "loop": "true"}])", "into field [0].loop of type bool"},
      {R"([{"command": "wait", "duration": "1"}])", "into field [0].duration of type double"},
      {R"([{"command": 1}])", "cannot unmarshal number 1 into field [0].command of type string"},
      {R"([{"command": "jump", "target": null}, {"command": "jump", "Target": 2}])",
       "into field [1].Target of type string"},
      // Localized strings.
      {R"([{"message": 5}])", "cannot unmarshal number 5 into field [0].message of type localized string"},
      {R"([{"message": ["a"]}])", "cannot unmarshal array into field [0].message of type localized string"},
      {R"([{"message": true}])", "into field [0].message of type localized string"},
      {R"([{"message": {"ja": "a", "en": 1}}])", "cannot unmarshal number 1 into field [0].message.en of type string"},
      {R"([{"message": {"ja": {"text": "a"}}}])", "into field [0].message.ja of type string"},
      // Lists and nested records.
      {R"([{"choices": {"target": "a"}}])", "into field [0].choices of type array"},
      {R"([{"choices": ["a"]}])", "cannot unmarshal string into field [0].choices[0] of type object"},
      {R"([{"choices": [{"text": 1}]}])", "into field [0].choices[0].text of type localized string"},
      {R"([{"choices": [{"conditions": [{"value": 1.5}]}]}])",
       "into field [0].choices[0].conditions[0].value of type int64"},
      {R"([{"conditions": [{"bool_value": "yes"}]}])", "into field [0].conditions[0].bool_value of type bool"},
      {R"([{"items": [{"price": "100"}]}])", "into field [0].items[0].price of type int64"},
      // A null entry of a localized text is wrong like any other non-text.
      {R"([{"items": [{"name": {"en": null, "ja": 2}}]}])",
       "cannot unmarshal null into field [0].items[0].name.en of type string"},
      {R"([{"items": [{"name": {"en": "x", "ja": 2}}]}])", "into field [0].items[0].name.ja of type string"},
      {R"([{"items": [{"effects": [{"int_value": "1"}]}]}])",
       "into field [0].items[0].effects[0].int_value of type int64"},
      {R"([{"items": [{"effects": [{"bool_value": 0}]}]}])",
       "into field [0].items[0].effects[0].bool_value of type bool"},
      {R"([{"animations": [{"switch": [1, 2.5]}]}])", "into field [0].animations[0].switch[1] of type int64"},
      {R"([{"animations": [{"play_on_start": 1}]}])", "into field [0].animations[0].play_on_start of type bool"},
      {R"([{"animations": [{"no_zoom": null, "zoom_y": "0"}]}])", "into field [0].animations[0].zoom_y of type int64"},
      {R"([{"animation_sets": [{"zoom_focus_x": 1.5}]}])",
       "into field [0].animation_sets[0].zoom_focus_x of type int64"},
      {R"([{"animation_sets": [{"composed_of": [{"loop_count": true}]}]}])",
       "into field [0].animation_sets[0].composed_of[0].loop_count of type int64"},
      {R"([{"animation_sets": [{"se_triggers": [{"volume": "0.5"}]}]}])",
       "into field [0].animation_sets[0].se_triggers[0].volume of type double"},
      {R"([{"animation_sets": [{"image_triggers": [{"weights": [1, 2]}]}]}])",
       "into field [0].animation_sets[0].image_triggers[0].weights of type object"},
      {R"([{"animation_sets": [{"image_triggers": [{"weights": {"a": "1"}}]}]}])",
       "into field [0].animation_sets[0].image_triggers[0].weights.a of type double"},
      {R"([{"animation_groups": [{"sets": [{"animations": [{"x": 1.0}]}]}]}])",
       "into field [0].animation_groups[0].sets[0].animations[0].x of type int64"},
      {R"([{"animation_groups": {"group_id": 1}}])", "into field [0].animation_groups of type array"},
      // Syntax.
      {R"([{"command": "text"})", "json: "},
      {"", "json: "},
  };
  for (const auto& c : cases) {
    auto commands = ParseScenario(c.file);
    // Stops the test at the first file wrongly accepted, since a successful result has no error to
    // read below.
    ASSERT_FALSE(commands.has_value()) << c.file;
    EXPECT_THAT(commands.error().message, HasSubstr(c.error)) << c.file;
  }
}

TEST(ParseScenarioTest, KeepsOptionalLayerValuesApartFromZero) {
  const ScenarioCommand command = ParseOne(R"({"command": "show_char",
    "animations": [
      {"name": "absent"},
      {"name": "zero", "play_on_start": false, "x": 0, "y": 0, "zoom_x": 0, "zoom_y": 0},
      {"name": "null", "play_on_start": null, "x": null, "y": null, "zoom_x": null, "zoom_y": null},
      {"name": "set", "play_on_start": true, "x": -5, "y": 6, "zoom_x": 7, "zoom_y": -8}
    ],
    "animation_sets": [
      {"set_id": 1},
      {"set_id": 2, "x": 0, "y": 0, "zoom_focus_x": 0, "zoom_focus_y": 0}
    ]})");
  // Each optional layer member is given absent, zero or false, null and set. Null must read like
  // absent, and zero must stay a value of its own, so that code using the layers can tell "not
  // given" from a real 0.
  const std::vector<AnimationInfo> expectedLayers = {
      {.Name = "absent"},
      {.Name = "zero", .PlayOnStart = false, .X = 0, .Y = 0, .ZoomX = 0, .ZoomY = 0},
      {.Name = "null"},
      {.Name = "set", .PlayOnStart = true, .X = -5, .Y = 6, .ZoomX = 7, .ZoomY = -8},
  };
  // std::optional compares an unset value unequal to 0 or false, so this one comparison already
  // separates the cases; the has_value checks below spell it out.
  EXPECT_EQ(command.Animations, expectedLayers);
  ASSERT_EQ(command.Animations.size(), 4u);
  EXPECT_FALSE(command.Animations[0].PlayOnStart.has_value());
  EXPECT_FALSE(command.Animations[0].X.has_value());
  EXPECT_TRUE(command.Animations[1].PlayOnStart.has_value());
  EXPECT_TRUE(command.Animations[1].X.has_value());

  ASSERT_EQ(command.AnimationSets.size(), 2u);
  EXPECT_EQ(command.AnimationSets[0], (AnimationSet{.SetID = 1}));
  EXPECT_FALSE(command.AnimationSets[0].ZoomFocusX.has_value());
  EXPECT_EQ(command.AnimationSets[1], (AnimationSet{.SetID = 2, .X = 0, .Y = 0, .ZoomFocusX = 0, .ZoomFocusY = 0}));
  EXPECT_TRUE(command.AnimationSets[1].ZoomFocusY.has_value());
}

TEST(ParseScenarioTest, ReadsAnAnimationScene) {
  const std::string text = ReadFixture("animation_scene.json");
  // Uses the overload that takes raw bytes. The end of the test parses the same text as a string
  // and expects equal commands, so the two entry points cannot drift apart.
  auto commands = ParseScenario(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  ASSERT_TRUE(commands.has_value()) << commands.error().message;
  ASSERT_EQ(commands->size(), 5u);
  // The fixture's third command carries the animation data; asserting the count first keeps this
  // index valid.
  const ScenarioCommand& show = (*commands)[2];
  EXPECT_EQ(show.Command, "show_char");
  EXPECT_EQ(show.ID, "aya");
  EXPECT_EQ(show.X, 120);
  EXPECT_EQ(show.Y, -40);
  EXPECT_EQ(show.Layer, 2);
  EXPECT_EQ(show.Scale, 1.0);

  // Mirrors the fixture level by level, groups holding sets holding layers and triggers. Set 12
  // has no layers of its own and names sets 10 and 11 by number instead. Members left out must be
  // at their defaults: group 2 has no sets, and the first set has X = 0 given but Y not given,
  // which the check after the comparison confirms. Switch lists may hold negative numbers, and
  // their order is kept.
  const std::vector<AnimationGroup> expectedGroups = {
      {.GroupID = 1,
       .Sets =
           {
               {.SetID = 10,
                .Animations = {{.Name = "aya_a/body", .Switch = {1, -2, 0}},
                               {.Name = "aya_a/face", .PlayOnStart = false, .X = 12, .NoZoom = true, .ZoomX = 0}},
                .SETriggers = {SETrigger{.Frame = 3, .SE = "pat", .Volume = 0.8, .Switch = {3}}},
                .ImageTriggers = {ImageTrigger{.StartFrame = 2,
                                               .EndFrame = 9,
                                               .Folder = "kakimoji/aya",
                                               .X = 100,
                                               .Y = 50,
                                               .Switch = {-1},
                                               .Probability = 0.5,
                                               .Weights = {{"a", 1.5}, {"b", 2.0}}}},
                .X = 0,
                .ZoomFocusX = 345,
                .ZoomFocusY = 200},
               {.SetID = 11, .Animations = {{.Name = "aya_b/body"}}},
               {.SetID = 12,
                .ComposedOf = {SetComposition{.SetID = 10, .LoopCount = 2},
                               SetComposition{.SetID = 11, .LoopCount = 1}}},
           }},
      {.GroupID = 2},
  };
  EXPECT_EQ(show.AnimationGroups, expectedGroups);
  EXPECT_FALSE(show.AnimationGroups[0].Sets[0].Y.has_value());

  auto fromText = ParseScenario(text);
  ASSERT_TRUE(fromText.has_value());
  EXPECT_EQ(*fromText, *commands);
}

TEST(ParseScenarioTest, ReadsChoicesAndShopItems) {
  const ScenarioCommand choices = ParseOne(R"({"command": "show_choices", "choices": [
    {"text": {"ja": "行く", "en": "Go"}, "target": "go",
     "conditions": [{"type": "money", "operator": ">=", "value": 500},
                    {"type": "time_of_day", "str_value": "night"},
                    {"type": "flag", "name": "met", "bool_value": true, "character": "aya", "skill": "x"}]},
    {"text": "戻る", "destination": "jitaku.json", "target": "home"}
  ]})");
  // The conditions keep the order of the file, and each fills just the members its JSON names.
  // Here "value" goes to IntValue and "bool_value" to BoolValue, where a command calls the latter
  // Value. A choice's text may be a plain string or an object of languages, even side by side in
  // one list.
  const std::vector<Choice> expectedChoices = {
      {.Text = {{{"en", "Go"}, {"ja", "行く"}}},
       .Target = "go",
       .Conditions = {{.Type = "money", .Operator = ">=", .IntValue = 500},
                      {.Type = "time_of_day", .StrValue = "night"},
                      {.Type = "flag", .Character = "aya", .Skill = "x", .Name = "met", .BoolValue = true}}},
      {.Text = {{{"ja", "戻る"}}}, .Destination = "jitaku.json", .Target = "home"},
  };
  EXPECT_EQ(choices.Choices, expectedChoices);

  const ScenarioCommand shop = ParseOne(R"({"command": "show_shop", "items": [
    {"id": "book", "name": "本", "description": {"en": "A book"}, "price": 1200,
     "conditions": [{"type": "flag", "name": "shop_open", "bool_value": true}],
     "effects": [
       {"type": "add_skill", "name": "massage", "amount": 2, "int_value": -3},
       {"type": "set_flag", "name": "has_book", "bool_value": true, "str_value": "s",
        "target": "t", "file": "f", "value": 99}
     ]}
  ]})");
  // The first effect sets Amount and IntValue to different numbers, 2 and -3, so mixing them up
  // would show. In the second, "value": 99 is skipped as an unknown key and IntValue stays at its
  // default, whereas in a condition "value" is the integer.
  const std::vector<ShopItem> expectedItems = {
      {.ID = "book",
       .Name = {{{"ja", "本"}}},
       .Description = {{{"en", "A book"}}},
       .Price = 1200,
       .Conditions = {{.Type = "flag", .Name = "shop_open", .BoolValue = true}},
       // An effect's integer is keyed "int_value"; "value" means nothing to it.
       .Effects =
           {ShopEffect{.Type = "add_skill", .Name = "massage", .Amount = 2, .IntValue = -3},
            ShopEffect{
                .Type = "set_flag", .Name = "has_book", .BoolVal = true, .StrValue = "s", .Target = "t", .File = "f"}}},
  };
  EXPECT_EQ(shop.Items, expectedItems);
}

// Builds commands with nothing but a command and a name, the two members the label cases vary. The
// position in the list is the index BuildLabelMap should report.
std::vector<ScenarioCommand> Script(std::initializer_list<std::pair<const char*, const char*>> commands) {
  std::vector<ScenarioCommand> script;
  for (const auto& [command, name] : commands) script.push_back({.Command = command, .Name = name});
  return script;
}

TEST(BuildLabelMapTest, IndexesExactlyTheLabelCommands) {
  struct Case {
    const char* what;
    std::vector<ScenarioCommand> script;
    std::unordered_map<std::string, std::size_t> labels;
  };
  // An index counts all commands from 0: text, label a, wait, label b puts a at 1 and b at 3. A
  // repeated name keeps its last position, so a at 0 and 2 gives 2. The command must be exactly
  // "label", so a capital or a trailing space makes it something else and adds nothing. The parser
  // ignores the case of keys but leaves values as written, so such a command reaches this function
  // unchanged.
  const Case cases[] = {
      {"empty script", {}, {}},
      {"indices count every command",
       Script({{"text", ""}, {"label", "a"}, {"wait", ""}, {"label", "b"}}),
       {{"a", 1}, {"b", 3}}},
      {"later duplicate wins",
       Script({{"label", "a"}, {"label", "b"}, {"label", "a"}, {"text", ""}}),
       {{"a", 2}, {"b", 1}}},
      {"empty name is a label", Script({{"text", ""}, {"label", ""}}), {{"", 1}}},
      {"command name is exact", Script({{"Label", "x"}, {"LABEL", "y"}, {"label ", "z"}, {"", "w"}}), {}},
      {"names of other commands are not labels",
       Script({{"set_flag", "met"}, {"label", "start"}, {"set_number", "start"}}),
       {{"start", 1}}},
      {"names are case-sensitive", Script({{"label", "A"}, {"label", "a"}}), {{"A", 0}, {"a", 1}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildLabelMap(c.script), c.labels) << c.what;
  }
}

TEST(BuildLabelMapTest, WorksOnAParsedScript) {
  // Here two rules meet: "COMMAND" and "NAME" fill the same members as the lower-case keys, so the
  // second start, at 2, replaces the one at 0. The last label has no name and is filed under the
  // empty string at 3.
  auto commands = ParseScenario(R"([{"command": "label", "name": "start"}, {"command": "text"},
                                    {"COMMAND": "label", "NAME": "start"}, {"command": "label"}])");
  ASSERT_TRUE(commands.has_value()) << commands.error().message;
  EXPECT_EQ(BuildLabelMap(*commands), (std::unordered_map<std::string, std::size_t>{{"start", 2}, {"", 3}}));
}

TEST(ParseRecallScenesTest, ReadsTheGalleryList) {
  auto scenes = ParseRecallScenes(ReadFixture("recall_scenes.json"));
  ASSERT_TRUE(scenes.has_value()) << scenes.error().message;
  // Conditions fill the same members as those of choices and shop items, with the integer in
  // IntValue and the flag in BoolValue. The second scene is expected to have none, which leaves
  // its list empty.
  const std::vector<RecallSceneDefinition> expected = {
      {.ID = "aya_1",
       .Name = {{{"en", "Aya's room"}, {"ja", "あやの部屋"}}},
       .File = "scene_aya.json",
       .StartTarget = "scene_1",
       .Conditions = {{.Type = "flag", .Name = "seen_aya_1", .BoolValue = true},
                      {.Type = "progress", .Character = "aya", .Operator = ">=", .IntValue = 3}}},
      {.ID = "other_1", .Name = {{{"ja", "夜の散歩"}}}, .File = "scene_others.json", .StartTarget = "walk"},
  };
  EXPECT_EQ(*scenes, expected);
}

TEST(ParseRecallScenesTest, RejectsBadLists) {
  struct Case {
    const char* file;
    const char* error;
  };
  // The recall list follows the same rules as a scenario: an array at the top level, null refused,
  // and a wrong type rejecting the whole list with its path. So a caller gets either the full list
  // or an error, which Load answers with an empty list and a warning.
  const Case cases[] = {
      {R"({"id": "a"})", "json: cannot unmarshal object into value of type array"},
      {"null", "into value of type array"},
      {R"([{"id": 1}])", "into field [0].id of type string"},
      {R"([{"name": 1}])", "into field [0].name of type localized string"},
      {R"([{"start_target": ["a"]}])", "into field [0].start_target of type string"},
      {R"([{"conditions": [{"value": "3"}]}])", "into field [0].conditions[0].value of type int64"},
  };
  for (const auto& c : cases) {
    auto scenes = ParseRecallScenes(c.file);
    ASSERT_FALSE(scenes.has_value()) << c.file;
    EXPECT_THAT(scenes.error().message, HasSubstr(c.error)) << c.file;
  }
}

}  // namespace
}  // namespace velmora::assets
