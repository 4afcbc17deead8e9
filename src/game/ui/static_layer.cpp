/*
 * Keeps one cached picture the size of the target: Draw rebuilds it when size, key or validity
 * demands and copies it whole, and DrawPart then copies rectangles from the same pixels.
 */
#include "game/ui/static_layer.h"

#include <algorithm>

namespace velmora::ui {

void StaticLayer::Draw(platform::Image& target, int key, const std::function<void(platform::Image&)>& compose) {
  if (!image_ || image_->IsDisposed() || image_->Width() != target.Width() || image_->Height() != target.Height()) {
    auto created = platform::Image::Create(target.Width(), target.Height());
    if (!created) return;
    image_ = *created;
    // These views belong to the replaced image and would go on showing its old pixels.
    parts_.clear();
    // A new image is blank, so it must be composed even when the key is unchanged.
    valid_ = false;
  }
  if (!valid_ || key != key_) {
    image_->Fill({0, 0, 0, 255});
    compose(*image_);
    key_ = key;
    valid_ = true;
  }
  platform::DrawOptions options;
  options.blend = platform::Blend::Copy;
  target.DrawImage(*image_, options);
}

void StaticLayer::DrawPart(platform::Image& target, int x, int y, int width, int height) {
  // After Invalidate this draws nothing until the next Draw has recomposed the layer.
  if (!image_ || !valid_) return;
  auto it = std::find_if(parts_.begin(), parts_.end(),
                         [&](const Part& p) { return p.x == x && p.y == y && p.width == width && p.height == height; });
  if (it == parts_.end())
    it = parts_.insert(parts_.end(), Part{x, y, width, height, image_->SubImage(x, y, width, height)});
  platform::DrawOptions options;
  options.blend = platform::Blend::Copy;
  options.Translate(static_cast<float>(x), static_cast<float>(y));
  target.DrawImage(*it->view, options);
}

}  // namespace velmora::ui
