#pragma once
// A rectangle of one colour whose opacity ramps up (fade out to the colour) or down (fade in from
// the colour), timed on the wall clock so a slow frame rate does not lengthen it.
#include <chrono>
#include <cstdint>

#include "platform/graphics.h"

namespace velmora::effects {

enum class FadeMode { None = 0, FadeIn = 1, FadeOut = 2 };

// Seconds (as scripts and maps give them) to a fade length: NaN and negatives become 0, and
// lengths beyond a day are cut to a day so the nanosecond count cannot overflow.
[[nodiscard]] std::chrono::nanoseconds FadeDuration(double seconds);

class Fader {
 public:
  Fader(int width, int height);

  // Begins a fade now. An all-zero colour keeps the previous fade colour.
  void Start(FadeMode mode, platform::Color color, std::chrono::nanoseconds duration);
  // Ends a finished fade-in. A fade-out keeps covering until the next Start.
  void Update();
  // The rectangle at (x, y) with the current opacity.
  void Draw(platform::Image& target, float x, float y) const;
  // True when no fade runs or its duration has passed.
  [[nodiscard]] bool IsFinished() const;

  [[nodiscard]] FadeMode Mode() const { return mode; }
  [[nodiscard]] platform::Color FadeColor() const { return color; }
  // The opacity Draw uses now; 0 means nothing is drawn.
  [[nodiscard]] std::uint8_t CurrentAlpha() const;

 private:
  [[nodiscard]] std::int64_t elapsedNanos() const;

  FadeMode mode = FadeMode::None;
  std::chrono::nanoseconds duration{0};
  std::int64_t startTime = 0;  // clock nanoseconds at Start
  platform::Color color{0, 0, 0, 0};
  int width, height;
};

}  // namespace velmora::effects
