#pragma once
// Short "+amount" / "-amount" texts that drift and fade beside the money display when the
// player's money changes. A gain drops into place from above, a loss rises away.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"

namespace velmora::effects {

struct MoneyFloater {
  std::string text;
  float x = 0, y = 0, targetY = 0, startY = 0, alpha = 1;
  double elapsed = 0, duration = 0;  // seconds
  bool isGain = false, done = false;
  std::shared_ptr<platform::FontFace> font;
};

class MoneyEffect {
 public:
  MoneyEffect();

  void SetFont(std::shared_ptr<platform::FontFace> face);
  // "+<amount>" drifting down to y, right-aligned at x.
  void TriggerGain(std::int64_t amount, float x, float y);
  // "-<|amount|>" rising from y.
  void TriggerLoss(std::int64_t amount, float x, float y);
  // Advances every floater by dt seconds and removes the finished ones.
  void Update(double dt);
  void Draw(platform::Image& target) const;
  [[nodiscard]] bool IsActive() const { return !floaters.empty(); }

  // Oldest first.
  [[nodiscard]] std::span<const MoneyFloater> Floaters() const { return floaters; }

  float FloatDistance = 40;  // vertical travel, pixels
  double Duration = 1.2;     // life of one floater, seconds
  int MaxFloaters = 5;       // alive at once; the oldest gives way

 private:
  void add(std::string text, bool isGain, float x, float y);

  std::vector<MoneyFloater> floaters;
  std::shared_ptr<platform::FontFace> font;
};

}  // namespace velmora::effects
