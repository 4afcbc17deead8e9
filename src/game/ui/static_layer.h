#pragma once
// A full-screen picture of things that rarely change (window frames on black), composed once
// and copied whole each frame: one opaque copy costs far less than blending every frame piece
// by piece, which matters on the software renderer.
#include <functional>

#include "platform/graphics.h"

namespace velmora::ui {

class StaticLayer {
 public:
  // Copies the layer onto the target, first recomposing it with `compose` (onto opaque black)
  // when the key differs from the one it was last composed for.
  void Draw(platform::Image& target, int key, const std::function<void(platform::Image&)>& compose);
  void Invalidate() { valid_ = false; }

 private:
  platform::ImagePtr image_;
  int key_ = 0;
  bool valid_ = false;
};

}  // namespace velmora::ui
