#pragma once
// Steady time for everything the game measures on the wall clock (waits, fades, auto-play,
// minigame timers). The simulator and tests install a virtual clock that advances exactly
// 1/60 s per tick, so timed behaviour is reproducible without sleeping.
#include <cstdint>
#include <optional>
#include <string>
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
// nanoseconds; nullopt when the text is not such a time or lies outside what int64 nanoseconds
// hold (about 1678 to 2262).
[[nodiscard]] std::optional<std::int64_t> ParseRFC3339(std::string_view text);

// A calendar instant with the UTC offset it is read in. The offset decides how the time reads
// (its local date and clock), never which instant it is: compare instants with IsBefore. Seconds
// rather than nanoseconds, so that every four-digit year fits.
struct CalendarTime {
  static constexpr std::int64_t kYearOne = -62'135'596'800;  // 0001-01-01T00:00:00Z

  std::int64_t unixSeconds = kYearOne;  // a blank time is the first moment of year 1, in UTC
  std::int32_t nanos = 0;               // 0 ... 999'999'999
  std::int32_t offsetSeconds = 0;       // east of UTC, whole minutes

  bool operator==(const CalendarTime&) const = default;
};

// The local reading of a time in its own offset.
struct CalendarFields {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// True when a is an earlier instant than b, whatever offsets they are written in.
[[nodiscard]] bool IsBefore(const CalendarTime& a, const CalendarTime& b);
[[nodiscard]] CalendarFields LocalFields(const CalendarTime& time);
// CalendarNowNanos() in the machine's local offset (TZ), cut to whole minutes as RFC 3339 holds it.
[[nodiscard]] CalendarTime LocalCalendarNow();
// "2026-04-01T18:30:05.25+09:00": the local fields, up to nine fraction digits without trailing
// zeros, and the offset ("Z" for UTC).
[[nodiscard]] std::string FormatRFC3339(const CalendarTime& time);
// The inverse of FormatRFC3339 for any RFC 3339 date-time (years 0000 ... 9999; fraction digits
// past the ninth are cut off); nullopt when the text is not one.
[[nodiscard]] std::optional<CalendarTime> ParseRFC3339Time(std::string_view text);

}  // namespace velmora::platform
