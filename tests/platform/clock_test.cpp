/*
 * Checks calendar time in two ways: RFC 3339 text converted to and from numbers, and the current
 * time read from either a settable calendar or the system. ParseRFC3339 yields one 64-bit count of
 * nanoseconds since 1970, while ParseRFC3339Time keeps seconds, nanoseconds and offset apart and
 * so covers years 1 to 9999. The settable calendar follows the installed clock; both are
 * process-wide, so the test that sets them puts them back before it ends.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::platform {
namespace {

TEST(CalendarTest, ParsesRfc3339TimesAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> unixSeconds;
  };
  // An offset is subtracted to reach UTC: 18:00 at +09:00 is 09:00, and 23:30 at -09:30 is 09:00
  // on the next day, hence the shared 1775034000.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-04-01T09:00:00Z", 1775034000},
      {"2026-04-01T18:00:00+09:00", 1775034000},
      {"2026-03-31T23:30:00-09:30", 1775034000},
      {"2024-02-29t00:00:00z", 1709164800},
      {"2026-04-01 09:00:00Z", 1775034000},
      {"2026-02-29T00:00:00Z", std::nullopt},
      {"2026-04-01T24:00:00Z", std::nullopt},
      {"2026-04-01T09:00:00", std::nullopt},
      {"2026-04-01", std::nullopt},
      {"2026-04-01T09:00:00Zjunk", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseRFC3339(c.text);
    if (!c.unixSeconds) {
      EXPECT_FALSE(parsed.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, *c.unixSeconds * 1'000'000'000) << c.text;
  }
  EXPECT_EQ(ParseRFC3339("1970-01-01T00:00:01.25Z"), 1'250'000'000);
}

TEST(CalendarTest, AVirtualCalendarAdvancesExactlyWithTheTicks) {
  VirtualClock clock;
  SetClock(&clock);
  for (int i = 0; i < 10; ++i) clock.AdvanceTick();  // a reading that is not zero
  // The set time holds from the current tick, so the ten ticks already counted must not show in
  // the next reading.
  SetVirtualCalendar(1'000 * 1'000'000'000LL);
  EXPECT_EQ(CalendarNowNanos(), 1'000 * 1'000'000'000LL);
  // At 60 ticks a second, 120 ticks are exactly 2 s. Adding a truncated 16,666,666 ns per tick
  // would end 80 ns short.
  for (int i = 0; i < 120; ++i) clock.AdvanceTick();
  EXPECT_EQ(CalendarNowNanos(), 1'002 * 1'000'000'000LL);
  SetVirtualCalendar(std::nullopt);
  EXPECT_GT(CalendarNowNanos(), 1'700'000'000LL * 1'000'000'000LL) << "the system's calendar again";
  // The clock is a local variable, so it is uninstalled before it goes out of scope.
  SetClock(nullptr);
}

TEST(CalendarTest, TimesWithOffsetsAndFractionsReadBackAsWritten) {
  struct Case {
    const char* text;
    std::int64_t unixSeconds;
    std::int32_t nanos;
    std::int32_t offsetSeconds;
  };
  // Seconds round down and nanos count upward from them, so the last nanosecond before 1970 is -1
  // and 999999999.
  const Case cases[] = {
      {"2025-03-07T09:05:00.123456789+09:00", 1741305900, 123456789, 9 * 3600},
      {"2025-03-07T09:05:00.5-03:30", 1741350900, 500000000, -(3 * 3600 + 30 * 60)},
      {"2025-03-07T09:05:00.000000001Z", 1741338300, 1, 0},
      {"1969-12-31T23:59:59.999999999Z", -1, 999999999, 0},
      {"0001-01-01T00:00:00Z", CalendarTime::kYearOne, 0, 0},
      {"9999-12-31T23:59:59.9+23:59", 253402300799 - (23 * 3600 + 59 * 60), 900000000, 23 * 3600 + 59 * 60},
      {"2024-02-29T00:00:00-00:01", 1709164860, 0, -60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseRFC3339Time(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, (CalendarTime{c.unixSeconds, c.nanos, c.offsetSeconds}));
    EXPECT_EQ(FormatRFC3339(*parsed), c.text);
  }
  // Other spellings of the same time are written in the one form.
  const std::pair<const char*, const char*> spellings[] = {
      {"2025-03-07t09:05:00.120z", "2025-03-07T09:05:00.12Z"},
      {"2025-03-07 09:05:00.000+00:00", "2025-03-07T09:05:00Z"},
      {"2025-03-07T09:05:00.1234567891234+01:00", "2025-03-07T09:05:00.123456789+01:00"},
  };
  for (const auto& [text, written] : spellings) {
    const auto parsed = ParseRFC3339Time(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(FormatRFC3339(*parsed), written);
  }
  EXPECT_FALSE(ParseRFC3339Time("2025-03-07T09:05:00.+09:00").has_value());
  EXPECT_FALSE(ParseRFC3339Time("2025-03-07T09:05:00+0900").has_value());
}

TEST(CalendarTest, NanosecondTimesOutsideTheirRangeAreRefusedNotWrapped) {
  EXPECT_FALSE(ParseRFC3339("9999-12-31T23:59:59Z").has_value());
  EXPECT_FALSE(ParseRFC3339("0001-01-01T00:00:00Z").has_value());
  // The signed 64-bit limit is about 9,223,372,036.85 s either side of 1970; these two times lie
  // just inside it.
  EXPECT_EQ(ParseRFC3339("2262-04-11T23:47:15Z"), 9'223'372'035LL * 1'000'000'000);
  EXPECT_EQ(ParseRFC3339("1677-09-21T00:12:45Z"), -9'223'372'035LL * 1'000'000'000);
}

TEST(CalendarTest, InstantsCompareAcrossOffsetsAndLocalFieldsFollowTheOffset) {
  const auto time = [](const char* text) { return ParseRFC3339Time(text).value(); };
  EXPECT_TRUE(IsBefore(time("2025-03-07T10:00:00+09:00"), time("2025-03-07T05:00:00Z")));
  // Both sides are the same instant, so neither is before the other, whichever way round they are
  // given.
  EXPECT_FALSE(IsBefore(time("2025-03-07T09:00:00+09:00"), time("2025-03-07T00:00:00Z")));
  EXPECT_FALSE(IsBefore(time("2025-03-07T00:00:00Z"), time("2025-03-07T09:00:00+09:00")));
  EXPECT_TRUE(IsBefore(time("2025-03-07T00:00:00.1Z"), time("2025-03-07T00:00:00.2Z")));
  EXPECT_TRUE(IsBefore(time("1969-12-31T23:59:59.9Z"), time("1970-01-01T00:00:00Z")));

  const CalendarFields f = LocalFields(time("2026-01-01T05:04:03.9+09:00"));
  EXPECT_EQ((std::vector<int>{f.year, f.month, f.day, f.hour, f.minute, f.second}),
            (std::vector<int>{2026, 1, 1, 5, 4, 3}));
  // In UTC this is 1970-01-01T00:29:59, or 1799 s. Adding the offset of -1800 gives -1, which must
  // round down to the previous day, not toward zero.
  const CalendarFields g = LocalFields(time("1969-12-31T23:59:59-00:30"));
  EXPECT_EQ((std::vector<int>{g.year, g.month, g.day, g.hour, g.minute, g.second}),
            (std::vector<int>{1969, 12, 31, 23, 59, 59}));
}

}  // namespace
}  // namespace velmora::platform
