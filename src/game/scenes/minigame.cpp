/*
 * Places, hit-tests and draws the button for leaving an unlimited game, sized by its picture if
 * there is one, and turns a remaining time into whole clock seconds.
 */
#include "game/scenes/minigame.h"

#include <cmath>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "platform/log.h"

namespace velmora::scenes {

MinigameCloseButton::MinigameCloseButton(const char* owner) : image_(assets::GetImage("close")) {
  if (!image_) log::Stdout("[{}] Warning: close.png not found in ui/", owner);
  if (image_) {
    width_ = image_->Width();
    height_ = image_->Height();
  }
  // Has to follow the size, which Place uses: a height of 48 gives y = 540 - 48 - 8 = 484.
  Place();
}

void MinigameCloseButton::Place() {
  x_ = config::CommandPanelRight() ? config::kMainWindowWidth - width_ - 8 : config::GetMainWindowX() + 8;
  y_ = 540 - height_ - 8;
}

bool MinigameCloseButton::Contains(int x, int y) const {
  return x >= x_ && x < x_ + width_ && y >= y_ && y < y_ + height_;
}

void MinigameCloseButton::Draw(platform::Image& screen) const {
  const auto x = static_cast<float>(x_);
  const auto y = static_cast<float>(y_);
  if (image_) {
    platform::DrawOptions options;
    options.Translate(x, y);
    screen.DrawImage(*image_, options);
    return;
  }
  const auto w = static_cast<float>(width_);
  const auto h = static_cast<float>(height_);
  constexpr platform::Color kFill{40, 40, 60, 230};
  constexpr platform::Color kInk{255, 255, 255, 255};
  screen.FillRect(x, y, w, h, kFill);
  screen.StrokeRect(x + 1, y + 1, w - 2, h - 2, 2.0f, kInk);
  screen.DrawLine(x + 12, y + 12, x + w - 12, y + h - 12, 3.0f, kInk);
  screen.DrawLine(x + w - 12, y + 12, x + 12, y + h - 12, 3.0f, kInk);
}

std::int64_t ShownSeconds(double remainingSeconds) {
  // Written as a negation so that NaN also yields 0; together with the cap below, the cast only
  // sees values it can hold. For example, 0.2 shows as 1.
  if (!(remainingSeconds > 0)) return 0;
  if (remainingSeconds > 1e9) return 1'000'000'000;
  return static_cast<std::int64_t>(std::ceil(remainingSeconds));
}

}  // namespace velmora::scenes
