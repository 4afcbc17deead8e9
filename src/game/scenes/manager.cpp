#include <mutex>

#include "game/animation/animation.h"
#include "game/scenes/scene.h"

namespace velmora::scenes {
namespace {
std::mutex g_sceneMutex;
std::shared_ptr<Scene> g_currentScene;
}  // namespace

void SetScene(std::shared_ptr<Scene> scene) {
  std::shared_ptr<Scene> previous;
  const Scene* next = scene.get();
  {
    const std::lock_guard lock(g_sceneMutex);
    previous = std::exchange(g_currentScene, std::move(scene));
  }
  // The old scene leaves and is released outside the lock: either may touch the slot.
  if (previous && previous.get() != next) previous->Leave();
  previous.reset();
  // Sheets the old scene played are left to the picture cache, which keeps them while it can.
  if (const auto animations = animation::GlobalManager()) animations->ReleaseSheetsNotPlaying();
}

std::shared_ptr<Scene> GetScene() {
  const std::lock_guard lock(g_sceneMutex);
  return g_currentScene;
}

void ResetSceneSlot() { SetScene(nullptr); }

}  // namespace velmora::scenes
