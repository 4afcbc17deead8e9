/*
 * Packs a PNG sheet into separately compressed frames and unpacks one on request. Decode works out
 * the grid, then ReadRows decodes one strip of rows at a time into a shared buffer and calls back;
 * the callback cuts the strip into frames, compresses each with LZ4 and appends its bytes to
 * packed_ and its Cell to cells_. Frame later finds the Cell by row and column, unpacks it into
 * scratch_ and copies it to picture_, which successive frames reuse. libpng errors leave by
 * longjmp, so the decoding code keeps to plain data and borrowed pointers.
 */
#include "platform/packed_sheet.h"

#include <lz4.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/sdl_handles.h"

namespace velmora::platform {

namespace {

// The read position, at, never passes size, so size - at cannot wrap around in the check for a
// file that ends early.
struct MemorySource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > source->size - source->at) png_error(png, "file ends early");
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
}

struct ErrorText {
  char text[200];
};

// libpng requires that an error handler does not return. The message is copied out first, cut to
// 199 characters if longer, because it may not outlive the jump.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Hands the next count rows of the picture, width x 4 bytes apart, to the sheet being packed;
// false stops the decoding.
using RowsDone = bool (*)(void* context, const std::uint8_t* rows, int count);

// Decodes a PNG (already checked by PngDecoder::Open) row by row as 32-bit ARGB in the machine's
// byte order, straight alpha, as PngDecoder does, batchRows rows at a time into rows (caller's
// buffer of batchRows x width x 4 bytes). libpng leaves on errors by longjmp, so nothing here may
// need a destructor.
bool ReadRows(std::span<const std::uint8_t> file, int width, std::uint8_t* rows, int batchRows, RowsDone done,
              void* context, ErrorText& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  if (png == nullptr) {
    std::snprintf(error.text, sizeof error.text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  MemorySource source{file.data(), file.size(), 0};
  // A plain local changed after setjmp has no dependable value once longjmp returns here. This
  // stays false unless the last row was delivered.
  volatile bool finished = false;
  // Every png_error below, also one raised inside ReadFromMemory, comes back here with a nonzero
  // value, skips the block and reaches the cleanup.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, ReadFromMemory);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // An interlaced picture needs several passes before its rows are complete, while each strip
    // here is packed after a single pass.
    if (interlace != PNG_INTERLACE_NONE) png_error(png, "interlaced sheet");
    // The caller sized the rows buffer from width, so a different one would break the row
    // arithmetic below.
    if (static_cast<int>(w) != width) png_error(png, "width changed");
    // These settings bring every colour type to four 8-bit channels. A 1-bit grey picture, for
    // example, is widened to 8 bits, then to RGB, and gets 0xFF as its fourth byte.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
      png_set_bgr(png);  // B, G, R, A in memory
    } else {
      png_set_swap_alpha(png);  // A, R, G, B
    }
    png_read_update_info(png, info);
    // Checked after the update, when libpng reports the size of the converted row: a longer one
    // would overrun the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected row layout");
    const int height = static_cast<int>(h);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    int first = 0;
    for (int y = 0; y < height; ++y) {
      png_read_row(png, rows + static_cast<std::size_t>(y - first) * rowBytes, nullptr);
      // Hands over a full batch or whatever remains at the bottom: 250 rows in batches of 100 go
      // out as 100, 100 and 50.
      if (y - first + 1 == batchRows || y + 1 == height) {
        // Raising an error takes the same way out as a decoding failure. The callback has already
        // returned, so the jump skips none of its destructors.
        if (!done(context, rows, y - first + 1)) png_error(png, "stopped");
        first = y + 1;
      }
    }
    finished = true;
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return finished;
}

}  // namespace

struct PackContext {
  PackedSheet* sheet;
  std::vector<std::uint8_t>* cell;
  std::vector<char>* packed;
};

Result<std::shared_ptr<PackedSheet>> PackedSheet::Decode(std::span<const std::uint8_t> png, int frameWidth,
                                                         int frameHeight) {
  auto header = PngDecoder::Open(png);
  if (!header) return std::unexpected(header.error());
  if (frameWidth <= 0 || frameHeight <= 0) return Fail("frames of {}x{}", frameWidth, frameHeight);
  std::shared_ptr<PackedSheet> sheet(new PackedSheet());
  sheet->width_ = header->Width();
  sheet->height_ = header->Height();
  // A frame larger than the sheet shrinks to it, so the buffers below are never bigger than
  // needed.
  sheet->frameWidth_ = std::min(frameWidth, sheet->width_);
  sheet->frameHeight_ = std::min(frameHeight, sheet->height_);
  // Division drops a partial column at the right but the next line rounds rows up: a 250 x 250
  // sheet in 100 x 100 frames has 2 columns and 3 rows, the last 50 high.
  sheet->columns_ = std::max(sheet->width_ / frameWidth, 1);
  sheet->rows_ = (sheet->height_ + sheet->frameHeight_ - 1) / sheet->frameHeight_;
  const std::size_t frameBytes =
      static_cast<std::size_t>(sheet->frameWidth_) * static_cast<std::size_t>(sheet->frameHeight_) * 4;
  // LZ4 takes its sizes as int, so the limit has to be checked before the casts below.
  if (frameBytes > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
    return Fail("frames of {}x{} too large", frameWidth, frameHeight);
  // One strip of frames at a time: its rows, one frame gathered from them, and that frame packed.
  std::vector<std::uint8_t> strip(static_cast<std::size_t>(sheet->width_) * 4 *
                                  static_cast<std::size_t>(sheet->frameHeight_));
  std::vector<std::uint8_t> cell(frameBytes);
  // The bound covers data that does not compress at all, so a full output buffer is no reason for
  // packing to fail.
  std::vector<char> packed(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(frameBytes))));
  PackContext context{sheet.get(), &cell, &packed};
  const RowsDone done = [](void* state, const std::uint8_t* rows, int count) {
    auto& [self, frame, out] = *static_cast<PackContext*>(state);
    const std::size_t rowBytes = static_cast<std::size_t>(self->width_) * 4;
    for (int column = 0; column < self->columns_; ++column) {
      Cell entry;
      entry.width = std::min(self->frameWidth_, self->width_ - column * self->frameWidth_);
      entry.height = count;
      const std::size_t cellRow = static_cast<std::size_t>(entry.width) * 4;
      bool opaque = true;
      for (int y = 0; y < count; ++y) {
        const std::uint8_t* from = rows + static_cast<std::size_t>(y) * rowBytes +
                                   static_cast<std::size_t>(column) * static_cast<std::size_t>(self->frameWidth_) * 4;
        // Rows are stored without gaps at the frame's own width, the layout Frame expects when it
        // writes the pixels back.
        std::uint8_t* to = frame->data() + static_cast<std::size_t>(y) * cellRow;
        std::memcpy(to, from, cellRow);
        for (std::size_t x = 0; x < cellRow && opaque; x += 4) {
          // Pixels are ARGB in machine byte order, so alpha is the top byte of the value on either
          // kind of machine. The scan ends at the first pixel that is not fully opaque.
          std::uint32_t pixel;
          std::memcpy(&pixel, to + x, 4);
          opaque = (pixel >> 24) == 0xFF;
        }
      }
      entry.opaque = opaque;
      const int size = LZ4_compress_default(reinterpret_cast<const char*>(frame->data()), out->data(),
                                            static_cast<int>(cellRow * static_cast<std::size_t>(count)),
                                            static_cast<int>(out->size()));
      if (size <= 0) return false;
      entry.offset = self->packed_.size();
      entry.size = static_cast<std::size_t>(size);
      self->packed_.insert(self->packed_.end(), out->begin(), out->begin() + size);
      // Frames arrive left to right and strips top to bottom, which is what lets Frame use row *
      // columns_ + column as the index.
      self->cells_.push_back(entry);
    }
    return true;
  };
  ErrorText error{};
  if (!ReadRows(png, sheet->width_, strip.data(), sheet->frameHeight_, done, &context, error)) {
    return Fail("png: {}", error.text);
  }
  sheet->packed_.shrink_to_fit();
  sheet->scratch_.resize(frameBytes);
  return sheet;
}

const Image* PackedSheet::Frame(int column, int row) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
  const int index = row * columns_ + column;
  const Cell& cell = cells_[static_cast<std::size_t>(index)];
  // Asking again for the frame already shown costs nothing, unless its picture has been disposed
  // of.
  if (index == shown_ && picture_ != nullptr && !picture_->IsDisposed()) return picture_.get();
  // Frames of equal size share one picture; a clipped frame next to a full one forces a new
  // picture.
  if (picture_ == nullptr || picture_->IsDisposed() || picture_->Width() != cell.width ||
      picture_->Height() != cell.height) {
    shown_ = -1;
    auto made = Image::CreateWritable(cell.width, cell.height);
    if (!made) return nullptr;
    picture_ = std::move(*made);
  }
  const int bytes = cell.width * cell.height * 4;
  const int unpacked = LZ4_decompress_safe(reinterpret_cast<const char*>(packed_.data() + cell.offset),
                                           reinterpret_cast<char*>(scratch_.data()), static_cast<int>(cell.size),
                                           static_cast<int>(scratch_.size()));
  // LZ4 returns a negative number for damaged data, and a short count would leave old pixels in
  // scratch_.
  if (unpacked != bytes) return nullptr;
  if (!picture_->WritePixels(0, 0, cell.width, cell.height, scratch_.data(), cell.width * 4)) return nullptr;
  picture_->MarkOpaque(cell.opaque);
  // Set only once the pixels are in, so a new frame that failed is unpacked again at the next
  // call.
  shown_ = index;
  return picture_.get();
}

}  // namespace velmora::platform
