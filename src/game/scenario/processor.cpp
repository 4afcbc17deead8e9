/*
 * Runs one script command at a time: Process looks up the command word, acts on the game variables
 * or the scene control, and returns the index to go on from with a flag that tells whether to stop
 * there first. Jumps and conditions change only the index, by way of the label map.
 * ReplaceVariables fills the placeholders of a message before the scene receives it. The label
 * map, variables and scene control are used without a null check, so they must be set before a
 * command that needs them is processed.
 */
#include "game/scenario/processor.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "game/state/conditions.h"
#include "game/types/script_limits.h"
#include "game/types/vocabulary.h"
#include "platform/file_tree.h"
#include "platform/log.h"

namespace velmora::scenario {

namespace {

// Zero, negatives and NaN all fail the comparison and give the fallback. A script volume of 0
// therefore plays at 1.0, not silently.
double OrDefault(double value, double fallback) { return value > 0 ? value : fallback; }

// A wait or a fade is a short pause of the story that no tap ends: one of no number or of more
// than an hour would leave the player before a still screen, so it becomes the default or the
// hour, with a warning.
double PauseSeconds(double duration, std::string_view command) {
  // Zero and negative durations leave here as 1 second without a warning; only NaN and values
  // above the limit, infinity included, go on to the logged path.
  if (!std::isnan(duration) && duration <= types::kMaxWaitSeconds) return OrDefault(duration, 1.0);
  const double seconds = std::isnan(duration) ? 1.0 : types::kMaxWaitSeconds;
  log::Printf("Warning: {} of {} seconds is not a short pause; waiting {} seconds", command, duration, seconds);
  return seconds;
}

}  // namespace

// Takes six hex digits with or without a leading '#': "#FF8000" gives 255, 128, 0. Anything else,
// such as the three-digit short form or an empty string, gives opaque black.
platform::Color parseHexColor(std::string_view text) {
  constexpr platform::Color kBlack{0, 0, 0, 255};
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 6) return kBlack;
  std::uint32_t rgb = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  // from_chars stops at the first character that is no hex digit and still reports success, so
  // "12G456" would pass as 0x12 without the check that all the text was used.
  if (ec != std::errc() || end != text.data() + text.size()) return kBlack;
  // Each cast keeps the low 8 bits, which cuts off the higher channels left by the shift.
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
          255};
}

// An empty label means "carry on with the next command" and is not logged, so a condition may
// leave out the target of either side.
StepResult Processor::jumpTo(std::string_view label, std::int64_t index) const {
  if (label.empty()) return {index + 1, false};
  return jump(label, index);
}

// An unknown label is logged and the story goes on with the following command instead of ending.
StepResult Processor::jump(std::string_view label, std::int64_t index) const {
  const auto it = labelMap_->find(std::string(label));
  if (it != labelMap_->end()) return {static_cast<std::int64_t>(it->second), false};
  log::Printf("Jump target not found: {}", label);
  return {index + 1, false};
}

// Only the chosen side is looked up, so a bad label on the other side stays unnoticed until the
// condition turns out that way.
StepResult Processor::branch(bool condition, const assets::ScenarioCommand& command, std::int64_t index) const {
  return jumpTo(condition ? command.TrueTarget : command.FalseTarget, index);
}

StepResult Processor::Process(const assets::ScenarioCommand& c, std::int64_t index) {
  const StepResult next{index + 1, false};
  // Also points past the current command, so going on after the stop does not run the same command
  // twice.
  const StepResult stop{index + 1, true};
  const types::CommandWord* found = types::FindCommand(c.Command);
  // An unknown command word is skipped without a log line.
  if (found == nullptr) return next;
  state::GameVariables& vars = *gameVars_;
  SceneControl& scene = *control_;
  using Op = types::CommandId;
  switch (found->id) {
    case Op::Label: return next;
    case Op::Bg: scene.SetBackgroundImage(c.Image); return next;
    case Op::Text: scene.SetMessage(ReplaceVariables(c.Message.Get()), c.FaceImage); return stop;
    case Op::ClearMessage: scene.ClearMessage(); return next;
    case Op::Wait: scene.Wait(PauseSeconds(c.Duration, "wait")); return stop;
    // Calls jump directly, not jumpTo: a jump with an empty target is looked up like any other
    // label, and logged if it is not in the map.
    case Op::Jump: return jump(c.Target, index);
    case Op::ShowChoices: {
      std::vector<types::Choice> kept;
      for (const types::Choice& choice : c.Choices) {
        // Conditions are judged at the moment the choices are shown. The kept choices stay in
        // script order, but their positions can differ from those in c.Choices: if the first of
        // three is dropped, the second takes position 0.
        if (state::AllConditionsHold(choice.Conditions, vars, state::evaluateMapCondition)) kept.push_back(choice);
      }
      scene.ShowChoices(kept);
      return stop;
    }
    case Op::ShowChar:
      // Groups take precedence: when a command has them, its Animations and AnimationSets are not
      // passed on.
      if (!c.AnimationGroups.empty()) {
        scene.ShowCharacterWithGroups(c.ID, c.Image, c.X, c.Y, c.Layer, c.Scale, c.AnimationGroups);
      } else {
        scene.ShowCharacter(c.ID, c.Image, c.X, c.Y, c.Layer, c.Scale, c.Animations, c.AnimationSets);
      }
      return next;
    case Op::HideChar: scene.HideCharacter(c.ID); return next;
    // Does not stop, so the commands that follow run straight on as the setup until
    // EndAnimationSetup or another stopping command is reached.
    case Op::EnterAnimationMode:
      scene.SetMessage("", "");
      scene.SetGameState(1);
      scene.SetPanelState("switches");
      return next;
    case Op::EndAnimationSetup: return stop;
    case Op::FadeIn:
      scene.FadeIn(c.Target.empty() ? "scene" : c.Target, PauseSeconds(c.Duration, "fade_in"));
      return stop;
    case Op::FadeOut:
      // The colour goes through parseHexColor, so a command with no colour fades to black.
      scene.FadeOut(c.Target.empty() ? "scene" : c.Target, parseHexColor(c.Color),
                    PauseSeconds(c.Duration, "fade_out"));
      return stop;
    case Op::PlayBgm: scene.PlayBGM(c.File, OrDefault(c.Volume, 1.0), c.Loop); return next;
    case Op::StopBgm: scene.StopBGM(); return next;
    case Op::FadeinBgm:
      // The story runs on during a music fade, so its length is not capped by PauseSeconds as a
      // screen fade's is; a missing or invalid length becomes 2 seconds.
      scene.FadeInBGM(c.File, OrDefault(c.Volume, 1.0), c.Loop, OrDefault(c.Duration, 2.0));
      return next;
    case Op::FadeoutBgm: scene.FadeOutBGM(OrDefault(c.Duration, 2.0)); return next;
    case Op::PlaySe: scene.PlaySE(c.File, OrDefault(c.Volume, 1.0)); return next;
    case Op::PlayAmbient: scene.PlayAmbient(c.File, OrDefault(c.Volume, 1.0), c.Loop); return next;
    case Op::StopAmbient: scene.StopAmbient(); return next;
    case Op::StartRain: scene.StartRain(c.State); return next;
    case Op::StopRain: scene.StopRain(); return next;
    case Op::SetPanelState: scene.SetPanelState(c.State); return next;
    case Op::ShowMap: scene.ShowMap(platform::JoinPath("scenarios", c.File), c.Label); return stop;
    case Op::ChangeScene: scene.ChangeScene(c.Scene); return stop;
    case Op::LoadScenario:
      scene.LoadScenario(platform::JoinPath("scenarios", c.File), c.Label);
      // index + 1 would be a position in the script that was just left, so a fixed result is
      // returned in its place.
      return kScenarioReplaced;
    case Op::ShowShop: scene.ShowShop(c.Items); return stop;
    case Op::MinigameWork: scene.StartWorkMinigame(c.Mode); return stop;
    case Op::MinigameKintora: scene.StartKintoraMinigame(c.Mode); return stop;
    case Op::MinigameMassage: scene.StartMassageMinigame(c.Mode); return stop;
    // The scene decides: true stops the story here, false passes over the command as if it were
    // not there.
    case Op::EnterRecallMode: return scene.EnterRecallMode() ? stop : next;
    // True from the scene means the script was exchanged, as with LoadScenario; on false the
    // current one continues.
    case Op::RecallSceneEnd: return scene.RecallSceneEnd() ? kScenarioReplaced : next;
    case Op::Autosave:
      // A failed save is only logged; the story goes on either way.
      if (auto saved = scene.ExecuteAutoSave(); !saved) {
        log::Printf("AutoSave failed: {}", saved.error());
      } else {
        log::Printf("AutoSave completed successfully");
      }
      return next;
    case Op::SetFlag: vars.SetFlag(c.Name, c.Value); return next;
    // Compares with the value in the command, so a script can test for a flag being off as well as
    // on.
    case Op::IfFlag: return branch(vars.GetFlag(c.Name) == c.Value, c, index);
    case Op::IfFlags:
      return branch(state::AllConditionsHold(c.Conditions, vars, state::evaluateMapCondition), c, index);
    case Op::SetNumber: vars.SetNumber(c.Name, c.IntValue); return next;
    case Op::AddNumber: vars.AddNumber(c.Name, c.Delta); return next;
    case Op::IfNumber: return branch(state::CompareOrFalse(vars.GetNumber(c.Name), c.Operator, c.IntValue), c, index);
    case Op::SetString: vars.SetString(c.Name, c.StrValue); return next;
    case Op::AddMoney: vars.AddMoney(c.Amount); return next;
    case Op::IfMoney: return branch(state::CompareOrFalse(vars.Money, c.Operator, c.IntValue), c, index);
    // An unknown skill or heroine counts as 0.
    case Op::IfSkill:
      return branch(state::CompareOrFalse(state::SkillLevel(vars, c.Skill).value_or(0), c.Operator, c.IntValue), c,
                    index);
    case Op::IfProgress:
      return branch(
          state::CompareOrFalse(state::HeroineProgress(vars, c.Character).value_or(0), c.Operator, c.IntValue), c,
          index);
    case Op::IfScenario:
      return branch(
          state::CompareOrFalse(state::HeroineScenario(vars, c.Character).value_or(0), c.Operator, c.IntValue), c,
          index);
    case Op::IfWorkProgress: return branch(state::CompareOrFalse(vars.WorkProgress, c.Operator, c.IntValue), c, index);
    case Op::IfTimeOfDay: return branch(vars.TimeOfDay == c.StrValue, c, index);
    case Op::AddAyaProgress: vars.AddAyaProgress(c.Amount); return next;
    case Op::AddYuikoProgress: vars.AddYuikoProgress(c.Amount); return next;
    case Op::AddShizukaProgress: vars.AddShizukaProgress(c.Amount); return next;
    case Op::AddAyaScenario: vars.AddAyaScenario(c.Amount); return next;
    case Op::AddYuikoScenario: vars.AddYuikoScenario(c.Amount); return next;
    case Op::AddShizukaScenario: vars.AddShizukaScenario(c.Amount); return next;
    case Op::AddMassageLevel: vars.AddMassageLevel(c.Amount); return next;
    case Op::AddFightingLevel: vars.AddFightingLevel(c.Amount); return next;
    case Op::SetMaxMassageLevel: vars.SetMaxMassageLevel(c.Amount); return next;
    case Op::SetMaxFightingLevel: vars.SetMaxFightingLevel(c.Amount); return next;
    case Op::SetPlayerName:
      // An empty part keeps the current name, so a script can change one half alone: an empty
      // LastName with a FirstName given replaces only the first name.
      vars.SetPlayerName(c.LastName.empty() ? vars.PlayerLastName : c.LastName,
                         c.FirstName.empty() ? vars.PlayerFirstName : c.FirstName);
      return next;
    case Op::SetTimeOfDay: vars.SetTimeOfDay(c.TimeOfDay); return next;
    // A script only moves time forward: an amount of 0 or less is one step.
    case Op::AdvanceTime: vars.AdvanceTimeOfDay(c.Amount > 0 ? c.Amount : 1); return next;
  }
  // Reached only by an id that has no case above; it then acts like an unknown word.
  return next;
}

// Copies the text and swaps each {name} that is a known placeholder for its current value. Unknown
// names keep their braces, so a misspelt one shows up on screen.
std::string Processor::ReplaceVariables(std::string_view text) const {
  if (text.find('{') == std::string_view::npos) return std::string(text);
  const state::GameVariables& v = *gameVars_;
  const auto number = [](std::int64_t n) { return std::to_string(n); };
  // nullopt means the name is unknown; an empty string is a real value and removes the placeholder
  // from the text.
  const auto value = [&](std::string_view name) -> std::optional<std::string> {
    const types::PlaceholderWord* placeholder = types::FindPlaceholder(name);
    if (placeholder == nullptr) return std::nullopt;
    using P = types::PlaceholderId;
    switch (placeholder->id) {
      case P::PlayerLastName: return v.PlayerLastName;
      case P::PlayerFirstName: return v.PlayerFirstName;
      case P::PlayerFullName: return v.GetPlayerFullName();
      case P::ShizukaName: return v.GetShizukaName();
      case P::AyaName: return v.GetAyaName();
      case P::YuikoName: return v.GetYuikoName();
      case P::ShizukaCallName: return v.GetShizukaCallName();
      case P::AyaCallName: return v.GetAyaCallName();
      case P::YuikoCallName: return v.GetYuikoCallName();
      case P::Money: return number(v.Money);
      case P::AyaProgress: return number(v.AyaProgress);
      case P::ShizukaProgress: return number(v.ShizukaProgress);
      case P::YuikoProgress: return number(v.YuikoProgress);
      case P::AyaScenario: return number(v.AyaScenario);
      case P::ShizukaScenario: return number(v.ShizukaScenario);
      case P::YuikoScenario: return number(v.YuikoScenario);
      case P::FightingLevel: return number(v.FightingLevel);
      case P::MassageLevel: return number(v.MassageLevel);
      case P::MaxFightingLevel: return number(v.MaxFightingLevel);
      case P::MaxMassageLevel: return number(v.MaxMassageLevel);
      case P::MassageExp: return number(v.MassageExp);
      case P::RequiredMassageExp: return number(v.GetRequiredMassageExp());
      case P::TimeOfDay: return v.TimeOfDay;
      case P::MusclePoints: return number(v.MusclePoints);
      case P::RequiredMusclePoints: return number(v.GetRequiredMusclePoints());
    }
    return std::nullopt;
  };
  // One pass: a placeholder's value is never searched for placeholders again.
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    // Leaves before anything from i onward is copied, so the append after the loop keeps an
    // unclosed '{' and all the text around it.
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // A '{' inside the braces means this one was not a placeholder; retry from the inner brace.
    if (const std::size_t inner = name.find('{'); inner != std::string_view::npos) {
      // For "{a{b}" the name is "a{b" and inner is 1: "{a" is copied as plain text and i becomes
      // 2, the second brace, so {b} still gets its turn.
      out.append(text.substr(open, inner + 1));
      i = open + 1 + inner;
      continue;
    }
    if (auto replacement = value(name)) {
      out += *replacement;
    } else {
      out.append(text.substr(open, close - open + 1));
    }
    i = close + 1;
  }
  // When the text ends with a '}' that was just handled, i equals text.size() and this appends
  // nothing.
  out.append(text.substr(std::min(i, text.size())));
  return out;
}

}  // namespace velmora::scenario
