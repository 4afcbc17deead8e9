// Drawing of the massage minigame: the picture of the ninth under the finger, the model and
// drawing boxes, the trail, and the clock and status lines in the message area.
#include <cmath>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/scenes/massage_minigame.h"
#include "game/ui/draw.h"

namespace velmora::scenes {

namespace {

constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr platform::Color kBorder{100, 100, 100, 255};
constexpr platform::Color kModel{0, 255, 0, 200};
constexpr platform::Color kReviewModel{0, 255, 0, 150};
constexpr platform::Color kTrail{255, 100, 100, 255};
constexpr platform::Color kStart{0, 255, 0, 255};
constexpr platform::Color kEnd{255, 0, 0, 255};
constexpr platform::Color kPlainBox{20, 20, 20, 100};
constexpr float kBorderWidth = 2;
constexpr float kLineWidth = 3;
constexpr float kEndDotRadius = 6;
constexpr float kMarkerRadius = 8;
constexpr int kModelInset = 10;
constexpr int kTextX = 16;
constexpr int kTimeLineY = 412;
// One line height below the time line, 412 + 28, so the status text continues at the same spacing.
constexpr int kStatusYBelowTime = 440;
constexpr int kStatusLineHeight = 28;
constexpr int kCountdownSize = 72;
constexpr int kCountdownCentre = 352;
constexpr int kCountdownTop = 162;
constexpr int kLabelAbove = 30;

struct PixelPoint {
  float x, y;
};

// Only the offset is floored, so with a whole-number box origin every point lands on a whole
// pixel: 0.559 in a box 100 wide gives 55. A coordinate of 1 gives x + w, just past the last
// column.
PixelPoint InBox(const Point& p, float x, float y, float w, float h) {
  return {x + std::floor(static_cast<float>(p.X) * w), y + std::floor(static_cast<float>(p.Y) * h)};
}

// A point list joined by straight lines, with a green dot at its start and a red one at its end.
void DrawPath(platform::Image& screen, const std::vector<Point>& points, const MassageBox& box, int inset,
              platform::Color color) {
  // A single point draws nothing at all, not even a dot, and an empty list never reaches front().
  if (points.size() < 2) return;
  // The inset is taken off both sides: a box 200 wide with inset 10 maps 0..1 onto 180 pixels
  // starting at X + 10. This keeps model points at 0 or 1 off the border.
  const auto x = static_cast<float>(box.X + inset);
  const auto y = static_cast<float>(box.Y + inset);
  const auto w = static_cast<float>(box.Width - 2 * inset);
  const auto h = static_cast<float>(box.Height - 2 * inset);
  PixelPoint from = InBox(points.front(), x, y, w, h);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const PixelPoint to = InBox(points[i], x, y, w, h);
    screen.DrawLine(from.x, from.y, to.x, to.y, kLineWidth, color);
    from = to;
  }
  // The dots come after the lines so that they lie on top. By now `from` holds the last point,
  // which is where the red dot goes.
  const PixelPoint first = InBox(points.front(), x, y, w, h);
  screen.FillCircle(first.x, first.y, kEndDotRadius, kStart);
  screen.FillCircle(from.x, from.y, kEndDotRadius, kEnd);
}

void StrokeBox(platform::Image& screen, const MassageBox& box) {
  screen.StrokeRect(static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                    static_cast<float>(box.Height), kBorderWidth, kBorder);
}

}  // namespace

bool MassageMinigame::drawBackground(platform::Image& screen, const BackgroundImages& images, ScaleCache& cache,
                                     float x, float y, float width, float height) const {
  // Cells 0..8 use slots 1..9; any other value, such as the initial -1, falls back to slot 0, the
  // default picture.
  const std::size_t slot =
      currentGridCell_ >= 0 && currentGridCell_ < 9 ? static_cast<std::size_t>(currentGridCell_) + 1 : 0;
  const platform::ImagePtr& image = images.Images[slot];
  // The size check also keeps the divisions below from dividing by zero.
  if (!image || image->Width() <= 0 || image->Height() <= 0) return false;
  const std::string& name = images.Names[slot];
  // The cache is keyed by picture name alone and does not notice a changed width or height, so
  // each target box needs a cache of its own.
  if (cache.Name != name) {
    cache.Name = name;
    cache.ScaleX = width / static_cast<float>(image->Width());
    cache.ScaleY = height / static_cast<float>(image->Height());
  }
  platform::DrawOptions options;
  options.Scale(cache.ScaleX, cache.ScaleY);
  options.Translate(x, y);
  screen.DrawImage(*image, options);
  return true;
}

// Paints from back to front: main picture, model box, drawing box, markers or solution, trail,
// texts, close button. The ready phase shows only the countdown and the texts, and returns before
// any box is drawn.
void MassageMinigame::Draw(platform::Image& screen) {
  const int mainX = config::GetMainWindowX();
  if (phase_ == MassagePhaseReady) {
    drawCountdown(screen, mainX);
    drawTexts(screen, mainX);
    return;
  }

  if (mainBackgrounds_) {
    (void)drawBackground(screen, *mainBackgrounds_, mainBgScale_, static_cast<float>(mainX), 0,
                         static_cast<float>(config::kMainWindowWidth), static_cast<float>(config::kMainWindowHeight));
  }

  // The label is read before drawTexts runs, so the texts have to be brought up to date here as
  // well.
  refreshTexts();
  ui::drawText(screen, texts_.label, static_cast<float>(patternArea_.X),
               static_cast<float>(patternArea_.Y - kLabelAbove), kWhite);
  StrokeBox(screen, patternArea_);
  DrawPath(screen, currentPattern_->Points, patternArea_, kModelInset, kModel);

  StrokeBox(screen, drawArea_);
  const bool drewBackground =
      drawBackgrounds_ && drawBackground(screen, *drawBackgrounds_, drawBgScale_, static_cast<float>(drawArea_.X),
                                         static_cast<float>(drawArea_.Y), static_cast<float>(drawArea_.Width),
                                         static_cast<float>(drawArea_.Height));
  if (!drewBackground) {
    screen.FillRect(static_cast<float>(drawArea_.X), static_cast<float>(drawArea_.Y),
                    static_cast<float>(drawArea_.Width), static_cast<float>(drawArea_.Height), kPlainBox);
  }
  const std::vector<Point>& points = currentPattern_->Points;
  // While drawing, only the two ends are marked and the path has to be read from the model above.
  // The review lays the whole path into the drawing box, and the result phase shows neither.
  if (phase_ == MassagePhaseDrawing && !points.empty()) {
    const auto x = static_cast<float>(drawArea_.X);
    const auto y = static_cast<float>(drawArea_.Y);
    const auto w = static_cast<float>(drawArea_.Width);
    const auto h = static_cast<float>(drawArea_.Height);
    const PixelPoint first = InBox(points.front(), x, y, w, h);
    const PixelPoint last = InBox(points.back(), x, y, w, h);
    screen.FillCircle(first.x, first.y, kMarkerRadius, kStart);
    screen.FillCircle(last.x, last.y, kMarkerRadius, kEnd);
  } else if (phase_ == MassagePhaseReview) {
    DrawPath(screen, points, drawArea_, 0, kReviewModel);
  }
  // Inset 0 matches the markers and the review path, so equal coordinates fall on the same pixel.
  // DrawPath also gives the trail a green dot at its first point and a red one at its newest.
  DrawPath(screen, trailPoints_, drawArea_, 0, kTrail);

  drawTexts(screen, mainX);

  if (unlimited_ && phase_ == MassagePhaseDrawing && closeButton_) {
    closeButton_->Place();
    closeButton_->Draw(screen);
  }
}

// Status lines start at 412 when there is no time line. With one they start at 440, so two of them
// stand at 440 and 468.
void MassageMinigame::drawTexts(platform::Image& screen, int mainX) {
  refreshTexts();
  const auto x = static_cast<float>(mainX + kTextX);
  int y = kTimeLineY;
  if (!texts_.timeLine.empty()) {
    ui::drawText(screen, texts_.timeLine, x, static_cast<float>(y), kWhite);
    y = kStatusYBelowTime;
  }
  for (const std::string& line : texts_.status) {
    ui::drawText(screen, line, x, static_cast<float>(y), kWhite);
    y += kStatusLineHeight;
  }
}

void MassageMinigame::drawCountdown(platform::Image& screen, int mainX) {
  refreshTexts();
  if (texts_.countdownText.empty()) return;
  // The big face is made from the current language's font, again only when the language changes.
  const std::shared_ptr<platform::FontFace> base = assets::GetFontFace();
  if (!base) return;
  // Holding the base face keeps it alive, so a new face cannot reuse its address and pass for the
  // old one. It is stored before the big face is made, so a failure is not retried each frame, and
  // the reset makes a failure show no countdown instead of the previous font.
  if (base != countdownFaceFor_) {
    countdownFaceFor_ = base;
    countdownFace_.reset();
    if (const auto source = base->Source()) {
      if (auto face = source->Face(kCountdownSize)) countdownFace_ = *face;
    }
  }
  if (!countdownFace_) return;
  const int width = countdownFace_->Advance(texts_.countdownText);
  // Centres the text on mainX + 352: a width of 41 halves to 20 and starts it at mainX + 332.
  countdownFace_->Draw(screen, texts_.countdownText, static_cast<float>(mainX + kCountdownCentre - width / 2),
                       static_cast<float>(kCountdownTop), ui::ToColorScale(kWhite));
}

}  // namespace velmora::scenes
