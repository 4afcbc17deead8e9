#include "platform/clock.h"

#include <chrono>

namespace velmora::platform {

std::int64_t SteadyClock::NowNanos() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void VirtualClock::AdvanceTick() {
  ++ticks_;
  // Position of tick n is floor(n * 1e9 / 60); step to it from the previous one.
  const std::int64_t target = ticks_ / 60 * 1'000'000'000 + (ticks_ % 60) * 1'000'000'000 / 60;
  const std::int64_t previous =
      (ticks_ - 1) / 60 * 1'000'000'000 + ((ticks_ - 1) % 60) * 1'000'000'000 / 60;
  now_ += target - previous;
}

namespace {
const Clock* g_clock = nullptr;
}

const Clock& GetClock() {
  static const SteadyClock steady;
  return g_clock != nullptr ? *g_clock : steady;
}

void SetClock(const Clock* clock) { g_clock = clock; }

}  // namespace velmora::platform
