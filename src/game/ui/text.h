#pragma once
// Rich text of messages and choices: a page mark {page}, a pause {wait:N} and a size span
// {size:N}text{/size}. A text is parsed into segments, each wrapped per character to a width
// and drawn on lines of its own.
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

// Lines of at most maxWidth pixels, broken between any two characters; '\n' starts a new line.
[[nodiscard]] std::vector<std::string> WrapText(std::string_view text, int maxWidth, platform::FontFace& face);

// Draws each segment from the left edge on new lines; returns the y below the last line.
double DrawParsedTextWithWrapping(platform::Image& target, const ParsedText& parsed, int x, int y, int maxWidth,
                                  platform::FontSource& font, platform::ColorScale color);

// The height DrawParsedTextWithWrapping would use.
[[nodiscard]] double ParsedTextHeight(const ParsedText& parsed, int maxWidth, platform::FontSource& font);

}  // namespace velmora::ui
