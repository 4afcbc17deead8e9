#pragma once
// Slanted falling streaks drawn into an off-screen buffer, which is then drawn at an offset.
// Streaks that leave the bottom are recycled at the top, so the number stays constant.
#include <span>
#include <vector>

#include "platform/graphics.h"
#include "platform/random.h"

namespace velmora::effects {

struct RainDrop {
  float x = 0, y = 0;  // top end of the streak, buffer pixels
  float speed = 0;     // pixels per tick, downward
  float length = 0;    // pixels
  float opacity = 0;   // 0..1
};

class RainEffect {
 public:
  // The buffer is screenW x screenH, drawn at (offsetX, offsetY). Needs a graphics context for
  // the buffer; without one the rain still moves and is drawn once a buffer can be made.
  RainEffect(int screenW, int screenH, int offsetX, int offsetY);
  RainEffect(int screenW, int screenH, int offsetX, int offsetY, platform::Random& random);

  // Stored for the next Start. A negative count is taken as 0.
  void SetIntensity(int count, float minSpeed, float maxSpeed);
  // A fresh set of `intensity` streaks anywhere on the buffer; rain falls.
  void Start();
  // Rain stops at once: the streaks stay but are neither moved nor drawn.
  void Stop();
  [[nodiscard]] bool IsActive() const { return active; }
  // Moves every streak one tick.
  void Update();
  // Where the buffer is drawn (the picture area moves with the command panel's side).
  void SetOffset(int x, int y) { offsetX = x, offsetY = y; }
  // Redraws the buffer and draws it onto target at the offset.
  void Draw(platform::Image& target);

  [[nodiscard]] std::span<const RainDrop> Drops() const { return drops; }
  [[nodiscard]] int Intensity() const { return intensity; }

  // The streak colour at full opacity; its alpha is opacity x 200.
  static constexpr platform::Color kStreakColor{180, 200, 255, 255};
  static constexpr float kStreakWidth = 1.2f;

 private:
  [[nodiscard]] RainDrop newDrop(bool initial);
  [[nodiscard]] float uniform();
  [[nodiscard]] platform::DrawOptions Placement() const;

  std::vector<RainDrop> drops;
  bool active = false;
  int intensity = 120;
  float angle = 0.15f;  // horizontal movement per pixel of fall
  int screenW, screenH;
  float minSpeed = 6, maxSpeed = 12;
  int offsetX, offsetY;
  platform::ImagePtr buf;
  platform::Random* random;
};

}  // namespace velmora::effects
