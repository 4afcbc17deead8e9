#pragma once
// Rectangle and text painters shared by the windows.
#include <string_view>

#include "platform/graphics.h"

namespace velmora::ui {

// Fills the rectangle from (x0, y0) to (x1, y1): square corners, no anti-aliasing.
void drawFilledRoundRect(platform::Image& target, float x0, float y0, float x1, float y1, platform::Color color);
// Outlines the same rectangle with a 1.5-pixel line.
void drawStrokeRoundRect(platform::Image& target, float x0, float y0, float x1, float y1, platform::Color color);
// Text in the current language's size-24 face, top-left of its line box at (x, y).
void drawText(platform::Image& target, std::string_view text, float x, float y, platform::Color color);
// The same with x as the right edge.
void drawTextRight(platform::Image& target, std::string_view text, float x, float y, platform::Color color);

[[nodiscard]] platform::ColorScale ToColorScale(platform::Color color);

}  // namespace velmora::ui
