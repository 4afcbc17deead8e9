#pragma once
// Rich text of messages and choices: a page mark {page}, a pause {wait:N} and a size span
// {size:N}text{/size}. A text is parsed into segments, each wrapped to a width by the Unicode
// line breaking rules and drawn on lines of its own.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"

namespace velmora::ui {

struct TextSegment {
  std::string Text;
  double FontSize = 0;
  bool IsWait = false;
  double WaitTime = 0;
  bool operator==(const TextSegment&) const = default;
};

struct ParsedText {
  std::vector<TextSegment> Segments;
  bool HasPage = false;
};

[[nodiscard]] ParsedText ParseTextTags(std::string_view text, double defaultSize);

// A message as the message window types it: the texts of its segments joined into one text,
// the pauses left out, so that a pause never breaks a line (nor a size span its sentence).
[[nodiscard]] std::string MessageText(const ParsedText& parsed);

// Lines of at most maxWidth pixels; '\n' starts a new line. Lines break only where the Unicode
// line breaking rules allow (between words, between ideographs, never before closing
// punctuation or after opening brackets), and an ellipsis or dash stays with the text it
// follows; a word wider than a whole line breaks between characters. Spaces where a line
// breaks are dropped.
[[nodiscard]] std::vector<std::string> WrapText(std::string_view text, int maxWidth, platform::FontFace& face);

// The first prefixBytes bytes of text, on the lines the whole text wraps to: a typewriter that
// shows the text character by character never moves a half-typed word to the next line.
[[nodiscard]] std::vector<std::string> WrapTextPrefix(std::string_view text, std::size_t prefixBytes, int maxWidth,
                                                      platform::FontFace& face);

// A parsed text laid out once: its lines with their face size and top (from the block's top).
struct TextLine {
  std::string Text;
  int FontSize = 0;
  double Top = 0;
};
struct TextLayout {
  std::vector<TextLine> Lines;
  double Height = 0;
};

inline constexpr std::size_t kAllCharacters = std::numeric_limits<std::size_t>::max();

// Wraps each segment from the left edge on lines of its own. With shownCharacters, only that
// many first code points of the segments' texts are kept, on the lines of the whole text.
[[nodiscard]] TextLayout LayoutParsedText(const ParsedText& parsed, int maxWidth, platform::FontSource& font,
                                          std::size_t shownCharacters = kAllCharacters);
// Draws a layout with its top-left at (x, y); returns the y below the last line.
double DrawTextLayout(platform::Image& target, const TextLayout& layout, int x, int y, platform::FontSource& font,
                      platform::ColorScale color);

// Lays out and draws in one go; returns the y below the last line.
double DrawParsedTextWithWrapping(platform::Image& target, const ParsedText& parsed, int x, int y, int maxWidth,
                                  platform::FontSource& font, platform::ColorScale color);

// The height DrawParsedTextWithWrapping would use.
[[nodiscard]] double ParsedTextHeight(const ParsedText& parsed, int maxWidth, platform::FontSource& font);

}  // namespace velmora::ui
