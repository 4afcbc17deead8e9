#pragma once
// The object the engine loop drives: it forwards update and draw to the current scene.
#include <memory>
#include <string>

#include "platform/app.h"

namespace velmora::state {
struct GameVariables;
}

namespace velmora::game {

class Game final : public platform::App {
 public:
  // Makes the first scene unless one is already current (tools may start elsewhere).
  void Start() override;
  // Start on a script of the content tree at a label instead of the opening (testing and
  // content work); a script that does not load leads to the title like any failed load.
  void StartStoryAt(std::string path, std::string label);
  // Start on a map file of the content tree with a new game's variables, likewise.
  void StartMapAt(std::string path, std::string label);
  // With either start above: the game variables to start with, as their JSON text (a save
  // record's `game_variables`). Fails with the reason when the text is not a record.
  Result<> StartWithVariables(const std::string& json);
  Result<> Update() override;
  void Draw(platform::Image& screen) override;
  [[nodiscard]] bool FrameChanged() const override;
  [[nodiscard]] bool Still() const override;
  // The logical screen size, whatever the window's.
  static std::pair<int, int> Layout(int outsideWidth, int outsideHeight);

 private:
  const void* drawnScene_ = nullptr;  // identity only: the scene the last frame showed
  long long updates_ = 0;
  std::string firstScript_, firstMap_, firstLabel_;
  std::shared_ptr<state::GameVariables> firstVariables_;
};

// Start-up before the window: settings, assets, window size, title and icons. The first scene
// is made by Game::Start, once pictures can be decoded.
void RunStartupSequence();

}  // namespace velmora::game
