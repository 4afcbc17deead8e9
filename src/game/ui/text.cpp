#include "game/ui/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

#include <linebreak.h>

namespace velmora::ui {

namespace {

struct Token {
  std::size_t start = 0, end = 0;
  bool isWait = false;
  double waitTime = 0;
  double size = 0;
  std::string_view inner;
};

// A run of digits and points read as a decimal number; 0 when it does not read (e.g. "1.2.3").
double ReadNumber(std::string_view digits) {
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

// At `at`, "{<name>:" then one or more digits/points then "}": the number's text and the end.
bool MatchNumberTag(std::string_view text, std::size_t at, std::string_view name, std::string_view& number,
                    std::size_t& end) {
  const std::string_view rest = text.substr(at);
  if (!rest.starts_with("{") || rest.substr(1, name.size()) != name || rest.size() < name.size() + 2 ||
      rest[name.size() + 1] != ':') {
    return false;
  }
  std::size_t i = name.size() + 2;
  const std::size_t first = i;
  while (i < rest.size() && ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == '.')) ++i;
  if (i == first || i >= rest.size() || rest[i] != '}') return false;
  number = rest.substr(first, i - first);
  end = at + i + 1;
  return true;
}

constexpr std::string_view kPage = "{page}";
constexpr std::string_view kSizeClose = "{/size}";

// Removes the wait tags from a size span's text: the span is drawn whole, so a pause inside
// it cannot happen, but its text must not show the tag.
std::string WithoutWaitTags(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::string_view number;
    std::size_t end = 0;
    if (MatchNumberTag(text, i, "wait", number, end)) {
      i = end;
      continue;
    }
    out += text[i++];
  }
  return out;
}

int LineHeight(double fontSize, platform::FontFace* face) {
  if (fontSize == 24) return 28;
  if (face == nullptr) return 0;
  const platform::FontMetrics& m = face->Metrics();
  return m.lineGap + m.ascent + m.descent;
}

std::shared_ptr<platform::FontFace> FaceAt(platform::FontSource& font, double size) {
  if (!(size >= 1) || size > 512) return nullptr;
  auto face = font.Face(static_cast<int>(std::lround(size)));
  return face ? *face : nullptr;
}

struct ByteRange {
  std::size_t begin = 0, end = 0;  // end exclusive
};

// Where the Unicode line breaking rules allow a line to end after each code point of `line`
// (one source line, no line feed). The buffers are kept between calls: texts are wrapped
// again whenever they change, and this spares the allocations.
struct BreakScratch {
  std::vector<utf32_t> codePoints;
  std::vector<std::size_t> offsets;  // byte offset of each code point, then the line's end
  std::vector<int> advances;
  std::vector<char> breaks;
};

void FindBreaks(std::string_view line, platform::FontFace& face, BreakScratch& s) {
  static std::once_flag initialised;
  std::call_once(initialised, init_linebreak);
  s.codePoints.clear();
  s.offsets.clear();
  s.advances.clear();
  for (std::size_t i = 0; i < line.size();) {
    s.offsets.push_back(i);
    // Malformed UTF-8 arrives as U+FFFD, so the library only ever sees valid code points.
    const char32_t c = platform::DecodeUtf8(line, i);
    // U+FFFF is the library's end-of-text mark: passed on, it stops the scan early and fails
    // an assertion (aborting the game); it breaks like the replacement character instead.
    s.codePoints.push_back(static_cast<utf32_t>(c == U'\uFFFF' ? U'\uFFFD' : c));
    s.advances.push_back(face.AdvanceOf(c));
  }
  s.offsets.push_back(line.size());
  s.breaks.assign(s.codePoints.size(), LINEBREAK_NOBREAK);
  if (!s.codePoints.empty()) {
    set_linebreaks_utf32(s.codePoints.data(), s.codePoints.size(), nullptr, s.breaks.data());
  }
  // One tailoring of the rules: ellipses and dashes never start a line after the text they
  // follow ("。……" or "word—" stay together), as Japanese, Chinese and English typesetting
  // all expect; the rules alone allow those breaks after closing punctuation or a letter.
  // After a space they still may, as the start of a sentence.
  for (std::size_t k = 1; k < s.codePoints.size(); ++k) {
    const utf32_t c = s.codePoints[k], before = s.codePoints[k - 1];
    const bool clinging = c == U'…' || c == U'‥' || c == U'—' || c == U'―';
    if (clinging && before != U' ' && before != U'\u3000' && s.breaks[k - 1] == LINEBREAK_ALLOWBREAK) {
      s.breaks[k - 1] = LINEBREAK_NOBREAK;
    }
  }
}

// Greedy filling of one source line starting at byte `base` of the text. The line is cut
// into units that end where a break is allowed; a unit's trailing spaces hang past the edge
// and are dropped when the line breaks there. A unit wider than a whole line is split
// between characters.
void WrapSourceLine(std::string_view line, std::size_t base, int maxWidth, platform::FontFace& face,
                    std::vector<ByteRange>& out) {
  thread_local BreakScratch s;
  FindBreaks(line, face, s);
  const std::size_t n = s.codePoints.size();
  std::size_t lineBegin = 0, visibleEnd = 0;  // code point indices
  long long lineWidth = 0;                    // includes the hanging spaces
  const auto emit = [&](std::size_t end) {
    if (end > lineBegin) out.push_back({base + s.offsets[lineBegin], base + s.offsets[end]});
  };
  for (std::size_t unit = 0; unit < n;) {
    std::size_t next = unit;
    // Mandatory breaks other than the line feed (a lone CR, U+2028) only allow a break here.
    while (next < n - 1 && s.breaks[next] != LINEBREAK_ALLOWBREAK && s.breaks[next] != LINEBREAK_MUSTBREAK) ++next;
    ++next;
    std::size_t contentEnd = next;
    while (contentEnd > unit && s.codePoints[contentEnd - 1] == U' ') --contentEnd;
    long long contentWidth = 0, spaceWidth = 0;
    for (std::size_t k = unit; k < contentEnd; ++k) contentWidth += s.advances[k];
    for (std::size_t k = contentEnd; k < next; ++k) spaceWidth += s.advances[k];

    if (lineBegin < unit && lineWidth + contentWidth > maxWidth) {
      emit(visibleEnd);  // nothing when the line held only spaces
      lineBegin = unit;
      lineWidth = 0;
    }
    if (lineBegin == unit && contentWidth > maxWidth) {
      for (std::size_t k = unit; k < contentEnd; ++k) {
        if (k > lineBegin && lineWidth + s.advances[k] > maxWidth) {
          emit(k);
          lineBegin = k;
          lineWidth = 0;
        }
        lineWidth += s.advances[k];
      }
    } else {
      lineWidth += contentWidth;
    }
    lineWidth += spaceWidth;
    visibleEnd = contentEnd;
    unit = next;
  }
  emit(n);  // the spaces at the very end of a source line are kept, as written
}

// Every output line of text as a byte range of it.
std::vector<ByteRange> WrapRanges(std::string_view text, int maxWidth, platform::FontFace& face) {
  std::vector<ByteRange> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    if (end == start) {
      lines.push_back({start, start});  // an empty source line is one empty line
    } else {
      WrapSourceLine(text.substr(start, end - start), start, maxWidth, face, lines);
    }
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

}  // namespace

ParsedText ParseTextTags(std::string_view input, double defaultSize) {
  ParsedText parsed;
  std::string text;
  text.reserve(input.size());
  for (std::size_t i = 0; i < input.size();) {
    if (input.substr(i).starts_with(kPage)) {
      parsed.HasPage = true;
      i += kPage.size();
    } else {
      text += input[i++];
    }
  }

  std::vector<Token> tokens;
  for (std::size_t i = 0; i < text.size();) {  // waits, left to right, not overlapping
    std::string_view number;
    std::size_t end = 0;
    if (MatchNumberTag(text, i, "wait", number, end)) {
      tokens.push_back({i, end, true, ReadNumber(number), 0, {}});
      i = end;
    } else {
      ++i;
    }
  }
  for (std::size_t i = 0; i < text.size();) {  // size spans, each closed by the first {/size}
    std::string_view number;
    std::size_t tagEnd = 0;
    if (MatchNumberTag(text, i, "size", number, tagEnd)) {
      const std::size_t close = text.find(kSizeClose, tagEnd);
      if (close != std::string::npos) {
        const std::size_t end = close + kSizeClose.size();
        tokens.push_back({i, end, false, 0, ReadNumber(number), std::string_view(text).substr(tagEnd, close - tagEnd)});
        i = end;
        continue;
      }
    }
    ++i;
  }
  std::stable_sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) { return a.start < b.start; });

  std::size_t a = 0;
  for (const Token& token : tokens) {
    // A tag inside an earlier span belongs to that span: skipping it never repeats text.
    if (token.start < a) continue;
    if (token.start > a) parsed.Segments.push_back({text.substr(a, token.start - a), defaultSize, false, 0});
    if (token.isWait) {
      parsed.Segments.push_back({"", 0, true, token.waitTime});
    } else {
      parsed.Segments.push_back({WithoutWaitTags(token.inner), token.size, false, 0});
    }
    a = token.end;
  }
  if (a < text.size()) parsed.Segments.push_back({text.substr(a), defaultSize, false, 0});
  return parsed;
}

std::string MessageText(const ParsedText& parsed) {
  std::string text;
  for (const TextSegment& segment : parsed.Segments) {
    if (!segment.IsWait) text += segment.Text;
  }
  return text;
}

std::vector<std::string> WrapText(std::string_view text, int maxWidth, platform::FontFace& face) {
  return WrapTextPrefix(text, text.size(), maxWidth, face);
}

std::vector<std::string> WrapTextPrefix(std::string_view text, std::size_t prefixBytes, int maxWidth,
                                        platform::FontFace& face) {
  std::vector<std::string> lines;
  for (const ByteRange& line : WrapRanges(text, maxWidth, face)) {
    // A line that starts where the prefix ends is shown (empty) only when the prefix has
    // already begun it with a line feed; a wrapped line appears with its first character.
    const bool startsSourceLine = line.begin == 0 || text[line.begin - 1] == '\n';
    if (line.begin > prefixBytes || (line.begin == prefixBytes && !startsSourceLine)) break;
    lines.emplace_back(text.substr(line.begin, std::min(line.end, prefixBytes) - line.begin));
  }
  return lines;
}

TextLayout LayoutParsedText(const ParsedText& parsed, int maxWidth, platform::FontSource& font,
                            std::size_t shownCharacters) {
  TextLayout layout;
  std::size_t remaining = shownCharacters;
  for (const TextSegment& segment : parsed.Segments) {
    if (remaining == 0) break;
    const auto face = FaceAt(font, segment.FontSize);
    if (!face) continue;  // a wait segment (size 0) adds a line of no height
    const int lineHeight = LineHeight(segment.FontSize, face.get());
    std::size_t shownBytes = segment.Text.size();
    if (remaining != kAllCharacters) {
      std::size_t i = 0;
      for (; i < segment.Text.size() && remaining > 0; --remaining) platform::DecodeUtf8(segment.Text, i);
      shownBytes = i;
    }
    for (std::string& line : WrapTextPrefix(segment.Text, shownBytes, maxWidth, *face)) {
      layout.Lines.push_back({std::move(line), face->Size(), layout.Height});
      layout.Height += lineHeight;
    }
  }
  return layout;
}

double DrawTextLayout(platform::Image& target, const TextLayout& layout, int x, int y, platform::FontSource& font,
                      platform::ColorScale color) {
  for (const TextLine& line : layout.Lines) {
    const auto face = font.Face(line.FontSize);
    if (face) (*face)->Draw(target, line.Text, static_cast<float>(x), static_cast<float>(y + line.Top), color);
  }
  return y + layout.Height;
}

double DrawParsedTextWithWrapping(platform::Image& target, const ParsedText& parsed, int x, int y, int maxWidth,
                                  platform::FontSource& font, platform::ColorScale color) {
  return DrawTextLayout(target, LayoutParsedText(parsed, maxWidth, font), x, y, font, color);
}

double ParsedTextHeight(const ParsedText& parsed, int maxWidth, platform::FontSource& font) {
  return LayoutParsedText(parsed, maxWidth, font).Height;
}

}  // namespace velmora::ui
