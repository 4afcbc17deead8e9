/*
 * Shows the save slots as a scrolling list and hands the number of the chosen one to the owner's
 * save or load action. Show stores the actions and calls refreshSlots, which fills three parallel
 * lists (slots, hearts, name lines) that share one index. Update gives the tick's input to the
 * topmost layer first: the failure notice, then the confirmation, then the list with its scroll
 * bar and swipes. Update and Draw both use the cached scroll bar rectangles, so a change of
 * scrollOffset must be followed by updateScrollBarRects. A save runs the owner's action and then
 * reads the slots again; a failure reported during that action stays up as the notice.
 */
#include "game/ui/save_load_window.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/localization/localization.h"
#include "game/ui/draw.h"
#include "game/ui/input.h"
#include "game/ui/text.h"
#include "platform/app.h"
#include "platform/font.h"
#include "platform/input.h"

namespace velmora::ui {

namespace {

constexpr int kRowLeft = 20;
constexpr int kRowWidth = 880;
// Five less than kRowHeight, which leaves a gap between the rows where a tap hits nothing.
constexpr int kRowBoxHeight = 75;
// Vertical pixels a press must exceed before it counts as a swipe and no longer as a tap on a row.
constexpr int kSwipeThreshold = 20;
// Update tests taps against the same boxes that the dialog drawing uses, so moving one moves both
// the picture and its tap area.
constexpr WindowRect kYesBox{330, 290, 100, 40};
constexpr WindowRect kOkBox{430, 290, 100, 40};  // the failure notice's, centred (any tap closes it)
constexpr WindowRect kNoBox{530, 290, 100, 40};
constexpr WindowRect kDialogFrame{280, 190, 400, 160};
constexpr int kDialogTextLeft = 300;
constexpr int kDialogTextTop = 220;
// The frame's width less the same margin on both sides: 400 - 2 * (300 - 280) = 360 pixels.
constexpr int kDialogTextWidth = kDialogFrame.Width - 2 * (kDialogTextLeft - kDialogFrame.X);
constexpr int kNoticeLineHeight = 30;
constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr platform::Color kDamagedText{230, 130, 120, 255};

// Without a global audio manager the call does nothing, so the window also works in silence.
void PlaySound(const char* name) {
  if (const auto sound = audio::GlobalManager()) sound->PlaySE(name, 1.0);
}

bool IsAutoSaveSlot(const state::SaveSlotInfo& slot) { return slot.IsAutoSave; }

// Other leaves the switch and gets the general key, as would a value outside the enumeration.
std::string_view FailureKey(state::SaveFailure reason) {
  switch (reason) {
    case state::SaveFailure::DiskFull: return "save_failed_disk_full";
    case state::SaveFailure::ReadOnly: return "save_failed_read_only";
    case state::SaveFailure::NoPermission: return "save_failed_permission";
    case state::SaveFailure::Other: break;
  }
  return "save_failed_other";
}

// The text cut to at most maxWidth pixels with an ellipsis, which also marks a text that was
// cut before (`cut`). Measures one code point at a time and stops at the edge.
std::string FitToWidth(platform::FontFace& face, const std::string& text, int maxWidth, bool cut) {
  // A text already cut skips this shortcut: it gets the ellipsis even when what is left of it
  // would fit.
  if (!cut && face.Advance(text) <= maxWidth) return text;
  const std::string ellipsis = face.HasGlyph(U'\u2026') ? "\u2026" : "...";
  // The ellipsis is paid for first. With 860 pixels, an ellipsis of 24 and characters of 24, the
  // room is 836: 34 characters take 816 and the next would make 840. If the ellipsis alone is too
  // wide, the room is negative and the result is just the ellipsis.
  const int room = maxWidth - face.Advance(ellipsis);
  int width = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    // DecodeUtf8 moves i past the character it reads. The value of i is copied to end only after
    // the character has been found to fit, so the cut falls between whole characters and not
    // inside a UTF-8 sequence.
    const int advance = face.AdvanceOf(platform::DecodeUtf8(text, i));
    if (width + advance > room) break;
    width += advance;
    end = i;
  }
  return text.substr(0, end) + ellipsis;
}

}  // namespace

SaveLoadWindow::SaveLoadWindow() : windowNine(NewWindowFrame()) {
  closeImage = assets::GetImage("close");
  heartImage = assets::GetImage("heart");
  // The order matters: drawRow pairs plate i with value i of a slot's progress.
  plates = {assets::GetImage("aya_save"), assets::GetImage("yuiko_save"), assets::GetImage("shizuka_save")};
}

// The scroll offset and the interaction flags are reset before refreshSlots, which derives the
// scroll bar from the offset. The three actions may be empty; each is tested before it is called.
void SaveLoadWindow::Show(SaveLoadMode mode, SlotAction onSave, SlotAction onLoad, CloseAction onClose) {
  Visible = true;
  Mode = mode;
  onSaveCallback = std::move(onSave);
  onLoadCallback = std::move(onLoad);
  onCloseCallback = std::move(onClose);
  selectedSlotIndex = -1;
  scrollOffset = 0;
  confirmDialog.Visible = false;
  notice.Visible = false;
  isDraggingScrollBar = false;
  swipeTracking = false;
  refreshSlots();
}

// The press flags are cleared along with the dialogs, so a drag or swipe cut short by hiding is
// not taken up again later. The stored actions stay until the next Show replaces them.
void SaveLoadWindow::Hide() {
  Visible = false;
  confirmDialog.Visible = false;
  notice.Visible = false;
  isDraggingScrollBar = false;
  swipeTracking = false;
}

void SaveLoadWindow::refreshSlots() {
  // The hearts and name lines are made here once, from one reading of each file, rather than
  // at every frame.
  auto listings = state::ListSaveSlotSummaries();
  slots.clear();
  hearts.clear();
  nameLines.clear();
  // The face may be null; the name lines are then kept at full length.
  const auto face = assets::GetFontFace();
  for (state::SaveSlotListing& listing : listings) {
    const state::SaveSlotInfo& info = listing.Info;
    std::string line;
    if (!info.IsEmpty) {
      line = fmt::format("{}: {}", localization::UI("player_name_label"), info.PlayerName);
      // A name that reaches the listing's limit is taken as cut there, so it is shown with an
      // ellipsis whatever its width in pixels.
      const bool cut = platform::CountCodePoints(info.PlayerName) >= state::kMaxListedNameCodePoints;
      if (face) line = FitToWidth(*face, line, kNameRight - kNameLeft, cut);
    }
    // Pushed for empty slots too, as an empty string, to keep the three lists at the same index.
    nameLines.push_back(std::move(line));
    hearts.push_back(listing.Progress);
    // Moved last, because info refers to this same object and is read for the name line above.
    slots.push_back(std::move(listing.Info));
  }
  // The list keeps its place after a save; the clamp matters when fewer slots come back than
  // before.
  scrollOffset = std::clamp(scrollOffset, 0, maxOffset());
  const int closeWidth = closeImage ? closeImage->Width() : 48;
  const int closeHeight = closeImage ? closeImage->Height() : 48;
  // The side of the moment the window opens: where the panel's own buttons are.
  const int closeX = config::CommandPanelRight() ? 940 - closeWidth : 20;
  // The bottom edge stays at 520 whatever the image's height. Without an image the area is 48 by
  // 48 and still closes the window.
  closeButtonRect = {closeX, 520 - closeHeight, closeWidth, closeHeight};
  updateScrollBarRects();
}

// The first slot index that still fills the view: 32 slots give 27, and five or fewer give 0.
int SaveLoadWindow::maxOffset() const { return std::max(0, static_cast<int>(slots.size()) - kVisibleRows); }

void SaveLoadWindow::updateScrollBarRects() {
  // Five rows of 80 less the gap under the last one: 395 pixels, from 60 to 455, level with the
  // row boxes.
  scrollBarTrackRect = {920, kListTop, 20, kVisibleRows * kRowHeight - 5};
  const int count = static_cast<int>(slots.size());
  // When everything fits, the thumb fills the track. Returning here also avoids dividing by zero
  // below when there are exactly five slots.
  if (count <= kVisibleRows) {
    scrollBarThumbRect = scrollBarTrackRect;
    return;
  }
  // The thumb takes the visible share of the track but at least 20 pixels. For 32 slots that is
  // 395 * 5 / 32 = 61. At offset 27 its top is 60 + (400 - 61 - 5) * 27 / 27 = 394, so it ends at
  // 455 with the track.
  const int thumbHeight = std::max(20, scrollBarTrackRect.Height * kVisibleRows / count);
  const int top = kListTop + (kVisibleRows * kRowHeight - thumbHeight - 5) * scrollOffset / (count - kVisibleRows);
  scrollBarThumbRect = {920, top, 20, thumbHeight};
}

// Positive rows move towards the end of the list. Steps past either end are absorbed by the clamp.
void SaveLoadWindow::clampedScrollBy(int rows) {
  if (static_cast<int>(slots.size()) <= kVisibleRows) return;
  scrollOffset = std::clamp(scrollOffset + rows, 0, maxOffset());
  updateScrollBarRects();
}

// Centres the thumb on y as nearly as whole rows allow. With 32 slots the thumb can travel 334
// pixels, so y = 257 gives (257 - 60 - 30) / 334 * 27 + 0.5 = 14, and row 14 comes to the top.
void SaveLoadWindow::scrollToBarPosition(int y) {
  const int free = scrollBarTrackRect.Height - scrollBarThumbRect.Height;
  const int range = maxOffset();
  if (free <= 0 || range <= 0) return;
  const double position = static_cast<double>(y - scrollBarTrackRect.Y - scrollBarThumbRect.Height / 2) /
                              static_cast<double>(free) * static_cast<double>(range) +
                          0.5;
  // The inner clamp keeps the value within what an int can hold before the cast; the outer one
  // keeps it within the list.
  scrollOffset = std::clamp(static_cast<int>(std::trunc(std::clamp(position, -1e6, 1e6))), 0, range);
  updateScrollBarRects();
}

// The offset is worked out from where the press began, not from the last tick, so rounding does
// not add up during a long drag. With 32 slots, 50 pixels down give 50 / 334 * 27 + 0.5 = 4.54,
// which is four rows past dragStartOffset.
void SaveLoadWindow::applyScrollBarDrag(int y) {
  const int free = scrollBarTrackRect.Height - scrollBarThumbRect.Height;
  const int range = maxOffset();
  if (free <= 0 || range <= 0) return;
  const double moved =
      static_cast<double>(y - dragStartY) / static_cast<double>(free) * static_cast<double>(range) + 0.5;
  const int offset = std::clamp(static_cast<int>(std::trunc(std::clamp(moved, -1e6, 1e6))) + dragStartOffset, 0, range);
  if (offset == scrollOffset) return;
  scrollOffset = offset;
  updateScrollBarRects();
}

// Replaces the whole dialog, including the actions of one already open. The actions themselves
// have to hide it, since Update does not.
void SaveLoadWindow::showConfirmDialog(std::string message, std::function<void()> onYes, std::function<void()> onNo) {
  confirmDialog = {true, std::move(message), std::move(onYes), std::move(onNo)};
}

void SaveLoadWindow::ShowSaveFailure(state::SaveFailure reason) {
  const std::string& message = localization::UI(FailureKey(reason));
  // Set while the owner's save action is still running; saveToSlot's callers look at this flag
  // afterwards to choose the sound.
  notice.Visible = true;
  notice.Message = message;
  notice.Lines.clear();
  if (const auto face = assets::GetFontFace()) notice.Lines = WrapText(message, kDialogTextWidth, *face);
  // Without a font, or when wrapping gives nothing, the whole message becomes a single line, so
  // that drawNotice has something to draw.
  if (notice.Lines.empty()) notice.Lines.push_back(message);
}

const std::string& SaveLoadWindow::NameLine(std::size_t index) const {
  // An index past the end gets this shared empty string, so a reference can be returned in both
  // cases. References into nameLines last only until the next refreshSlots.
  static const std::string none;
  return index < nameLines.size() ? nameLines[index] : none;
}

// The slots are read again whether or not the save worked. refreshSlots leaves the notice alone,
// so a failure message raised by the action survives it.
void SaveLoadWindow::saveToSlot(int slot) {
  if (onSaveCallback) onSaveCallback(slot);
  refreshSlots();
}

void SaveLoadWindow::close() {
  PlaySound("parts1_switch_on");
  // Taken first: the owner's action may replace the scene that holds this window.
  const CloseAction action = onCloseCallback;
  // Hidden before the action and not after it, since the window may be gone by then.
  Hide();
  if (action) action();
}

// Takes the point where the press began and finds the row box under it. With scrollOffset 3, a tap
// at y = 230 falls in row 2 (220 to 294) and means index 5; y = 137 falls between rows 0 and 1 and
// does nothing.
void SaveLoadWindow::processSlotTap(int x, int y) {
  for (int row = 0; row < kVisibleRows; ++row) {
    const auto index = static_cast<std::size_t>(scrollOffset + row);
    if (index >= slots.size()) return;
    const WindowRect box{kRowLeft, kListTop + kRowHeight * row, kRowWidth, kRowBoxHeight};
    if (!box.Contains(x, y)) continue;
    const state::SaveSlotInfo& slot = slots[index];
    if (Mode == SaveLoadMode::Save && IsAutoSaveSlot(slot)) return;  // autosaves are not written by hand
    // Copied out because the answer to the dialog comes in a later tick, and because saveToSlot
    // rebuilds the list that slot refers to.
    const int number = slot.SlotNumber;
    if (Mode == SaveLoadMode::Save) {
      // A damaged file is written over only when the player says so (it is kept aside then).
      if (!slot.IsEmpty || slot.IsDamaged) {
        PlaySound("decision");
        showConfirmDialog(
            localization::UI("save_overwrite_confirm"),
            [this, number] {
              // Hidden before the save, so that a failure notice is not left with the question
              // still open under it.
              confirmDialog.Visible = false;
              saveToSlot(number);
            },
            [this] { confirmDialog.Visible = false; });
        return;
      }
      saveToSlot(number);
      // The sound waits for the save, since the notice tells whether it failed.
      PlaySound(notice.Visible ? "cancel" : "decision");
      return;
    }
    if (slot.IsDamaged) {
      PlaySound("cancel");  // nothing there can be loaded
      return;
    }
    PlaySound("decision");
    // An empty slot answers with the sound alone; the load action is not called.
    if (slot.IsEmpty) return;
    // Kept before the call: a load that succeeds replaces the scene that holds this window.
    const SlotAction action = onLoadCallback;
    if (action) action(number);
    return;
  }
}

// Each layer returns before the next is looked at, so a tap on a dialog cannot also reach the row
// beneath it. The notice comes first because a save confirmed in the dialog can raise it.
void SaveLoadWindow::Update() {
  if (!Visible) return;
  const platform::InputState& input = platform::CurrentInput();
  const std::optional<Point> tap = GetJustTappedPosition();
  if (notice.Visible) {
    if (tap || input.IsKeyJustPressed(platform::Key::Enter) || input.IsKeyJustPressed(platform::Key::Space) ||
        input.IsKeyJustPressed(platform::Key::Escape)) {
      notice.Visible = false;
    }
    return;
  }
  if (confirmDialog.Visible) {
    // Copies: an answer hides the dialog and may replace its actions.
    if ((tap && kYesBox.Contains(tap->x, tap->y)) || input.IsKeyJustPressed(platform::Key::Enter)) {
      const auto yes = confirmDialog.OnYes;
      if (yes) yes();
      // After the answer: a save that failed says so with its sound too.
      PlaySound(notice.Visible ? "cancel" : "decision");
    } else if ((tap && kNoBox.Contains(tap->x, tap->y)) || input.IsKeyJustPressed(platform::Key::Escape)) {
      PlaySound("cancel");
      const auto no = confirmDialog.OnNo;
      if (no) no();
    }
    return;
  }
  if (input.IsKeyJustPressed(platform::Key::Escape)) {
    close();
    return;
  }
  // Once the thumb is held, the drag has the input to itself until release, even when the pointer
  // leaves the track.
  if (isDraggingScrollBar) {
    if (IsDragReleased()) {
      isDraggingScrollBar = false;
    } else if (const auto drag = GetDragPosition()) {
      applyScrollBarDrag(drag->y);
    }
    return;
  }
  if (tap) {
    if (closeButtonRect.Contains(tap->x, tap->y)) {
      close();
      return;
    }
    // With five slots or fewer no bar is drawn, and a press there is treated like one on the list.
    if (static_cast<int>(slots.size()) > kVisibleRows && scrollBarTrackRect.Contains(tap->x, tap->y)) {
      if (scrollBarThumbRect.Contains(tap->x, tap->y)) {
        isDraggingScrollBar = true;
        dragStartY = tap->y;
        dragStartOffset = scrollOffset;
      } else {
        // A press on the track beside the thumb jumps there but starts no drag.
        scrollToBarPosition(tap->y);
      }
      return;
    }
    // The row is not chosen yet: whether this press is a tap or a swipe is known on release.
    swipeTracking = true;
    swipeStartX = tap->x;
    swipeStartY = tap->y;
    swipeLastY = tap->y;
    swipeConsumed = false;
    swipeAccumY = 0;
  }
  if (swipeTracking) {
    if (const auto drag = GetDragPosition()) {
      // Measured from the start of the press and kept once set, so moving back to the start does
      // not turn a swipe into a tap.
      if (std::abs(drag->y - swipeStartY) > kSwipeThreshold) swipeConsumed = true;
      if (swipeConsumed) {
        // Movement made in ticks before the swipe was recognised is not counted. From 300, a tick
        // at 290 adds nothing, one at 270 passes the threshold and adds 20, and one at 205 adds
        // 65: the 85 scroll one row and leave 5 over.
        swipeAccumY += static_cast<double>(swipeLastY - drag->y);
        // A loop, because one fast tick can cover several rows.
        while (swipeAccumY >= kRowHeight) {
          swipeAccumY -= kRowHeight;
          clampedScrollBy(1);
        }
        while (swipeAccumY <= -kRowHeight) {
          swipeAccumY += kRowHeight;
          clampedScrollBy(-1);
        }
      }
      swipeLastY = drag->y;
    }
    if (IsDragReleased()) {
      const bool tapped = !swipeConsumed;
      swipeTracking = false;
      swipeAccumY = 0;
      if (tapped) processSlotTap(swipeStartX, swipeStartY);
      if (!Visible) return;
    }
  }
  // One row a tick, however far the wheel turned; turning it up goes towards the first slot.
  if (input.wheelY > 0) {
    clampedScrollBy(-1);
  } else if (input.wheelY < 0) {
    clampedScrollBy(1);
  }
}

void SaveLoadWindow::Draw(platform::Image& target) const {
  if (!Visible) return;
  target.FillRect(0, 0, static_cast<float>(platform::kScreenWidth), static_cast<float>(platform::kScreenHeight),
                  {0, 0, 0, 180});
  if (windowNine) windowNine->Draw(target, 0, 0, platform::kScreenWidth, platform::kScreenHeight);
  drawText(target, localization::UI(Mode == SaveLoadMode::Save ? "save_title" : "load_title"), 20, 20, kWhite);
  if (closeImage) {
    platform::DrawOptions options;
    options.Translate(static_cast<float>(closeButtonRect.X), static_cast<float>(closeButtonRect.Y));
    target.DrawImage(*closeImage, options);
  }
  for (int row = 0; row < kVisibleRows; ++row) {
    const auto index = static_cast<std::size_t>(scrollOffset + row);
    if (index >= slots.size()) break;
    drawRow(target, row, index);
  }
  if (static_cast<int>(slots.size()) > kVisibleRows) {
    const WindowRect& track = scrollBarTrackRect;
    const WindowRect& thumb = scrollBarThumbRect;
    target.FillRect(static_cast<float>(track.X), static_cast<float>(track.Y), static_cast<float>(track.Width),
                    static_cast<float>(track.Height), {60, 60, 60, 255});
    // Lighter while the thumb is held.
    const std::uint8_t grey = isDraggingScrollBar ? 200 : 120;
    target.FillRect(static_cast<float>(thumb.X), static_cast<float>(thumb.Y), static_cast<float>(thumb.Width),
                    static_cast<float>(thumb.Height), {grey, grey, grey, 255});
  }
  if (confirmDialog.Visible) drawConfirmDialog(target);
  if (notice.Visible) drawNotice(target);
}

namespace {

void DrawDialogButton(platform::Image& target, const WindowRect& box, platform::Color fill, const std::string& label) {
  target.FillRect(static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                  static_cast<float>(box.Height), fill);
  const auto face = assets::GetFontFace();
  // Without a font the width counts as 0. A label of 40 in a box of 100 at x = 330 starts at 360.
  const int width = face ? face->Advance(label) : 0;
  drawText(target, label, static_cast<float>(box.X + (box.Width - width) / 2), static_cast<float>(box.Y + 10), kWhite);
}

}  // namespace

void SaveLoadWindow::drawConfirmDialog(platform::Image& target) const {
  if (windowNine) windowNine->Draw(target, kDialogFrame.X, kDialogFrame.Y, kDialogFrame.Width, kDialogFrame.Height);
  // The message goes to drawText whole; wrapping is done for the notice only.
  drawText(target, confirmDialog.Message, 300, 220, kWhite);
  DrawDialogButton(target, kYesBox, {80, 120, 80, 255}, localization::UI("yes_button"));
  DrawDialogButton(target, kNoBox, {120, 80, 80, 255}, localization::UI("no_button"));
}

void SaveLoadWindow::drawNotice(platform::Image& target) const {
  // Darkened behind, so that the rows under the frame do not show through the message.
  target.FillRect(static_cast<float>(kDialogFrame.X), static_cast<float>(kDialogFrame.Y),
                  static_cast<float>(kDialogFrame.Width), static_cast<float>(kDialogFrame.Height), {0, 0, 0, 230});
  if (windowNine) windowNine->Draw(target, kDialogFrame.X, kDialogFrame.Y, kDialogFrame.Width, kDialogFrame.Height);
  // Lines start at 220 and 250, above the button at 290; a third would start at 280, so messages
  // should wrap to two.
  for (std::size_t i = 0; i < notice.Lines.size(); ++i) {
    drawText(target, notice.Lines[i], kDialogTextLeft,
             static_cast<float>(kDialogTextTop + kNoticeLineHeight * static_cast<int>(i)), kWhite);
  }
  DrawDialogButton(target, kOkBox, {80, 120, 80, 255}, localization::UI("ok_button"));
}

// row is the place on the screen and index the slot shown there; they differ by scrollOffset.
void SaveLoadWindow::drawRow(platform::Image& target, int row, std::size_t index) const {
  const state::SaveSlotInfo& slot = slots[index];
  const int top = kListTop + kRowHeight * row;
  const platform::Color box = slot.IsAutoSave ? platform::Color{60, 50, 40, 255}
                              : slot.IsEmpty  ? platform::Color{30, 30, 40, 255}
                                              : platform::Color{40, 40, 60, 255};
  target.FillRect(kRowLeft, static_cast<float>(top), kRowWidth, kRowBoxHeight, box);
  const auto y = [&](int offset) { return static_cast<float>(top + offset); };
  if (slot.IsAutoSave) {
    // Autosaves are counted from one: slot 91 is shown with the number 1.
    drawText(target, fmt::format("{}{}", localization::UI("autosave"), slot.SlotNumber - 90), 30, y(5),
             {255, 200, 100, 255});
  } else {
    drawText(target, fmt::format("[{:02d}]", slot.SlotNumber), 30, y(5), kWhite);
  }
  if (slot.IsEmpty) {
    // The damaged text is reached only through IsEmpty, so a damaged slot must be marked empty as
    // well to show it.
    const std::string& text = localization::UI(slot.IsDamaged ? "save_slot_damaged" : "empty_slot");
    const auto face = assets::GetFontFace();
    const int width = face ? face->Advance(text) : 0;
    drawText(target, text, static_cast<float>(kRowLeft + (kRowWidth - width) / 2), y(30),
             slot.IsDamaged ? kDamagedText : platform::Color{150, 150, 150, 255});
    return;
  }
  drawText(target, slot.SaveTime, 100, y(5), {200, 200, 200, 255});
  drawText(target, NameLine(index), kNameLeft, y(30), {180, 180, 255, 255});
  // A used slot without saved progress ends here, with its time and name but no plates.
  if (index >= hearts.size() || !hearts[index]) return;
  for (int i = 0; i < 3; ++i) {
    const platform::ImagePtr& plate = plates[static_cast<std::size_t>(i)];
    // A missing plate still takes 48 pixels, so the hearts keep a place under it.
    const int plateHeight = plate ? plate->Height() : 48;
    if (plate) {
      platform::DrawOptions options;
      options.Translate(static_cast<float>(350 + 180 * i), y(5));
      target.DrawImage(*plate, options);
    }
    if (!heartImage) continue;
    // At most two lines of five hearts. For the second plate, heart j = 7 is at x = 395 + 180 + 36
    // = 611, on the second line.
    const std::int64_t count = std::clamp<std::int64_t>((*hearts[index])[static_cast<std::size_t>(i)], 0, 10);
    for (int j = 0; j < static_cast<int>(count); ++j) {
      platform::DrawOptions options;
      options.Translate(static_cast<float>(395 + 180 * i + 18 * (j % 5)),
                        static_cast<float>(top + 5 + plateHeight + 18 * (j / 5)));
      target.DrawImage(*heartImage, options);
    }
  }
}

void SaveLoadWindow::DumpState(nlohmann::ordered_json& out) const {
  out["visible"] = Visible;
  out["mode"] = Mode == SaveLoadMode::Save ? "save" : "load";
  out["scroll_offset"] = scrollOffset;
  out["dialog_visible"] = confirmDialog.Visible;
  out["dragging"] = isDraggingScrollBar;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const state::SaveSlotInfo& slot : slots) {
    list.push_back({{"slot", slot.SlotNumber},
                    {"empty", slot.IsEmpty},
                    {"autosave", slot.IsAutoSave},
                    {"time", slot.SaveTime},
                    {"name", slot.PlayerName},
                    {"damaged", slot.IsDamaged}});
  }
  out["slots"] = std::move(list);
  // Closing the notice leaves its text in place, so the flag decides whether a message is
  // reported.
  out["notice"] = notice.Visible ? notice.Message : std::string();
}

}  // namespace velmora::ui
