/*
 * Parses a play plan into steps and plays it by tapping the screen according to the game's state
 * dumps. ParsePlan reads a file and hands its text to ParsePlanText, whose steps a PlanPlayer then
 * walks through with the index next_. Each call of Apply looks at the scene in the dump, sends at
 * most one tap, and moves next_ on when a step is carried out. The first failure is kept in error_
 * and stops further input, and Progress reports from the same two fields.
 */
#include "tools/sim/plan.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace velmora::sim {

namespace {

// Ticks between two actions: a tap is taken, the screen answers, the next tap comes.
constexpr long long kActionGap = 4;
// The command panel's next button, which ends an animation scene.
constexpr int kNextButtonX = 736;
constexpr int kNextButtonY = 506;
// A point of the message area that no option covers: taps there read the story on.
constexpr int kMessageX = 690;
constexpr int kMessageY = 470;

// Press and release go to the collector in the same call and at the same point, so no drag lies
// between them.
void Tap(platform::InputCollector& collector, int x, int y) {
  collector.MouseButton(true, x, y);
  collector.MouseButton(false, x, y);
}

// Strips '\r' as well, so that a plan with CRLF line ends gives the same names as one with LF. A
// blank input gives an empty string.
std::string Trim(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t\r");
  return std::string(s.substr(begin, end + 1 - begin));
}

std::string Targets(const nlohmann::ordered_json& choices) {
  std::string out;
  for (const auto& choice : choices) {
    if (!out.empty()) out += ", ";
    out += choice.value("target", std::string());
  }
  return out;
}

}  // namespace

// Stops at the first bad line and returns its error, without the steps read before it. Lines are
// counted from 1, with blank and comment lines included, so the number matches what an editor
// shows.
Result<std::vector<PlanStep>> ParsePlanText(std::string_view text) {
  std::vector<PlanStep> steps;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further newline find gives npos, and min turns that into the end of the text, so a
    // last line without a line end is still read.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // The cut is made at the first '#' anywhere in the line, so a label or target cannot contain
    // that character.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) continue;
    const auto space = trimmed.find_first_of(" \t");
    const std::string verb = trimmed.substr(0, space);
    // All that follows the verb is the name, inner spaces included: "visit Old Harbour  # noon"
    // gives the verb "visit" and the name "Old Harbour".
    const std::string name = space == std::string::npos ? std::string() : Trim(trimmed.substr(space));
    PlanStep step;
    step.line = lineNumber;
    step.name = name;
    if (verb == "visit") {
      step.kind = PlanStep::Kind::Visit;
    } else if (verb == "choose") {
      step.kind = PlanStep::Kind::Choose;
    } else if (verb == "title") {
      step.kind = PlanStep::Kind::Title;
    } else {
      return Fail("line {}: unknown step '{}' (visit, choose, title)", lineNumber, verb);
    }
    if (step.kind != PlanStep::Kind::Title && name.empty()) return Fail("line {}: {} needs a name", lineNumber, verb);
    if (step.kind == PlanStep::Kind::Title && !name.empty()) return Fail("line {}: title takes no name", lineNumber);
    steps.push_back(std::move(step));
    if (end == text.size()) break;
  }
  return steps;
}

// Binary mode passes the bytes on unchanged; the parser deals with the line ends itself.
Result<std::vector<PlanStep>> ParsePlan(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open {}", path);
  std::ostringstream text;
  text << in.rdbuf();
  return ParsePlanText(text.str());
}

// Keeps the first reason, since later ones would hide the cause. Steps are shown from 1: with
// next_ at 2 in a plan of 5 the text begins "step 3 of 5".
void PlanPlayer::fail(std::string why) {
  if (error_.empty()) error_ = fmt::format("step {} of {}: {}", next_ + 1, steps_.size(), why);
}

std::string PlanPlayer::Progress() const {
  if (Failed()) return error_;
  if (Done()) return fmt::format("all {} steps done", steps_.size());
  const PlanStep& step = steps_[next_];
  return fmt::format("stopped before step {} of {} (line {}: {})", next_ + 1, steps_.size(), step.line,
                     step.kind == PlanStep::Kind::Visit    ? "visit " + step.name
                     : step.kind == PlanStep::Kind::Choose ? "choose " + step.name
                                                           : std::string("title"));
}

// Waiting is done by returning without a tap, which leaves next_ as it is, so the same step is
// tried again on a later tick.
void PlanPlayer::Apply(long long tick, const nlohmann::ordered_json& state, platform::InputCollector& collector) {
  // After a tap at tick 10 the next is possible at tick 14. lastAction_ starts at -1000, so a run
  // beginning at tick 0 need not wait.
  if (Failed() || tick - lastAction_ < kActionGap) return;
  const std::string scene = state.value("scene", std::string());
  const auto act = [&](int x, int y) {
    Tap(collector, x, y);
    lastAction_ = tick;
  };
  if (Done()) {
    // The story after the last step is read to its end; the next map or choice is left alone.
    if (scene != "story") return;
    if (state.value("state", 0) == 1) {
      act(kNextButtonX, kNextButtonY);
    } else if (state.value("state", 0) == 0 && state.value("choices", nlohmann::ordered_json::array()).empty()) {
      act(kMessageX, kMessageY);
    }
    return;
  }
  // Not null here, because the Done() branch above has returned.
  const PlanStep& step = *nextStep();
  if (scene == "title") {
    if (step.kind == PlanStep::Kind::Title) {
      ++next_;
    } else {
      fail("the game went back to the title");
    }
    return;
  }
  if (scene == "map") {
    // The map's fields may stand under "map" or directly in the state; both forms are read alike.
    const auto& map = state.contains("map") ? state["map"] : state;
    if (map.value("transitioning", false)) return;
    if (step.kind != PlanStep::Kind::Visit) {
      fail(step.kind == PlanStep::Kind::Choose ? "the map came back before the choice of " + step.name
                                               : std::string("the map came back before the title"));
      return;
    }
    std::string shown;
    for (const auto& location : map.value("locations", nlohmann::ordered_json::array())) {
      const std::string label = location.value("label", std::string());
      if (label == step.name) {
        // The tap goes to a point inside the location, not its corner: one at (200, 100) is tapped
        // at (308, 164).
        act(location.value("x", 0) + 108, location.value("y", 0) + 64);
        // The step counts as done once the tap is sent. The action gap then gives the game time to
        // leave the map before the next step is compared with the scene.
        ++next_;
        return;
      }
      shown += shown.empty() ? label : ", " + label;
    }
    fail(fmt::format("'{}' is not on the map (shown: {})", step.name, shown));
    return;
  }
  if (scene != "story") return;  // the logo and other screens pass by themselves
  const int storyState = state.value("state", 0);
  if (storyState == 1) {  // an animation scene: the panel's next button ends it
    act(kNextButtonX, kNextButtonY);
    return;
  }
  if (storyState >= 10 && storyState < 20) {
    fail("a minigame started (a plan does not play them)");
    return;
  }
  if (storyState == 20) {
    fail("the recall gallery opened");
    return;
  }
  if (storyState != 0) return;  // a wait or a fade
  const auto& choices = state.value("choices", nlohmann::ordered_json::array());
  // Plain reading uses up no step, so any number of messages may lie between two planned
  // decisions.
  if (choices.empty()) {
    act(kMessageX, kMessageY);
    return;
  }
  if (step.kind != PlanStep::Kind::Choose) {
    fail(fmt::format("a choice came ({}) where the plan has {}", Targets(choices),
                     step.kind == PlanStep::Kind::Visit ? "visit " + step.name : std::string("title")));
    return;
  }
  for (const auto& choice : choices) {
    if (choice.value("target", std::string()) != step.name) continue;
    // Aims 20 pixels in from the option's left edge and at half its height; with the default
    // values that is (52, 426).
    act(choice.value("left", 32) + 20, choice.value("top", 412) + choice.value("height", 28) / 2);
    ++next_;
    return;
  }
  fail(fmt::format("no option leads to '{}' (options: {})", step.name, Targets(choices)));
}

}  // namespace velmora::sim
