// Velmora: the game executable. It reads no command line and no environment.
#include <cstdlib>

#include "game/game.h"
#include "platform/log.h"

int main() {
  velmora::game::RunStartupSequence();
  velmora::game::Game game;
  if (auto result = velmora::platform::RunGame(game); !result) {
    velmora::log::Printf("{}", result.error());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
