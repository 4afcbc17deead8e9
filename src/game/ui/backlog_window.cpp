/*
 * Messages go into one store shared by the whole program, and opening the window turns them into
 * its own laid-out copies, stacked with the newest last. Scrolling is one pixel offset into that
 * stack: wheel, keys, drags and the scroll bar change it through scrollTo, which keeps it in
 * range, and Draw subtracts it from each entry's place. Because the window holds copies, what is
 * recorded or cleared while it is open shows only at the next Open.
 */
#include "game/ui/backlog_window.h"

#include <algorithm>
#include <utility>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/ui/draw.h"
#include "game/ui/input.h"
#include "platform/input.h"

namespace velmora::ui {

namespace {

// Built on first use, so recording does not depend on the order in which static objects are set
// up.
std::deque<BacklogEntry>& Entries() {
  static std::deque<BacklogEntry> entries;
  return entries;
}

constexpr float kFaceScale = 0.75f;
constexpr int kFaceSpace = 112;  // the text starts this far right of a face's left edge
constexpr platform::Color kShade{10, 12, 28, 242};
constexpr platform::Color kTitle{250, 220, 140, 255};
constexpr platform::Color kTrackColor{70, 70, 90, 255};
constexpr platform::Color kThumbColor{200, 200, 220, 255};
constexpr platform::Color kWhite{255, 255, 255, 255};

void PlayCancel() {
  if (const auto sound = audio::GlobalManager()) sound->PlaySE("cancel", 1.0);
}

}  // namespace

void RecordInBacklog(std::string text, std::string face) {
  auto& entries = Entries();
  entries.push_back({std::move(text), std::move(face)});
  while (entries.size() > kBacklogSize) entries.pop_front();
}

// The live store, not a copy: recording past the limit drops the front entry, and a reference held
// to that entry dies with it.
const std::deque<BacklogEntry>& BacklogEntries() { return Entries(); }

void ClearBacklog() { Entries().clear(); }

void BacklogWindow::Open() {
  entries_.clear();
  contentHeight_ = 0;
  const auto face = assets::GetFontFace();
  const auto source = face ? face->Source() : nullptr;
  for (const BacklogEntry& entry : Entries()) {
    Shown shown;
    shown.face = entry.face.empty() ? nullptr : assets::GetImage(entry.face);
    int textHeight = 0;
    // Without a font the layout stays empty and the entry is as high as its face alone.
    if (source) {
      // On the lines the message window showed it: one text without its pauses, at its width.
      const int textWidth =
          shown.face ? config::kMessageTextWidthWithFace - shown.face->Width() : config::kMessageTextWidth;
      const std::string text = MessageText(ParseTextTags(entry.text, config::kMessageFontSize));
      shown.layout = LayoutParsedText(ParseTextTags(text, config::kMessageFontSize), textWidth, *source);
      // To the bottom of the last line's box, which may reach below the layout's own height.
      for (const TextLine& line : shown.layout.Lines) {
        const auto lineFace = source->Face(line.FontSize);
        const int lineHeight = lineFace ? (*lineFace)->Metrics().height : line.FontSize;
        textHeight = std::max(textHeight, static_cast<int>(line.Top) + lineHeight);
      }
      textHeight = std::max(textHeight, static_cast<int>(shown.layout.Height + 0.5));
    }
    const int faceHeight = shown.face ? static_cast<int>(static_cast<float>(shown.face->Height()) * kFaceScale) : 0;
    shown.height = std::max(textHeight, faceHeight);
    shown.top = contentHeight_;
    // The gap follows the last entry too: heights of 100 and 60 give tops 0 and 116 and a
    // contentHeight_ of 192.
    contentHeight_ += shown.height + kGap;
    entries_.push_back(std::move(shown));
  }
  if (!closeImage_) closeImage_ = assets::GetImage("close");
  visible_ = true;
  dragging_ = draggingThumb_ = false;
  // Must come after the loop, since the range depends on the finished contentHeight_.
  scroll_ = MaxScroll();
}

void BacklogWindow::Close() {
  visible_ = false;
  dragging_ = draggingThumb_ = false;
  entries_.clear();
}

const TextLayout& BacklogWindow::EntryLayout(std::size_t index) const {
  static const TextLayout none;
  // The static empty layout gives an index past the end something to refer to; a reference to a
  // real entry lasts until the next Open or Close.
  return index < entries_.size() ? entries_[index].layout : none;
}

// Takes off the gap after the last entry, so the newest message can end at the list's bottom edge;
// a list that fits, or an empty one, gives 0.
int BacklogWindow::MaxScroll() const { return std::max(0, contentHeight_ - kGap - kList.Height); }

void BacklogWindow::scrollTo(int scroll) { scroll_ = std::clamp(scroll, 0, MaxScroll()); }

WindowRect BacklogWindow::thumb() const {
  const int max = MaxScroll();
  // When everything fits, the thumb fills the track, and the division by max below is not reached
  // with 0.
  if (max == 0) return kTrack;
  // The thumb is to the track as the list is to the content: a contentHeight_ of 1856 gives 448 *
  // 464 / 1856 = 112. Beyond 6496 the floor of 32 takes over.
  const int height = std::max(
      32, static_cast<int>(static_cast<long long>(kTrack.Height) * kList.Height / std::max(contentHeight_, 1)));
  // The thumb travels the track's height less its own, so full scroll puts it at the bottom. With
  // a contentHeight_ of 1856, max is 1376 and a scroll_ of 688 gives 64 + 336 * 688 / 1376 = 232.
  const int y = kTrack.Y + static_cast<int>(static_cast<long long>(kTrack.Height - height) * scroll_ / max);
  return {kTrack.X, y, kTrack.Width, height};
}

void BacklogWindow::Update() {
  if (!visible_) return;
  const platform::InputState& input = platform::CurrentInput();
  if (input.IsKeyJustPressed(platform::Key::Escape) || input.rightJustPressed) {
    PlayCancel();
    Close();
    return;
  }
  if (input.wheelY != 0) {
    // Turned down at the newest message, the wheel closes the backlog.
    if (input.wheelY < 0 && scroll_ >= MaxScroll()) {
      Close();
      return;
    }
    scrollTo(scroll_ - static_cast<int>(input.wheelY * kWheelStep));
  }
  if (input.IsKeyJustPressed(platform::Key::Up)) scrollTo(scroll_ - kWheelStep);
  if (input.IsKeyJustPressed(platform::Key::Down)) scrollTo(scroll_ + kWheelStep);
  if (const auto tap = GetJustTappedPosition()) {
    if (kClose.Contains(tap->x, tap->y)) {
      PlayCancel();
      Close();
      return;
    }
    const WindowRect bar = thumb();
    if (bar.Contains(tap->x, tap->y)) {
      draggingThumb_ = true;
    } else if (kTrack.Contains(tap->x, tap->y)) {
      // A tap on the track brings the thumb's middle there, and it may be dragged on from there.
      const int free = kTrack.Height - bar.Height;
      // A thumb as high as the track leaves no room to divide by. Otherwise this undoes the sum in
      // thumb(): with a height of 112, a tap at y 288 gives (288 - 64 - 56) * 1376 / 336 = 688.
      if (free > 0) {
        scrollTo(static_cast<int>(static_cast<long long>(tap->y - kTrack.Y - bar.Height / 2) * MaxScroll() / free));
      }
      draggingThumb_ = true;
    } else {
      dragging_ = true;
    }
    // Taken after any jump above, so the drag goes on from the new place. Each later step is
    // measured from this start and not from the last frame, so rounding does not add up.
    dragStartY_ = tap->y;
    dragStartScroll_ = scroll_;
  } else if (const auto drag = GetDragPosition(); drag && (dragging_ || draggingThumb_)) {
    if (draggingThumb_) {
      const int free = kTrack.Height - thumb().Height;
      if (free > 0) {
        scrollTo(dragStartScroll_ +
                 static_cast<int>(static_cast<long long>(drag->y - dragStartY_) * MaxScroll() / free));
      }
    } else {
      // The list follows the pointer, so moving 30 pixels down lowers the offset by 30; the thumb
      // works the other way and is scaled to the whole range.
      scrollTo(dragStartScroll_ - (drag->y - dragStartY_));
    }
  }
  if (IsDragReleased() || !GetDragPosition()) dragging_ = draggingThumb_ = false;
}

void BacklogWindow::Draw(platform::Image& target) const {
  if (!visible_) return;
  target.FillRect(0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()), kShade);
  drawText(target, localization::UI("backlog_title"), static_cast<float>(kList.X), 14, kTitle);
  const auto face = assets::GetFontFace();
  const auto source = face ? face->Source() : nullptr;
  const int top = kList.Y, bottom = kList.Y + kList.Height;
  for (const Shown& shown : entries_) {
    const int y = kList.Y + shown.top - scroll_;
    if (y + shown.height <= top) continue;
    // Entries lie in order of their tops, so the rest are below the list as well.
    if (y >= bottom) break;
    int textX = kList.X;
    if (shown.face) {
      const int faceHeight = static_cast<int>(static_cast<float>(shown.face->Height()) * kFaceScale);
      // A face is drawn whole or left out, as lines are; the text keeps its indent either way.
      if (y >= top && y + faceHeight <= bottom) {
        platform::DrawOptions options;
        options.Scale(kFaceScale, kFaceScale);
        options.Translate(static_cast<float>(kList.X), static_cast<float>(y));
        target.DrawImage(*shown.face, options);
      }
      textX += kFaceSpace;
    }
    if (!source) continue;
    // Only whole lines: one cut by the list's edge is left out until it scrolls in.
    for (const TextLine& line : shown.layout.Lines) {
      const auto lineFace = source->Face(line.FontSize);
      if (!lineFace) continue;
      const int lineTop = y + static_cast<int>(line.Top);
      if (lineTop < top || lineTop + (*lineFace)->Metrics().height > bottom) continue;
      (*lineFace)->Draw(target, line.Text, static_cast<float>(textX), static_cast<float>(lineTop),
                        ToColorScale(kWhite));
    }
  }
  target.FillRect(static_cast<float>(kTrack.X), static_cast<float>(kTrack.Y), static_cast<float>(kTrack.Width),
                  static_cast<float>(kTrack.Height), kTrackColor);
  const WindowRect bar = thumb();
  target.FillRect(static_cast<float>(bar.X), static_cast<float>(bar.Y), static_cast<float>(bar.Width),
                  static_cast<float>(bar.Height), kThumbColor);
  if (closeImage_) {
    platform::DrawOptions options;
    options.Translate(static_cast<float>(kClose.X), static_cast<float>(kClose.Y));
    target.DrawImage(*closeImage_, options);
  } else {
    drawStrokeRoundRect(target, static_cast<float>(kClose.X), static_cast<float>(kClose.Y),
                        static_cast<float>(kClose.X + kClose.Width), static_cast<float>(kClose.Y + kClose.Height),
                        kWhite);
  }
}

}  // namespace velmora::ui
