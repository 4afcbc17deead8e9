/*
 * Thin drawing helpers that turn corner pairs and byte colours into what the platform calls take,
 * and draw text in the shared font, or nothing when there is none.
 */
#include "game/ui/draw.h"

#include "game/assets/assets.h"

namespace velmora::ui {

platform::ColorScale ToColorScale(platform::Color c) {
  return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
          static_cast<float>(c.a) / 255.0f};
}

// Takes two opposite corners: (10, 20) and (110, 50) give a 100 x 30 box.
void drawFilledRoundRect(platform::Image& target, float x0, float y0, float x1, float y1, platform::Color color) {
  target.FillRect(x0, y0, x1 - x0, y1 - y0, color);
}

void drawStrokeRoundRect(platform::Image& target, float x0, float y0, float x1, float y1, platform::Color color) {
  target.StrokeRect(x0, y0, x1 - x0, y1 - y0, 1.5f, color);
}

void drawText(platform::Image& target, std::string_view text, float x, float y, platform::Color color) {
  if (const auto face = assets::GetFontFace()) face->Draw(target, text, x, y, ToColorScale(color));
}

void drawTextRight(platform::Image& target, std::string_view text, float x, float y, platform::Color color) {
  const auto face = assets::GetFontFace();
  if (!face) return;
  // Moves the start left by the text's width: 60 wide text with x = 246 starts at 186.
  face->Draw(target, text, x - static_cast<float>(face->Advance(text)), y, ToColorScale(color));
}

}  // namespace velmora::ui
