#include "game/ui/text.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace velmora::ui {
namespace {

TextSegment Text(const char* text, double size = 24) { return {text, size, false, 0}; }
TextSegment Wait(double seconds) { return {"", 0, true, seconds}; }

TEST(ParseTextTagsTest, SplitsTextIntoSegments) {
  const struct {
    const char* in;
    std::vector<TextSegment> segments;
    bool hasPage;
  } cases[] = {
      {"abc{wait:0.5}def", {Text("abc"), Wait(0.5), Text("def")}, false},
      {"{wait:1}start", {Wait(1), Text("start")}, false},
      {"end{wait:2}", {Text("end"), Wait(2)}, false},
      {"x{size:32}big{/size}y", {Text("x"), Text("big", 32), Text("y")}, false},
      {"{size:32}two\nlines{/size}", {Text("two\nlines", 32)}, false},
      {"{size:30}a{/size}{size:18}b{/size}", {Text("a", 30), Text("b", 18)}, false},
      {"x{size:32}no close", {Text("x{size:32}no close")}, false},
      {"one{page}two{page}", {Text("onetwo")}, true},
      {"{pause} {wait:} {wait:x} {size:}a{/size}", {Text("{pause} {wait:} {wait:x} {size:}a{/size}")}, false},
      {"{wait:1.2.3}", {Wait(0)}, false},
      {"plain", {Text("plain")}, false},
      {"", {}, false},
      {"{page}", {}, true},
      {"a{wait:0.5}{wait:0.25}b", {Text("a"), Wait(0.5), Wait(0.25), Text("b")}, false},
      {"{size:20}a{/size}b{/size}", {Text("a", 20), Text("b{/size}")}, false},
  };
  for (const auto& c : cases) {
    const ParsedText parsed = ParseTextTags(c.in, 24);
    EXPECT_EQ(parsed.Segments, c.segments) << c.in;
    EXPECT_EQ(parsed.HasPage, c.hasPage) << c.in;
  }
}

TEST(ParseTextTagsTest, NestedTagsNeverRepeatOrLoseText) {
  // A pause inside a size span belongs to the span: its text shows once, without the tag.
  EXPECT_EQ(ParseTextTags("a{size:30}b{wait:1}c{/size}d", 24).Segments,
            (std::vector<TextSegment>{Text("a"), Text("bc", 30), Text("d")}));
  // Two spans where the second starts inside the first: the first one wins.
  EXPECT_EQ(ParseTextTags("{size:30}a{size:20}b{/size}c{/size}", 24).Segments,
            (std::vector<TextSegment>{Text("a{size:20}b", 30), Text("c{/size}")}));
}

class WrapTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto bytes = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read("fonts/PixelMplus12-Regular.ttf");
    source_ = platform::FontSource::Parse(std::move(*bytes)).value();
    face_ = source_->Face(24).value();
  }
  std::shared_ptr<platform::FontSource> source_;
  std::shared_ptr<platform::FontFace> face_;
};

TEST_F(WrapTest, WrapsPerCharacterAndKeepsExactWidthLines) {
  const int three = face_->Advance("あいう");
  EXPECT_EQ(WrapText("あいう", three, *face_), (std::vector<std::string>{"あいう"}));
  EXPECT_EQ(WrapText("あいう", three - 1, *face_), (std::vector<std::string>{"あい", "う"}));
  EXPECT_EQ(WrapText("ab cd", face_->Advance("ab c"), *face_), (std::vector<std::string>{"ab c", "d"}));
  EXPECT_EQ(WrapText("one\n\ntwo\n", 600, *face_), (std::vector<std::string>{"one", "", "two", ""}));
  EXPECT_EQ(WrapText("", 600, *face_), (std::vector<std::string>{""}));
  EXPECT_EQ(WrapText("ああ", 1, *face_), (std::vector<std::string>{"あ", "あ"})) << "a too-wide character gets its own line";
}

TEST_F(WrapTest, DrawsSegmentsOnTwentyEightPixelLines) {
  Screen().Fill({0, 0, 0, 255});
  const ParsedText parsed = ParseTextTags("x{size:32}big{/size}y", 24);
  const double bottom = DrawParsedTextWithWrapping(Screen(), parsed, 16, 412, 672, *source_, {1, 1, 1, 1});
  const auto big = source_->Face(32).value();
  const int bigLine = big->Metrics().lineGap + big->Metrics().ascent + big->Metrics().descent;
  EXPECT_DOUBLE_EQ(bottom, 412 + 28 + bigLine + 28);
  EXPECT_DOUBLE_EQ(ParsedTextHeight(parsed, 672, *source_), 28 + bigLine + 28);
  // Each segment starts its own line at the left edge: ink in all three line boxes.
  const auto inkIn = [&](int top, int height) {
    for (int y = top; y < top + height; ++y) {
      for (int x = 16; x < 80; ++x) {
        if (testing::PixelAt(Screen(), x, y).r > 0) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inkIn(412, 28));
  EXPECT_TRUE(inkIn(440, bigLine));
  EXPECT_TRUE(inkIn(440 + bigLine, 28));
  EXPECT_DOUBLE_EQ(ParsedTextHeight(ParseTextTags("line\n", 24), 672, *source_), 56);
  EXPECT_DOUBLE_EQ(ParsedTextHeight(ParseTextTags("a{wait:1}b", 24), 672, *source_), 56);
}

}  // namespace
}  // namespace velmora::ui
