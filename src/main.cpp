// Velmora: the game executable. Without arguments it plays the game from its start; two options
// exist for testing and content work and read nothing but the built-in content.
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

#include "game/game.h"
#include "game/state/background_writer.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  std::string scenario;
  std::string label;
  CLI::App app{"Velmora"};
  app.add_option("--scenario", scenario, "start on this script of the built-in content (scenarios/...)");
  app.add_option("--label", label, "with --scenario: the label to start at")->needs("--scenario");
  CLI11_PARSE(app, argc, argv);

  velmora::game::RunStartupSequence();
  velmora::game::Game game;
  if (!scenario.empty()) game.StartStoryAt(scenario, label);
  const auto result = velmora::platform::RunGame(game);
  // Read marks still queued for the disk are written before the process ends.
  velmora::state::StopBackgroundWriter();
  if (!result) {
    velmora::log::Printf("{}", result.error());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
