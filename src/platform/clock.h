#pragma once
// Steady time for everything the game measures on the wall clock (waits, fades, auto-play,
// minigame timers). The simulator and tests install a virtual clock that advances exactly
// 1/60 s per tick, so timed behaviour is reproducible without sleeping.
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Nanoseconds since an arbitrary fixed origin; never goes backwards.
  [[nodiscard]] virtual std::int64_t NowNanos() const = 0;
  [[nodiscard]] double NowSeconds() const { return static_cast<double>(NowNanos()) / 1e9; }
};

class SteadyClock final : public Clock {
 public:
  [[nodiscard]] std::int64_t NowNanos() const override;
};

class VirtualClock final : public Clock {
 public:
  [[nodiscard]] std::int64_t NowNanos() const override { return now_; }
  void Advance(std::int64_t nanos) { now_ += nanos; }
  // One tick of the fixed 60 Hz loop. 1e9/60 is not whole: the remainder is carried so that
  // 60 ticks are exactly one second.
  void AdvanceTick();

 private:
  std::int64_t now_ = 0;
  std::int64_t ticks_ = 0;
};

// Seconds as whole nanoseconds (saturating; NaN and negatives give 0).
[[nodiscard]] std::int64_t SecondsToNanos(double seconds);

// Whether at least `seconds` have passed since `startNanos` on the game's clock. Counted in
// whole nanoseconds so that 60 ticks of a virtual clock are exactly one second.
[[nodiscard]] bool HasElapsed(std::int64_t startNanos, double seconds);

// The clock the game reads. Defaults to the steady clock.
[[nodiscard]] const Clock& GetClock();
// Installs a clock (not owned; must outlive its use). nullptr restores the steady clock.
void SetClock(const Clock* clock);

// The calendar time things are dated with (save files), as Unix nanoseconds. Normally the
// system's; with a virtual calendar it is the origin plus the game clock's reading, so that
// it advances exactly with the ticks.
[[nodiscard]] std::int64_t CalendarNowNanos();
// Starts a virtual calendar at `originUnixNanos` for the game clock's current reading;
// nullopt returns to the system's calendar.
void SetVirtualCalendar(std::optional<std::int64_t> originUnixNanos);
// "2026-04-01T09:00:00Z", "2026-04-01T18:30:00+09:00" (fractions of a second allowed) to Unix
// nanoseconds; nullopt when the text is not such a time.
[[nodiscard]] std::optional<std::int64_t> ParseRFC3339(std::string_view text);

}  // namespace velmora::platform
