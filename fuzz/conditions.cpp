// Conditions from content: {"variables": <game variables>, "conditions": [<condition>...]}, or a
// bare list of conditions tested against a new game's record. Every evaluator runs on each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_common.h"
#include "game/state/conditions.h"
#include "game/state/variables.h"
#include "game/types/json_read.h"
#include "game/types/types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  auto json = types::ParseJson(fuzz::AsText(data, size));
  if (!json) return 0;
  auto vars = state::NewGameVariables();
  const types::Json* list = &*json;
  if (json->is_object()) {
    if (auto it = json->find("variables"); it != json->end()) {
      if (!vars.FromJSONValue(*it)) return 0;
    }
    auto it = json->find("conditions");
    if (it == json->end()) return 0;
    list = &*it;
  }
  std::vector<types::MapCondition> conditions;
  if (!types::ReadJson(*list, conditions, types::JsonPath{})) return 0;
  for (const auto& condition : conditions) {
    (void)state::evaluateMapCondition(condition, vars);
    (void)state::evaluateSingleCondition(condition, vars);
    (void)state::evaluateCondition(condition, vars);
  }
  (void)state::evaluateConditions(conditions, vars);
  (void)state::AllConditionsHold(conditions, vars, state::evaluateCondition);
  return 0;
}
