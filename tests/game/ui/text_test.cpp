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

TEST_F(WrapTest, BreaksBetweenWordsAndNeverBeforeClosingPunctuation) {
  using Lines = std::vector<std::string>;
  // Widths are given as the width of a sample text, so the cases hold for any font metrics.
  const struct {
    const char* text;
    const char* widthOf;
    int widthDelta;
    Lines lines;
  } cases[] = {
      // Latin words stay whole; the space at a break is not drawn at either end.
      {"morning run", "morning r", 0, {"morning", "run"}},
      {"morning run", "morning run", 0, {"morning run"}},  // exactly as wide as the maximum
      {"morning run", "morning run", -1, {"morning", "run"}},
      {"ab  cd", "ab c", 0, {"ab", "cd"}},
      {"a, b. c", "a, b.", 0, {"a, b.", "c"}},
      {"well-known", "well-kn", 0, {"well-", "known"}},
      // A word longer than the whole line breaks between characters, after what fits.
      {"abcdefgh", "abc", 0, {"abc", "def", "gh"}},
      {"a abcdefgh", "abc", 0, {"a", "abc", "def", "gh"}},
      // Spaces that the text starts with, or ends with, are kept as written.
      {"  ab", "  ab", 0, {"  ab"}},
      {"ab  ", "ab", 0, {"ab  "}},
      // Ideographs break anywhere, but closing punctuation stays with what precedes it and
      // an opening bracket with what follows.
      {"あいう", "あいう", 0, {"あいう"}},
      {"あいう", "あいう", -1, {"あい", "う"}},
      {"あいう、えお", "あいう", 0, {"あい", "う、え", "お"}},
      {"あい。」うえ", "あいう", 0, {"あ", "い。」", "うえ"}},
      {"あい「うえ", "あいう", 0, {"あい", "「うえ"}},
      {"あい？えお", "あいう", 0, {"あい？", "えお"}},
      {"今日，世界！", "今日，", 0, {"今日，", "世界！"}},
      {"今日，世界！", "今日", 0, {"今", "日，", "世", "界！"}},
      // Two-em ellipses and dashes are never split, and never start a line after the text
      // they follow; after a space they may (the start of a sentence).
      {"あい……う", "あいう", 0, {"あ", "い……", "う"}},
      {"ああ——いい", "あああ", 0, {"あ", "あ——", "いい"}},
      {"あい。……う", "あいうえ", 0, {"あ", "い。……", "う"}},
      {"ab—cd", "ab—c", 0, {"ab—", "cd"}},
      {"ab …cd", "ab …", -1, {"ab", "…cd"}},
      // Line feeds end lines; an empty source line is an empty line.
      {"one\n\ntwo\n", "one two", 0, {"one", "", "two", ""}},
      {"", "one", 0, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapText(c.text, face_->Advance(c.widthOf) + c.widthDelta, *face_), c.lines)
        << c.text << " at the width of " << c.widthOf << " " << c.widthDelta;
  }
  EXPECT_EQ(WrapText("ああ", 1, *face_), (Lines{"あ", "あ"})) << "a too-wide character gets its own line";
  EXPECT_EQ(WrapText("ab", 0, *face_), (Lines{"a", "b"}));
  EXPECT_EQ(WrapText("ab", -5, *face_), (Lines{"a", "b"}));
}

TEST_F(WrapTest, KeepsEveryByteOfMalformedText) {
  // Invalid UTF-8 is measured as U+FFFD but the bytes themselves are never lost or split.
  const std::string text = "a\xff\xfe b\xe3\x81 c\xf0";
  std::string joined;
  for (const std::string& line : WrapText(text, face_->Advance("a"), *face_)) joined += line;
  std::string withoutSpaces;
  for (char c : text) {
    if (c != ' ') withoutSpaces += c;
  }
  EXPECT_EQ(joined, withoutSpaces);
}

TEST_F(WrapTest, PrefixKeepsTheLinesOfTheWholeText) {
  using Lines = std::vector<std::string>;
  const int width = face_->Advance("morning r");
  const struct {
    const char* text;
    std::size_t prefix;
    Lines lines;
  } cases[] = {
      // While "run" is typed it already sits on the second line, where the whole text puts it.
      {"morning run", 3, {"mor"}},
      {"morning run", 7, {"morning"}},
      {"morning run", 8, {"morning"}},
      {"morning run", 9, {"morning", "r"}},
      {"morning run", 11, {"morning", "run"}},
      {"morning run", 99, {"morning", "run"}},
      {"abc\n\ndef", 3, {"abc"}},
      {"abc\n\ndef", 4, {"abc", ""}},
      {"abc\n\ndef", 5, {"abc", "", ""}},
      {"abc\n\ndef", 6, {"abc", "", "d"}},
      {"", 0, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapTextPrefix(c.text, c.prefix, width, *face_), c.lines) << c.text << " " << c.prefix;
  }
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

TEST_F(WrapTest, LayoutShowsTheFirstCharactersOnTheirFinalLines) {
  const ParsedText parsed = ParseTextTags("x{wait:1}{size:32}big{/size}y", 24);
  const auto big = source_->Face(32).value();
  const int bigLine = big->Metrics().lineGap + big->Metrics().ascent + big->Metrics().descent;
  const auto texts = [](const TextLayout& layout) {
    std::vector<std::pair<std::string, int>> out;
    for (const TextLine& line : layout.Lines) out.emplace_back(line.Text, line.FontSize);
    return out;
  };
  using Expected = std::vector<std::pair<std::string, int>>;
  const TextLayout all = LayoutParsedText(parsed, 672, *source_);
  EXPECT_EQ(texts(all), (Expected{{"x", 24}, {"big", 32}, {"y", 24}}));
  EXPECT_DOUBLE_EQ(all.Height, 28 + bigLine + 28);
  EXPECT_DOUBLE_EQ(all.Lines[2].Top, 28 + bigLine);
  const TextLayout two = LayoutParsedText(parsed, 672, *source_, 2);
  EXPECT_EQ(texts(two), (Expected{{"x", 24}, {"b", 32}}));
  EXPECT_DOUBLE_EQ(two.Height, 28 + bigLine);
  EXPECT_TRUE(LayoutParsedText(parsed, 672, *source_, 0).Lines.empty());
  EXPECT_EQ(texts(LayoutParsedText(parsed, 672, *source_, 5)), texts(all));
}

// A character the font lacks is laid out at the advance of the fallback face of the same
// size: a line exactly that wide holds the text, one pixel less does not.
TEST_F(WrapTest, LaysOutFallbackCharactersAtTheirOwnAdvance) {
  auto bytes = platform::OpenDirectoryTree(VELMORA_CONTENT_DIR)->Read("fonts/fusion-pixel-12px-monospaced-zh_hans.ttf");
  const auto hans = platform::FontSource::Parse(std::move(*bytes)).value();
  source_->SetFallbacks({hans});
  for (const int size : {24, 16}) {
    SCOPED_TRACE(size);
    const int width = source_->Face(size).value()->Advance("あ") + hans->Face(size).value()->Advance("军ǎǎ");
    const ParsedText parsed = ParseTextTags("あ军ǎǎ", size);
    const auto texts = [&](int maxWidth) {
      std::vector<std::string> out;
      for (const TextLine& line : LayoutParsedText(parsed, maxWidth, *source_).Lines) out.push_back(line.Text);
      return out;
    };
    EXPECT_EQ(texts(width), (std::vector<std::string>{"あ军ǎǎ"}));
    EXPECT_EQ(texts(width - 1), (std::vector<std::string>{"あ军", "ǎǎ"}));
  }
}

}  // namespace
}  // namespace velmora::ui
