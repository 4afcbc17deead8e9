/*
 * Cuts a picture into nine pieces at construction and scales them into place at each Draw. Both
 * steps number the pieces row by row, so the table in Draw must keep the order in which the
 * constructor fills pieces_.
 */
#include "game/ui/nineslice.h"

#include "game/assets/assets.h"

namespace velmora::ui {

NineSlice::NineSlice(platform::ImagePtr image, int left, int right, int top, int bottom)
    : image_(std::move(image)), left_(left), right_(right), top_(top), bottom_(bottom) {
  if (!image_) return;
  const int w = image_->Width(), h = image_->Height();
  const int xs[4] = {0, left_, w - right_, w}, ys[4] = {0, top_, h - bottom_, h};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const int sw = xs[column + 1] - xs[column], sh = ys[row + 1] - ys[row];
      // With borders 8, a 24-pixel side is cut at 0, 8, 16 and 24. Borders that meet or overlap
      // leave a middle of zero or less, and that piece stays null.
      if (sw > 0 && sh > 0) pieces_[row * 3 + column] = image_->SubImage(xs[column], ys[row], sw, sh);
    }
  }
}

void NineSlice::Draw(platform::Image& target, int x, int y, int width, int height) const {
  if (!image_) return;
  const int w = image_->Width(), h = image_->Height();
  const int L = left_, R = right_, T = top_, B = bottom_;
  const int innerW = width - L - R, innerH = height - T - B;
  struct Piece {
    int sw, sh, tx, ty, tw, th;
  };
  const int midW = w - L - R, midH = h - T - B;
  const Piece pieces[9] = {
      {L, T, x, y, L, T},
      {midW, T, x + L, y, innerW, T},
      {R, T, x + width - R, y, R, T},
      {L, midH, x, y + T, L, innerH},
      {midW, midH, x + L, y + T, innerW, innerH},
      {R, midH, x + width - R, y + T, R, innerH},
      {L, B, x, y + height - B, L, B},
      {midW, B, x + L, y + height - B, innerW, B},
      {R, B, x + width - R, y + height - B, R, B},
  };
  for (int i = 0; i < 9; ++i) {
    const Piece& p = pieces[i];
    // A target narrower than its two side borders has a negative inner width: the stretched pieces
    // drop out and the corners overlap. The test also keeps zero out of the divisions below.
    if (p.tw <= 0 || p.th <= 0 || p.sw <= 0 || p.sh <= 0 || !pieces_[i]) continue;
    platform::DrawOptions options;
    options.filter = platform::Filter::Nearest;
    // Scaled first, then moved, because tx and ty are already target pixels.
    options.Scale(static_cast<float>(p.tw) / static_cast<float>(p.sw),
                  static_cast<float>(p.th) / static_cast<float>(p.sh));
    options.Translate(static_cast<float>(p.tx), static_cast<float>(p.ty));
    target.DrawImage(*pieces_[i], options);
  }
}

std::optional<NineSlice> NewWindowFrame() {
  platform::ImagePtr image = assets::GetImage("window");
  if (!image) return std::nullopt;
  return NineSlice(std::move(image), 8, 8, 8, 8);
}

}  // namespace velmora::ui
