// velmora-sim: runs the game headless and deterministically for tests, benchmarks and content
// checks. Time advances exactly 1/60 s per tick; input comes from a script.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/assets/assets.h"
#include "game/game.h"
#include "game/localization/localization.h"
#include "game/state/settings.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/scene.h"
#include "game/state/variables.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "tools/lint/lint.h"
#include "tools/sim/input_script.h"

namespace {

using namespace velmora;

struct Options {
  std::optional<std::string> contentDir;
  std::optional<std::string> workDir;
  long long ticks = 600;
  std::optional<std::string> inputFile;
  std::uint64_t seed = 1;
  std::vector<std::pair<long long, std::string>> screenshots;
  std::optional<std::string> stateOut;
  bool bench = false;
  std::optional<std::string> overlayDir;
  std::optional<std::string> start;
  std::optional<std::string> scenario;
  std::string label;
  std::optional<std::string> varsFile;
  bool autoPlay = false, readSkip = false, skipAll = false;
  bool lint = false;
};

constexpr const char* kUsage =
    "usage: velmora-sim --lint [--content DIR]\n"
    "       velmora-sim [--content DIR | --overlay DIR] [--workdir DIR] [--ticks N] [--input FILE] [--seed N]\n"
    "                   [--start story --scenario PATH [--label L] [--vars FILE]]\n"
    "                   [--auto-play] [--read-skip] [--skip-all]\n"
    "                   [--screenshot TICK:FILE.png]... [--state-out FILE.json] [--bench]\n";

bool ParseNumber(const std::string& text, long long& out) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < 0) return false;
  out = value;
  return true;
}

std::optional<Options> ParseArgs(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    long long number = 0;
    if (arg == "--bench") {
      options.bench = true;
    } else if (arg == "--lint") {
      options.lint = true;
    } else if (arg == "--auto-play") {
      options.autoPlay = true;
    } else if (arg == "--read-skip") {
      options.readSkip = true;
    } else if (arg == "--skip-all") {
      options.skipAll = true;
    } else if (arg == "--content" || arg == "--workdir" || arg == "--input" || arg == "--state-out" ||
               arg == "--overlay" || arg == "--start" || arg == "--scenario" || arg == "--label" || arg == "--vars") {
      auto v = value();
      if (!v) return std::nullopt;
      if (arg == "--content") options.contentDir = *v;
      if (arg == "--overlay") options.overlayDir = *v;
      if (arg == "--workdir") options.workDir = *v;
      if (arg == "--input") options.inputFile = *v;
      if (arg == "--state-out") options.stateOut = *v;
      if (arg == "--start") options.start = *v;
      if (arg == "--scenario") options.scenario = *v;
      if (arg == "--label") options.label = *v;
      if (arg == "--vars") options.varsFile = *v;
    } else if (arg == "--ticks" || arg == "--seed") {
      auto v = value();
      if (!v || !ParseNumber(*v, number)) return std::nullopt;
      if (arg == "--ticks") options.ticks = number;
      else options.seed = static_cast<std::uint64_t>(number);
    } else if (arg == "--screenshot") {
      auto v = value();
      if (!v) return std::nullopt;
      const auto colon = v->find(':');
      if (colon == std::string::npos || !ParseNumber(v->substr(0, colon), number)) return std::nullopt;
      options.screenshots.emplace_back(number, v->substr(colon + 1));
    } else {
      std::fprintf(stderr, "velmora-sim: unknown argument %s\n", arg.c_str());
      return std::nullopt;
    }
  }
  if (options.contentDir && options.overlayDir) {
    std::fprintf(stderr, "velmora-sim: --content and --overlay exclude each other\n");
    return std::nullopt;
  }
  if (options.start && (*options.start != "story" || !options.scenario)) {
    std::fprintf(stderr, "velmora-sim: --start story needs --scenario PATH\n");
    return std::nullopt;
  }
  return options;
}

// A story scene on a script of the content tree, with fresh or given variables.
bool StartStory(const Options& options, const std::optional<std::string>& varsFile) {
  auto vars = std::make_shared<state::GameVariables>(state::NewGameVariables());
  if (varsFile) {
    std::ifstream in(*varsFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto read = in ? vars->FromJSON(text) : Result<>(Fail("cannot read {}", *varsFile)); !read) {
      std::fprintf(stderr, "velmora-sim: --vars: %s\n", read.error().message.c_str());
      return false;
    }
  }
  if (auto loaded = assets::LoadScenario(*options.scenario); !loaded) {
    std::fprintf(stderr, "velmora-sim: --scenario: %s\n", loaded.error().message.c_str());
    return false;
  }
  auto scene = scenes::MainScene::NewMainSceneWithVariables(std::move(vars), options.label);
  scene->Toggles() = {options.autoPlay, options.readSkip, options.skipAll};
  scenes::SetScene(std::move(scene));
  return true;
}

nlohmann::ordered_json DumpState() {
  nlohmann::ordered_json dump;
  const auto scene = scenes::GetScene();
  dump["scene"] = scene ? std::string(scene->Kind()) : std::string("none");
  dump["language"] = localization::GetLanguage();
  if (const state::Settings* settings = state::CurrentSettings()) {
    dump["settings"] = nlohmann::ordered_json::parse(state::SettingsToJSON(*settings));
  }
  if (scene) scene->DumpState(dump);
  return dump;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseArgs(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Paths given on the command line are taken relative to where the simulator was started,
  // before it moves into the work folder.
  const auto absolute = [](const std::string& path) { return std::filesystem::absolute(path).string(); };
  std::vector<std::pair<long long, std::string>> screenshots;
  for (const auto& [tick, file] : options->screenshots) screenshots.emplace_back(tick, absolute(file));
  const std::optional<std::string> stateOut = options->stateOut ? std::optional(absolute(*options->stateOut)) : std::nullopt;

  sim::InputScript script;
  if (options->inputFile) {
    auto parsed = sim::ParseInputScript(*options->inputFile);
    if (!parsed) {
      std::fprintf(stderr, "velmora-sim: %s\n", parsed.error().message.c_str());
      return 2;
    }
    script = std::move(*parsed);
  }
  std::unique_ptr<platform::FileTree> contentTree;
  if (options->contentDir) {
    contentTree = platform::OpenDirectoryTree(absolute(*options->contentDir));
    assets::SetFileTree(contentTree.get());
  } else if (options->overlayDir) {
    contentTree = platform::MakeOverlayTree(platform::OpenDirectoryTree(absolute(*options->overlayDir)),
                                            platform::BuiltInTree());
    assets::SetFileTree(contentTree.get());
  }
  if (options->lint) {
    // The content check needs no window and runs no scene.
    if (options->contentDir && !std::filesystem::is_directory(*options->contentDir)) {
      std::fprintf(stderr, "velmora-sim: --content: %s is not a folder\n", options->contentDir->c_str());
      return 2;
    }
    const auto findings = lint::CheckContent(contentTree ? *contentTree : platform::BuiltInTree());
    for (const auto& finding : findings) std::printf("%s\n", lint::FormatFinding(finding).c_str());
    std::fprintf(stderr, "velmora-sim: content check: %zu finding(s)\n", findings.size());
    return findings.empty() ? 0 : 1;
  }
  const std::optional<std::string> varsFile = options->varsFile ? std::optional(absolute(*options->varsFile)) : std::nullopt;
  if (options->workDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options->workDir, ec);
    std::filesystem::current_path(*options->workDir, ec);
    if (ec) {
      std::fprintf(stderr, "velmora-sim: cannot enter %s: %s\n", options->workDir->c_str(), ec.message().c_str());
      return 2;
    }
  }
  platform::GetRandom().Seed(options->seed);

  // No sound card is needed: the simulator mixes into SDL's dummy output.
  platform::SetDefaultAudioDriver(platform::AudioDriver::Dummy);
  auto runner = platform::HeadlessRunner::Create();
  if (!runner) {
    std::fprintf(stderr, "velmora-sim: %s\n", runner.error().message.c_str());
    return 1;
  }
  game::RunStartupSequence();
  if (options->start && !StartStory(*options, varsFile)) return 2;
  if (const auto story = std::dynamic_pointer_cast<scenes::MainScene>(scenes::GetScene())) {
    story->Toggles() = {options->autoPlay, options->readSkip, options->skipAll};
  }
  game::Game game;

  platform::InputCollector collector;
  using Clock = std::chrono::steady_clock;
  Clock::duration updateTime{}, drawTime{};
  int exitCode = 0;
  for (long long tick = 0; tick < options->ticks; ++tick) {
    script.Apply(tick, collector);
    platform::SetCurrentInput(collector.NextTick());
    const auto t0 = Clock::now();
    auto result = game.Update();
    const auto t1 = Clock::now();
    game.Draw((*runner)->Screen());
    const auto t2 = Clock::now();
    updateTime += t1 - t0;
    drawTime += t2 - t1;
    (*runner)->AdvanceClock();
    if (!result) {
      log::Printf("{}", result.error());
      exitCode = 1;
      break;
    }
    for (const auto& [shotTick, file] : screenshots) {
      if (shotTick != tick) continue;
      if (auto saved = (*runner)->Screen().SavePNG(file); !saved) {
        std::fprintf(stderr, "velmora-sim: screenshot: %s\n", saved.error().message.c_str());
        exitCode = 1;
      }
    }
  }
  if (stateOut) {
    std::ofstream out(*stateOut);
    out << DumpState().dump(2) << '\n';
    if (!out) {
      std::fprintf(stderr, "velmora-sim: cannot write %s\n", stateOut->c_str());
      exitCode = 1;
    }
  }
  if (options->bench && options->ticks > 0) {
    const auto ms = [&](Clock::duration d) {
      return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(options->ticks);
    };
    const double total = ms(updateTime) + ms(drawTime);
    std::printf("ticks: %lld\nupdate: %.4f ms/tick\ndraw: %.4f ms/tick\nupdate+draw: %.4f ms/tick\nticks per second: %.0f\n",
                options->ticks, ms(updateTime), ms(drawTime), total, total > 0 ? 1000.0 / total : 0.0);
  }
  return exitCode;
}
