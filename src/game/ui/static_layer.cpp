#include "game/ui/static_layer.h"

namespace velmora::ui {

void StaticLayer::Draw(platform::Image& target, int key, const std::function<void(platform::Image&)>& compose) {
  if (!image_ || image_->IsDisposed() || image_->Width() != target.Width() || image_->Height() != target.Height()) {
    auto created = platform::Image::Create(target.Width(), target.Height());
    if (!created) return;
    image_ = *created;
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

}  // namespace velmora::ui
