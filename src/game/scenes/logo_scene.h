#pragma once
// The first screen: the logo fades in, stays, and fades out; a tap skips to the fade-out. Then
// the language choice (until one was ever made) or the title.
#include <memory>
#include <string_view>

#include "game/scenes/scene.h"

namespace velmora::scenes {

class LogoScene final : public Scene {
 public:
  // Durations in ticks.
  static constexpr int kFadeInTime = 60, kDisplayTime = 120, kFadeOutTime = 30;

  [[nodiscard]] static std::shared_ptr<LogoScene> NewLogoScene(int fadeInTime = kFadeInTime,
                                                               int displayTime = kDisplayTime,
                                                               int fadeOutTime = kFadeOutTime);

  [[nodiscard]] Result<> Update() override;
  void Draw(platform::Image& screen) override;
  [[nodiscard]] std::string_view Kind() const override { return "logo"; }
  // logo: timer, alpha, skipped
  void DumpState(nlohmann::ordered_json& out) const override;
  [[nodiscard]] bool NeedsRedraw() const override { return alpha != drawnAlpha_; }

  [[nodiscard]] double Alpha() const { return alpha; }
  [[nodiscard]] int Timer() const { return timer; }
  [[nodiscard]] bool Skipped() const { return skipped; }

 private:
  LogoScene(int fadeIn, int display, int fadeOut) : fadeInTime(fadeIn), displayTime(display), fadeOutTime(fadeOut) {}

  int timer = 0;
  double alpha = 0;
  int fadeInTime, displayTime, fadeOutTime;
  bool skipped = false;
  double drawnAlpha_ = -1;
};

}  // namespace velmora::scenes
