/*
 * Runs the content check over the shipped content tree with small changes and compares the
 * findings as formatted text. Many tests pass rows of Case to RunCases, and NewFindings lays a
 * row's files over the shipped tree, hides some paths, runs CheckContent and takes away what the
 * shipped tree reports by itself, so a row lists just what its change causes. Larger setups come
 * from fixture directories through FixtureFindings. The shipped tree and its findings sit in
 * function statics shared by the tests. A few tests skip the trees and check command flow, PNG
 * header reading or the finding format directly.
 */
#include "tools/lint/lint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/scenario/processor.h"
#include "game/scenario/recording_control.h"
#include "game/types/script_limits.h"
#include "game/types/vocabulary.h"
#include "platform/file_tree.h"
#include "test_support.h"
#include "tools/lint/lint_context.h"

namespace velmora::lint {
namespace {

using platform::Bytes;

// A literal given here turns into a string_view and so ends at its first zero byte. Contents that
// hold zero bytes have to be built as Bytes directly, the way PngHeader does.
Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The start of a PNG up to its header chunk, and nothing after it.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  // The four bytes before 'IHDR' are the chunk's length, big-endian: 13 bytes of data, which are 4
  // for the width, 4 for the height and the 5 settings appended below.
  Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores numbers with the highest byte first, hence the shifts from 24 down to 0. A width of
  // 690 (0x2B2) becomes the bytes 0, 0, 2, 0xB2.
  for (const std::uint32_t value : {width, height}) {
    for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  // Five bytes finish the header data (8 bits a sample, colour type 6 for RGBA, then compression,
  // filter and interlace), and the last four zeros take the place of the chunk's checksum. The
  // whole is 16 + 8 + 9 = 33 bytes.
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return bytes;
}

// A whole picture of that size, one that decodes.
Bytes Png(int width, int height) { return velmora::testing::SolidPng(width, height, {40, 80, 120, 255}); }

// The shipped tree with some files hidden, as if they had been deleted.
class HidingTree : public platform::FileTree {
 public:
  // The base tree is held by reference, so it must outlive this object. The set of hidden paths is
  // taken over.
  HidingTree(const platform::FileTree& base, std::set<std::string> hidden) : base_(base), hidden_(std::move(hidden)) {}

  // The set is keyed by std::string, so the path is copied for the lookup. It must match a hidden
  // entry exactly; hiding a directory's path does not hide reads of the files below it.
  [[nodiscard]] Result<Bytes> Read(std::string_view path) const override {
    if (hidden_.contains(std::string(path))) return Fail("{}: no such file", path);
    return base_.Read(path);
  }
  // Drops hidden names from the listing so that it agrees with Read: a check that walks
  // directories and one that opens a file by name both see the file as gone. Listed entries carry
  // bare names, so each is joined with the directory before the lookup, for example "ui" and
  // "heart.png" to "ui/heart.png".
  [[nodiscard]] Result<std::vector<platform::DirEntry>> List(std::string_view dir) const override {
    auto entries = base_.List(dir);
    if (entries) {
      std::erase_if(*entries,
                    [&](const platform::DirEntry& e) { return hidden_.contains(platform::JoinPath(dir, e.name)); });
    }
    // A failed listing of the base tree is passed on with its error untouched.
    return entries;
  }

 private:
  // Not owned. NewFindings passes the static shipped tree here, which lives until the program
  // ends.
  const platform::FileTree& base_;
  // Paths from the root of the tree, written with "/", such as "audio/decision.ogg".
  std::set<std::string> hidden_;
};

// The directory is opened on the first call and stays open for the rest of the run, so references
// to the tree can be kept, as HidingTree does. VELMORA_CONTENT_DIR is a macro that has to be
// defined when this test is compiled.
const platform::FileTree& ShippedTree() {
  static const auto tree = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR);
  return *tree;
}

// Keeps the order of the findings. NewFindings compares these lines rather than Finding objects,
// so two findings count as the same when file, index and message print alike.
std::vector<std::string> Formatted(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& finding : findings) lines.push_back(FormatFinding(finding));
  return lines;
}

// The findings a change to the shipped tree adds: each case must add exactly its own, whatever
// the shipped tree holds.
std::vector<std::string> NewFindings(std::unique_ptr<platform::FileTree> top, std::set<std::string> hidden) {
  // Worked out once, on the first call, because it means a full check of the shipped tree. Later
  // calls reuse it, which holds as long as the shipped files do not change during the run.
  static const std::vector<std::string> base = Formatted(CheckContent(ShippedTree()));
  // Hiding applies to the shipped files below, not to the files laid on top. It is declared before
  // the overlay, which refers to it, so it is destroyed after it.
  HidingTree hiding(ShippedTree(), std::move(hidden));
  const auto tree = platform::MakeOverlayTree(std::move(top), hiding);
  std::vector<std::string> added = Formatted(CheckContent(*tree));
  // Each shipped finding cancels one equal line at most. If the shipped tree reports a line once
  // and the changed tree twice, one copy stays and counts as new. A shipped finding that the
  // change makes disappear is passed over without a failure.
  for (const std::string& line : base) {
    if (const auto it = std::ranges::find(added, line); it != added.end()) added.erase(it);
  }
  // Erasing leaves the other lines in the order CheckContent reported them, which the loop test
  // relies on when it compares in order.
  return added;
}

// The usual way in for RunCases: pairs of path and contents become a memory tree. A path that the
// shipped tree also has replaces that file for the check, and a new path adds one.
std::vector<std::string> NewFindings(std::vector<std::pair<std::string, Bytes>> files, std::set<std::string> hidden) {
  return NewFindings(platform::MakeMemoryTree(std::move(files)), std::move(hidden));
}

// What a fixture tree of tests/fixtures/lint adds, laid over the shipped tree.
std::vector<std::string> FixtureFindings(std::string_view name) {
  // Nothing is hidden for a fixture; its directory is laid over the shipped tree as it stands, so
  // its scripts can use shipped pictures and sounds.
  return NewFindings(platform::OpenDirectoryTree(fmt::format("{}/lint/{}", VELMORA_FIXTURES_DIR, name)), {});
}

// A file that cannot be read gives an empty string instead of an error. In EnglishUI that makes
// the JSON parser throw, so the test fails there rather than going on with an empty document.
std::string ShippedText(const std::string& path) {
  auto bytes = ShippedTree().Read(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The shipped English UI texts with one change.
Bytes EnglishUI(const std::function<void(nlohmann::ordered_json&)>& change) {
  // Starts from the complete shipped file because the result replaces it whole: a document holding
  // just the changed key would be reported for all the keys it lacks. ordered_json keeps the keys
  // in the order of the file.
  auto json = nlohmann::ordered_json::parse(ShippedText("locales/en/ui.json"));
  change(json);
  return ToBytes(json.dump());
}

// One row of a table test, filled in by position: name, files laid over the shipped tree, shipped
// paths to hide, and the complete list of findings this must add. An empty expected list means
// that the change must add none, so such rows guard against false alarms.
struct Case {
  const char* name;
  std::vector<std::pair<std::string, Bytes>> files;
  std::set<std::string> hidden;
  std::vector<std::string> expected;
};

Bytes Script(std::string_view json) { return ToBytes(json); }

// A script in every language, so that only the rule under test can fail.
constexpr const char* kText = R"({"ja": "a", "en": "a", "zh-CN": "a", "zh-TW": "a"})";

// Puts kText in place of each "$T". The placeholder stands without quotes in the script, since
// kText is a JSON object: {"text": $T} becomes {"text": {"ja": "a", ...}}. The search starts from
// the beginning after each replacement, and it ends because kText holds no "$T" itself.
std::string With(std::string_view format) {
  std::string text(format);
  for (auto at = text.find("$T"); at != std::string::npos; at = text.find("$T")) text.replace(at, 2, kText);
  return text;
}

// Order does not matter here, but the count does: a finding reported twice fails a row that lists
// it once. A mismatch does not stop the loop, and the trace adds the row's name to the failure
// message.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(NewFindings(c.files, c.hidden), ::testing::UnorderedElementsAreArray(c.expected));
  }
}

// Looks at the shipped tree without taking a baseline away. The other tests would hide a finding
// that the shipped content has of its own; this one makes it fail.
TEST(ContentCheckTest, ShippedTreePasses) {
  const auto findings = CheckContent(ShippedTree());
  EXPECT_THAT(Formatted(findings), ::testing::IsEmpty());
}

// A script that does not load gives one finding for the file, without a command index, and the
// message names the field by its path, such as [0].message.ja.
TEST(ContentCheckTest, ScriptsLoadStrictly) {
  // The last two rows are about scenarios/command.json, which is held to less than other scripts:
  // its blank picture and its jump to a label that is not there pass, but a value of the wrong
  // type is still reported.
  RunCases({
      {"fraction for an integer",
       {{"scenarios/t.json", Script(R"([{"command": "show_char", "x": 1.5}])")}},
       {},
       {"scenarios/t.json: does not load as a script: json: cannot unmarshal number 1.5 into field [0].x of type "
        "int64"}},
      {"object instead of a list",
       {{"scenarios/t.json", Script(R"({"command": "bg"})")}},
       {},
       {"scenarios/t.json: does not load as a script: json: cannot unmarshal object into value of type array"}},
      {"localized string of numbers",
       {{"scenarios/t.json", Script(R"([{"command": "text", "message": {"ja": 1}}])")}},
       {},
       {"scenarios/t.json: does not load as a script: json: cannot unmarshal number 1 into field [0].message.ja of "
        "type string"}},
      {"the sample is parsed but its blanks are not assets",
       {{"scenarios/command.json", Script(R"([{"command": "bg", "image": ""}, {"command": "jump", "target": "x"}])")}},
       {},
       {}},
      {"the sample must still load",
       {{"scenarios/command.json", Script(R"([{"command": "bg", "image": 7}])")}},
       {},
       {"scenarios/command.json: does not load as a script: json: cannot unmarshal number 7 into field [0].image of "
        "type string"}},
  });
}

// Covers the places where a command names a label or another script: jumps, branches, choices,
// loaded scripts, maps and shop effects. Names of scripts are looked up below scenarios/, so the
// destination "gone.json" is reported as scenarios/gone.json.
TEST(ContentCheckTest, LabelsMustExistInTheirFile) {
  // The "wait" in the first row is needed: without it, the jump back to "a" would form a loop that
  // never waits and add a finding of its own. The rows also show a difference between commands. A
  // jump without a target is looked up as the label '', while a branch may leave out either target
  // without a finding.
  RunCases({
      {"jump and branches to labels that exist",
       {{"scenarios/t.json", Script(R"([{"command": "label", "name": "a"}, {"command": "wait"},
                    {"command": "jump", "target": "a"},
                    {"command": "if_flag", "name": "f", "true_target": "a"}])")}},
       {},
       {}},
      {"jump to a missing label",
       {{"scenarios/t.json", Script(R"([{"command": "jump", "target": "nowhere"}])")}},
       {},
       {"scenarios/t.json [0]: jump: target label 'nowhere' not found in scenarios/t.json"}},
      {"an empty jump target needs a label with an empty name",
       {{"scenarios/t.json", Script(R"([{"command": "jump"}])")}},
       {},
       {"scenarios/t.json [0]: jump: target label '' not found in scenarios/t.json"}},
      {"a branch's false target",
       {{"scenarios/t.json",
         Script(R"([{"command": "if_money", "operator": ">=", "value": 1, "false_target": "poor"}])")}},
       {},
       {"scenarios/t.json [0]: if_money: false_target label 'poor' not found in scenarios/t.json"}},
      {"a choice's target and destination",
       {{"scenarios/t.json", Script(With(R"([{"command": "show_choices", "choices": [{"text": $T, "target": "x"},
                                                                 {"text": $T, "destination": "gone.json"}]}])"))}},
       {},
       {"scenarios/t.json [0]: show_choices: choice 0: target label 'x' not found in scenarios/t.json",
        "scenarios/t.json [0]: show_choices: choice 1: destination scenarios/gone.json not found"}},
      {"load_scenario into another file",
       {{"scenarios/t.json", Script(R"([{"command": "load_scenario", "file": "u.json", "label": "start"},
                                        {"command": "load_scenario", "file": "map.json"}])")},
        {"scenarios/u.json", Script(R"([{"command": "label", "name": "begin"}])")}},
       {},
       {"scenarios/t.json [0]: load_scenario: file label 'start' not found in scenarios/u.json",
        "scenarios/t.json [1]: load_scenario: file scenarios/map.json does not load as a script: json: cannot "
        "unmarshal object into value of type array"}},
      {"show_map with a label no variant has",
       {{"scenarios/t.json", Script(R"([{"command": "show_map", "file": "map.json", "label": "night"},
                                        {"command": "show_map", "file": "town.json"}])")}},
       {},
       {"scenarios/t.json [0]: show_map: label 'night' names no labeled map in scenarios/map.json",
        "scenarios/t.json [1]: show_map: file scenarios/town.json not found"}},
      {"a shop's jump effect",
       {{"scenarios/t.json", Script(With(R"([{"command": "show_shop", "items": [
           {"id": "i", "name": $T, "description": $T, "effects": [{"type": "jump", "target": "after"}, {"type": "sing"}]},
           {"id": "gift", "name": $T, "description": $T, "price": -500}]}])"))}},
       {},
       {"scenarios/t.json [0]: show_shop: item 0 (i): jump effect label 'after' not found in scenarios/t.json",
        "scenarios/t.json [0]: show_shop: item 0 (i): effect type 'sing' does nothing",
        "scenarios/t.json [0]: show_shop: item 1 (gift): price -500 is below 0: the item is free"}},
  });
}

// Missing assets are reported at the command that names them, while a picture of the wrong size is
// reported under the picture's own path, as the background row shows.
TEST(ContentCheckTest, NamedAssetsMustExist) {
  // Set-switch buttons are collected from anime_switch1 up to the first gap.
  int gap = 1;
  while (ShippedTree().Exists(fmt::format("ui/anime_switch{}.png", gap))) ++gap;
  // The name in the message depends on how many button pictures are shipped. With anime_switch1 to
  // anime_switch3 present, gap is 4 and the finding names 'anime_switch4'. Set 99 needs the
  // pictures 1 to 99, so this text fits while the first gap is no higher than 99.
  const std::string buttonFinding = fmt::format(
      "scenarios/t.json [0]: show_char: group 1: set 99: needs button pictures anime_switch1 to anime_switch99; "
      "'anime_switch{}' not found",
      gap);
  // Some entries are there to pass: the sound "decision", the weight for "heart" and the
  // composition from set 1 must add nothing beside their faulty neighbours. The layer
  // "lint/only_png" has a sheet but no configuration, so it gets one finding where "lint/none"
  // gets two.
  RunCases({
      {"pictures and sounds",
       {{"scenarios/t.json", Script(With(R"([{"command": "bg", "image": "no_bg"},
           {"command": "text", "message": $T, "face_image": "no_face"},
           {"command": "play_bgm", "file": "no_music"}, {"command": "play_se", "file": "decision"},
           {"command": "show_char", "id": "c", "image": "no_char"}])"))}},
       {},
       {"scenarios/t.json [0]: bg: picture 'no_bg' not found",
        "scenarios/t.json [1]: text: face picture 'no_face' not found",
        "scenarios/t.json [2]: play_bgm: sound 'no_music' not found",
        "scenarios/t.json [4]: show_char: picture 'no_char' not found"}},
      {"a background that does not fill the picture area",
       {{"backgrounds/lint_small.png", Png(100, 100)},
        {"scenarios/t.json", Script(R"([{"command": "bg", "image": "lint_small"}])")}},
       {},
       {"backgrounds/lint_small.png: is 100x100, but a background must be 690x382"}},
      {"animation layers, triggers and set buttons",
       {{"spritesheet/lint/only_png.png", Png(10, 10)},
        {"scenarios/t.json",
         Script(R"([{"command": "show_char", "id": "c", "animation_groups": [{"group_id": 1, "sets": [
           {"set_id": 1, "animations": [{"name": "lint/none"}, {"name": "lint/only_png"}],
            "se_triggers": [{"frame": 1, "se": "no_sound"}],
            "image_triggers": [{"folder": "kakimoji/none"}, {"folder": "ui", "weights": {"heart": 2, "nope": 1}}]},
           {"set_id": 99, "composed_of": [{"set_id": 1}, {"set_id": 7}]}]}]}])")}},
       {},
       {"scenarios/t.json [0]: show_char: group 1: set 1: layer 'lint/none' has no sprite sheet "
        "spritesheet/lint/none.png",
        "scenarios/t.json [0]: show_char: group 1: set 1: layer 'lint/none' has no configuration "
        "spritesheet/lint/none.json",
        "scenarios/t.json [0]: show_char: group 1: set 1: layer 'lint/only_png' has no configuration "
        "spritesheet/lint/only_png.json",
        "scenarios/t.json [0]: show_char: group 1: set 1: sound 'no_sound' not found",
        "scenarios/t.json [0]: show_char: group 1: set 1: image trigger folder 'kakimoji/none' holds no pictures",
        "scenarios/t.json [0]: show_char: group 1: set 1: weight names picture 'nope', which folder 'ui' does not hold",
        "scenarios/t.json [0]: show_char: group 1: set 99: is composed of set 7, which has no layers in the same list",
        buttonFinding}},
  });
}

// An unknown word is legal JSON and loads, so it is reported per command, and the message says
// what the game does with it, such as fading to black for a colour it cannot read.
TEST(ContentCheckTest, WordsAndConditionsTheGameUnderstands) {
  // The second row needs reading together with the map test: which condition types are known
  // depends on where the condition stands. In if_flags, "max_skill" is accepted and an unknown
  // type always holds; at a map location, "max_skill" is itself unknown and never holds.
  RunCases({
      {"unknown command and words",
       {{"scenarios/t.json", Script(R"([{"command": "shake"}, {"command": "set_time_of_day", "time_of_day": "night"},
           {"command": "minigame_work", "mode": "unlimted"}, {"command": "minigame_kintora", "mode": "normal"},
           {"command": "fade_out", "color": "red"}])")}},
       {},
       {"scenarios/t.json [0]: unknown command 'shake' does nothing",
        "scenarios/t.json [1]: set_time_of_day: time_of_day 'night' is not one of: 'morning', 'afternoon', 'evening'",
        "scenarios/t.json [2]: minigame_work: mode 'unlimted' is not one of: '', 'normal', 'unlimited', 'progress'",
        "scenarios/t.json [4]: fade_out: color 'red' is not #RRGGBB, so the fade is black"}},
      {"conditions each evaluator treats differently",
       {{"scenarios/t.json", Script(R"([{"command": "if_flags", "conditions": [
           {"type": "scenario", "character": "aya", "operator": "==", "value": 1},
           {"type": "money", "operator": "=>", "value": 5},
           {"type": "time_of_day", "str_value": "evening", "operator": "!="},
           {"type": "max_skill", "skill": "massage", "operator": ">=", "value": 2}]}])")}},
       {},
       {"scenarios/t.json [0]: if_flags: condition 0: type 'scenario' is unknown here, so it always holds",
        "scenarios/t.json [0]: if_flags: condition 1: operator '=>' is not one of: <, >, ==, !=, >=, <=, so it never "
        "holds",
        "scenarios/t.json [0]: if_flags: condition 2: operator '!=' is ignored here: time_of_day tests equality"}},
  });
}

// The languages are ja, en, zh-CN and zh-TW, and each text is also checked against the font its
// language is drawn with.
TEST(ContentCheckTest, LocalizedTextsHaveAllFourLanguages) {
  // A plain string counts as the Japanese text alone, so "only ja" lacks the other three. An empty
  // text counts as missing, and a message with no text at all gets the single finding "is empty".
  // U+E000 is a private use character, reported once per language; the {size:18} tag and the
  // {aya_name} placeholder around it are not reported as characters.
  RunCases({
      {"missing, empty and unknown languages",
       {{"scenarios/t.json", Script(R"([{"command": "text", "message": "only ja"},
           {"command": "text", "message": {"ja": "a", "en": "", "zh-CN": "a", "zh-TW": "a", "fr": "a"}},
           {"command": "text"}])")}},
       {},
       {"scenarios/t.json [0]: text: message lacks en, zh-CN, zh-TW", "scenarios/t.json [1]: text: message lacks en",
        "scenarios/t.json [1]: text: message has text in unknown language 'fr'",
        "scenarios/t.json [2]: text: message is empty"}},
      {"a character no font has, in each language",
       {{"scenarios/t.json",
         Script("[{\"command\": \"text\", \"message\": {\"ja\": \"\uE000\", \"en\": \"\uE000\", \"zh-CN\": \"\uE000\", "
                "\"zh-TW\": \"{size:18}\uE000{/size}{aya_name}\"}}]")}},
       {},
       {"scenarios/t.json [0]: ja text: no glyph for U+E000 '\uE000' in fonts/PixelMplus12-Regular.ttf",
        "scenarios/t.json [0]: en text: no glyph for U+E000 '\uE000' in fonts/PixelMplus12-Regular.ttf",
        "scenarios/t.json [0]: zh-CN text: no glyph for U+E000 '\uE000' in "
        "fonts/fusion-pixel-12px-monospaced-zh_hans.ttf",
        "scenarios/t.json [0]: zh-TW text: no glyph for U+E000 '\uE000' in "
        "fonts/fusion-pixel-12px-monospaced-zh_hant.ttf"}},
      {"a missing font",
       {},
       {"fonts/fusion-pixel-12px-monospaced-zh_hant.ttf"},
       {"fonts/fusion-pixel-12px-monospaced-zh_hant.ttf: missing: the game draws zh-TW text with it"}},
  });
}

// These rows replace scenarios/map.json and the recall list whole, so the shipped entries are not
// checked beside the ones written here.
TEST(ContentCheckTest, MapAndRecallList) {
  // Two locations use the picture "heart", yet its wrong size is reported once, under the picture.
  // The position -70000 lies outside the range of -65535 to 65535. "#12345" has five digits where
  // six are needed. In the recall list a missing start_target is looked up as the label '', like
  // the target of a jump.
  RunCases({
      {"a map that is not an object",
       {{"scenarios/map.json", Script("[]")}},
       {},
       {"scenarios/map.json: does not load as a map: json: cannot unmarshal array into value of type object"}},
      {"map pictures, destinations and conditions",
       {{"scenarios/map.json", Script(R"({"background_image": "haikei_map", "fade_color": "#12345",
           "conditional_backgrounds": [{"image": "no_bg", "conditions": [{"type": "flag", "name": "f"}]}],
           "locations": [
             {"label": "a", "image": "heart", "x": 24, "y": 16, "destination": "gone.json"},
             {"label": "far", "image": "heart", "x": 24, "y": -70000, "destination": "opening.json"},
             {"label": "b", "image": "no_place", "x": 24, "y": 16, "destination": "opening.json", "target": "nowhere",
              "conditions": [{"type": "max_skill", "skill": "massage", "operator": ">=", "value": 1}]}],
           "labeled_maps": [{"label": "", "locations": []}]})")}},
       {},
       {"ui/heart.png: is 18x15, but a map location must be 208x115",
        "scenarios/map.json: background 0: picture 'no_bg' not found",
        "scenarios/map.json: location 0 (a): destination scenarios/gone.json not found",
        "scenarios/map.json: location 1 (far): position 24,-70000 is beyond ±65535; the game skips this location",
        "scenarios/map.json: location 2 (b): picture 'no_place' not found",
        "scenarios/map.json: location 2 (b): destination label 'nowhere' not found in scenarios/opening.json",
        "scenarios/map.json: location 2 (b): condition 0: type 'max_skill' is unknown here, so it never holds",
        "scenarios/map.json: fade_color '#12345' is not #RRGGBB, so fades are black",
        "scenarios/map.json: labeled map '': an empty label never selects a variant"}},
      {"recall entries",
       {{"scenarios/recall_scenes.json", Script(With(R"([
           {"id": "a", "name": $T, "file": "opening.json", "start_target": "nowhere"},
           {"id": "b", "name": {"ja": "x"}, "file": "gone.json", "start_target": "s"},
           {"id": "c", "name": $T, "file": "opening.json"}])"))}},
       {},
       {"scenarios/recall_scenes.json: entry 0 (a): start_target label 'nowhere' not found in scenarios/opening.json",
        "scenarios/recall_scenes.json: entry 1 (b): name lacks en, zh-CN, zh-TW",
        "scenarios/recall_scenes.json: entry 1 (b): start_target scenarios/gone.json not found",
        "scenarios/recall_scenes.json: entry 2 (c): start_target label '' not found in scenarios/opening.json"}},
      {"a missing recall list",
       {},
       {"scenarios/recall_scenes.json"},
       {"scenarios/recall_scenes.json: missing: the game loads it at start"}},
  });
}

// Each UI row changes the shipped English texts through EnglishUI, so the keys it does not touch
// stay valid and add nothing.
TEST(ContentCheckTest, UITextsAndNovels) {
  // A value of the wrong type stops the whole file from loading, which gives one finding and no
  // list of missing keys. In the novel row, a file of line breaks and a lone "#" still counts as
  // empty. The bytes C3 28 are not UTF-8, because C3 must be followed by a continuation byte (80
  // to BF).
  RunCases({
      {"a missing key",
       {{"locales/en/ui.json", EnglishUI([](auto& j) { j.erase("menu_new_game"); })}},
       {},
       {"locales/en/ui.json: key 'menu_new_game' is missing"}},
      {"directives that differ from what the game fills",
       {{"locales/en/ui.json", EnglishUI([](auto& j) {
           // The kind of directive must match: the game fills in a number (%d), and the text asks
           // for a string (%s).
           j["shop_price_format"] = "%s yen";
           // The same three directives as the game fills, but in another order. Values are filled
           // in by position, so the order is compared too.
           j["kintora_playing"] = "%d s, %02d, %d";
           // An escaped percent sign counts as a directive, so it is reported in a text for which
           // the game fills nothing.
           j["menu_continue"] = "100%% more";
           // This one must add no finding: a percent sign followed by a space and "y" is not taken
           // for a directive.
           j["yes_button"] = "100% yes";
         })}},
       {},
       {"locales/en/ui.json: key 'shop_price_format' has formatting directives [%s], but the game fills [%d]",
        "locales/en/ui.json: key 'kintora_playing' has formatting directives [%d, %02d, %d], but the game fills "
        "[%02d, %d, %d]",
        "locales/en/ui.json: key 'menu_continue' has formatting directives [%%], but the game fills []"}},
      {"empty, extra and wrongly filled keys",
       {{"locales/en/ui.json", EnglishUI([](auto& j) {
           // An empty value is reported differently from a missing key, which the first row
           // covers.
           j["menu_continue"] = "";
           // For this key the rule is turned round: any text is a finding, and empty is right.
           j["work_booting"] = "booting";
           j["menu_extra"] = "x";
         })}},
       {},
       {"locales/en/ui.json: key 'menu_continue' is empty", "locales/en/ui.json: key 'work_booting' must be empty",
        "locales/en/ui.json: key 'menu_extra' is not one the game looks up"}},
      {"a value that is not a string",
       {{"locales/en/ui.json", EnglishUI([](auto& j) { j["menu_continue"] = 1; })}},
       {},
       {"locales/en/ui.json: does not load: json: cannot unmarshal number 1 into field menu_continue of type string"}},
      {"novel texts",
       {{"locales/ja/novel/work_novel_2.txt", ToBytes("\r\n#\n")}, {"locales/ja/novel/extra.txt", Bytes{0xC3, 0x28}}},
       {"locales/en/novel/work_novel_1.txt"},
       {"locales/en/novel/work_novel_1.txt: missing: the work minigame tells this story",
        "locales/ja/novel/work_novel_2.txt: is empty", "locales/ja/novel/extra.txt: is not UTF-8 text"}},
  });
}

// Covers files that the game asks for by fixed names, files whose contents do not fit their
// extension, and the sprite sheets with their configurations.
TEST(ContentCheckTest, FilesAndFixedPictures) {
  // Fixed pictures must have their exact size, so a title one row too high (960x541) is reported.
  // A 100x100 sheet holds 2 x 2 = 4 frames of 50x50: "fits" with 4 passes and "small" with 5 does
  // not. The frame width of 0 is reported by itself, without a second finding about the sheet's
  // room. One file can have several findings: the clear animation has 30 frames instead of 31, and
  // it loops.
  RunCases({
      {"pictures and sounds the interface asks for by name",
       {{"ui/window.png", Png(10, 10)}, {"misc/title.png", Png(960, 541)}},
       {"ui/heart.png", "audio/decision.ogg"},
       {"ui/window.png: is 10x10, but 'window' must be 24x24",
        "misc/title.png: is 960x541, but 'title' must be 960x540",
        "ui/heart.png: missing: the game draws picture 'heart'",
        "audio/decision.ogg: missing: the interface plays sound 'decision'"}},
      {"files that are not what their names say",
       {{"ui/lint_junk.png", ToBytes("GIF89a")}, {"audio/lint_junk.ogg", ToBytes("RIFF")}},
       {},
       {"ui/lint_junk.png: not a PNG file", "audio/lint_junk.ogg: not an Ogg file"}},
      {"sprite sheet configurations",
       {{"spritesheet/lint/lonely.json",
         ToBytes(R"({"frame_width": 1, "frame_height": 1, "frame_count": 1, "fps": 1})")},
        {"spritesheet/lint/small.png", Png(100, 100)},
        {"spritesheet/lint/small.json",
         ToBytes(R"({"frame_width": 50, "frame_height": 50, "frame_count": 5, "fps": 10})")},
        {"spritesheet/lint/fits.png", Png(100, 100)},
        {"spritesheet/lint/fits.json",
         ToBytes(R"({"frame_width": 50, "frame_height": 50, "frame_count": 4, "fps": 10})")},
        {"spritesheet/lint/zero.png", Png(100, 100)},
        {"spritesheet/lint/zero.json",
         ToBytes(R"({"frame_width": 0, "frame_height": 50, "frame_count": 4, "fps": 10})")},
        {"spritesheet/lint/bad.png", Png(100, 100)},
        {"spritesheet/lint/bad.json", ToBytes(R"({"fps": "fast"})")}},
       {},
       {"spritesheet/lint/lonely.json: has no sheet spritesheet/lint/lonely.png, so the game ignores it",
        "spritesheet/lint/small.json: the 100x100 sheet does not hold 5 frames of 50x50",
        "spritesheet/lint/zero.json: frame_width, frame_height, frame_count and fps must be above 0 (are 0, 50, 4, 10)",
        "spritesheet/lint/bad.json: does not load: json: cannot unmarshal string into field fps of type double"}},
      {"the training animations",
       {{"spritesheet/minigame/kintora_clear_anime.json",
         ToBytes(R"({"frame_width": 690, "frame_height": 382, "frame_count": 30, "fps": 10, "loop": true})")}},
       {"spritesheet/minigame/kintora_anime.json"},
       {"spritesheet/minigame/kintora_anime.json: missing: the training minigame plays 'minigame/kintora_anime'",
        "spritesheet/minigame/kintora_clear_anime.json: has 30 frames of 690x382, but the training minigame needs 31 "
        "frames of 690x382",
        "spritesheet/minigame/kintora_clear_anime.json: must not loop: the clear phase lasts until the animation "
        "stops"}},
  });
}

// A loop is reported once, at a command on it, even when it runs through two files as in
// loop_mutual_load. The end of the message lists the stretches of commands that make up the loop,
// with the label where it is entered, if there is one.
TEST(ContentCheckTest, LoopsThatNeverWait) {
  // Builds the part of the message that is the same for each loop, so that the rows below give
  // just the place.
  const auto loop = [](std::string_view where) {
    return fmt::format(
        "runs in a loop that never waits (no text, choices, wait, fade or the like on it), so the game leaves it for "
        "the title: {}",
        where);
  };
  const struct {
    const char* fixture;
    std::vector<std::string> expected;  // in the order reported
  } cases[] = {
      {"loop_self_load",
       {"scenarios/lint_self.json [0]: " + loop("scenarios/lint_self.json command 0"),
        "scenarios/lint_self_label.json [1]: " + loop("scenarios/lint_self_label.json commands 1-3 (label 'again')")}},
      {"loop_mutual_load",
       {"scenarios/lint_ping.json [0]: " +
        loop("scenarios/lint_ping.json commands 0-1; scenarios/lint_pong.json commands 1-3 (label 'back')")}},
      // enter_animation_mode on the way does not wait: the script runs on to end_animation_setup.
      {"loop_label_jump",
       {"scenarios/lint_again.json [1]: " + loop("scenarios/lint_again.json commands 1-4 (label 'again')")}},
      // Either target of a test may be taken, whatever the variables hold.
      {"loop_branch_back",
       {"scenarios/lint_branch.json [0]: " + loop("scenarios/lint_branch.json commands 0-1 (label 'top')"),
        "scenarios/lint_branch.json [3]: " + loop("scenarios/lint_branch.json commands 3-4 (label 'poll')")}},
      {"loop_flag_time_jump",
       {"scenarios/lint_days.json [0]: " + loop("scenarios/lint_days.json commands 0-3 (label 'day')")}},
      // A text, a wait, fades, choices or end_animation_setup on the loop; a conditional way out
      // that waits; thirty files loading one another with a text at the end.
      {"loops_that_wait", {}},
  };
  // Compares in order, unlike RunCases, so the findings must also come in the order of the rows.
  // The empty list of "loops_that_wait" means that none of its scripts may be reported.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    EXPECT_THAT(FixtureFindings(c.fixture), ::testing::ElementsAreArray(c.expected));
  }
}

// The check's idea of what each command does next agrees with the processor's.
TEST(ContentCheckTest, CommandFlowIsTheProcessors) {
  // One processor, with its variables and recording control, serves all the commands, so what a
  // command changes in the variables is still there for the next. The processor knows one label,
  // "L", at index 2.
  state::GameVariables variables;
  velmora::testing::RecordingControl control;
  scenario::Processor processor(&variables, {{"L", 2}}, &control);
  // Goes through the whole vocabulary, so a word added to kCommands is tested here without a new
  // row.
  for (const types::CommandWord& word : types::kCommands) {
    SCOPED_TRACE(word.name);
    assets::ScenarioCommand command;
    command.Command = std::string(word.name);
    // Both targets of a branch are the same label, so the step leads to index 2 whichever way the
    // test goes. The fields are filled in for each command, whether it uses them or not.
    command.Target = command.TrueTarget = command.FalseTarget = "L";
    command.File = "x.json";
    // The command is run as if it stood at index 5. Going on therefore means index 6, and a jump
    // to "L" means index 2, so the two cannot be confused.
    const scenario::StepResult step = processor.Process(command, 5);
    // There is no default branch: a CommandFlow value without a case here would pass with nothing
    // compared, so a new value needs its own case.
    switch (detail::FlowOf(word.id)) {
      case detail::CommandFlow::Waits:
        EXPECT_TRUE(step.wait);
        // Loading another script is a kind of step of its own, so a command said to wait must not
        // return the value that stands for it.
        EXPECT_NE(step, scenario::kScenarioReplaced);
        break;
      case detail::CommandFlow::Continues: EXPECT_EQ(step, (scenario::StepResult{6, false})); break;
      case detail::CommandFlow::Jumps:
      case detail::CommandFlow::Branches: EXPECT_EQ(step, (scenario::StepResult{2, false})); break;
      case detail::CommandFlow::Loads: EXPECT_EQ(step, scenario::kScenarioReplaced); break;
    }
  }
}

// A pause may last up to 3600 seconds, whether it comes from a command's duration or from a pause
// inside a message. The finding at index 5 is about a message, and it names the language.
TEST(ContentCheckTest, PausesAndMessagesWithinBounds) {
  EXPECT_THAT(
      FixtureFindings("long_waits"),
      ::testing::UnorderedElementsAre(
          "scenarios/lint_waits.json [1]: wait: duration 3600.5 s is longer than a pause may be (3600 s)",
          "scenarios/lint_waits.json [2]: fade_in: duration 86400 s is longer than a pause may be (3600 s)",
          "scenarios/lint_waits.json [3]: fade_out: duration 1000000000 s is longer than a pause may be "
          "(3600 s)",
          "scenarios/lint_waits.json [5]: text: ja message pauses 7200 s, longer than a pause may be (3600 s)"));

  // Characters are code points of the text as drawn: tags and pauses do not count.
  std::string atLimit = "{size:18}";
  // Adds one U+3042 per round, so the text has exactly kMaxMessageCharacters of them. The
  // {wait:0.5} in front of the eleventh would push it over the limit if tags were counted.
  for (std::size_t i = 0; i < types::kMaxMessageCharacters; ++i) atLimit += i == 10 ? "{wait:0.5}\u3042" : "\u3042";
  atLimit += "{/size}{page}";
  // One character over the limit, the smallest length that must be reported.
  const std::string overLimit(types::kMaxMessageCharacters + 1, 'a');
  // The script passes through fmt::format, so its own braces are doubled; braces inside the
  // inserted texts are left alone. {0} is used twice, which gives ja and zh-CN the text at the
  // limit. The counts of 143 and 84 lines are written out while the character limit comes from the
  // constant, so changing kMaxMessageCharacters means working out these counts again.
  RunCases({
      {"messages at and over the limit",
       {{"scenarios/t.json",
         Script(fmt::format(
             R"([{{"command": "text", "message": {{"ja": "{0}", "en": "{1}", "zh-CN": "{0}", "zh-TW": "a"}}}}])",
             atLimit, overLimit))}},
       {},
       {fmt::format("scenarios/t.json [0]: text: en message has {} characters, more than a message may have ({})",
                    types::kMaxMessageCharacters + 1, types::kMaxMessageCharacters),
        // Neither fits the window either.
        "scenarios/t.json [0]: text: ja message takes 143 lines at width 672, but the window has room for 4",
        "scenarios/t.json [0]: text: en message takes 84 lines at width 672, but the window has room for 4",
        "scenarios/t.json [0]: text: zh-CN message takes 143 lines at width 672, but the window has room for 4"}},
      // JSON has no infinity: a number beyond a double does not read, and the script is not played.
      {"a duration beyond any double",
       {{"scenarios/t.json", Script(R"([{"command": "wait", "duration": 1e400}])")}},
       {},
       {"scenarios/t.json: does not load as a script: json: number overflow parsing '1e400'"}},
  });
}

// Messages and choice lists laid out as the story scene draws them, in every language: four
// lines fit (the last one exactly 672 pixels wide), a fifth does not; a face picture 112 pixels
// wide narrows the text to 544; placeholders hold the longest names, joined per language.
TEST(ContentCheckTest, MessagesAndChoicesFitTheWindow) {
  // One row per faulty command of the fixture script. An empty list of languages stands for all
  // four, since such a text is too long in each of them.
  const struct {
    std::size_t index;
    const char* finding;  // {} is the language
    std::vector<std::string> languages;
  } cases[] = {
      {1, "text: {} message takes 5 lines at width 672, but the window has room for 4", {}},
      {2, "text: {} message takes 5 lines at width 544, but the window has room for 4", {}},
      {5, "show_choices: 5 choices, but the window has room for 4", {"ja"}},
      {6, "show_choices: {} choice 1 ends below the window: the choices take 5 lines, the window has room for 4", {}},
      {8, "text: {} message takes 5 lines at width 672, but the window has room for 4", {}},
      // Ten wide characters twice fit in Japanese; elsewhere the space between the names does not.
      {9, "text: {} message takes 5 lines at width 672, but the window has room for 4", {"en", "zh-CN", "zh-TW"}},
  };
  // The rows unfold to one line per language: 4 + 4 + 1 + 4 + 4 + 3 = 20 findings.
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    const std::vector<std::string> all = {"ja", "en", "zh-CN", "zh-TW"};
    // The row for index 5 names one language just to get one line: its message is about the number
    // of choices, has no {} in it, and is reported once for the command.
    for (const std::string& language : c.languages.empty() ? all : c.languages) {
      // Two formatting steps: the inner one puts the language into the row's message, which is not
      // a compile-time constant and so needs fmt::runtime, and the outer one adds file and index.
      // Index 9 with "en" gives "scenarios/lint_fit.json [9]: text: en message takes 5 lines...".
      expected.push_back(
          fmt::format("scenarios/lint_fit.json [{}]: {}", c.index, fmt::format(fmt::runtime(c.finding), language)));
    }
  }
  EXPECT_THAT(FixtureFindings("texts_fit"), ::testing::UnorderedElementsAreArray(expected));
}

// The damage lies in the image data, behind the header that holds the size, so reading the size is
// not enough to find it. The expected lines include the decoder's own message after "does not
// decode: ".
TEST(ContentCheckTest, PicturesDecodeWhole) {
  // Made by cutting a whole picture in its image data, by writing only half its rows (every chunk
  // and checksum whole), and by damaging the compressed data of a sheet the game keeps packed;
  // an interlaced sheet cannot be packed, but the game decodes it whole, so it passes.
  EXPECT_THAT(FixtureFindings("broken_pictures"),
              ::testing::UnorderedElementsAre(
                  "backgrounds/lint_cut.png: does not decode: png: damaged PNG: IDAT chunk of 1585 bytes runs past the "
                  "end of the file",
                  "backgrounds/lint_short_data.png: does not decode: png: Not enough image data",
                  "spritesheet/lint/big_damaged.png: does not decode: png: IDAT: incorrect data check"));
}

// Tests the reader with headers alone: there is no image data behind them, so the size has to come
// from the first chunk.
TEST(ContentCheckTest, PngSizeIsReadFromTheHeader) {
  // Source for the "cut short" row. Its first 20 bytes are the signature (8), the length (4),
  // 'IHDR' (4) and the width (4), so the data ends right before the height.
  const Bytes header = PngHeader(1, 1);
  const struct {
    const char* name;
    Bytes bytes;
    // Whether a size must be found. The width and height of a row are compared when this is true;
    // the zeros in the other rows are fillers.
    bool ok;
    // In the "large" row the width 0x01020304 has four different bytes, so reading them in the
    // wrong order would give another number (0x04030201 if reversed). The "other format" text is
    // 36 bytes, longer than the 33 of a header, so it must be refused for its contents and not for
    // its length.
    std::int64_t width, height;
  } cases[] = {
      {"header", PngHeader(690, 382), true, 690, 382},
      {"large", PngHeader(0x01020304, 7), true, 0x01020304, 7},
      {"cut short", Bytes(header.begin(), header.begin() + 20), false, 0, 0},
      {"other format", ToBytes("GIF89a and then some more bytes here"), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = detail::ReadPngSize(c.bytes);
    // An ASSERT, because the lines below read through the result, which must hold a size by then.
    // A mismatch ends the test, and the remaining rows are not run.
    ASSERT_EQ(size.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(size->width, c.width);
      EXPECT_EQ(size->height, c.height);
    }
  }
}

// The expected lists in the other tests are written in this format, so a change to it shows up in
// them as well.
TEST(ContentCheckTest, FindingsAreFormattedWithFileAndIndex) {
  EXPECT_EQ(FormatFinding({"scenarios/a.json", 12, "m"}), "scenarios/a.json [12]: m");
  // Without an index the brackets are left out; this is the form for findings about a whole file.
  EXPECT_EQ(FormatFinding({"ui/heart.png", std::nullopt, "m"}), "ui/heart.png: m");
  // With an empty file name the prefix and its colon go too, and the message stands alone.
  EXPECT_EQ(FormatFinding({"", std::nullopt, "m"}), "m");
}

}  // namespace
}  // namespace velmora::lint
