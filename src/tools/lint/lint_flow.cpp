// The check of script control flow: the story scene runs commands one after another within one
// update until one of them waits (for the player, a timer or another scene). Commands that can
// run round in a circle without any of them waiting would spin until the scene gives up on the
// script, so every such circle is reported.
//
// Each command of each script is a node. A command that waits has no edges: whatever follows it
// runs in a later update. Any other command has an edge to each command that may run right after
// it: the next one, a jump's label, both targets of a test (whatever the variables hold), the
// start or label of the script a load_scenario brings in. A strongly connected part of that
// graph with a cycle in it is one finding.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/types/vocabulary.h"
#include "tools/lint/lint_context.h"

namespace velmora::lint::detail {

CommandFlow FlowOf(types::CommandId id) {
  using Op = types::CommandId;
  switch (id) {
    case Op::Text:
    case Op::Wait:
    case Op::ShowChoices:  // even when no choice is left, the scene goes on only at the next advance
    case Op::EndAnimationSetup:
    case Op::FadeIn:
    case Op::FadeOut:
    case Op::ShowMap:
    case Op::ChangeScene:  // an unknown scene name changes nothing, but the step still ends
    case Op::ShowShop:
    case Op::MinigameWork:
    case Op::MinigameKintora:
    case Op::MinigameMassage:
    // Opens the gallery. A replay ignores it and goes on; the check follows the story as played.
    case Op::EnterRecallMode: return CommandFlow::Waits;
    case Op::Jump: return CommandFlow::Jumps;
    case Op::IfFlag:
    case Op::IfFlags:
    case Op::IfNumber:
    case Op::IfMoney:
    case Op::IfSkill:
    case Op::IfProgress:
    case Op::IfScenario:
    case Op::IfWorkProgress:
    case Op::IfTimeOfDay: return CommandFlow::Branches;
    case Op::LoadScenario: return CommandFlow::Loads;
    // Animation mode starts here, but the script runs on to end_animation_setup.
    case Op::EnterAnimationMode:
    // Outside a replay it does nothing; in one, the replay queue ends it.
    case Op::RecallSceneEnd:
    case Op::Label:
    case Op::Bg:
    case Op::ClearMessage:
    case Op::ShowChar:
    case Op::HideChar:
    case Op::PlayBgm:
    case Op::StopBgm:
    case Op::FadeinBgm:
    case Op::FadeoutBgm:
    case Op::PlaySe:
    case Op::PlayAmbient:
    case Op::StopAmbient:
    case Op::StartRain:
    case Op::StopRain:
    case Op::SetPanelState:
    case Op::Autosave:
    case Op::SetFlag:
    case Op::SetNumber:
    case Op::AddNumber:
    case Op::SetString:
    case Op::AddMoney:
    case Op::AddAyaProgress:
    case Op::AddYuikoProgress:
    case Op::AddShizukaProgress:
    case Op::AddAyaScenario:
    case Op::AddYuikoScenario:
    case Op::AddShizukaScenario:
    case Op::AddMassageLevel:
    case Op::AddFightingLevel:
    case Op::SetMaxMassageLevel:
    case Op::SetMaxFightingLevel:
    case Op::SetPlayerName:
    case Op::SetTimeOfDay:
    case Op::AdvanceTime: return CommandFlow::Continues;
  }
  return CommandFlow::Continues;
}

namespace {

// Every command of the scripts in play, numbered one file after another.
class FlowGraph {
 public:
  explicit FlowGraph(Context& context) : context_(context) {
    for (const std::string& name : context.LoadedScripts()) {
      if (name != kSampleScript) (void)FileId(name);
    }
    // Scripts only a load_scenario names join the list while it is walked.
    for (std::size_t file = 0; file < files_.size(); ++file) AddEdges(file);
  }

  [[nodiscard]] std::size_t Size() const { return edges_.size(); }
  [[nodiscard]] const std::vector<std::size_t>& Next(std::size_t node) const { return edges_[node]; }

  struct Position {
    std::size_t file;
    std::size_t index;
  };
  [[nodiscard]] Position PositionOf(std::size_t node) const {
    const auto after = std::ranges::upper_bound(first_, node);
    const auto file = static_cast<std::size_t>(after - first_.begin()) - 1;
    return {file, node - first_[file]};
  }
  [[nodiscard]] const std::string& Name(std::size_t file) const { return files_[file]; }
  [[nodiscard]] const Script& ScriptOf(std::size_t file) const { return *scripts_[file]; }

 private:
  // The number of a script that loads, adding it on first use.
  std::optional<std::size_t> FileId(const std::string& name) {
    if (const auto known = ids_.find(name); known != ids_.end()) return known->second;
    auto script = context_.GetScript(name);
    if (!script) return std::nullopt;  // the game leaves for the title; reported where it is named
    const std::size_t id = files_.size();
    ids_.emplace(name, id);
    files_.push_back(name);
    scripts_.push_back(*script);
    first_.push_back(edges_.size());
    edges_.resize(edges_.size() + (*script)->commands.size());
    return id;
  }

  void AddEdges(std::size_t file) {
    const Script& script = *scripts_[file];
    const std::size_t count = script.commands.size();
    for (std::size_t i = 0; i < count; ++i) {
      const assets::ScenarioCommand& c = script.commands[i];
      std::vector<std::size_t> next;
      // Running off the end stops the script.
      const auto to = [&](std::size_t index) {
        if (index < count) next.push_back(first_[file] + index);
      };
      // A label that is missing (or an empty test target) goes on with the next command.
      const auto toLabel = [&](const std::string& label, bool emptyGoesOn) {
        const auto found = script.labels.find(label);
        to(found != script.labels.end() && !(emptyGoesOn && label.empty()) ? found->second : i + 1);
      };
      const types::CommandWord* word = types::FindCommand(c.Command);
      switch (word == nullptr ? CommandFlow::Continues : FlowOf(word->id)) {
        case CommandFlow::Waits: break;
        case CommandFlow::Continues: to(i + 1); break;
        case CommandFlow::Jumps: toLabel(c.Target, false); break;
        case CommandFlow::Branches:
          toLabel(c.TrueTarget, true);
          toLabel(c.FalseTarget, true);
          break;
        case CommandFlow::Loads:
          if (const auto loaded = FileId(c.File)) {
            const Script& target = *scripts_[*loaded];
            const auto label = c.Label.empty() ? target.labels.end() : target.labels.find(c.Label);
            const std::size_t start = label != target.labels.end() ? label->second : 0;
            if (start < target.commands.size()) next.push_back(first_[*loaded] + start);
          }
          break;
      }
      std::ranges::sort(next);
      next.erase(std::unique(next.begin(), next.end()), next.end());
      // edges_ may have grown (a load added a file), so it is indexed only now.
      edges_[first_[file] + i] = std::move(next);
    }
  }

  Context& context_;
  std::map<std::string, std::size_t> ids_;
  std::vector<std::string> files_;
  std::vector<const Script*> scripts_;
  std::vector<std::size_t> first_;  // node of each file's first command
  std::vector<std::vector<std::size_t>> edges_;
};

// The strongly connected parts of the graph that hold a cycle (Tarjan's algorithm, without
// recursion: a script of many thousand commands must not exhaust the stack).
std::vector<std::vector<std::size_t>> Cycles(const FlowGraph& graph) {
  constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
  const std::size_t count = graph.Size();
  std::vector<std::size_t> order(count, kUnvisited), low(count, 0);
  std::vector<bool> onStack(count, false);
  std::vector<std::size_t> stack;
  std::vector<std::vector<std::size_t>> cycles;
  struct Frame {
    std::size_t node;
    std::size_t edge;
  };
  std::vector<Frame> calls;
  std::size_t counter = 0;
  for (std::size_t root = 0; root < count; ++root) {
    if (order[root] != kUnvisited) continue;
    calls.push_back({root, 0});
    order[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!calls.empty()) {
      Frame& frame = calls.back();
      const std::vector<std::size_t>& next = graph.Next(frame.node);
      if (frame.edge < next.size()) {
        const std::size_t to = next[frame.edge++];
        if (order[to] == kUnvisited) {
          order[to] = low[to] = counter++;
          stack.push_back(to);
          onStack[to] = true;
          calls.push_back({to, 0});
        } else if (onStack[to]) {
          low[frame.node] = std::min(low[frame.node], order[to]);
        }
        continue;
      }
      const std::size_t node = frame.node;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().node] = std::min(low[calls.back().node], low[node]);
      if (low[node] != order[node]) continue;
      std::vector<std::size_t> part;
      std::size_t member = 0;
      do {
        member = stack.back();
        stack.pop_back();
        onStack[member] = false;
        part.push_back(member);
      } while (member != node);
      if (part.size() > 1 || std::ranges::binary_search(graph.Next(node), node)) {
        std::ranges::sort(part);
        cycles.push_back(std::move(part));
      }
    }
  }
  return cycles;
}

// "3-5, 9" for the commands 3, 4, 5 and 9.
std::string Ranges(const std::vector<std::size_t>& indices) {
  std::vector<std::string> parts;
  for (std::size_t k = 0; k < indices.size();) {
    std::size_t end = k;
    while (end + 1 < indices.size() && indices[end + 1] == indices[end] + 1) ++end;
    parts.push_back(end == k ? fmt::format("{}", indices[k]) : fmt::format("{}-{}", indices[k], indices[end]));
    k = end + 1;
  }
  return fmt::format("{}", fmt::join(parts, ", "));
}

}  // namespace

void CheckScriptFlow(Context& context) {
  const FlowGraph graph(context);
  struct Part {
    std::string path;
    std::vector<std::size_t> indices;
    std::vector<std::string> labels;
  };
  std::vector<std::vector<Part>> findings;
  for (const std::vector<std::size_t>& cycle : Cycles(graph)) {
    std::map<std::string, Part> byPath;  // in path order
    for (const std::size_t node : cycle) {
      const auto [file, index] = graph.PositionOf(node);
      const std::string path = platform::JoinPath("scenarios", graph.Name(file));
      Part& part = byPath[path];
      part.path = path;
      part.indices.push_back(index);
      const assets::ScenarioCommand& command = graph.ScriptOf(file).commands[index];
      if (command.Command == "label" && std::ranges::find(part.labels, command.Name) == part.labels.end()) {
        part.labels.push_back(command.Name);
      }
    }
    std::vector<Part>& parts = findings.emplace_back();
    for (auto& [path, part] : byPath) {
      std::ranges::sort(part.indices);
      parts.push_back(std::move(part));
    }
  }
  std::ranges::sort(findings, [](const std::vector<Part>& a, const std::vector<Part>& b) {
    return std::tie(a.front().path, a.front().indices.front()) < std::tie(b.front().path, b.front().indices.front());
  });
  for (const std::vector<Part>& parts : findings) {
    std::vector<std::string> described;
    for (const Part& part : parts) {
      std::vector<std::string> quoted;
      for (const std::string& label : part.labels) quoted.push_back(fmt::format("'{}'", label));
      described.push_back(fmt::format(
          "{} {} {}{}", part.path, part.indices.size() == 1 ? "command" : "commands", Ranges(part.indices),
          quoted.empty() ? std::string()
                         : fmt::format(" ({} {})", quoted.size() == 1 ? "label" : "labels", fmt::join(quoted, ", "))));
    }
    context.Add(parts.front().path, parts.front().indices.front(),
                fmt::format("runs in a loop that never waits (no text, choices, wait, fade or the like on it), so "
                            "the game leaves it for the title: {}",
                            fmt::join(described, "; ")));
  }
}

}  // namespace velmora::lint::detail
