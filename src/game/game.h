#pragma once
// The object the engine loop drives: it forwards update and draw to the current scene.
#include "platform/app.h"

namespace velmora::game {

class Game final : public platform::App {
 public:
  Result<> Update() override;
  void Draw(platform::Image& screen) override;
  // The logical screen size, whatever the window's.
  static std::pair<int, int> Layout(int outsideWidth, int outsideHeight);
};

// Start-up up to the first scene: settings, assets, window size, title and icons, first scene.
void RunStartupSequence();

}  // namespace velmora::game
