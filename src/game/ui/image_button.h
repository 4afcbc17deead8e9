#pragma once
// A picture that reacts to taps. Its x is either absolute or relative to an offset given when
// drawing and hit-testing (the left edge of the main area).
#include <functional>
#include <string>

#include "platform/graphics.h"

namespace velmora::ui {

class ImageButton {
 public:
  // Absolute x.
  ImageButton(platform::ImagePtr image, int x, int y, std::string label, std::function<void()> onClick);
  [[nodiscard]] static ImageButton NewRelativeImageButton(platform::ImagePtr image, int relativeX, int y,
                                                          std::string label, std::function<void()> onClick);

  [[nodiscard]] int GetAbsoluteX(int offset) const { return useRelative_ ? offset + RelativeX : RelativeX; }
  [[nodiscard]] bool IsHoveredWithOffset(int offset) const;
  [[nodiscard]] bool IsHovered() const { return IsHoveredWithOffset(0); }
  // Calls OnClick on a tap inside the button (tested with offset 0).
  void Update() const;
  void DrawWithOffset(platform::Image& target, int offset) const;
  void Draw(platform::Image& target) const { DrawWithOffset(target, 0); }

  platform::ImagePtr Image;
  int RelativeX = 0;
  int Y = 0;
  std::string Label;
  std::function<void()> OnClick;

 private:
  bool useRelative_ = false;
};

}  // namespace velmora::ui
