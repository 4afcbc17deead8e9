/*
 * Draws pictures through SDL and turns PNG files into textures, all on the renderer of one current
 * Graphics. That context must exist before an image is created, since images reach the renderer
 * through CurrentGraphics rather than holding it. An Image is a rectangle over a shared Texture,
 * and methods that draw onto it first call BeginDrawOnto, which points the renderer at that
 * texture. PNG bytes pass a structure check, then PngDecoder, then CreateFilled, which puts the
 * pixels into a texture that cannot be drawn onto. A registry of live textures lets the Graphics
 * destructor release their handles while images still refer to them.
 */
#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string_view>
#include <unordered_set>

#include "platform/sdl_handles.h"

namespace velmora::platform {

namespace {
Graphics* g_current = nullptr;
// Holds plain pointers and owns nothing: Texture adds itself when constructed and removes itself
// when destroyed. The local static is built on first use, so it exists before the first insertion.
std::unordered_set<Texture*>& LiveTextures() {
  static std::unordered_set<Texture*> live;
  return live;
}

// Clamping comes first so that the rounded value always fits a byte: 0.5 gives 127.5 and rounds to
// 128, while 1.7 becomes 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Owns one SDL texture on behalf of every Image that shares it. It is registered by address and
// destroys its handle, so it must not be copied: two copies would destroy the same handle.
struct Texture {
  SDL_Texture* handle = nullptr;
  int width = 0, height = 0;
  bool drawable = false;
  // Belongs to the whole texture, so every view of it sees the same value; DrawImage uses it to
  // choose copying over blending.
  bool opaque = false;

  Texture(SDL_Texture* texture, int w, int h, bool canDrawOnto)
      : handle(texture), width(w), height(h), drawable(canDrawOnto) {
    LiveTextures().insert(this);
  }
  ~Texture() {
    Release();
    LiveTextures().erase(this);
  }
  // Can be called repeatedly, because the handle is null after the first call. The object stays
  // registered with its size, and a null handle is what marks its images as disposed.
  void Release() {
    if (handle != nullptr) SDL_DestroyTexture(handle);
    handle = nullptr;
  }
};

Graphics* CurrentGraphics() { return g_current; }

struct Graphics::State {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless backing store, owned
  // The target last passed to SDL. Null means the renderer's default target, which is where a new
  // context is taken to start.
  SDL_Texture* target = nullptr;
};

Graphics::Graphics(std::unique_ptr<State> state) : state_(std::move(state)) { g_current = this; }

// Counts 4 bytes a pixel, so a 960x540 texture adds 2,073,600. Released textures remain in the
// registry until their last owner goes, hence the handle check; the casts come before the
// multiplication to keep it out of int range limits.
std::size_t Graphics::LiveTextureBytes() {
  std::size_t bytes = 0;
  for (const Texture* texture : LiveTextures()) {
    if (texture->handle != nullptr) {
      bytes += static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
    }
  }
  return bytes;
}

Graphics::~Graphics() {
  // Textures die with the renderer; forget their handles so late owners do not free them twice.
  for (Texture* texture : LiveTextures()) texture->Release();
  // A surface exists only in the headless case, where the renderer is owned too. It draws into the
  // surface's memory, so it must go first; an adopted renderer is left to its owner.
  if (state_->surface != nullptr) {
    SDL_DestroyRenderer(state_->renderer);
    SDL_FreeSurface(state_->surface);
  }
  // A context created later has already replaced the pointer, and destroying the older one must
  // not clear it.
  if (g_current == this) g_current = nullptr;
}

Result<std::unique_ptr<Graphics>> Graphics::CreateHeadless() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return Fail("create surface: {}", SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    SDL_FreeSurface(surface);
    return Fail("create software renderer: {}", SDL_GetError());
  }
  return std::unique_ptr<Graphics>(new Graphics(std::make_unique<State>(State{renderer, surface, nullptr})));
}

// The null surface tells the destructor not to destroy this renderer. The renderer must outlive
// the returned object, whose destructor still destroys textures belonging to it.
std::unique_ptr<Graphics> Graphics::Adopt(RendererHandle renderer) {
  return std::unique_ptr<Graphics>(new Graphics(std::make_unique<State>(State{renderer, nullptr, nullptr})));
}

RendererHandle Graphics::Renderer() const { return state_->renderer; }

void Graphics::SetTarget(TargetHandle texture) {
  // Consecutive draws onto the same texture skip the SDL call. The viewport is then left as the
  // previous draw set it, which is why BeginDrawOnto sets it every time.
  if (texture.texture == state_->target) return;
  SDL_SetRenderTarget(state_->renderer, texture.texture);
  state_->target = texture.texture;
}

Image::Image(std::shared_ptr<Texture> texture, int x, int y, int width, int height)
    : texture_(std::move(texture)), x_(x), y_(y), width_(width), height_(height) {}

Image::~Image() = default;

Result<ImagePtr> Image::Create(int width, int height) {
  Graphics* graphics = CurrentGraphics();
  if (graphics == nullptr) return Fail("no graphics context");
  if (width <= 0 || height <= 0) return Fail("invalid image size {}x{}", width, height);
  SDL_Texture* handle =
      SDL_CreateTexture(graphics->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (handle == nullptr) return Fail("create texture: {}", SDL_GetError());
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  // From here the Texture owns the handle. It is marked drawable, which Clear below needs, since
  // BeginDrawOnto refuses other textures.
  auto texture = std::make_shared<Texture>(handle, width, height, true);
  auto image = std::make_shared<Image>(std::move(texture), 0, 0, width, height);
  // SDL does not define the contents of a new target texture, so it is made transparent before
  // anyone can draw or read it. As a side effect, this image becomes the render target.
  image->Clear();
  return image;
}

namespace {
bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // If the query fails, the answer is false and the flags are not read; CreateFilled then takes
  // the buffered path, which does not need a lockable texture.
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A picture (not drawable onto) whose ARGB8888 pixels fill(pixels, pitch) writes. The software
// renderer keeps a texture as plain memory, so there the pixels are written straight into it
// and a picture never exists twice, not even while it is made; other renderers get them through
// one buffer.
template <typename Fill>
Result<ImagePtr> CreateFilled(int width, int height, Fill&& fill) {
  Graphics* graphics = CurrentGraphics();
  if (graphics == nullptr) return Fail("no graphics context");
  if (width <= 0 || height <= 0) return Fail("invalid image size {}x{}", width, height);
  SDL_Renderer* renderer = graphics->Renderer();
  const bool direct = IsSoftwareRenderer(renderer);
  // Only a streaming texture can be locked for direct writing; a static one is filled with
  // SDL_UpdateTexture.
  SDL_Texture* handle =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                        direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (handle == nullptr) return Fail("create texture: {}", SDL_GetError());
  // Taking ownership before the fill means that each error return below also destroys the SDL
  // texture.
  auto texture = std::make_shared<Texture>(handle, width, height, false);
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  // Carries either the fill's error or its verdict on whether all the pixels it wrote are opaque.
  Result<bool> opaque;
  if (direct) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(handle, nullptr, &pixels, &pitch) != 0) return Fail("lock texture: {}", SDL_GetError());
    // The pitch comes from SDL and may be larger than width * 4, so a fill must step from row to
    // row by pitch. The texture is unlocked below even when the fill fails.
    opaque = fill(static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(handle);
  } else {
    const int pitch = width * 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    opaque = fill(pixels.data(), pitch);
    // This tests whether the fill succeeded, not the bool inside: a fill that returns false for a
    // transparent picture is still uploaded.
    if (opaque && SDL_UpdateTexture(handle, nullptr, pixels.data(), pitch) != 0) {
      return Fail("update texture: {}", SDL_GetError());
    }
  }
  if (!opaque) return std::unexpected(opaque.error());
  texture->opaque = *opaque;
  return std::make_shared<Image>(std::move(texture), 0, 0, width, height);
}

// Whether every pixel of ARGB8888 rows is fully opaque.
bool AllOpaque(const std::uint8_t* pixels, int pitch, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      // Reads the pixel as a native 32-bit value, which puts alpha in the top byte on either byte
      // order; memcpy makes no demand on alignment.
      std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
      if ((pixel >> 24) != 0xFF) return false;
    }
  }
  return true;
}
}  // namespace

Result<ImagePtr> Image::CreateWritable(int width, int height) {
  return CreateFilled(width, height, [&](std::uint8_t* pixels, int pitch) -> Result<bool> {
    // Locked texture memory has no defined contents, so it is zeroed explicitly. Going row by row
    // touches only the width * 4 bytes that belong to each row.
    for (int y = 0; y < height; ++y)
      std::memset(pixels + static_cast<std::ptrdiff_t>(y) * pitch, 0, static_cast<std::size_t>(width) * 4);
    return false;
  });
}

Result<ImagePtr> Image::FromRGBA(int width, int height, std::span<const std::uint8_t> rgba) {
  // The length must match exactly, so a 2x2 picture takes 16 bytes. The sign checks come first
  // because a negative size would turn into a huge value when cast.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return Fail("invalid pixel data for {}x{}", width, height);
  }
  return CreateFilled(width, height, [&](std::uint8_t* pixels, int pitch) -> Result<bool> {
    bool opaque = true;
    const std::uint8_t* in = rgba.data();
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = 0; x < width; ++x, in += 4) {
        // Reorders R, G, B, A bytes into one ARGB value: 11 22 33 44 in hex becomes 0x44112233.
        const std::uint32_t pixel = static_cast<std::uint32_t>(in[3]) << 24 | static_cast<std::uint32_t>(in[0]) << 16 |
                                    static_cast<std::uint32_t>(in[1]) << 8 | in[2];
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
        opaque = opaque && in[3] == 0xFF;
      }
    }
    return opaque;
  });
}

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {
// The caller must make sure that four bytes are present at this position. The bytes 00 00 01 00
// read as 256.
std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// The structure of a PNG file, checked before any decoder sees it: the decoders trust chunk
// lengths and header sizes, so a damaged file could otherwise make them spin or allocate
// gigabytes.
Result<> CheckPNGStructure(std::span<const std::uint8_t> png) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin())) {
    return Fail("not a PNG file");
  }
  std::size_t at = sizeof kSignature;
  bool sawImageData = false;
  for (bool first = true;; first = false) {
    // 12 bytes is the smallest possible chunk. The position never passes the end of the data, so
    // the subtraction cannot wrap.
    if (png.size() - at < 12) return Fail("truncated PNG: no IEND chunk");
    const std::uint32_t length = ReadBigEndian32(png, at);
    const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Besides refusing damaged data, this keeps unprintable bytes out of the messages below that
    // quote the type.
    if (!std::all_of(type.begin(), type.end(), isLetter)) {
      return Fail("damaged PNG: invalid chunk type at byte {}", at);
    }
    // Length, type and CRC take 12 bytes besides the data.
    if (length > png.size() - at - 12) {
      // The comparison subtracts from what remains instead of adding to the position, so a huge
      // length cannot overflow it. With a 100-byte file and a chunk at 33, 67 bytes remain: a
      // length of 55 fits and 56 is refused.
      return Fail("damaged PNG: {} chunk of {} bytes runs past the end of the file", type, length);
    }
    if (first) {
      if (type != "IHDR" || length != 13) return Fail("damaged PNG: it does not start with a header");
      // The first chunk starts at 8 and its data 8 bytes later, so width is at byte 16 and height
      // at 20, the offsets PngSize reads.
      const std::uint32_t width = ReadBigEndian32(png, at + 8), height = ReadBigEndian32(png, at + 12);
      if (width == 0 || height == 0) return Fail("damaged PNG: empty picture {}x{}", width, height);
      // The limit also keeps later arithmetic small: both sides fit an int, a row is at most
      // 32,768 bytes and a whole picture at most 256 MiB.
      if (width > kMaxPngSide || height > kMaxPngSide) {
        return Fail("PNG too large: {}x{} (at most {}x{})", width, height, kMaxPngSide, kMaxPngSide);
      }
    } else if (type == "IHDR") {
      return Fail("damaged PNG: second header");
    }
    if (type == "IDAT") sawImageData = true;
    // The walk ends here, so bytes after this chunk are not looked at.
    if (type == "IEND") break;
    // Each pass advances by at least 12 bytes, so the loop ends. After the 13-byte header chunk
    // the position goes from 8 to 33.
    at += 12 + static_cast<std::size_t>(length);
  }
  if (!sawImageData) return Fail("damaged PNG: no image data");
  return {};
}
}  // namespace

Result<std::pair<int, int>> PngSize(std::span<const std::uint8_t> png) {
  // Passing the check guarantees that the eight size bytes exist and that both values fit an int.
  if (auto valid = CheckPNGStructure(png); !valid) return Wrap("png", valid.error());
  // The header follows the 8-byte signature and its chunk's length and type.
  return std::make_pair(static_cast<int>(ReadBigEndian32(png, 16)), static_cast<int>(ReadBigEndian32(png, 20)));
}

// Starts zeroed, so png_image_free has nothing to release if reading never began. Kept on the
// heap, it stays at the same address when a PngDecoder is moved.
struct PngDecoder::Native {
  png_image image{};
  ~Native() { png_image_free(&image); }
};

// These are defined after Native because destroying or moving the decoder may have to destroy a
// Native, which needs the complete type.
PngDecoder::PngDecoder() = default;
PngDecoder::~PngDecoder() = default;
PngDecoder::PngDecoder(PngDecoder&&) noexcept = default;
PngDecoder& PngDecoder::operator=(PngDecoder&&) noexcept = default;

// Reads only as far as the picture's header; ReadInto decodes the pixels. libpng keeps pointing at
// the given bytes rather than copying them, so they must stay alive until then.
Result<PngDecoder> PngDecoder::Open(std::span<const std::uint8_t> png) {
  if (auto valid = CheckPNGStructure(png); !valid) return Wrap("png", valid.error());
  PngDecoder decoder;
  decoder.native_ = std::make_unique<Native>();
  png_image& image = decoder.native_->image;
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return Fail("png: {}", image.message);
  // Must be read before the format is overwritten below, as the field first describes the file and
  // afterwards the requested output. An alpha channel may still be fully opaque, hence only "may
  // be".
  decoder.mayBeTransparent_ = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // 32-bit ARGB in the machine's byte order, straight (not premultiplied) alpha, no gamma change.
  image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  return decoder;
}

int PngDecoder::Width() const { return native_ ? static_cast<int>(native_->image.width) : 0; }
int PngDecoder::Height() const { return native_ ? static_cast<int>(native_->image.height) : 0; }

Result<> PngDecoder::ReadInto(std::uint8_t* pixels, int pitch) {
  // libpng frees its reading state when a read finishes, which leaves this pointer null, so a
  // decoder delivers its pixels once.
  if (!native_ || native_->image.opaque == nullptr) return Fail("png: already read");
  if (pitch < Width() * 4) return Fail("png: rows of {} bytes for a width of {}", pitch, Width());
  png_image& image = native_->image;
  // The stride counts components, one byte each in this format.
  const int ok = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr);
  if (ok == 0) return Fail("png: {}", image.message);
  return {};
}

Result<SurfacePtr> DecodePNGSurface(std::span<const std::uint8_t> png) {
  auto decoder = PngDecoder::Open(png);
  if (!decoder) return std::unexpected(decoder.error());
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, decoder->Width(), decoder->Height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return Fail("png: {}", SDL_GetError());
  if (auto read = decoder->ReadInto(static_cast<std::uint8_t*>(surface->pixels), surface->pitch); !read) {
    return std::unexpected(read.error());
  }
  return surface;
}

// Runs the full decode because the structure check does not unpack the image data, so corrupt
// compressed data only shows here.
Result<> DecodePNGAndDiscard(std::span<const std::uint8_t> png) {
  auto decoder = PngDecoder::Open(png);
  if (!decoder) return std::unexpected(decoder.error());
  const int pitch = decoder->Width() * 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(decoder->Height()));
  return decoder->ReadInto(pixels.data(), pitch);
}

Result<ImagePtr> Image::DecodePNG(std::span<const std::uint8_t> png) {
  auto decoder = PngDecoder::Open(png);
  if (!decoder) return std::unexpected(decoder.error());
  const int width = decoder->Width(), height = decoder->Height();
  return CreateFilled(width, height, [&](std::uint8_t* pixels, int pitch) -> Result<bool> {
    if (auto read = decoder->ReadInto(pixels, pitch); !read) return std::unexpected(read.error());
    // Pixels are scanned only when the file can hold transparency; otherwise the answer is known
    // without touching them.
    return !decoder->MayBeTransparent() || AllOpaque(pixels, pitch, width, height);
  });
}

// Clamps the edges rather than the size. On a 100x50 picture, SubImage(-10, 20, 40, 60) has edges
// 0 to 30 and 20 to 50, a 30x30 view at (0, 20). A rectangle wholly outside gives an empty view.
// Adding x_ and y_ keeps views of views in texture coordinates.
ImagePtr Image::SubImage(int x, int y, int width, int height) const {
  const int left = std::clamp(x, 0, width_), top = std::clamp(y, 0, height_);
  const int right = std::clamp(x + width, left, width_), bottom = std::clamp(y + height, top, height_);
  return std::make_shared<Image>(texture_, x_ + left, y_ + top, right - left, bottom - top);
}

bool Image::IsDisposed() const { return texture_ == nullptr || texture_->handle == nullptr; }

bool Image::IsOpaque() const { return texture_ != nullptr && texture_->opaque; }

void Image::MarkOpaque(bool opaque) {
  // Ignored for drawable textures, whose pixels can change with any later draw.
  if (texture_ != nullptr && !texture_->drawable) texture_->opaque = opaque;
}

void Image::Dispose() {
  // Affects every image sharing the texture, sub-images and parent alike, because the handle
  // itself is released.
  if (texture_) texture_->Release();
}

// On success, the target is this texture and the viewport is this view, so callers draw in
// coordinates relative to the view and SDL clips them to it. On false, nothing was changed and the
// caller must not draw.
bool Image::BeginDrawOnto() const {
  Graphics* graphics = CurrentGraphics();
  if (graphics == nullptr || IsDisposed() || !texture_->drawable) return false;
  graphics->SetTarget(texture_->handle);
  if (x_ != 0 || y_ != 0 || width_ != texture_->width || height_ != texture_->height) {
    const SDL_Rect viewport{x_, y_, width_, height_};
    SDL_RenderSetViewport(graphics->Renderer(), &viewport);
  } else {
    // Needed even for a whole picture: the viewport may still be that of a sub-image drawn onto
    // earlier.
    SDL_RenderSetViewport(graphics->Renderer(), nullptr);
  }
  return true;
}

void Image::Clear() { Fill(Color{0, 0, 0, 0}); }

void Image::Fill(Color color) {
  if (!BeginDrawOnto()) return;
  SDL_Renderer* renderer = CurrentGraphics()->Renderer();
  // Without blending, the colour replaces the pixels, alpha included. Clear relies on this, since
  // blending a fully transparent colour would change nothing.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  const SDL_Rect all{0, 0, width_, height_};
  SDL_RenderFillRect(renderer, &all);
}

void Image::DrawImage(const Image& source, const DrawOptions& options) {
  if (source.IsDisposed() || source.width_ == 0 || source.height_ == 0 || !BeginDrawOnto()) return;
  if (source.texture_ == texture_) return;  // a texture cannot be drawn onto itself
  SDL_Texture* handle = source.texture_->handle;
  // Modulation, scale mode and blend mode are stored in the texture and shared by its views, so
  // each draw sets them afresh.
  SDL_SetTextureColorMod(handle, ToByte(options.color.r), ToByte(options.color.g), ToByte(options.color.b));
  SDL_SetTextureAlphaMod(handle, ToByte(options.color.a));
  SDL_SetTextureScaleMode(handle, options.filter == Filter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // An opaque source drawn at full alpha looks the same copied or blended, and copying is cheaper.
  const bool copy = options.blend == Blend::Copy || (source.texture_->opaque && options.color.a >= 1.0f);
  SDL_SetTextureBlendMode(handle, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_Rect src{source.x_, source.y_, source.width_, source.height_};
  float w = options.scaleX * static_cast<float>(source.width_);
  float h = options.scaleY * static_cast<float>(source.height_);
  float x = options.translateX, y = options.translateY;
  int flip = SDL_FLIP_NONE;
  // A negative scale mirrors the picture, but SDL wants a positive size. With scaleX -1, width 10
  // and translateX 10, w is -10, so x becomes 0, w becomes 10 and the flip flag is set.
  if (w < 0) x += w, w = -w, flip |= SDL_FLIP_HORIZONTAL;
  if (h < 0) y += h, h = -h, flip |= SDL_FLIP_VERTICAL;
  const SDL_FRect dst{x, y, w, h};
  SDL_Renderer* renderer = CurrentGraphics()->Renderer();
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer, handle, &src, &dst);
  } else {
    SDL_RenderCopyExF(renderer, handle, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void Image::DrawRegion(const Image& source, int sx, int sy, int sw, int sh, float dx, float dy, ColorScale color) {
  if (source.IsDisposed() || sw <= 0 || sh <= 0 || !BeginDrawOnto()) return;
  SDL_Texture* handle = source.texture_->handle;
  SDL_SetTextureColorMod(handle, ToByte(color.r), ToByte(color.g), ToByte(color.b));
  SDL_SetTextureAlphaMod(handle, ToByte(color.a));
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  // The region is relative to the source view but not clipped to it, so the caller must keep it
  // inside; beyond the view lie the texture's other pixels.
  const SDL_Rect src{source.x_ + sx, source.y_ + sy, sw, sh};
  const SDL_FRect dst{dx, dy, static_cast<float>(sw), static_cast<float>(sh)};
  SDL_RenderCopyF(CurrentGraphics()->Renderer(), handle, &src, &dst);
}

// The position is relative to this view. The opaque flag is not updated here, so the caller
// follows up with MarkOpaque when the new pixels change it.
Result<> Image::WritePixels(int x, int y, int width, int height, const void* argb, int pitch) {
  if (IsDisposed()) return Fail("image disposed");
  const SDL_Rect rect{x_ + x, y_ + y, width, height};
  if (SDL_UpdateTexture(texture_->handle, &rect, argb, pitch) != 0) return Fail("update texture: {}", SDL_GetError());
  return {};
}

void Image::FillRect(float x, float y, float width, float height, Color color) {
  if (width <= 0 || height <= 0 || !BeginDrawOnto()) return;
  SDL_Renderer* renderer = CurrentGraphics()->Renderer();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  // Whole pixels, cut as the software renderer cuts them: a GPU renderer would cover different
  // pixels for fractional edges (a 1.5-pixel frame line), and the window must look the same.
  const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e9f, 1e9f)); };
  const SDL_Rect rect{whole(x), whole(y), whole(width), whole(height)};
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_RenderFillRect(renderer, &rect);
}

void Image::StrokeRect(float x, float y, float width, float height, float strokeWidth, Color color) {
  if (strokeWidth <= 0) return;
  // Limiting the stroke to half of each side keeps opposite edges from crossing. For 100x60 with
  // stroke 2, top and bottom are 100x2 and the sides 2x56, starting 2 lower, so a translucent
  // colour is not blended twice in the corners.
  const float s = std::min({strokeWidth, width / 2, height / 2});
  FillRect(x, y, width, s, color);
  FillRect(x, y + height - s, width, s, color);
  FillRect(x, y + s, s, height - 2 * s, color);
  FillRect(x + width - s, y + s, s, height - 2 * s, color);
}

void Image::DrawLine(float x0, float y0, float x1, float y1, float strokeWidth, Color color, Blend blend) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float length = std::hypot(dx, dy);
  // The zero-length test also protects the divisions by length below.
  if (length == 0 || strokeWidth <= 0 || !BeginDrawOnto()) return;
  SDL_SetRenderDrawBlendMode(CurrentGraphics()->Renderer(),
                             blend == Blend::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Half the stroke width, perpendicular to the line. From (0, 0) to (10, 0) with width 4 this is
  // (0, 2), so the quad spans y from -2 to 2 and ends flush with both end points.
  const float nx = -dy / length * strokeWidth / 2, ny = dx / length * strokeWidth / 2;
  const SDL_Color c{color.r, color.g, color.b, color.a};
  const SDL_Vertex vertices[4] = {
      {{x0 + nx, y0 + ny}, c, {0, 0}},
      {{x1 + nx, y1 + ny}, c, {0, 0}},
      {{x1 - nx, y1 - ny}, c, {0, 0}},
      {{x0 - nx, y0 - ny}, c, {0, 0}},
  };
  // Two triangles sharing the diagonal between corners 0 and 2.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(CurrentGraphics()->Renderer(), nullptr, vertices, 4, indices, 6);
}

void Image::FillCircle(float cx, float cy, float radius, Color color, Blend blend) {
  if (radius <= 0 || !BeginDrawOnto()) return;
  SDL_SetRenderDrawBlendMode(CurrentGraphics()->Renderer(),
                             blend == Blend::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  constexpr int kMaxSegments = 64;
  // Larger circles get more edges, within the size of the arrays below: radius 4 gives 6, raised
  // to 12; radius 20 gives 30; radius 43 and above gives 64.
  const int segments = std::clamp(static_cast<int>(radius * 1.5f), 12, kMaxSegments);
  const SDL_Color c{color.r, color.g, color.b, color.a};
  SDL_Vertex vertices[kMaxSegments + 1];
  int indices[kMaxSegments * 3];
  vertices[0] = {{cx, cy}, c, {0, 0}};
  for (int i = 0; i < segments; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    vertices[i + 1] = {{cx + radius * std::cos(angle), cy + radius * std::sin(angle)}, c, {0, 0}};
    indices[i * 3] = 0;
    indices[i * 3 + 1] = i + 1;
    // The modulo closes the fan: with 12 segments, the last triangle uses vertices 0, 12 and 1.
    indices[i * 3 + 2] = (i + 1) % segments + 1;
  }
  SDL_RenderGeometry(CurrentGraphics()->Renderer(), nullptr, vertices, segments + 1, indices, segments * 3);
}

Result<std::vector<std::uint8_t>> Image::ReadPixels() const {
  Graphics* graphics = CurrentGraphics();
  if (graphics == nullptr || IsDisposed()) return Fail("image not readable");
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  if (texture_->drawable) {
    graphics->SetTarget(texture_->handle);
    // The rectangle below is in texture coordinates, and SDL clips reads to the viewport, so one
    // left by an earlier draw has to be removed.
    SDL_RenderSetViewport(graphics->Renderer(), nullptr);
    const SDL_Rect rect{x_, y_, width_, height_};
    if (SDL_RenderReadPixels(graphics->Renderer(), &rect, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width_ * 4) != 0) {
      return Fail("read pixels: {}", SDL_GetError());
    }
    return pixels;
  }
  // A picture that cannot be a target: copy it onto one first.
  auto copy = Create(width_, height_);
  if (!copy) return std::unexpected(copy.error());
  SDL_SetTextureBlendMode(texture_->handle, SDL_BLENDMODE_NONE);
  (*copy)->DrawImage(*this, DrawOptions{});
  SDL_SetTextureBlendMode(texture_->handle, SDL_BLENDMODE_BLEND);
  // The copy is drawable, so this call takes the branch above and the recursion stops there.
  return (*copy)->ReadPixels();
}

namespace {
// One setting for the whole process, read at each CopyToWindow, so a change shows with the next
// copy.
bool& SmoothScalingFlag() {
  static bool smooth = true;
  return smooth;
}
}  // namespace

void SetSmoothWindowScaling(bool smooth) { SmoothScalingFlag() = smooth; }
bool SmoothWindowScaling() { return SmoothScalingFlag(); }

void Image::CopyToWindow() const {
  Graphics* graphics = CurrentGraphics();
  if (graphics == nullptr || IsDisposed()) return;
  SDL_Renderer* renderer = graphics->Renderer();
  graphics->SetTarget(nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Texture* handle = texture_->handle;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
  // An earlier DrawImage or DrawRegion may have left its tint and alpha on the texture; the window
  // must show the pixels unchanged.
  SDL_SetTextureColorMod(handle, 255, 255, 255);
  SDL_SetTextureAlphaMod(handle, 255);
  // Sharp at a whole scale (every pixel a square of pixels), smooth between, unless asked for sharp.
  int outWidth = width_, outHeight = height_;
  SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight);
  const double scale = std::min(static_cast<double>(outWidth) / width_, static_cast<double>(outHeight) / height_);
  // A 960x540 picture on a 1920x1080 output scales by 2 and counts as whole; on 1440x810 it scales
  // by 1.5 and does not. The tolerance absorbs rounding in the divisions.
  const bool whole = std::fabs(scale - std::round(scale)) < 1e-6;
  SDL_SetTextureScaleMode(handle, whole || !SmoothWindowScaling() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const SDL_Rect src{x_, y_, width_, height_};
  SDL_RenderCopy(renderer, handle, &src, nullptr);
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
}

Result<> Image::SavePNG(const std::string& path) const {
  auto pixels = ReadPixels();
  if (!pixels) return std::unexpected(pixels.error());
  // The surface borrows the vector's memory instead of copying it, so the pixels must outlive it.
  // Its format has to match the one ReadPixels asks SDL for.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) return Fail("create surface: {}", SDL_GetError());
  const int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) return Fail("save {}: {}", path, IMG_GetError());
  return {};
}

}  // namespace velmora::platform
