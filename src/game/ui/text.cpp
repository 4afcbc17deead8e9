#include "game/ui/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

std::vector<std::string> WrapText(std::string_view text, int maxWidth, platform::FontFace& face) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view source = text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    if (source.empty()) {
      lines.emplace_back();
    } else {
      std::string current;
      int currentWidth = 0;
      for (std::size_t i = 0; i < source.size();) {
        const std::size_t charStart = i;
        const char32_t c = platform::DecodeUtf8(source, i);
        const int width = currentWidth + face.AdvanceOf(c);
        if (width > maxWidth) {
          if (!current.empty()) lines.push_back(std::move(current));
          current.assign(source.substr(charStart, i - charStart));
          currentWidth = face.AdvanceOf(c);
        } else {
          current.append(source.substr(charStart, i - charStart));
          currentWidth = width;
        }
      }
      if (!current.empty()) lines.push_back(std::move(current));
    }
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

double DrawParsedTextWithWrapping(platform::Image& target, const ParsedText& parsed, int x, int y, int maxWidth,
                                  platform::FontSource& font, platform::ColorScale color) {
  double ly = y;
  for (const TextSegment& segment : parsed.Segments) {
    const auto face = FaceAt(font, segment.FontSize);
    if (!face) continue;  // a wait segment (size 0) adds a line of no height
    const int lineHeight = LineHeight(segment.FontSize, face.get());
    for (const std::string& line : WrapText(segment.Text, maxWidth, *face)) {
      face->Draw(target, line, static_cast<float>(x), static_cast<float>(ly), color);
      ly += lineHeight;
    }
  }
  return ly;
}

double ParsedTextHeight(const ParsedText& parsed, int maxWidth, platform::FontSource& font) {
  double height = 0;
  for (const TextSegment& segment : parsed.Segments) {
    const auto face = FaceAt(font, segment.FontSize);
    if (!face) continue;
    height += static_cast<double>(WrapText(segment.Text, maxWidth, *face).size()) * LineHeight(segment.FontSize, face.get());
  }
  return height;
}

}  // namespace velmora::ui
