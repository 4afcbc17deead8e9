/*
 * Places, hit-tests and draws a picture that runs a callback when tapped. Hit test and drawing
 * both take their left edge from GetAbsoluteX, so a relative button needs the same offset in both
 * calls, or the area that reacts drifts away from the picture.
 */
#include "game/ui/image_button.h"

#include "game/ui/input.h"
#include "platform/input.h"

namespace velmora::ui {

ImageButton::ImageButton(platform::ImagePtr image, int x, int y, std::string label, std::function<void()> onClick)
    : Image(std::move(image)), RelativeX(x), Y(y), Label(std::move(label)), OnClick(std::move(onClick)) {}

ImageButton ImageButton::NewRelativeImageButton(platform::ImagePtr image, int relativeX, int y, std::string label,
                                                std::function<void()> onClick) {
  ImageButton button(std::move(image), relativeX, y, std::move(label), std::move(onClick));
  button.useRelative_ = true;
  return button;
}

bool ImageButton::IsHoveredWithOffset(int offset) const {
  // The hit area is the picture's own size, so a button without one does not react.
  if (!Image) return false;
  const int x = GetAbsoluteX(offset);
  const auto inside = [&](int px, int py) {
    // Half-open: a picture 48 wide at x 100 covers 100 to 147.
    return px >= x && px < x + Image->Width() && py >= Y && py < Y + Image->Height();
  };
  const platform::InputState& in = platform::CurrentInput();
  if (inside(in.cursorX, in.cursorY)) return true;
  for (const platform::Touch& touch : in.touches) {
    if (inside(touch.x, touch.y)) return true;
  }
  return false;
}

void ImageButton::Update() const {
  if (IsHoveredWithOffset(0) && IsJustTapped() && OnClick) OnClick();
}

void ImageButton::DrawWithOffset(platform::Image& target, int offset) const {
  if (!Image) return;
  platform::DrawOptions options;
  options.Translate(static_cast<float>(GetAbsoluteX(offset)), static_cast<float>(Y));
  target.DrawImage(*Image, options);
}

}  // namespace velmora::ui
