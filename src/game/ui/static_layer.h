#pragma once
// A full-screen picture of things that rarely change (window frames on black), composed once
// and copied whole each frame: one opaque copy costs far less than blending every frame piece
// by piece, which matters on the software renderer.
#include <functional>
#include <vector>

#include "platform/graphics.h"

namespace velmora::ui {

class StaticLayer {
 public:
  // Copies the layer onto the target, first recomposing it with `compose` (onto opaque black)
  // when the key differs from the one it was last composed for.
  void Draw(platform::Image& target, int key, const std::function<void(platform::Image&)>& compose);
  // Copies one rectangle of the layer as last composed onto the same place of the target, for
  // parts that must lie above what was drawn after the whole layer. Nothing before a Draw.
  void DrawPart(platform::Image& target, int x, int y, int width, int height);
  void Invalidate() { valid_ = false; }

 private:
  struct Part {
    int x = 0, y = 0, width = 0, height = 0;
    platform::ImagePtr view;
  };
  std::vector<Part> parts_;  // views into image_, made once per rectangle
  platform::ImagePtr image_;
  int key_ = 0;
  bool valid_ = false;
};

}  // namespace velmora::ui
