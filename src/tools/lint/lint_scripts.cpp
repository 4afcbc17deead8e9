// The checks of the scenarios/ folder: scripts, the map and the recall list.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/character/sets.h"
#include "game/types/script_limits.h"
#include "game/types/vocabulary.h"
#include "game/ui/text.h"
#include "platform/font.h"
#include "tools/lint/lint_context.h"

namespace velmora::lint::detail {
namespace {

using assets::ScenarioCommand;

using Words = std::vector<std::string_view>;

// Accepts both shapes of vocabulary table: rows that convert to a string view are taken as they
// are, other rows give their name member. The result holds views and not copies, so the text
// behind the table must live as long as the list; the lists below are kept for the whole run.
template <typename Table>
Words WordsOf(const Table& table) {
  Words words;
  for (const auto& row : table) {
    if constexpr (std::is_convertible_v<decltype(row), std::string_view>) {
      words.emplace_back(row);
    } else {
      words.push_back(row.name);
    }
  }
  return words;
}

// These lists come from the shared vocabulary tables and are not spelled out here, so a word added
// to a table is accepted, and shown in the messages, without a change to this check.
const Words kOperators = WordsOf(types::kOperators);
const Words kTimesOfDay = WordsOf(types::kTimesOfDay);
const Words kSkills = WordsOf(types::kSkills);
const Words kHeroines = WordsOf(types::kHeroines);
const Words kShopEffects = WordsOf(types::kShopEffectTypes);

bool IsOneOf(const Words& words, std::string_view word) { return std::ranges::find(words, word) != words.end(); }

// The comparison is exact, case included, and an empty value gets no special treatment: it is a
// finding unless the caller's list holds an empty word, as the mode lists of the minigames do.
void RequireWord(Context& context, const Place& place, std::string_view key, std::string_view value,
                 const Words& words) {
  if (!IsOneOf(words, value)) {
    std::vector<std::string> quoted;
    for (const std::string_view word : words) quoted.push_back(fmt::format("'{}'", word));
    context.Add(place, fmt::format("{} '{}' is not one of: {}", key, value, fmt::join(quoted, ", ")));
  }
}

// The three places that evaluate conditions know different types and treat unknown ones
// differently: a story branch or a list filter lets them pass, the map hides the location.
using Evaluator = types::ConditionPlace;

// Each condition gets its own place, with its zero-based index added to the caller's prefix, for
// example "if_flags: condition 2". The evaluator decides both which types count as known and what
// the message says happens to an unknown one.
void CheckConditions(Context& context, const Place& place, const std::vector<types::MapCondition>& conditions,
                     Evaluator evaluator) {
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const types::MapCondition& c = conditions[i];
    const Place here{place.file, place.index, fmt::format("{}: condition {}", place.what, i)};
    const types::ConditionTypeWord* type = types::FindConditionType(c.Type);
    if (type == nullptr || !type->KnownTo(evaluator)) {
      context.Add(here, fmt::format("type '{}' is unknown here, so it {}", c.Type,
                                    evaluator == Evaluator::Map ? "never holds" : "always holds"));
      // The meaning of the other fields depends on the type, so nothing more is said about a
      // condition whose type is unknown.
      continue;
    }
    // Only numeric types compare by operator. A flag-like condition may leave it empty without a
    // finding.
    if (type->numeric && !IsOneOf(kOperators, c.Operator)) {
      context.Add(here, fmt::format("operator '{}' is not one of: {}, so it never holds", c.Operator,
                                    fmt::join(kOperators, ", ")));
    }
    if (c.Type == "skill" || c.Type == "max_skill") RequireWord(context, here, "skill", c.Skill, kSkills);
    if (c.Type == "progress" || c.Type == "scenario") RequireWord(context, here, "character", c.Character, kHeroines);
    if (c.Type == "time_of_day") {
      RequireWord(context, here, "str_value", c.StrValue, kTimesOfDay);
      if (evaluator != Evaluator::Map && !c.Operator.empty()) {
        context.Add(here, fmt::format("operator '{}' is ignored here: time_of_day tests equality", c.Operator));
      }
    }
  }
}

// Six hexadecimal digits after an optional '#'; anything else silently gives black.
bool IsHexColor(std::string_view text) {
  // At most one '#' is dropped before the length test. "#1a2B3c" and "1a2B3c" pass; "#fff" fails
  // with three digits left, and "##12345" fails because the second '#' is one of the six
  // characters that remain.
  if (text.starts_with('#')) text.remove_prefix(1);
  return text.size() == 6 && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

// Mirrors how CheckScenarioFiles sorts the files of the folder: map.json is the map,
// recall_scenes.json the recall list, any other name a script, and a name with a slash is never
// visited there. The two must change together, because callers use this to decide whether a load
// failure is reported at the command that names the file.
bool IsTopLevelOfKind(std::string_view name, std::string_view kind) {
  if (name.find('/') != std::string_view::npos) return false;
  if (name == "map.json") return kind == "map";
  if (name == "recall_scenes.json") return kind == "recall";
  return kind == "script";
}

// A script a command names; a fault of a file already checked on its own is not repeated.
const Script* NamedScript(Context& context, const Place& place, std::string_view role, const std::string& name) {
  // A failed load is reported here when the file is missing, lies in a subfolder, or is the map or
  // the recall list, since the pass over the folder does not load those as scripts. A jump into
  // map.json is therefore a finding at the command, even when map.json is a sound map. The
  // returned pointer belongs to the context.
  auto script = context.GetScript(name);
  if (script) return *script;
  const std::string path = platform::JoinPath("scenarios", name);
  if (!context.Tree().Exists(path) || !IsTopLevelOfKind(name, "script")) {
    context.Add(place, fmt::format("{} {} {}", role, path, script.error().message));
  }
  // Null can come back without a finding from here, so callers must take it as "cannot look
  // further" and not report the script again.
  return nullptr;
}

// An empty label is looked up like any other. Where an empty one has a meaning of its own, such as
// going on with the next command, the caller has to filter it out first.
void RequireLabel(Context& context, const Place& place, std::string_view role, const std::string& label,
                  const Script& script, std::string_view file) {
  if (!script.labels.contains(label)) {
    context.Add(place, fmt::format("{} label '{}' not found in {}", role, label, file));
  }
}

// The script is resolved before the label is looked at, so a missing file is reported even when
// the label is empty. With emptyMeansStart an empty label stands for the first command and passes;
// without it the script must really have a label with that empty name.
void RequireScriptLabel(Context& context, const Place& place, std::string_view role, const std::string& file,
                        const std::string& label, bool emptyMeansStart) {
  const Script* script = NamedScript(context, place, role, file);
  if (script == nullptr || (emptyMeansStart && label.empty())) return;
  RequireLabel(context, place, role, label, *script, platform::JoinPath("scenarios", file));
}

// The layer name is already in the form <set>/<layer>, the key of both registries. Picture and
// configuration are tested apart, so a layer lacking both gives two findings. Only the presence of
// the configuration's key counts here, not whether its entry holds a value.
void CheckLayer(Context& context, const Place& place, const types::AnimationInfo& layer) {
  if (!context.sheetPictures.contains(layer.Name)) {
    context.Add(place, fmt::format("layer '{}' has no sprite sheet spritesheet/{}.png", layer.Name, layer.Name));
  }
  if (!context.sheetConfigs.contains(layer.Name)) {
    context.Add(place, fmt::format("layer '{}' has no configuration spritesheet/{}.json", layer.Name, layer.Name));
  }
}

// The game refuses a character whose composed sets expand past its layer budget.
void CheckLayerBudget(Context& context, const Place& place, const ScenarioCommand& c) {
  // The sets of the character and of its groups are judged together, which is why this takes the
  // whole command and not one list. At most one finding results, naming the set the search
  // returns.
  if (const types::AnimationSet* over = character::FindOversizedSet(c.AnimationSets, c.AnimationGroups)) {
    context.Add(place, fmt::format("animation set {} expands the character past {} layers; the game will not show it",
                                   over->SetID, character::kMaxLayersPerCharacter));
  }
}

void CheckSets(Context& context, const Place& place, const std::vector<types::AnimationSet>& sets) {
  // Collected in a pass of its own so that a set may be composed of one that stands later in the
  // list. Only sets with layers of their own are entered: a set that is itself nothing but a
  // composition cannot serve as a part. As each group is passed in separately, a part from another
  // group's list is reported too.
  std::set<std::int64_t> withLayers;
  for (const types::AnimationSet& set : sets) {
    if (!set.Animations.empty()) withLayers.insert(set.SetID);
  }
  for (const types::AnimationSet& set : sets) {
    const Place here{place.file, place.index, fmt::format("{}: set {}", place.what, set.SetID)};
    for (const types::AnimationInfo& layer : set.Animations) CheckLayer(context, here, layer);
    for (const types::SetComposition& part : set.ComposedOf) {
      if (!withLayers.contains(part.SetID)) {
        context.Add(here, fmt::format("is composed of set {}, which has no layers in the same list", part.SetID));
      }
    }
    for (const types::SETrigger& trigger : set.SETriggers) {
      if (!context.sounds.contains(trigger.SE)) context.Add(here, fmt::format("sound '{}' not found", trigger.SE));
    }
    for (const types::ImageTrigger& trigger : set.ImageTriggers) {
      if (!context.FolderHasPictures(trigger.Folder)) {
        context.Add(here, fmt::format("image trigger folder '{}' holds no pictures", trigger.Folder));
        // Without this, an empty or misspelt folder would add one more finding for every weight in
        // it.
        continue;
      }
      for (const auto& [picture, weight] : trigger.Weights) {
        // The weight's name is relative to the trigger's folder, so the two are joined to form the
        // registry key.
        if (!context.pictures.contains(trigger.Folder + "/" + picture)) {
          context.Add(
              here, fmt::format("weight names picture '{}', which folder '{}' does not hold", picture, trigger.Folder));
        }
      }
    }
    // The set-switch button shows picture anime_switch<set id>, collected from 1 without gaps.
    for (std::int64_t k = 1; k <= set.SetID; ++k) {
      // A set needs the whole run of buttons up to its own number. With set 4 and pictures 1, 2
      // and 4 present, k = 3 fails and the message names anime_switch3, although the set's own
      // button exists. Stopping at the first gap gives one finding per set and keeps a huge set
      // number from running the loop far past the pictures there are. Numbers below 1 need no
      // button.
      if (!context.HasPicture(fmt::format("anime_switch{}", k))) {
        context.Add(here,
                    fmt::format("needs button pictures anime_switch1 to anime_switch{}; 'anime_switch{}' not found",
                                set.SetID, k));
        break;
      }
    }
  }
}

void CheckShop(Context& context, const Place& place, const ScenarioCommand& command, const Script& script) {
  for (std::size_t k = 0; k < command.Items.size(); ++k) {
    const types::ShopItem& item = command.Items[k];
    // Item and effect faults share the index of the show_shop command, so the prefix has to tell
    // them apart: it carries the zero-based position and the ID, which still identifies an item
    // when two have the same ID.
    const Place here{place.file, place.index, fmt::format("{}: item {} ({})", place.what, k, item.ID)};
    CheckLocalized(context, here, "name", item.Name, true);
    CheckLocalized(context, here, "description", item.Description, true);
    CheckConditions(context, here, item.Conditions, Evaluator::StoryScene);
    if (item.Price < 0) context.Add(here, fmt::format("price {} is below 0: the item is free", item.Price));
    for (const types::ShopEffect& effect : item.Effects) {
      // The effect's type decides what its other fields refer to. A jump stays inside the script
      // that opens the shop, so its label is sought there; a load_scenario effect names another
      // script, of which only the file is checked. The remaining known types name nothing to look
      // up here.
      if (!IsOneOf(kShopEffects, effect.Type)) {
        context.Add(here, fmt::format("effect type '{}' does nothing", effect.Type));
      } else if (effect.Type == "jump") {
        RequireLabel(context, here, "jump effect", effect.Target, script, place.file);
      } else if (effect.Type == "load_scenario") {
        NamedScript(context, here, "load_scenario effect", effect.File);
      }
    }
  }
}

// A pause the scene cannot leave early: no tap ends a wait or a fade.
void CheckPause(Context& context, const Place& place, double seconds) {
  // A pause of exactly the limit passes. The finiteness test is needed for negative infinity,
  // which would pass the comparison; NaN fails the comparison anyway. Finite negative durations
  // give no finding.
  if (std::isfinite(seconds) && seconds <= types::kMaxWaitSeconds) return;
  context.Add(place,
              fmt::format("duration {} s is longer than a pause may be ({} s)", seconds, types::kMaxWaitSeconds));
}

// A message is laid out again as it types, and its inline pauses hold the typing.
void CheckMessage(Context& context, const Place& place, const types::LocalizedString& message) {
  // Each language is judged separately. Pauses are tested one by one and not added up, while the
  // characters of all text segments are summed. The size given to the parser does not enter into
  // either result.
  for (const auto& [language, text] : message.texts) {
    std::size_t characters = 0;
    for (const ui::TextSegment& segment : ui::ParseTextTags(text, 24).Segments) {
      if (!segment.IsWait) {
        // Counts code points and not bytes, and tags are already gone. The text is counted before
        // any placeholder is filled in.
        characters += platform::CountCodePoints(segment.Text);
      } else if (!std::isfinite(segment.WaitTime) || segment.WaitTime > types::kMaxWaitSeconds) {
        // The finiteness test before this is what catches NaN, for which the comparison with the
        // limit is false.
        context.Add(place, fmt::format("{} message pauses {} s, longer than a pause may be ({} s)", language,
                                       segment.WaitTime, types::kMaxWaitSeconds));
      }
    }
    if (characters > types::kMaxMessageCharacters) {
      context.Add(place, fmt::format("{} message has {} characters, more than a message may have ({})", language,
                                     characters, types::kMaxMessageCharacters));
    }
  }
}

// The tests are separate and not one chain, because several can apply to one command: if_skill can
// get findings for its targets, for its operator and for its skill word. The flags of the
// vocabulary entry cover whole families of commands, the name covers what is special to one.
void CheckCommand(Context& context, const Place& place, const ScenarioCommand& c, const Script& script) {
  const std::string& name = c.Command;
  const types::CommandWord* command = types::FindCommand(name);
  if (command == nullptr) {
    // The place is rebuilt with an empty prefix because the prefix is the command's name, which
    // this message already quotes.
    context.Add({place.file, place.index, ""}, fmt::format("unknown command '{}' does nothing", name));
    return;
  }
  // A jump must name a label, so even an empty target is looked up. The two targets of a test may
  // be empty, which means going on with the next command; the flow check follows the same rule
  // when it draws its edges.
  if (name == "jump") RequireLabel(context, place, "target", c.Target, script, place.file);
  if (command->branches) {
    if (!c.TrueTarget.empty()) RequireLabel(context, place, "true_target", c.TrueTarget, script, place.file);
    if (!c.FalseTarget.empty()) RequireLabel(context, place, "false_target", c.FalseTarget, script, place.file);
  }
  if (command->compares && !IsOneOf(kOperators, c.Operator)) {
    context.Add(place, fmt::format("operator '{}' is not one of: {}, so the test is always false", c.Operator,
                                   fmt::join(kOperators, ", ")));
  }
  if (name == "if_skill") RequireWord(context, place, "skill", c.Skill, kSkills);
  if (name == "if_progress" || name == "if_scenario") RequireWord(context, place, "character", c.Character, kHeroines);
  if (name == "if_time_of_day") RequireWord(context, place, "str_value", c.StrValue, kTimesOfDay);
  if (name == "set_time_of_day") RequireWord(context, place, "time_of_day", c.TimeOfDay, kTimesOfDay);
  if (name == "if_flags") CheckConditions(context, place, c.Conditions, Evaluator::Processor);
  if (name == "set_panel_state") RequireWord(context, place, "state", c.State, {"status", "switches"});
  if (name == "change_scene") RequireWord(context, place, "scene", c.Scene, {"title"});
  // Any other mode text plays the normal mode; a misspelt word would do so silently.
  if (name == "minigame_work") RequireWord(context, place, "mode", c.Mode, {"", "normal", "unlimited", "progress"});
  if (name == "minigame_kintora" || name == "minigame_massage") {
    RequireWord(context, place, "mode", c.Mode, {"", "normal", "unlimited"});
  }
  // An empty color is left alone; only a color that was written but cannot be read is reported.
  if (name == "fade_out" && !c.Color.empty() && !IsHexColor(c.Color)) {
    context.Add(place, fmt::format("color '{}' is not #RRGGBB, so the fade is black", c.Color));
  }
  if (command->playsSound && !context.sounds.contains(c.File)) {
    context.Add(place, fmt::format("sound '{}' not found", c.File));
  }
  // The image is required unconditionally, unlike the face picture of a text or the picture of
  // show_char, which may be left out. The size is the one CheckBackgrounds demands of map
  // backgrounds, so the two must be changed together.
  if (name == "bg") {
    RequirePicture(context, place, "picture", c.Image);
    RequireSize(context, c.Image, {690, 382}, "a background");
  }
  if (name == "wait" || name == "fade_in" || name == "fade_out") CheckPause(context, place, c.Duration);
  if (name == "text") {
    CheckLocalized(context, place, "message", c.Message, true);
    CheckMessage(context, place, c.Message);
    if (!c.FaceImage.empty()) RequirePicture(context, place, "face picture", c.FaceImage);
  }
  if (name == "show_choices") {
    for (std::size_t k = 0; k < c.Choices.size(); ++k) {
      const types::Choice& choice = c.Choices[k];
      const Place here{place.file, place.index, fmt::format("{}: choice {}", place.what, k)};
      CheckLocalized(context, here, "text", choice.Text, true);
      CheckConditions(context, here, choice.Conditions, Evaluator::Processor);
      // The target comes first: when a choice has both, the destination is not looked at. A target
      // is a label in this script, a destination is another script file. A choice with neither
      // gives no finding.
      if (!choice.Target.empty()) {
        RequireLabel(context, here, "target", choice.Target, script, place.file);
      } else if (!choice.Destination.empty()) {
        NamedScript(context, here, "destination", choice.Destination);
      }
    }
  }
  if (name == "show_char") {
    if (!c.Image.empty()) RequirePicture(context, place, "picture", c.Image);
    for (const types::AnimationInfo& layer : c.Animations) CheckLayer(context, place, layer);
    CheckSets(context, place, c.AnimationSets);
    // Each group's sets are checked as a list of their own, with the group's number in the prefix,
    // as in "show_char: group 2: set 1". The layer budget follows once for the whole character.
    for (const types::AnimationGroup& group : c.AnimationGroups) {
      CheckSets(context, {place.file, place.index, fmt::format("{}: group {}", place.what, group.GroupID)}, group.Sets);
    }
    CheckLayerBudget(context, place, c);
  }
  // An empty label starts the loaded script at its first command, the same entry point the flow
  // check uses for its edge.
  if (name == "load_scenario") RequireScriptLabel(context, place, "file", c.File, c.Label, true);
  if (name == "show_map") {
    auto map = context.GetMap(c.File);
    if (!map) {
      const std::string path = platform::JoinPath("scenarios", c.File);
      // The same rule as in NamedScript, for maps: only scenarios/map.json is checked as a map on
      // its own, so a failure to load any other file as a map has to be reported at the command
      // that shows it.
      if (!context.Tree().Exists(path) || !IsTopLevelOfKind(c.File, "map")) {
        context.Add(place, fmt::format("file {} {}", path, map.error().message));
      }
    } else if (!c.Label.empty() && types::FindLabeledMap(**map, c.Label) == nullptr) {
      context.Add(place, fmt::format("label '{}' names no labeled map in scenarios/{}", c.Label, c.File));
    }
  }
  if (name == "show_shop") CheckShop(context, place, c, script);
}

// The position in the script becomes the index of the finding, and the command's name the prefix
// its checks build on.
void CheckScript(Context& context, const std::string& path, const Script& script) {
  for (std::size_t i = 0; i < script.commands.size(); ++i) {
    const ScenarioCommand& command = script.commands[i];
    CheckCommand(context, {path, i, command.Command}, command, script);
  }
}

// Serves the main map and its labeled variants alike. An empty image is passed over here because
// only the main map must have one, and CheckMap reports that itself. The conditions are judged by
// the map's rules, where an unknown type means the picture is never chosen.
void CheckBackgrounds(Context& context, const Place& place, const std::string& image,
                      const std::vector<types::ConditionalBackground>& backgrounds) {
  if (!image.empty()) {
    RequirePicture(context, place, "background", image);
    RequireSize(context, image, {690, 382}, "a background");
  }
  for (std::size_t k = 0; k < backgrounds.size(); ++k) {
    const Place here{
        place.file, place.index,
        place.what.empty() ? fmt::format("background {}", k) : fmt::format("{}: background {}", place.what, k)};
    RequirePicture(context, here, "picture", backgrounds[k].Image);
    RequireSize(context, backgrounds[k].Image, {690, 382}, "a background");
    CheckConditions(context, here, backgrounds[k].Conditions, Evaluator::Map);
  }
}

void CheckLocations(Context& context, const Place& place, const std::vector<types::MapLocationData>& locations) {
  for (std::size_t k = 0; k < locations.size(); ++k) {
    const types::MapLocationData& location = locations[k];
    // Inside a labeled map the location's text follows the variant's prefix, as in "labeled map
    // 'night': location 3 (home)"; on the main map the prefix is empty and no stray colon may
    // appear.
    const std::string what = fmt::format("location {} ({})", k, location.Label);
    const Place here{place.file, place.index, place.what.empty() ? what : fmt::format("{}: {}", place.what, what)};
    RequirePicture(context, here, "picture", location.Image);
    RequireSize(context, location.Image, {208, 115}, "a map location");
    if (!types::IsOnMap(location)) {
      context.Add(here, fmt::format("position {},{} is beyond ±{}; the game skips this location", location.X,
                                    location.Y, types::kMaxLocationCoordinate));
    }
    // Here the destination is the script file and the target the label in it, and an empty target
    // starts the script from the top.
    RequireScriptLabel(context, here, "destination", location.Destination, location.Target, true);
    CheckConditions(context, here, location.Conditions, Evaluator::Map);
  }
}

void CheckMap(Context& context, const std::string& path, const types::MapData& map) {
  // A map has no command positions, so the findings carry no index and the prefix alone says where
  // in the file the fault sits.
  const Place top{path, std::nullopt, ""};
  if (map.BackgroundImage.empty()) context.Add(top, "background_image is empty, so the map has no background");
  CheckBackgrounds(context, top, map.BackgroundImage, map.ConditionalBackgrounds);
  CheckLocations(context, top, map.Locations);
  if (!map.FadeColor.empty() && !IsHexColor(map.FadeColor)) {
    context.Add(top, fmt::format("fade_color '{}' is not #RRGGBB, so fades are black", map.FadeColor));
  }
  for (const types::LabeledMapData& variant : map.LabeledMaps) {
    const Place here{path, std::nullopt, fmt::format("labeled map '{}'", variant.Label)};
    // The variant's contents are still checked after this, so all its faults come out in one run.
    if (variant.Label.empty()) context.Add(here, "an empty label never selects a variant");
    CheckBackgrounds(context, here, variant.BackgroundImage, variant.ConditionalBackgrounds);
    CheckLocations(context, here, variant.Locations);
    if (!variant.FadeColor.empty() && !IsHexColor(variant.FadeColor)) {
      context.Add(here, fmt::format("fade_color '{}' is not #RRGGBB, so fades are black", variant.FadeColor));
    }
  }
}

// Entries are identified by zero-based position and ID. Their conditions follow the story scene's
// rules, so an unknown type lets the entry through instead of hiding it.
void CheckRecallList(Context& context, const std::string& path, const std::vector<types::RecallSceneDefinition>& list) {
  for (std::size_t k = 0; k < list.size(); ++k) {
    const types::RecallSceneDefinition& entry = list[k];
    const Place here{path, std::nullopt, fmt::format("entry {} ({})", k, entry.ID)};
    CheckLocalized(context, here, "name", entry.Name, true);
    CheckConditions(context, here, entry.Conditions, Evaluator::StoryScene);
    // Playback starts only at a label that exists, an empty one included.
    RequireScriptLabel(context, here, "start_target", entry.File, entry.StartTarget, false);
  }
}

}  // namespace

// Needs the picture, sound and sprite sheet registries filled beforehand, or everything content
// names would count as missing. It also has to run before the flow and fit checks: those start
// from the scripts the context has loaded so far, and this pass is what loads every script of the
// folder.
void CheckScenarioFiles(Context& context) {
  for (const char* required : {"opening.json", "recall_scenes.json"}) {
    const std::string path = platform::JoinPath("scenarios", required);
    if (!context.Tree().Exists(path)) context.Add(path, std::nullopt, "missing: the game loads it at start");
  }
  auto entries = context.Tree().List("scenarios");
  // Nothing is added when the folder cannot be listed; the test for the two required files has
  // already run by then.
  if (!entries) return;
  for (const platform::DirEntry& entry : *entries) {
    // Subfolders are not entered. A script in one is loaded when something names it, but its
    // commands are not walked here.
    if (entry.isDir || platform::Extension(entry.name) != ".json") continue;
    const std::string path = platform::JoinPath("scenarios", entry.name);
    if (entry.name == "map.json") {
      auto map = context.GetMap(entry.name);
      if (!map) {
        context.Add(path, std::nullopt, map.error().message);
      } else {
        CheckMap(context, path, **map);
      }
    } else if (entry.name == "recall_scenes.json") {
      // The context caches scripts and maps only, so the recall list is read and parsed here. A
      // failed read is turned into the parser's result type so that both kinds of failure end in
      // the same finding.
      auto bytes = context.Tree().Read(path);
      auto list = bytes ? assets::ParseRecallScenes(*bytes)
                        : Result<std::vector<types::RecallSceneDefinition>>(std::unexpected(bytes.error()));
      if (!list) {
        context.Add(path, std::nullopt, fmt::format("does not load as a recall list: {}", list.error()));
      } else {
        CheckRecallList(context, path, *list);
      }
    } else if (auto script = context.GetScript(entry.name); !script) {
      // The script declared in the condition above stays in scope for the branches after it. The
      // sample script is therefore loaded too and must load without error; only its blank values
      // are exempt from the command checks.
      context.Add(path, std::nullopt, script.error().message);
    } else if (entry.name != kSampleScript) {
      CheckScript(context, path, **script);
    }
  }
}

}  // namespace velmora::lint::detail
