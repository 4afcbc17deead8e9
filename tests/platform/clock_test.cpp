#include "platform/clock.h"

#include <gtest/gtest.h>

namespace velmora::platform {
namespace {

TEST(CalendarTest, ParsesRfc3339TimesAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> unixSeconds;
  };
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
  SetVirtualCalendar(1'000 * 1'000'000'000LL);
  EXPECT_EQ(CalendarNowNanos(), 1'000 * 1'000'000'000LL);
  for (int i = 0; i < 120; ++i) clock.AdvanceTick();
  EXPECT_EQ(CalendarNowNanos(), 1'002 * 1'000'000'000LL);
  SetVirtualCalendar(std::nullopt);
  EXPECT_GT(CalendarNowNanos(), 1'700'000'000LL * 1'000'000'000LL) << "the system's calendar again";
  SetClock(nullptr);
}

}  // namespace
}  // namespace velmora::platform
