#pragma once
// Sprite sheets kept compressed, frame by frame. A sheet whose frames are shown one at a time
// need not be held decoded: a 4140 x 2292 sheet of 31 frames is 37 MiB as a picture and a few
// MiB packed. The PNG is decoded a strip of frames at a time (never whole), each frame packed
// with LZ4, and the frame asked for is unpacked into one frame-sized picture.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/error.h"
#include "platform/graphics.h"

namespace velmora::platform {

class PackedSheet {
 public:
  // Cuts the PNG into frames of frameWidth x frameHeight: as many columns as fit (at least one),
  // rows down to the bottom, the last row and a single column clipped to the sheet.
  [[nodiscard]] static Result<std::shared_ptr<PackedSheet>> Decode(std::span<const std::uint8_t> png, int frameWidth,
                                                                   int frameHeight);

  [[nodiscard]] int Width() const { return width_; }  // of the whole sheet
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] int Columns() const { return columns_; }
  [[nodiscard]] int Rows() const { return rows_; }
  // The frame at a column and row as a picture of its own (clipped frames are smaller), valid
  // until the next call; nullptr outside the sheet or when the picture cannot be made. Unpacks
  // only when the frame differs from the last one asked for.
  [[nodiscard]] const Image* Frame(int column, int row);
  // Memory the packed frames take.
  [[nodiscard]] std::size_t PackedBytes() const { return packed_.size(); }

 private:
  PackedSheet() = default;
  struct Cell {
    std::size_t offset = 0, size = 0;  // in packed_
    int width = 0, height = 0;
    bool opaque = false;
  };
  int width_ = 0, height_ = 0, frameWidth_ = 0, frameHeight_ = 0, columns_ = 0, rows_ = 0;
  std::vector<std::uint8_t> packed_;
  std::vector<Cell> cells_;            // row by row
  std::vector<std::uint8_t> scratch_;  // one unpacked frame
  ImagePtr picture_;                   // the frame shown last, at its own size
  int shown_ = -1;
};

}  // namespace velmora::platform
