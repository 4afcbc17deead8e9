#include "platform/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora::platform {

struct FontFace::Native {
  explicit Native(TTF_Font* opened) : font(opened) {}
  ~Native() { TTF_CloseFont(font); }
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;
  TTF_Font* font;
};

namespace {
// Atlas pages grow: a face that draws a few dozen glyphs needs a small page, one that draws
// thousands of ideographs gets large ones.
constexpr int kFirstPageSize = 256;
constexpr int kPageSize = 1024;
constexpr char32_t kReplacement = 0xFFFD;

// Every face's atlas counts against one budget, so that glyphs of many sizes and fonts together
// stay within it. Fonts are drawn from one thread (the game's); the ledger is never destroyed, so
// faces that outlive static destruction may still leave it.
struct AtlasLedger {
  std::vector<FontFace*> faces;
  std::size_t bytes = 0;
  std::uint64_t clock = 0;  // advances on every Draw; faces remember when they last drew
  bool fontsRead = false;   // a face read its font file since FontsReadSinceLook last looked
};
AtlasLedger& Ledger() {
  static AtlasLedger& ledger = *new AtlasLedger;
  return ledger;
}

bool EnsureTtf() {
  static const bool ok = TTF_Init() == 0;
  return ok;
}
}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07;
  else {
    ++i;
    return kReplacement;
  }
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t CodePointPrefixBytes(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) DecodeUtf8(text, i);
  return i;
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    DecodeUtf8(text, i);
    ++count;
  }
  return count;
}

Result<std::shared_ptr<FontSource>> FontSource::Parse(Bytes bytes) {
  auto owned = std::make_shared<const Bytes>(std::move(bytes));
  const std::span<const std::uint8_t> data(*owned);
  return Open(std::move(owned), data);
}

Result<std::shared_ptr<FontSource>> FontSource::ParseUnowned(std::span<const std::uint8_t> bytes) {
  return Open(nullptr, bytes);
}

Result<std::shared_ptr<FontSource>> FontSource::Open(std::shared_ptr<const Bytes> owned,
                                                     std::span<const std::uint8_t> data) {
  if (!EnsureTtf()) return Fail("font engine: {}", TTF_GetError());
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Fail("parse font: too large");
  // Open once to prove the bytes are a font; faces open their own handles.
  SDL_RWops* ops = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  TTF_Font* probe = ops != nullptr ? TTF_OpenFontRW(ops, 1, 12) : nullptr;
  if (probe == nullptr) return Fail("parse font: {}", TTF_GetError());
  TTF_CloseFont(probe);
  return std::shared_ptr<FontSource>(new FontSource(std::move(owned), data));
}

Result<std::shared_ptr<FontFace>> FontSource::Face(int pixelSize) {
  if (auto existing = faces_.find(pixelSize); existing != faces_.end()) return existing->second;
  if (pixelSize <= 0) return Fail("invalid font size {}", pixelSize);
  SDL_RWops* ops = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  TTF_Font* font = ops != nullptr ? TTF_OpenFontRW(ops, 1, pixelSize) : nullptr;
  if (font == nullptr) return Fail("open font face: {}", TTF_GetError());
  auto face = std::make_shared<FontFace>(weak_from_this(), owned_, std::make_unique<FontFace::Native>(font), pixelSize);
  faces_[pixelSize] = face;
  return face;
}

FontFace::FontFace(std::weak_ptr<FontSource> source, std::shared_ptr<const Bytes> bytes, std::unique_ptr<Native> font,
                   int size)
    : source_(std::move(source)), bytes_(std::move(bytes)), font_(std::move(font)), size_(size) {
  TTF_SetFontHinting(font_->font, TTF_HINTING_LIGHT);
  metrics_.ascent = TTF_FontAscent(font_->font);
  metrics_.descent = -TTF_FontDescent(font_->font);
  metrics_.height = metrics_.ascent + metrics_.descent;
  metrics_.lineGap = std::max(0, TTF_FontLineSkip(font_->font) - metrics_.height);
  Ledger().faces.push_back(this);
  Ledger().fontsRead = true;
}

FontFace::~FontFace() {
  AtlasLedger& ledger = Ledger();
  ledger.bytes -= AtlasBytes();
  std::erase(ledger.faces, this);
}

std::size_t FontFace::TotalAtlasBytes() { return Ledger().bytes; }

std::size_t FontFace::OpenFaces() { return Ledger().faces.size(); }

std::size_t FontFace::ReleaseIdleFaces(double now, double idleSeconds) {
  std::vector<std::shared_ptr<FontFace>> closing;
  for (FontFace* face : Ledger().faces) {
    if (face->usedSinceLook_) {
      face->usedSinceLook_ = false;
      face->usedAt_ = now;
      continue;
    }
    if (now - face->usedAt_ < idleSeconds) continue;
    const auto source = face->source_.lock();
    if (!source) continue;
    const auto it = source->faces_.find(face->size_);
    // A face someone else holds stays open for them.
    if (it == source->faces_.end() || it->second.get() != face || it->second.use_count() != 1) continue;
    closing.push_back(std::move(it->second));
    source->faces_.erase(it);
  }
  if (closing.empty()) return 0;
  // Characters measured to be drawn by a face closing find their fallback again.
  for (FontFace* face : Ledger().faces) {
    const bool fallsBackOnClosing =
        std::any_of(face->fallbackFaces_.begin(), face->fallbackFaces_.end(), [&](const std::weak_ptr<FontFace>& weak) {
          const auto fallback = weak.lock();
          return fallback && std::find(closing.begin(), closing.end(), fallback) != closing.end();
        });
    if (fallsBackOnClosing) face->ForgetGlyphs();
  }
  const std::size_t closed = closing.size();
  closing.clear();  // the faces leave the ledger here, not while it is walked above
  return closed;
}

void FontFace::MakeRoomInAtlas(std::size_t bytes) {
  AtlasLedger& ledger = Ledger();
  // The faces drawn from least recently give way first; this face last of all.
  while (ledger.bytes + bytes > kAtlasBudget) {
    FontFace* oldest = nullptr;
    for (FontFace* face : ledger.faces) {
      if (face != this && !face->pages_.empty() && (oldest == nullptr || face->lastDrawn_ < oldest->lastDrawn_)) {
        oldest = face;
      }
    }
    if (oldest == nullptr) oldest = this;
    if (oldest->pages_.empty()) return;  // nothing left to give: the new page alone is over
    oldest->ForgetAtlas();
  }
}

std::size_t FontFace::ReleaseIdleAtlases(double now, double idleSeconds) {
  std::size_t released = 0;
  for (FontFace* face : Ledger().faces) {
    bool idlePage = false;
    for (Page& page : face->pages_) {
      if (page.drawnSinceLook) {
        page.drawnSinceLook = false;
        page.drawnAt = now;
      } else if (now - page.drawnAt >= idleSeconds) {
        idlePage = true;
      }
    }
    if (idlePage) {
      released += face->AtlasBytes();
      face->ForgetAtlas();
      face->glyphs_ = {};  // what was measured for that text goes with it
    }
    if (face->rasterizedSinceLook_) {
      // The font library keeps its own copies of the last glyphs it rendered (up to 256 a face);
      // they are in the atlas already. Setting the hinting empties that cache.
      face->rasterizedSinceLook_ = false;
      TTF_SetFontHinting(face->font_->font, TTF_GetFontHinting(face->font_->font));
    }
  }
  return released;
}

bool FontFace::FontsReadSinceLook() { return std::exchange(Ledger().fontsRead, false); }

bool FontFace::HasGlyph(char32_t codePoint) const {
  Ledger().fontsRead = true;
  return TTF_GlyphIsProvided32(font_->font, codePoint) != 0;
}

const FontFace::Glyph& FontFace::MeasureGlyph(char32_t codePoint) {
  usedSinceLook_ = true;
  Glyph* glyph = nullptr;
  bool known = false;
  if (codePoint < 128) {
    glyph = &ascii_[codePoint];
    known = asciiKnown_[codePoint];
    asciiKnown_[codePoint] = true;
  } else {
    if (glyphs_.size() >= kMaxKnownGlyphs && !glyphs_.contains(codePoint)) {
      // Text from every script there is (typed, pasted) would grow the table without end: past
      // the limit the face starts over, and characters are measured and rendered again.
      ForgetAtlas();
      glyphs_.clear();
    }
    auto [it, inserted] = glyphs_.try_emplace(codePoint);
    glyph = &it->second.first;
    known = !inserted;
  }
  if (!known) {
    glyph->fallback = FindFallback(codePoint);
    if (glyph->fallback >= 0) {
      // The advance is kept here: measuring never asks the other face again.
      if (const auto face = fallbackFaces_[static_cast<std::size_t>(glyph->fallback)].lock()) {
        glyph->advance = face->AdvanceOf(codePoint);
      }
      return *glyph;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    Ledger().fontsRead = true;
    if (TTF_GlyphMetrics32(font_->font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
      glyph->advance = advance;
      glyph->offsetX = std::min(0, minX);
    }
  }
  return *glyph;
}

int FontFace::FindFallback(char32_t codePoint) {
  if (HasGlyph(codePoint)) return -1;
  if (!fallbacksFound_) {
    fallbacksFound_ = true;
    if (const auto source = source_.lock()) {
      for (const auto& weak : source->fallbacks_) {
        const auto other = weak.lock();
        if (!other || other == source) continue;
        if (auto face = other->Face(size_); face && face->get() != this) fallbackFaces_.push_back(*face);
      }
    }
  }
  for (std::size_t k = 0; k < fallbackFaces_.size(); ++k) {
    const auto face = fallbackFaces_[k].lock();
    if (face && face->HasGlyph(codePoint)) return static_cast<int>(k);
  }
  return -1;
}

void FontFace::ForgetGlyphs() {
  ascii_.fill(Glyph{});
  asciiKnown_.fill(false);
  asciiRasterized_.fill(false);
  glyphs_.clear();
  Ledger().bytes -= AtlasBytes();
  pages_.clear();
  fallbackFaces_.clear();
  fallbacksFound_ = false;
}

void FontSource::SetFallbacks(const std::vector<std::shared_ptr<FontSource>>& fallbacks) {
  fallbacks_.assign(fallbacks.begin(), fallbacks.end());
  for (auto& entry : faces_) entry.second->ForgetGlyphs();
}

int FontFace::AdvanceOf(char32_t codePoint) { return MeasureGlyph(codePoint).advance; }

int FontFace::Advance(std::string_view utf8) {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) width += AdvanceOf(DecodeUtf8(utf8, i));
  return width;
}

void FontFace::Rasterize(char32_t codePoint, Glyph& glyph) {
  glyph.page = -1;
  if (codePoint == ' ' || codePoint == '\t' || codePoint == 0x3000) return;
  Ledger().fontsRead = true;
  rasterizedSinceLook_ = true;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_->font, codePoint, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return;
  // Blended glyphs come as ARGB already; a copy is made only when a build of the library differs.
  SDL_Surface* surface = rendered;
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) return;
  }
  const int w = surface->w, h = surface->h;
  if (w > 0 && h > 0 && w <= kPageSize && h <= kPageSize) {
    // Shelf packing: glyphs fill rows left to right; a full page starts a new, larger one.
    if (!pages_.empty() && pages_.back().cursorX + w > pages_.back().size) {
      Page& page = pages_.back();
      page.cursorX = 0;
      page.cursorY += page.rowHeight + 1;
      page.rowHeight = 0;
    }
    if (pages_.empty() || pages_.back().cursorY + h > pages_.back().size ||
        pages_.back().cursorX + w > pages_.back().size) {
      int size = pages_.empty() ? kFirstPageSize : std::min(kPageSize, pages_.back().size * 2);
      while (size < std::max(w, h)) size *= 2;
      const auto pageBytes = [](int side) {
        return static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
      };
      if (AtlasBytes() + pageBytes(size) > kAtlasBudget) {
        // This face alone fills the budget: it starts over (glyphs already drawn were drawn;
        // the next use renders them again).
        ForgetAtlas();
        size = kFirstPageSize;
        while (size < std::max(w, h)) size *= 2;
      }
      MakeRoomInAtlas(pageBytes(size));
      if (auto image = Image::CreateWritable(size, size)) {
        pages_.push_back(Page{*image, size});
        Ledger().bytes += pageBytes(size);
      }
    }
    if (!pages_.empty()) {
      Page& page = pages_.back();
      if (page.image->WritePixels(page.cursorX, page.cursorY, w, h, surface->pixels, surface->pitch)) {
        glyph.page = static_cast<int>(pages_.size()) - 1;
        glyph.x = page.cursorX;
        glyph.y = page.cursorY;
        glyph.width = w;
        glyph.height = h;
        page.cursorX += w + 1;
        page.rowHeight = std::max(page.rowHeight, h);
      }
    }
  }
  SDL_FreeSurface(surface);
}

const FontFace::Glyph& FontFace::GetGlyph(char32_t codePoint) {
  const Glyph& measured = MeasureGlyph(codePoint);
  if (measured.fallback >= 0) return measured;  // drawn from the fallback face's atlas
  if (codePoint < 128) {
    Glyph& glyph = ascii_[codePoint];
    if (!asciiRasterized_[codePoint]) {
      Rasterize(codePoint, glyph);
      asciiRasterized_[codePoint] = true;
    }
    return glyph;
  }
  auto& [glyph, rasterized] = glyphs_[codePoint];
  if (!rasterized) {
    Rasterize(codePoint, glyph);  // may start the atlas over, which clears every flag
    rasterized = true;
  }
  return glyph;
}

std::size_t FontFace::AtlasBytes() const {
  std::size_t bytes = 0;
  for (const Page& page : pages_)
    bytes += static_cast<std::size_t>(page.size) * static_cast<std::size_t>(page.size) * 4;
  return bytes;
}

void FontFace::ForgetAtlas() {
  Ledger().bytes -= AtlasBytes();
  pages_.clear();
  asciiRasterized_.fill(false);
  for (auto& entry : glyphs_) entry.second.second = false;
}

void FontFace::ForgetDisposedAtlas() {
  // Atlases die with their renderer; start over on a new one.
  if (!pages_.empty() && pages_.front().image->IsDisposed()) ForgetAtlas();
}

void FontFace::Blit(Image& target, const Glyph& glyph, float x, float y, ColorScale color) {
  if (glyph.page < 0) return;
  Page& page = pages_[static_cast<std::size_t>(glyph.page)];
  page.drawnSinceLook = true;
  target.DrawRegion(*page.image, glyph.x, glyph.y, glyph.width, glyph.height, x + static_cast<float>(glyph.offsetX), y,
                    color);
}

bool FontFace::OutsideVertically(const Image& target, float top) const {
  // A glyph's picture is the face's line high; twice that leaves room for marks drawn above it.
  const auto height = static_cast<float>(metrics_.height);
  return top >= static_cast<float>(target.Height()) || top + 2 * height <= 0;
}

void FontFace::Draw(Image& target, std::string_view utf8, float x, float y, ColorScale color) {
  ForgetDisposedAtlas();
  lastDrawn_ = ++Ledger().clock;
  usedSinceLook_ = true;
  // Glyphs that would land wholly outside the target are not drawn, so not rendered either: a
  // long line in a narrow picture, or a line above or below it, costs only its measuring.
  if (OutsideVertically(target, y)) return;
  const auto right = static_cast<float>(target.Width());
  float penX = x;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t codePoint = DecodeUtf8(utf8, i);
    const Glyph& measured = MeasureGlyph(codePoint);
    const auto advance = static_cast<float>(measured.advance);
    if (measured.fallback < 0) {
      if (penX + static_cast<float>(measured.offsetX) < right) Blit(target, GetGlyph(codePoint), penX, y, color);
    } else if (const auto face = fallbackFaces_[static_cast<std::size_t>(measured.fallback)].lock()) {
      // On this face's baseline; the advance stays the one measured here.
      face->ForgetDisposedAtlas();
      face->lastDrawn_ = Ledger().clock;
      const float top = y + static_cast<float>(metrics_.ascent - face->metrics_.ascent);
      if (!face->OutsideVertically(target, top) &&
          penX + static_cast<float>(face->MeasureGlyph(codePoint).offsetX) < right) {
        face->Blit(target, face->GetGlyph(codePoint), penX, top, color);
      }
    }
    penX += advance;
  }
}

}  // namespace velmora::platform
