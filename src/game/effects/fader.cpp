#include "game/effects/fader.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace velmora::effects {

std::chrono::nanoseconds FadeDuration(double seconds) {
  constexpr double kMaxSeconds = 24.0 * 60 * 60;
  if (!(seconds > 0)) return std::chrono::nanoseconds{0};
  return std::chrono::nanoseconds{std::llround(std::min(seconds, kMaxSeconds) * 1e9)};
}

Fader::Fader(int screenWidth, int screenHeight) : width(screenWidth), height(screenHeight) {}

void Fader::Start(FadeMode newMode, platform::Color newColor, std::chrono::nanoseconds newDuration) {
  mode = newMode;
  if (newColor.r != 0 || newColor.g != 0 || newColor.b != 0 || newColor.a != 0) color = newColor;
  duration = newDuration;
  startTime = platform::GetClock().NowNanos();
}

std::int64_t Fader::elapsedNanos() const {
  // A clock swapped for one that stands earlier must not make the time run backwards.
  return std::max<std::int64_t>(platform::GetClock().NowNanos() - startTime, 0);
}

void Fader::Update() {
  if (mode == FadeMode::FadeIn && elapsedNanos() >= duration.count()) mode = FadeMode::None;
}

bool Fader::IsFinished() const { return mode == FadeMode::None || elapsedNanos() >= duration.count(); }

std::uint8_t Fader::CurrentAlpha() const {
  if (mode == FadeMode::None) return 0;
  // The ratio in 32-bit floating point, as the fade has always been timed; a zero length is over
  // at once.
  float d = 1;
  if (duration.count() > 0) {
    d = std::min(static_cast<float>(elapsedNanos()) / static_cast<float>(duration.count()), 1.0f);
  }
  const float alpha = mode == FadeMode::FadeIn ? (1 - d) * 255 : d * 255;
  return static_cast<std::uint8_t>(alpha);
}

void Fader::Draw(platform::Image& target, float x, float y) const {
  const std::uint8_t alpha = CurrentAlpha();
  if (alpha == 0) return;
  // The fade colour is blended at the fade's opacity: a colour ramps in as smoothly as black does.
  target.FillRect(x, y, static_cast<float>(width), static_cast<float>(height),
                  platform::Color{color.r, color.g, color.b, alpha});
}

}  // namespace velmora::effects
