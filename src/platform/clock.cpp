/*
 * Keeps the game's two kinds of time, a monotonic reading for durations and a calendar reading for
 * dates, and converts the latter to and from RFC 3339 text. Durations are measured on whichever
 * clock is installed, with the steady clock as the fallback. The calendar is the system's unless a
 * virtual one is set, which then follows the installed clock. A virtual calendar remembers the
 * clock's reading at the moment it is set, so the clock has to be installed first and left in
 * place.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include <fmt/format.h>

namespace velmora::platform {

std::int64_t SteadyClock::NowNanos() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void VirtualClock::AdvanceTick() {
  ++ticks_;
  // Position of tick n is floor(n * 1e9 / 60); step to it from the previous one.
  const std::int64_t target = ticks_ / 60 * 1'000'000'000 + (ticks_ % 60) * 1'000'000'000 / 60;
  const std::int64_t previous = (ticks_ - 1) / 60 * 1'000'000'000 + ((ticks_ - 1) % 60) * 1'000'000'000 / 60;
  // Ticks 1, 2 and 3 lie at 16'666'666, 33'333'333 and 50'000'000 ns, so the steps are 16'666'666,
  // 16'666'667 and 16'666'667. Adding the step instead of storing the target keeps time added
  // through Advance.
  now_ += target - previous;
}

namespace {
const Clock* g_clock = nullptr;
}

std::int64_t SecondsToNanos(double seconds) {
  // The negated test also catches NaN, for which seconds > 0 is false.
  if (!(seconds > 0)) return 0;
  // INT64_MAX is about 9.22e18, so stopping at 9.2e9 seconds keeps the product below within
  // llround's range.
  if (seconds >= 9.2e9) return INT64_MAX;
  // Rounding keeps thresholds on whole ticks: 0.05 s becomes 50'000'000 ns, exactly three virtual
  // ticks.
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

namespace {
struct VirtualCalendar {
  std::int64_t origin = 0;      // Unix nanoseconds at `clockStart`
  std::int64_t clockStart = 0;  // game clock reading when the calendar was set
};
std::optional<VirtualCalendar> g_calendar;
}  // namespace

std::int64_t CalendarNowNanos() {
  if (g_calendar) return g_calendar->origin + (GetClock().NowNanos() - g_calendar->clockStart);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void SetVirtualCalendar(std::optional<std::int64_t> originUnixNanos) {
  if (!originUnixNanos) {
    g_calendar.reset();
    return;
  }
  g_calendar = VirtualCalendar{*originUnixNanos, GetClock().NowNanos()};
}

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Floor division, so that times before 1970 split into a whole second and a positive fraction.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Division truncates toward zero, so a negative inexact quotient needs one less: -1 / 86'400 is
  // 0 with remainder -1, giving day -1.
  return a / b - ((a % b != 0 && (a % b < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

std::optional<CalendarTime> ParseRFC3339Time(std::string_view text) {
  std::size_t i = 0;
  const auto number = [&](std::size_t digits, int& out) {
    if (i + digits > text.size()) return false;
    out = 0;
    for (std::size_t k = 0; k < digits; ++k, ++i) {
      const char c = text[i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  // Moves on only after a match, so a failed try for Z leaves the sign of an offset to be read.
  const auto literal = [&](std::string_view options) {
    if (i >= text.size() || options.find(text[i]) == std::string_view::npos) return false;
    ++i;
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!number(4, year) || !literal("-") || !number(2, month) || !literal("-") || !number(2, day) || !literal("Tt ") ||
      !number(2, hour) || !literal(":") || !number(2, minute) || !literal(":") || !number(2, second)) {
    return std::nullopt;
  }
  std::int32_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    // The first digit is worth 100'000'000 ns, so .25 adds 200'000'000 and 50'000'000. After nine
    // digits scale is 0 and further ones add nothing.
    std::int32_t scale = 100'000'000;
    const std::size_t first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      fraction += (text[i] - '0') * scale;
      scale /= 10;
    }
    if (i == first) return std::nullopt;
  }
  int offsetMinutes = 0;
  if (literal("Zz")) {
    offsetMinutes = 0;
  } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    const int sign = text[i] == '-' ? -1 : 1;
    ++i;
    int oh = 0, om = 0;
    if (!number(2, oh) || !literal(":") || !number(2, om) || oh > 23 || om > 59) return std::nullopt;
    offsetMinutes = sign * (oh * 60 + om);
  } else {
    return std::nullopt;
  }
  // Second 60 admits a leap second, which counts as second 0 of the next minute.
  if (i != text.size() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
  // A zone east of UTC is ahead of it, so the offset is subtracted: 18:30 at +09:00 is 09:30 UTC.
  const std::int64_t seconds = days * 86'400 + hour * 3'600 + minute * 60 + second - offsetMinutes * 60;
  return CalendarTime{seconds, fraction, offsetMinutes * 60};
}

std::optional<std::int64_t> ParseRFC3339(std::string_view text) {
  const auto time = ParseRFC3339Time(text);
  if (!time) return std::nullopt;
  // Keep the product within int64: 9'223'372'036 whole seconds, plus a fraction, is the edge.
  constexpr std::int64_t kLimit = INT64_MAX / kNanosPerSecond;
  // Both edge seconds are excluded, so adding up to 999'999'999 ns cannot overflow.
  if (time->unixSeconds >= kLimit || time->unixSeconds <= -kLimit) return std::nullopt;
  return time->unixSeconds * kNanosPerSecond + time->nanos;
}

bool IsBefore(const CalendarTime& a, const CalendarTime& b) {
  return a.unixSeconds != b.unixSeconds ? a.unixSeconds < b.unixSeconds : a.nanos < b.nanos;
}

CalendarFields LocalFields(const CalendarTime& time) {
  const std::int64_t local = time.unixSeconds + time.offsetSeconds;
  const std::int64_t days = FloorDiv(local, 86'400);
  // Floored days keep this within 0 to 86'399 before 1970 too: local second -1 is day -1, second
  // 86'399, or 23:59:59 on 31 December 1969.
  const std::int64_t inDay = local - days * 86'400;
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  return CalendarFields{static_cast<int>(date.year()),
                        static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day())),
                        static_cast<int>(inDay / 3'600),
                        static_cast<int>(inDay / 60 % 60),
                        static_cast<int>(inDay % 60)};
}

CalendarTime LocalCalendarNow() {
  const std::int64_t now = CalendarNowNanos();
  CalendarTime time;
  time.unixSeconds = FloorDiv(now, kNanosPerSecond);
  time.nanos = static_cast<std::int32_t>(now - time.unixSeconds * kNanosPerSecond);
  const auto seconds = static_cast<std::time_t>(time.unixSeconds);
  std::tm local{};
  if (::localtime_r(&seconds, &local) != nullptr) {
    // RFC 3339 holds whole minutes; an old local mean time's odd seconds are dropped so that the
    // text still names the same instant.
    time.offsetSeconds = static_cast<std::int32_t>(local.tm_gmtoff / 60 * 60);
  }
  return time;
}

std::string FormatRFC3339(const CalendarTime& time) {
  const CalendarFields f = LocalFields(time);
  std::string text =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", f.year, f.month, f.day, f.hour, f.minute, f.second);
  // The nonzero test also guarantees a digit at which the trimming stops: 250'000'000 becomes
  // "25".
  if (time.nanos != 0) {
    std::string fraction = fmt::format("{:09}", time.nanos);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  if (time.offsetSeconds == 0) return text + "Z";
  const int minutes = time.offsetSeconds / 60;
  // The sign is split off first because / and % would both carry it: -90 minutes has to print as
  // -01:30.
  const int magnitude = minutes < 0 ? -minutes : minutes;
  return text + fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

}  // namespace velmora::platform
