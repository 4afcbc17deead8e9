#pragma once
// A picture cut into a 3 x 3 grid by four borders: corners are drawn unscaled, edges and the
// centre are stretched to fill a rectangle. Every window frame of the game is one.
#include <optional>

#include "platform/graphics.h"

namespace velmora::ui {

class NineSlice {
 public:
  NineSlice(platform::ImagePtr image, int left, int right, int top, int bottom);
  void Draw(platform::Image& target, int x, int y, int width, int height) const;

 private:
  platform::ImagePtr image_;
  int left_, right_, top_, bottom_;
  // The nine source rectangles, cut once (row by row; null where a rectangle is empty).
  platform::ImagePtr pieces_[9];
};

// The frame of the picture `window` with borders 8, or nothing when the picture is missing.
[[nodiscard]] std::optional<NineSlice> NewWindowFrame();

}  // namespace velmora::ui
