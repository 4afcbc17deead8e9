/*
 * Runs a tick counter through fade-in, full display and fade-out and derives the logo's opacity
 * from it. Update moves both values, and Draw notes the opacity it painted, so a redraw is asked
 * for only after a change. The router is called once the counter passes the three lengths
 * together.
 */
#include "game/scenes/logo_scene.h"

#include <algorithm>

#include "game/assets/assets.h"
#include "game/scenes/router.h"
#include "game/ui/input.h"
#include "platform/app.h"

namespace velmora::scenes {

std::shared_ptr<LogoScene> LogoScene::NewLogoScene(int fadeInTime, int displayTime, int fadeOutTime) {
  // A zero length would divide by zero: such a phase is simply skipped.
  return std::shared_ptr<LogoScene>(
      new LogoScene(std::max(fadeInTime, 0), std::max(displayTime, 0), std::max(fadeOutTime, 0)));
}

Result<> LogoScene::Update() {
  ++timer;
  if (!skipped && ui::IsJustTapped()) {
    skipped = true;
    timer = fadeInTime + displayTime;  // the fade-out starts next tick
  }
  const int F = fadeInTime, D = displayTime, O = fadeOutTime;
  // With lengths 60, 120 and 30, tick 30 gives alpha 0.5, ticks 60 to 180 give 1, tick 195 gives
  // 0.5 and tick 211 leaves.
  if (timer <= F) {
    alpha = static_cast<double>(timer) / F;
  } else if (timer <= F + D) {
    alpha = 1;
  } else if (timer <= F + D + O) {
    alpha = 1 - static_cast<double>(timer - F - D) / O;
  } else {
    GoToFrontAfterLogo();
  }
  return {};
}

void LogoScene::Draw(platform::Image& screen) {
  // Noted before the image lookup, so a missing logo does not keep asking for redraws.
  drawnAlpha_ = alpha;
  screen.Fill(platform::Color{0, 0, 0, 255});
  const auto logo = assets::GetImage("logo");
  if (!logo) return;
  platform::DrawOptions options;
  options.Translate(static_cast<float>((platform::kScreenWidth - logo->Width()) / 2),
                    static_cast<float>((platform::kScreenHeight - logo->Height()) / 2));
  const auto a = static_cast<float>(alpha);
  options.color.Scale(a, a, a, a);
  screen.DrawImage(*logo, options);
}

void LogoScene::DumpState(nlohmann::ordered_json& out) const {
  out["logo"] = {{"timer", timer}, {"alpha", alpha}, {"skipped", skipped}};
}

}  // namespace velmora::scenes
