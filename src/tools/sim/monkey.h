#pragma once
// Random input over the whole game for soak runs: taps, drags, touches, wheel, keys (pressed
// and held), typed text (markup, control characters, emoji, malformed UTF-8 included) and input
// method compositions, from a seeded generator so that a finding can be replayed exactly.
#include <cstdint>
#include <random>

#include "platform/input.h"

namespace velmora::sim {

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : rng_(seed) {}
  // Feeds this tick's random events to the collector.
  void Apply(platform::InputCollector& collector);

 private:
  int uniform(int low, int high);  // inclusive
  bool chance(double p);
  void startAction(platform::InputCollector& collector);

  std::mt19937_64 rng_;
  int dragTicks_ = 0;  // a mouse drag or a touch in progress
  bool touchDrag_ = false;
  int x_ = 0, y_ = 0;
  std::int64_t nextTouchId_ = 1;
  int heldKeyTicks_ = 0;
  platform::Key heldKey_ = platform::Key::Enter;
  bool composing_ = false;
};

}  // namespace velmora::sim
