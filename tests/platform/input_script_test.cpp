/*
 * Checks the text format that replays input at given ticks. A script is parsed first; then, for
 * each tick from 0 upwards, Apply hands that tick's events to an InputCollector and NextTick turns
 * them into a state. Apply has to come before NextTick in each round, so that entry n of the
 * collected vector is the state of tick n. Malformed lines and unreadable paths must come back as
 * errors.
 */
#include "platform/input_script.h"

#include <gtest/gtest.h>

namespace velmora::platform {
namespace {

TEST(InputScriptTest, AppliesEventsAtTheirTicks) {
  auto script = ParseInputScriptText(
      "# header comment\n"
      "0 move 5 6\n"
      "2 tap 100 200   # a click\n"
      "3 press 10 20\n"
      "5 release\n"
      "5 wheel -2.5\n"
      "6 key Enter\n"
      "7 text 山田 # kept: part of the text\n");
  ASSERT_TRUE(script.has_value()) << script.error().message;
  // The comment line is not counted, and a tap is one event although it both presses and releases.
  EXPECT_EQ(script->Size(), 7u);
  platform::InputCollector collector;
  std::vector<platform::InputState> ticks;
  for (long long tick = 0; tick < 8; ++tick) {
    script->Apply(tick, collector);
    // The vector stores a copy, so earlier states stay as they were when the collector moves on.
    ticks.push_back(collector.NextTick());
  }
  EXPECT_EQ(ticks[0].cursorX, 5);
  EXPECT_TRUE(ticks[2].leftJustPressed && ticks[2].leftJustReleased);
  EXPECT_EQ(ticks[2].cursorX, 100);
  EXPECT_TRUE(ticks[3].leftJustPressed && ticks[3].leftPressed);
  EXPECT_TRUE(ticks[4].leftPressed && !ticks[4].leftJustPressed);
  EXPECT_TRUE(ticks[5].leftJustReleased && !ticks[5].leftPressed);
  // A release has no coordinates, so the cursor stays where the press on tick 3 put it.
  EXPECT_EQ(ticks[5].cursorX, 10);
  EXPECT_DOUBLE_EQ(ticks[5].wheelY, -2.5);
  EXPECT_TRUE(ticks[6].IsKeyJustPressed(platform::Key::Enter));
  EXPECT_EQ(ticks[6].KeyHeldTicks(platform::Key::Enter), 1);
  EXPECT_EQ(ticks[7].typedText, "山田 # kept: part of the text");
}

TEST(InputScriptTest, ReadsTheRightButtonAndTheStorysKeys) {
  auto script = ParseInputScriptText("1 rightclick 40 50\n2 key H\n2 keydown Ctrl\n3 key A\n4 keyup Ctrl\n");
  ASSERT_TRUE(script.has_value()) << script.error().message;
  platform::InputCollector collector;
  std::vector<platform::InputState> ticks;
  for (long long tick = 0; tick < 5; ++tick) {
    script->Apply(tick, collector);
    ticks.push_back(collector.NextTick());
  }
  EXPECT_TRUE(ticks[1].rightJustPressed);
  EXPECT_EQ(ticks[1].cursorX, 40);
  EXPECT_FALSE(ticks[1].leftJustPressed);
  EXPECT_FALSE(ticks[2].rightJustPressed);
  EXPECT_TRUE(ticks[2].IsKeyJustPressed(platform::Key::H));
  // Ctrl went down on tick 2, which counts as 1, so tick 3 is its second held tick.
  EXPECT_EQ(ticks[3].KeyHeldTicks(platform::Key::Ctrl), 2);
  EXPECT_TRUE(ticks[3].IsKeyJustPressed(platform::Key::A));
  EXPECT_EQ(ticks[4].KeyHeldTicks(platform::Key::Ctrl), 0);
  EXPECT_FALSE(ParseInputScriptText("1 rightclick 40").has_value());
}

TEST(InputScriptTest, RejectsMalformedLinesWithTheirNumber) {
  const char* bad[] = {"x tap 1 2", "1 tap 1", "1 tap a b", "1 key Shift", "1 jump", "-1 release", "1 release 3", "1"};
  for (const char* line : bad) {
    const auto script = ParseInputScriptText(std::string("0 release\n") + line);
    ASSERT_FALSE(script.has_value()) << line;
    EXPECT_TRUE(script.error().message.starts_with("input line 2:")) << script.error().message;
  }
}

TEST(InputScriptTest, ReadsCrlfLinesAByteOrderMarkAndHeldKeysAndCompositions) {
  auto script = ParseInputScriptText(
      "\xEF\xBB\xBF"
      "0 keydown Backspace\r\n"
      "3 keyup Backspace\r\n"
      "4 compose にほ\r\n"
      "5 compose\r\n"
      "5 text 日本\r\n");
  ASSERT_TRUE(script.has_value()) << script.error().message;
  platform::InputCollector collector;
  std::vector<platform::InputState> ticks;
  for (long long tick = 0; tick < 6; ++tick) {
    script->Apply(tick, collector);
    ticks.push_back(collector.NextTick());
  }
  std::vector<int> held;
  for (const auto& tick : ticks) held.push_back(tick.KeyHeldTicks(platform::Key::Backspace));
  // The tick of the press already counts as 1, and the tick of the release counts as 0.
  EXPECT_EQ(held, (std::vector<int>{1, 2, 3, 0, 0, 0}));
  EXPECT_EQ(ticks[4].composingText, "にほ");
  // Counted in characters: the same text is 6 bytes long in UTF-8.
  EXPECT_EQ(ticks[4].composingCursor, 2);
  // A compose line without text ends the composition.
  EXPECT_EQ(ticks[5].composingText, "");
  EXPECT_EQ(ticks[5].typedText, "日本") << "no carriage return left in the text";
}

TEST(InputScriptTest, AFileThatIsNotARegularFileIsRefused) {
  // The root path exists but is a directory, unlike the missing file below.
  const auto folder = ParseInputScript("/");
  ASSERT_FALSE(folder.has_value());
  EXPECT_NE(folder.error().message.find("not a readable file"), std::string::npos);
  EXPECT_FALSE(ParseInputScript("/nonexistent/input.txt").has_value());
}

}  // namespace
}  // namespace velmora::platform
