#pragma once
// A play plan for the simulator: the story is read on by itself (messages tapped, animation
// scenes ended with the panel's next button), and wherever the player must decide, the plan's
// next step says what to do. One step a line; '#' starts a comment:
//   visit LABEL     on the map, tap the location with this label
//   choose TARGET   at a choice, pick the option whose target label is TARGET
//   title           the title screen is reached (after the credits); the plan ends there
// The plan fails, with the reason, when the game asks for something else than its next step
// (a choice where a visit was planned, a location that is not on the map, a minigame).
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/error.h"
#include "platform/input.h"

namespace velmora::sim {

struct PlanStep {
  enum class Kind { Visit, Choose, Title } kind = Kind::Visit;
  std::string name;
  int line = 0;
};

Result<std::vector<PlanStep>> ParsePlanText(std::string_view text);
Result<std::vector<PlanStep>> ParsePlan(const std::string& path);

class PlanPlayer {
 public:
  explicit PlanPlayer(std::vector<PlanStep> steps) : steps_(std::move(steps)) {}

  // The state dump of this tick in, this tick's input out. Acts every few ticks so that a screen
  // has taken the last input before the next.
  void Apply(long long tick, const nlohmann::ordered_json& state, platform::InputCollector& collector);

  [[nodiscard]] bool Done() const { return next_ >= steps_.size(); }
  [[nodiscard]] bool Failed() const { return !error_.empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }
  // Where the plan stands, for the report at the end of a run.
  [[nodiscard]] std::string Progress() const;

 private:
  void fail(std::string why);
  [[nodiscard]] const PlanStep* nextStep() const { return Done() ? nullptr : &steps_[next_]; }

  std::vector<PlanStep> steps_;
  std::size_t next_ = 0;
  long long lastAction_ = -1000;
  std::string error_;
};

}  // namespace velmora::sim
