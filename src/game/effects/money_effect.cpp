/*
 * Turns a money change into a short text, moves and fades it over its lifetime and draws it with a
 * shadow. The trigger calls format the text and hand it to add, which fixes its path, lifetime and
 * font at that moment. Update derives position and opacity from the summed elapsed time, so the
 * frame rate does not alter the path, and Draw reads the results without changing them.
 */
#include "game/effects/money_effect.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace velmora::effects {

namespace {

constexpr std::size_t kInitialRoom = 8;
constexpr platform::Color kGainColor{255, 230, 0, 255};
constexpr platform::Color kLossColor{255, 80, 80, 255};

// Fast at first, slowing to a stop: t = 0.5 already gives 0.75, so a gain travelling from 60 to
// 100 is at 90 halfway through its life.
float easeOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

platform::ColorScale Tint(platform::Color color, std::uint8_t alpha) {
  return platform::ColorScale{static_cast<float>(color.r) / 255, static_cast<float>(color.g) / 255,
                              static_cast<float>(color.b) / 255, static_cast<float>(alpha) / 255};
}

}  // namespace

MoneyEffect::MoneyEffect() { floaters.reserve(kInitialRoom); }

void MoneyEffect::SetFont(std::shared_ptr<platform::FontFace> face) { font = std::move(face); }

void MoneyEffect::TriggerGain(std::int64_t amount, float x, float y) { add(fmt::format("+{}", amount), true, x, y); }

void MoneyEffect::TriggerLoss(std::int64_t amount, float x, float y) {
  // The magnitude in unsigned arithmetic: negating the most negative amount would overflow.
  const std::uint64_t magnitude =
      amount < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  add(fmt::format("-{}", magnitude), false, x, y);
}

// The empty test ends the eviction loop when MaxFloaters is 0 or less; the new text is still
// added.
void MoneyEffect::add(std::string text, bool isGain, float x, float y) {
  while (!floaters.empty() && std::ssize(floaters) >= MaxFloaters) floaters.erase(floaters.begin());
  MoneyFloater floater;
  floater.text = std::move(text);
  // With y = 100 and a distance of 40, a gain runs from 60 to 100 and a loss from 100 to 60.
  floater.startY = isGain ? y - FloatDistance : y;
  floater.targetY = isGain ? y : y - FloatDistance;
  floater.x = x;
  floater.y = floater.startY;
  floater.alpha = 1;
  floater.elapsed = 0;
  floater.duration = Duration;
  floater.isGain = isGain;
  floater.font = font;
  floaters.push_back(std::move(floater));
}

void MoneyEffect::Update(double dt) {
  for (MoneyFloater& floater : floaters) {
    if (floater.done) continue;
    floater.elapsed += dt;
    float t = floater.duration > 0 ? static_cast<float>(floater.elapsed / floater.duration) : 1.0f;
    if (!(t < 1)) {  // also ends a floater whose time became NaN
      floater.done = true;
      t = 1;
    }
    t = std::max(t, 0.0f);
    floater.y = floater.startY + (floater.targetY - floater.startY) * easeOutQuad(t);
    if (floater.isGain) {
      // Fades in over the first 30% of the life, then out: with 1.2 s the peak comes at 0.36 s.
      floater.alpha = t < 0.3f ? t / 0.3f : 1 - (t - 0.3f) / 0.7f;
    } else {
      floater.alpha = t < 0.4f ? 1 : 1 - (t - 0.4f) / 0.6f;
    }
  }
  std::erase_if(floaters, [](const MoneyFloater& floater) { return floater.done; });
}

void MoneyEffect::Draw(platform::Image& target) const {
  if (!font) return;
  for (const MoneyFloater& floater : floaters) {
    // A floater triggered before SetFont holds no font; it is skipped here but still ages in
    // Update.
    if (!floater.font) continue;
    const auto a = static_cast<std::uint8_t>(std::clamp(floater.alpha, 0.0f, 1.0f) * 255);
    if (a == 0) continue;
    const float left = floater.x - static_cast<float>(floater.font->Advance(floater.text));
    floater.font->Draw(target, floater.text, left + 1, floater.y + 1,
                       Tint(platform::Color{0, 0, 0, 255}, static_cast<std::uint8_t>(a / 2)));
    floater.font->Draw(target, floater.text, left, floater.y, Tint(floater.isGain ? kGainColor : kLossColor, a));
  }
}

}  // namespace velmora::effects
