// Velmora: the game executable. Without arguments it plays the game from its start. --savedir
// chooses where saves go (by default "savedata" below the working folder, or the user's data
// folder for an installed game); the other options exist for testing and content work: three
// read nothing but the built-in content, --vars reads one JSON record of game variables, and
// --input plays a file of scripted input (the simulator's) in the window, --ticks ending the run
// after that many updates.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <CLI/CLI.hpp>

#include "game/game.h"
#include "game/state/background_writer.h"
#include "game/state/files.h"
#include "game/state/read_history.h"
#include "platform/app.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "velmora_version.h"

namespace {

// The installed program (bin/velmora of the package) keeps its saves in the user's data folder.
#ifdef VELMORA_INSTALLED_BUILD
constexpr bool kInstalledBuild = true;
#else
constexpr bool kInstalledBuild = false;
#endif

}  // namespace

int main(int argc, char** argv) {
  std::string scenario;
  std::string map;
  std::string label;
  CLI::App app{"Velmora: a visual novel with light life-simulation"};
  app.set_version_flag("--version", std::string("velmora ") + velmora::kVersion);
  std::string saveDir;
  app.add_option("--savedir", saveDir,
                 kInstalledBuild ? "folder for settings and saves (default: $XDG_DATA_HOME/velmora/savedata, else "
                                   "~/.local/share/velmora/savedata)"
                                 : "folder for settings and saves (default: savedata)");
  auto* scenarioOption =
      app.add_option("--scenario", scenario, "start on this script of the built-in content (scenarios/...)");
  auto* mapOption = app.add_option("--map", map, "start on this map file of the built-in content (scenarios/...)")
                        ->excludes(scenarioOption);
  auto* labelOption = app.add_option("--label", label, "with --scenario or --map: the label to start at");
  std::string varsFile;
  auto* varsOption = app.add_option("--vars", varsFile, "with --scenario or --map: game variables JSON to start with")
                         ->check(CLI::ExistingFile);
  std::string inputFile;
  app.add_option("--input", inputFile, "scripted input file, played on top of the window's own input")
      ->check(CLI::ExistingFile);
  long long ticks = 0;
  app.add_option("--ticks", ticks, "end after this many updates (60 a second); 0 runs until the window is closed")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);
  if (labelOption->count() + varsOption->count() > 0 && scenarioOption->count() + mapOption->count() == 0) {
    std::fprintf(stderr, "--label and --vars need --scenario or --map\nRun with --help for more information.\n");
    return 2;
  }

  if (saveDir.empty() && kInstalledBuild) {
    saveDir = velmora::state::UserDataSaveDir();
    if (saveDir.empty()) std::fprintf(stderr, "velmora: no home folder known; saving below the working folder\n");
  }
  velmora::state::SetSaveDir(saveDir);

  velmora::platform::InputScript script;
  if (!inputFile.empty()) {
    auto read = velmora::platform::ParseInputScript(inputFile);
    if (!read) {
      std::fprintf(stderr, "velmora: --input: %s\n", read.error().message.c_str());
      return 2;
    }
    script = std::move(*read);
  }

  velmora::game::RunStartupSequence();
  velmora::game::Game game;
  if (!varsFile.empty()) {
    std::ifstream in(varsFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto read = in ? game.StartWithVariables(text) : velmora::Result<>(velmora::Fail("cannot read {}", varsFile));
        !read) {
      std::fprintf(stderr, "velmora: --vars: %s\n", read.error().message.c_str());
      return 2;
    }
  }
  if (!scenario.empty()) game.StartStoryAt(scenario, label);
  if (!map.empty()) game.StartMapAt(map, label);
  const auto result =
      velmora::platform::RunGame(game, {.input = inputFile.empty() ? nullptr : &script, .ticks = ticks});
  // Closing the window loses nothing: read marks not yet handed to the disk (those of skipped
  // messages wait for the next save) and those still queued are written before the process ends.
  if (velmora::state::CurrentReadHistory() != nullptr) (void)velmora::state::SaveReadHistory();
  velmora::state::StopBackgroundWriter();
  if (!result) {
    velmora::log::Printf("{}", result.error());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
