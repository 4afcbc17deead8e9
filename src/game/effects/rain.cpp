#include "game/effects/rain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::effects {

RainEffect::RainEffect(int width, int height, int x, int y) : RainEffect(width, height, x, y, platform::GetRandom()) {}

RainEffect::RainEffect(int width, int height, int x, int y, platform::Random& source)
    : screenW(width), screenH(height), offsetX(x), offsetY(y), random(&source) {
  if (auto image = platform::Image::Create(width, height)) buf = *image;
  drops.reserve(static_cast<std::size_t>(intensity));
}

void RainEffect::SetIntensity(int count, float newMinSpeed, float newMaxSpeed) {
  intensity = std::max(count, 0);
  minSpeed = newMinSpeed;
  maxSpeed = newMaxSpeed;
}

float RainEffect::uniform() {
  // A double just below 1 rounds up to 1 as a float: keep the draw inside [0, 1).
  return std::min(static_cast<float>(random->Float64()), std::nextafter(1.0f, 0.0f));
}

RainDrop RainEffect::newDrop(bool initial) {
  const float r1 = uniform(), r2 = uniform(), r3 = uniform(), r4 = uniform();
  RainDrop drop;
  const float right = static_cast<float>(screenW) + 20;
  // Streaks start up to 20 pixels beyond either side; rounding must not put one on the limit.
  drop.x = std::min((static_cast<float>(screenW) + 40) * r1 - 20,
                    std::nextafter(right, -std::numeric_limits<float>::infinity()));
  drop.speed = minSpeed + r2 * (maxSpeed - minSpeed);
  drop.length = 10 + 8 * r3;
  drop.opacity = 0.4f + 0.4f * r4;
  drop.y = initial ? static_cast<float>(screenH) * uniform() : -drop.length;
  return drop;
}

void RainEffect::Start() {
  active = true;
  drops.clear();  // keeps the capacity: restarting at the same intensity allocates nothing
  for (int i = 0; i < intensity; ++i) drops.push_back(newDrop(true));
}

void RainEffect::Stop() { active = false; }

void RainEffect::Update() {
  if (!active) return;
  const float bottom = static_cast<float>(screenH);
  for (RainDrop& drop : drops) {
    drop.y += drop.speed;
    drop.x += drop.speed * angle;
    if (drop.y > bottom + drop.length) drop = newDrop(false);
  }
}

platform::DrawOptions RainEffect::Placement() const {
  platform::DrawOptions options;
  options.Translate(static_cast<float>(offsetX), static_cast<float>(offsetY));
  options.filter = platform::Filter::Nearest;
  return options;
}

void RainEffect::Draw(platform::Image& target) {
  if (!active) return;
  if (!buf) {
    auto image = platform::Image::Create(screenW, screenH);
    if (!image) return;
    buf = *image;
  }
  buf->Clear();
  for (const RainDrop& drop : drops) {
    platform::Color color = kStreakColor;
    color.a = static_cast<std::uint8_t>(std::clamp(drop.opacity, 0.0f, 1.0f) * 200);
    // Streaks replace the cleared buffer's pixels, keeping their own alpha for the final blend.
    buf->DrawLine(drop.x, drop.y, drop.x + angle * drop.length, drop.y + drop.length, kStreakWidth, color,
                  platform::Blend::Copy);
  }
  target.DrawImage(*buf, Placement());
}

}  // namespace velmora::effects
