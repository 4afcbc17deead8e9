// Rich text of messages and names: the tags ({size:N}, {wait:S}, {page}...) parsed, then laid out
// and wrapped with the game's font, loaded once from the built-in content. The first two bytes
// choose the width of the box and how many characters a typewriter has shown; the rest is the
// text. The typewriter's layout is drawn too, with SDL's software renderer into a picture of
// the message box's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "fuzz_common.h"
#include "game/ui/text.h"
#include "platform/file_tree.h"
#include "platform/font.h"
#include "platform/graphics.h"

namespace {

velmora::platform::FontSource& Font() {
  static const std::shared_ptr<velmora::platform::FontSource> font = [] {
    auto bytes = velmora::platform::BuiltInTree().Read("fonts/PixelMplus12-Regular.ttf");
    if (!bytes) std::abort();
    auto source = velmora::platform::FontSource::Parse(std::move(*bytes));
    if (!source) std::abort();
    return *source;
  }();
  return *font;
}

// The renderer and the picture drawn on, made once; the glyph atlases fill as glyphs appear.
velmora::platform::Image& Canvas() {
  static const auto graphics = velmora::platform::Graphics::CreateHeadless();
  static const velmora::platform::ImagePtr canvas = [] {
    if (!graphics) std::abort();
    auto image = velmora::platform::Image::Create(700, 140);
    if (!image) std::abort();
    return *image;
  }();
  return *canvas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::SilenceLog();
  if (size < 2) return 0;
  const int maxWidth = 1 + data[0] * 4;  // 1 ... 1021 pixels
  const std::size_t shown = data[1] == 255 ? ui::kAllCharacters : data[1];
  const std::string_view text = fuzz::AsText(data + 2, size - 2);

  const ui::ParsedText parsed = ui::ParseTextTags(text, 24);
  (void)ui::LayoutParsedText(parsed, maxWidth, Font());
  const ui::TextLayout typed = ui::LayoutParsedText(parsed, maxWidth, Font(), shown);
  (void)ui::DrawTextLayout(Canvas(), typed, 10, 10, Font(), platform::ColorScale{});
  (void)ui::ParsedTextHeight(parsed, maxWidth, Font());
  if (auto face = Font().Face(24)) {
    (void)ui::WrapText(text, maxWidth, **face);
    // The typewriter stops between code points: the bytes of the first `shown` of them.
    std::size_t prefix = 0;
    for (std::size_t count = 0; prefix < text.size(); ++prefix) {
      if ((static_cast<unsigned char>(text[prefix]) & 0xC0) != 0x80 && count++ == shown) break;
    }
    (void)ui::WrapTextPrefix(text, prefix, maxWidth, **face);
  }
  return 0;
}
