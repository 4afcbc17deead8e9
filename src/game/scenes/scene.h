#pragma once
// Every screen of the game is a Scene; exactly one is current. Scenes replace one another only
// through the slot, and a scene is complete when made (no enter hook); a scene is told when it
// leaves the slot, to stop what it set going in the game-wide managers.
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/error.h"
#include "platform/graphics.h"

namespace velmora::scenes {

class Scene {
 public:
  virtual ~Scene() = default;
  [[nodiscard]] virtual Result<> Update() = 0;
  virtual void Draw(platform::Image& screen) = 0;
  // A short name of the kind of scene ("story", "map", ...) for tools and logs.
  [[nodiscard]] virtual std::string_view Kind() const = 0;
  // Adds what the scene shows to a state dump (simulator, tests).
  virtual void DumpState(nlohmann::ordered_json& /*out*/) const {}
  // Whether the picture may differ from the last one drawn; asked after every update. The
  // loop presents a frame only then, so a scene that cannot tell answers yes.
  [[nodiscard]] virtual bool NeedsRedraw() const { return true; }
  // Another scene (or none) has taken the slot; called once, before this one is let go. Not
  // called at exit, when the managers may already be gone.
  virtual void Leave() {}
};

// The slot is shared: a scene that replaces itself inside its Update stays alive until that
// Update returns, because the caller holds its own reference. Only the router (and tests)
// write it.
void SetScene(std::shared_ptr<Scene> scene);
[[nodiscard]] std::shared_ptr<Scene> GetScene();
// Empties the slot (tests).
void ResetSceneSlot();

}  // namespace velmora::scenes
