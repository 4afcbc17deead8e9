// Velmora: the game executable. It reads no command line and no environment.
#include <cstdlib>

#include "game/game.h"
#include "game/state/background_writer.h"
#include "platform/log.h"

int main() {
  velmora::game::RunStartupSequence();
  velmora::game::Game game;
  const auto result = velmora::platform::RunGame(game);
  // Read marks still queued for the disk are written before the process ends.
  velmora::state::StopBackgroundWriter();
  if (!result) {
    velmora::log::Printf("{}", result.error());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
