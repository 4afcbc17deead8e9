// Velmora: the game executable. Without arguments it plays the game from its start; three options
// exist for testing and content work and read nothing but the built-in content.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

#include "game/game.h"
#include "game/state/background_writer.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  std::string scenario;
  std::string map;
  std::string label;
  CLI::App app{"Velmora"};
  auto* scenarioOption =
      app.add_option("--scenario", scenario, "start on this script of the built-in content (scenarios/...)");
  auto* mapOption = app.add_option("--map", map, "start on this map file of the built-in content (scenarios/...)")
                        ->excludes(scenarioOption);
  auto* labelOption = app.add_option("--label", label, "with --scenario or --map: the label to start at");
  CLI11_PARSE(app, argc, argv);
  if (labelOption->count() > 0 && scenarioOption->count() + mapOption->count() == 0) {
    std::fprintf(stderr, "--label needs --scenario or --map\nRun with --help for more information.\n");
    return 2;
  }

  velmora::game::RunStartupSequence();
  velmora::game::Game game;
  if (!scenario.empty()) game.StartStoryAt(scenario, label);
  if (!map.empty()) game.StartMapAt(map, label);
  const auto result = velmora::platform::RunGame(game);
  // Read marks still queued for the disk are written before the process ends.
  velmora::state::StopBackgroundWriter();
  if (!result) {
    velmora::log::Printf("{}", result.error());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
