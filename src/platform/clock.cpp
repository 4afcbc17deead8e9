#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdint>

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

std::int64_t SecondsToNanos(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds >= 9.2e9) return INT64_MAX;
  return static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

bool HasElapsed(std::int64_t startNanos, double seconds) {
  return GetClock().NowNanos() - startNanos >= SecondsToNanos(seconds);
}

const Clock& GetClock() {
  static const SteadyClock steady;
  return g_clock != nullptr ? *g_clock : steady;
}

void SetClock(const Clock* clock) { g_clock = clock; }

}  // namespace velmora::platform
