/*
 * Lets the player gather unlocked scenes into a playlist, and records a wish to play or close for
 * the owner to collect. Open filters the definitions and lays out their names into `available`;
 * the playlist holds indices into that list, so it must not be reordered or shortened while
 * anything is queued. Update turns a press into a button action, a scroll or, on release, a tap,
 * which tapInPane matches against the same cached heights that drawList steps through. Close
 * empties the playlist too, so queued scenes have to be popped before it.
 */
#include "game/ui/recall_gallery.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/ui/input.h"
#include "platform/input.h"

namespace velmora::ui {

namespace {

constexpr int kPaneWidth = 480;
constexpr int kPaneTop = 48;
constexpr int kScreenBottom = 540;
constexpr int kButtonRowTop = 476;
constexpr int kButtonRowHeight = kScreenBottom - kButtonRowTop;
constexpr int kInset = 16;
constexpr int kListWidth = kPaneWidth - 2 * kInset;  // 448
constexpr int kHeaderY = 10;
constexpr int kBaseFontSize = 24;
// Height of an entry that has no font or an empty layout, so that it still takes up room and can
// be tapped.
constexpr int kEmptyEntryHeight = 28;
constexpr std::size_t kMaxQueue = 14;
constexpr int kWheelStep = 32;
// How much of each list must stay in view at the end of its scrolling: the playlist's inner
// height, and for the unlocked scenes 444 px, which leaves a 16 px margin above the pane's
// inner bottom when that list is scrolled to its end.
constexpr int kAvailableScrollHeight = 444;
constexpr int kQueueScrollHeight = kButtonRowTop - kPaneTop - 2 * kInset;  // 396
// A press that strays more than 6 pixels on either axis becomes a drag; up to that it still counts
// as a tap.
constexpr int kDragThreshold = 6;
constexpr int kCloseFallbackSide = 48;

void PlayDecision() {
  static const std::string kDecision = "decision";
  if (const auto sound = audio::GlobalManager()) sound->PlaySE(kDecision, 1.0);
}

// The name as shown: the current language's text with the variables filled in.
std::string EntryText(const types::RecallSceneDefinition& scene,
                      const std::function<std::string(const std::string&)>& replaceVars) {
  const std::string& text = scene.Name.Get();
  return replaceVars ? replaceVars(text) : text;
}

// Scroll sums are done in 64 bits and brought back here, so a huge wheel step or list height stops
// at the int limits instead of overflowing.
int ClampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

RecallGallery::RecallGallery(std::function<std::string(const std::string&)> replaceVarsFn)
    : windowNine(NewWindowFrame()), replaceVars(std::move(replaceVarsFn)) {
  playImage = assets::GetImage("play");
  clearImage = assets::GetImage("clear");
  closeImage = assets::GetImage("close");
  queue.reserve(kMaxQueue);
  // Must follow the loading of the pictures, whose sizes decide the button rectangles.
  layoutButtons();
}

// Leaves the lists alone; Open and Close clear those themselves. The pending action goes as well,
// so a wish not yet collected does not carry over into the next opening.
void RecallGallery::resetInteraction() {
  availableScrollY = 0;
  queueScrollY = 0;
  pendingAction.clear();
  dragging = false;
  dragMoved = false;
  dragStartX = dragStartY = 0;
  dragStartScrollAvail = dragStartScrollQueue = 0;
  dragInAvailablePane = false;
}

void RecallGallery::Open(const std::vector<types::RecallSceneDefinition>& defs,
                         const std::function<bool(const std::vector<types::MapCondition>&)>& check, bool isMirrored) {
  available.clear();
  queue.clear();
  resetInteraction();
  mirrored = isMirrored;

  const auto face = assets::GetFontFace();
  // Fetched at each opening and kept, because a layout has to be drawn with the font it was
  // measured with. Without a font the entries are still listed and can be tapped, but no names are
  // drawn.
  font = face ? face->Source() : nullptr;
  for (const types::RecallSceneDefinition& def : defs) {
    if (check && !check(def.Conditions)) continue;
    ListItem item{def, kEmptyEntryHeight, {}};
    if (font) {
      item.layout = LayoutParsedText(ParseTextTags(EntryText(def, replaceVars), kBaseFontSize), kListWidth, *font);
      // Capped before the cast, since a double beyond INT_MAX has no int value. The fraction is
      // dropped: 57.6 becomes 57.
      const double height = std::min(item.layout.Height, static_cast<double>(INT_MAX));
      if (height > 0) item.height = static_cast<int>(height);
    }
    available.push_back(std::move(item));
  }
  availableHeader = {};
  queueHeader = {};
  if (font) {
    availableHeader =
        LayoutParsedText(ParseTextTags(localization::UI("recall_available_scenes"), kBaseFontSize), kListWidth, *font);
    queueHeader =
        LayoutParsedText(ParseTextTags(localization::UI("recall_reservation_list"), kBaseFontSize), kListWidth, *font);
  }
  // Repeated here because the side and the order of the buttons depend on `mirrored`, which was
  // set above.
  layoutButtons();
}

void RecallGallery::Close() {
  available.clear();
  queue.clear();
  resetInteraction();
}

bool RecallGallery::QueueEmpty() const { return queue.empty(); }

std::optional<types::RecallSceneDefinition> RecallGallery::PopNextQueuedScene() {
  if (queue.empty()) return std::nullopt;
  // The index is read before the erase. The scroll is clamped after it, because a shorter playlist
  // may no longer reach as far. The scene goes out as a copy and its entry stays in `available`,
  // so it can be queued again.
  const std::size_t index = queue.front();
  queue.erase(queue.begin());
  clampQueueScroll();
  return available[index].scene;
}

std::string RecallGallery::ConsumeAction() { return std::exchange(pendingAction, std::string()); }

RecallGallery::Rect RecallGallery::availablePane() const {
  // Reaches down to the screen's bottom edge, 492 pixels high, because the button row takes room
  // only from the playlist's side.
  return {mirrored ? kPaneWidth : 0, kPaneTop, kPaneWidth, kScreenBottom - kPaneTop};
}

RecallGallery::Rect RecallGallery::queuePane() const {
  // Ends at 476, where the button row begins on the same side.
  return {mirrored ? 0 : kPaneWidth, kPaneTop, kPaneWidth, kButtonRowTop - kPaneTop};
}

RecallGallery::Rect RecallGallery::buttonRow() const {
  return {mirrored ? 0 : kPaneWidth, kButtonRowTop, kPaneWidth, kButtonRowHeight};
}

void RecallGallery::layoutButtons() {
  struct Slot {
    Rect* rect;
    int width, height;
  };
  // A missing picture takes no room and has no hit area, except close: the way out keeps
  // its place and a 48 x 48 area, drawn as a plain box when its picture is missing.
  const auto slot = [](Rect* rect, const platform::ImagePtr& image, int fallbackSide) {
    return image ? Slot{rect, image->Width(), image->Height()} : Slot{rect, fallbackSide, fallbackSide};
  };
  const Slot play = slot(&playButtonRect, playImage, 0);
  const Slot clear = slot(&clearButtonRect, clearImage, 0);
  const Slot close = slot(&closeButtonRect, closeImage, kCloseFallbackSide);
  const Slot order[3] = {mirrored ? close : play, clear, mirrored ? play : close};

  const Rect row = buttonRow();
  // Four equal gaps: before, between and after the buttons. Pictures 100, 100 and 80 wide leave
  // 200 of the 480 pixels, so each gap is 50. Pictures wider than the pane together give a gap of
  // 0 and run past its right edge.
  const int gap = std::max(0, (kPaneWidth - (play.width + clear.width + close.width)) / 4);
  int x = row.X + gap;
  for (const Slot& s : order) {
    *s.rect = {x, row.Y + (kButtonRowHeight - s.height) / 2, s.width, s.height};
    x += s.width + gap;
  }
}

int RecallGallery::availableLimit() const {
  std::int64_t total = 0;
  for (const ListItem& item : available) total += item.height;
  // The furthest scroll position: entries of 600 pixels in all can move by 600 - 444 = 156. A list
  // that fits gives 0, so the upper bound handed to clamp is not below the lower one.
  return ClampToInt(std::max<std::int64_t>(0, total - kAvailableScrollHeight));
}

int RecallGallery::queueLimit() const {
  std::int64_t total = 0;
  // A scene queued twice counts twice. Ten entries of 57 pixels make 570, which can scroll by 570
  // - 396 = 174.
  for (const std::size_t index : queue) total += available[index].height;
  return ClampToInt(std::max<std::int64_t>(0, total - kQueueScrollHeight));
}

// Needed after a removal, which can leave the scroll position beyond the new limit and the pane
// partly blank.
void RecallGallery::clampQueueScroll() { queueScrollY = std::clamp(queueScrollY, 0, queueLimit()); }

void RecallGallery::tapInPane(bool inAvailablePane, int x, int y) {
  const Rect pane = inAvailablePane ? availablePane() : queuePane();
  const Rect inner{pane.X + kInset, pane.Y + kInset, pane.Width - 2 * kInset, pane.Height - 2 * kInset};
  // The 16-pixel margin belongs to the pane, so a drag may begin there, but a tap on it selects
  // nothing.
  if (!inner.Contains(x, y)) return;
  const std::size_t count = inAvailablePane ? available.size() : queue.size();
  // Entries are walked from their scrolled position. With the inner top at 64 and a scroll of 30
  // the first entry begins at 34; if it is 57 high, taps from y 64 to 90 hit it.
  std::int64_t top = static_cast<std::int64_t>(inner.Y) - (inAvailablePane ? availableScrollY : queueScrollY);
  for (std::size_t i = 0; i < count; ++i) {
    // In the playlist, i is a position in the queue and has to be turned into an index into
    // `available` to find the height.
    const int height = available[inAvailablePane ? i : queue[i]].height;
    if (y >= top && y < top + height) {
      if (inAvailablePane) {
        if (queue.size() >= kMaxQueue) return;  // full: nothing happens, not even a sound
        PlayDecision();
        queue.push_back(i);
      } else {
        PlayDecision();
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        clampQueueScroll();
      }
      // Leaving at once matters after a removal: count is then one too high, and going on could
      // read past the end of the queue.
      return;
    }
    top += height;
  }
}

void RecallGallery::Update() {
  const std::optional<Point> tap = GetJustTappedPosition();
  if (tap) {
    // Buttons are tested before the panes and end the tick. A picture taller than the 64-pixel row
    // reaches up into the playlist pane: one 80 high begins at y 468, and there the button wins.
    if (playButtonRect.Contains(tap->x, tap->y)) {
      PlayDecision();
      // Set even when the playlist is empty; the owner can ask QueueEmpty.
      pendingAction = "play";
      return;
    }
    if (clearButtonRect.Contains(tap->x, tap->y)) {
      PlayDecision();
      queue.clear();
      queueScrollY = 0;
      return;
    }
    if (closeButtonRect.Contains(tap->x, tap->y)) {
      PlayDecision();
      pendingAction = "close";
      return;
    }
  }

  const platform::InputState& input = platform::CurrentInput();
  // NaN would pass through the clamp below and has no integer value, so only finite steps get in.
  if (input.wheelY != 0 && std::isfinite(input.wheelY)) {
    // Truncated toward zero; bounded first so that any wheel value converts safely.
    const auto step = static_cast<std::int64_t>(std::trunc(std::clamp(input.wheelY * kWheelStep, -1e9, 1e9)));
    if (availablePane().Contains(input.cursorX, input.cursorY)) {
      // A positive wheel value moves toward the start: one step of 1 takes a scroll of 100 to 68.
      // The wheel acts on the pane under the cursor, whichever pane a press is being followed in.
      availableScrollY = std::clamp(ClampToInt(availableScrollY - step), 0, availableLimit());
    } else if (queuePane().Contains(input.cursorX, input.cursorY)) {
      queueScrollY = std::clamp(ClampToInt(queueScrollY - step), 0, queueLimit());
    }
  }

  // While a press is followed, a further tap does not restart it. The scroll positions are stored
  // after the wheel has been applied, so a drag starts from what is shown.
  if (!dragging && tap) {
    const bool inAvailable = availablePane().Contains(tap->x, tap->y);
    if (inAvailable || queuePane().Contains(tap->x, tap->y)) {
      dragging = true;
      dragMoved = false;
      dragStartX = tap->x;
      dragStartY = tap->y;
      dragStartScrollAvail = availableScrollY;
      dragStartScrollQueue = queueScrollY;
      dragInAvailablePane = inAvailable;
    }
  }
  if (!dragging) return;
  if (const std::optional<Point> pointer = GetDragPosition()) {
    const std::int64_t dx = static_cast<std::int64_t>(pointer->x) - dragStartX;
    // Moving up gives a positive dy and scrolls further: from y 300 to 260, a list at 50 goes to
    // 90, if its limit allows.
    const std::int64_t dy = static_cast<std::int64_t>(dragStartY) - pointer->y;
    // Stays set until the next press, so a pointer that returns to its start does not turn back
    // into a tap. Sideways movement counts too, although it scrolls nothing.
    if (std::abs(dx) > kDragThreshold || std::abs(dy) > kDragThreshold) dragMoved = true;
    if (dragMoved) {
      if (dragInAvailablePane) {
        // Computed from the scroll at the press, not added up tick by tick. Pulling past an end
        // therefore leaves no error behind: when the pointer is back at its start, so is the list.
        availableScrollY = std::clamp(ClampToInt(dragStartScrollAvail + dy), 0, availableLimit());
      } else {
        queueScrollY = std::clamp(ClampToInt(dragStartScrollQueue + dy), 0, queueLimit());
      }
    }
    return;
  }
  // Nothing is held any more, whether the press ended in a later tick or in the tick it
  // began: the press is over. Only a release acts; a pointer lost without one does not.
  dragging = false;
  // The press position is used because no pointer is held any more. It lies within the threshold
  // of the last position seen.
  if (!dragMoved && IsDragReleased()) tapInPane(dragInAvailablePane, dragStartX, dragStartY);
}

void RecallGallery::drawList(platform::Image& screen, const Rect& pane, int scroll, bool isQueue) const {
  const int innerLeft = pane.X + kInset;
  const int innerTop = pane.Y + kInset;
  const int innerBottom = pane.Y + pane.Height - kInset;
  const std::size_t count = isQueue ? queue.size() : available.size();
  // Entries are cut at the inside of the pane's frame, so a half-scrolled one never runs over
  // the header or the frame. The views of the screen are made once per screen and layout.
  platform::ImagePtr& clip = isQueue ? queueClip : availableClip;
  if (clipScreen != &screen || clipMirrored != mirrored) {
    // One screen and one side are remembered for both views, so both must go together; otherwise
    // the other pane would go on drawing into its old place.
    availableClip.reset();
    queueClip.reset();
    clipScreen = &screen;
    clipMirrored = mirrored;
  }
  if (!clip)
    clip = screen.SubImage(pane.X + kClipInset, pane.Y + kClipInset, pane.Width - 2 * kClipInset,
                           pane.Height - 2 * kClipInset);
  // Positions inside the view count from its own corner: an inner left of 496 becomes 8 in a view
  // that begins at 488.
  const int originX = pane.X + kClipInset, originY = pane.Y + kClipInset;
  std::int64_t top = static_cast<std::int64_t>(innerTop) - scroll;
  // Entries lie one below the other, so the first that starts under the pane's inner bottom ends
  // the walk.
  for (std::size_t i = 0; i < count && top < innerBottom; ++i) {
    const ListItem& item = available[isQueue ? queue[i] : i];
    // Entries wholly above the pane are stepped over without drawing. The test also keeps the cast
    // below in range: a height is at most INT_MAX, so a top that passes fits an int.
    if (top + item.height > innerTop && font && clip) {
      (void)DrawTextLayout(*clip, item.layout, innerLeft - originX, static_cast<int>(top) - originY, *font,
                           platform::ColorScale{});
    }
    top += item.height;
  }
}

void RecallGallery::drawButton(platform::Image& screen, const platform::ImagePtr& image, const Rect& rect) const {
  // A missing play or clear picture also has an empty rectangle, which contains no point, so it
  // cannot be tapped unseen.
  if (!image) return;
  platform::DrawOptions options;
  options.Translate(static_cast<float>(rect.X), static_cast<float>(rect.Y));
  screen.DrawImage(*image, options);
}

void RecallGallery::Draw(platform::Image& screen) {
  const Rect availableRect = availablePane();
  const Rect queueRect = queuePane();
  const Rect row = buttonRow();
  if (windowNine) {
    // Frames go first, so that headers, entries and buttons are painted over them.
    for (const Rect& area : {availableRect, queueRect, row}) {
      windowNine->Draw(screen, area.X, area.Y, area.Width, area.Height);
    }
  }
  if (font) {
    (void)DrawTextLayout(screen, availableHeader, availableRect.X + kInset, kHeaderY, *font, platform::ColorScale{});
    (void)DrawTextLayout(screen, queueHeader, queueRect.X + kInset, kHeaderY, *font, platform::ColorScale{});
  }
  drawList(screen, availableRect, availableScrollY, false);
  drawList(screen, queueRect, queueScrollY, true);

  // Painted after the lists, so a picture taller than its row covers the playlist just as it wins
  // the tap there.
  drawButton(screen, playImage, playButtonRect);
  drawButton(screen, clearImage, clearButtonRect);
  if (closeImage) {
    drawButton(screen, closeImage, closeButtonRect);
  } else {
    // A plain box with a cross, so that the way out can always be seen.
    const Rect& box = closeButtonRect;
    const auto x = static_cast<float>(box.X), y = static_cast<float>(box.Y);
    const auto w = static_cast<float>(box.Width), h = static_cast<float>(box.Height);
    screen.FillRect(x, y, w, h, {40, 40, 40, 255});
    screen.StrokeRect(x, y, w, h, 2, {255, 255, 255, 255});
    // The cross keeps 10 pixels from the sides: in the 48 x 48 box it runs from 10 to 38.
    screen.DrawLine(x + 10, y + 10, x + w - 10, y + h - 10, 3, {255, 255, 255, 255});
    screen.DrawLine(x + w - 10, y + 10, x + 10, y + h - 10, 3, {255, 255, 255, 255});
  }
}

void RecallGallery::DumpState(nlohmann::ordered_json& out) const {
  nlohmann::ordered_json availableIds = nlohmann::ordered_json::array();
  // Where each entry begins below the pane's inner top, scrolled to the start.
  nlohmann::ordered_json availableTops = nlohmann::ordered_json::array();
  long long top = 0;
  for (const ListItem& item : available) {
    availableIds.push_back(item.scene.ID);
    availableTops.push_back(top);
    // The current scroll is left out: entries 57, 28 and 57 high give tops 0, 57 and 85.
    top += item.height;
  }
  nlohmann::ordered_json queueIds = nlohmann::ordered_json::array();
  for (const std::size_t index : queue) queueIds.push_back(available[index].scene.ID);
  out["available_ids"] = std::move(availableIds);
  out["available_tops"] = std::move(availableTops);
  out["queue_ids"] = std::move(queueIds);
  out["available_scroll"] = availableScrollY;
  out["queue_scroll"] = queueScrollY;
  out["pending_action"] = pendingAction;
  out["mirrored"] = mirrored;
}

}  // namespace velmora::ui
