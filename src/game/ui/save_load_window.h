#pragma once
// The full-screen list of save slots: the two autosaves and the thirty manual slots, five rows
// at a time, scrolled by the wheel, by swiping or by the scroll bar. It asks before a used (or
// damaged) slot is written over and hands the chosen slot to its owner, who does the saving or
// loading and tells it when a save failed; the window then shows why until a tap or key.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/state/save_slots.h"
#include "game/ui/nineslice.h"
#include "platform/graphics.h"

namespace velmora::ui {

enum class SaveLoadMode { Save = 0, Load = 1 };

struct ConfirmDialog {
  bool Visible = false;
  std::string Message;
  std::function<void()> OnYes, OnNo;
};

// A message in the dialog's frame without buttons, closed by any tap or by Enter, Space or Escape.
struct NoticeDialog {
  bool Visible = false;
  std::string Message;
  std::vector<std::string> Lines;  // the message wrapped to the frame
};

struct WindowRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  // Half-open: left and top inside, right and bottom outside.
  [[nodiscard]] bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

class SaveLoadWindow {
 public:
  using SlotAction = std::function<void(int slot)>;
  using CloseAction = std::function<void()>;

  static constexpr int kVisibleRows = 5;
  static constexpr int kRowHeight = 80;
  static constexpr int kListTop = 60;
  // The player's name line starts here and is cut (with an ellipsis) to end by kNameRight.
  static constexpr int kNameLeft = 30;
  static constexpr int kNameRight = 890;

  SaveLoadWindow();

  // Opens the window in a mode with the owner's actions, reading the slot summaries once.
  void Show(SaveLoadMode mode, SlotAction onSave, SlotAction onLoad, CloseAction onClose);
  void Hide();
  // Reads the summaries (and each used slot's hearts) again; after a save.
  void refreshSlots();
  // This tick's input; nothing when hidden. Enter answers the dialog's yes, Escape its no or
  // closes the window; while a failed save's message shows, any tap, Enter, Space or Escape
  // only closes the message.
  void Update();
  void Draw(platform::Image& target) const;

  void clampedScrollBy(int rows);
  void scrollToBarPosition(int y);
  void applyScrollBarDrag(int y);
  void processSlotTap(int x, int y);
  void showConfirmDialog(std::string message, std::function<void()> onYes, std::function<void()> onNo);
  // For the owner's save action: the save failed, for this reason. Shown over the list, which
  // stays as it is; the sound of the tap that saved is then "cancel".
  void ShowSaveFailure(state::SaveFailure reason);

  [[nodiscard]] bool IsVisible() const { return Visible; }
  [[nodiscard]] SaveLoadMode GetMode() const { return Mode; }
  [[nodiscard]] int ScrollOffset() const { return scrollOffset; }
  [[nodiscard]] bool IsDialogVisible() const { return confirmDialog.Visible; }
  [[nodiscard]] const NoticeDialog& Notice() const { return notice; }
  // The name line of a used slot as drawn: "<label>: <name>", cut to fit its row.
  [[nodiscard]] const std::string& NameLine(std::size_t index) const;
  [[nodiscard]] bool IsDragging() const { return isDraggingScrollBar; }
  [[nodiscard]] const std::vector<state::SaveSlotInfo>& Slots() const { return slots; }
  [[nodiscard]] const WindowRect& CloseButton() const { return closeButtonRect; }
  [[nodiscard]] const WindowRect& Thumb() const { return scrollBarThumbRect; }
  [[nodiscard]] const WindowRect& Track() const { return scrollBarTrackRect; }

  // visible, mode, scroll_offset, dialog_visible, dragging, slots (with damaged), then notice
  // (the message shown, empty when none).
  void DumpState(nlohmann::ordered_json& out) const;

 private:
  void updateScrollBarRects();
  [[nodiscard]] int maxOffset() const;
  void close();
  void saveToSlot(int slot);
  void drawRow(platform::Image& target, int row, std::size_t index) const;
  void drawConfirmDialog(platform::Image& target) const;
  void drawNotice(platform::Image& target) const;

  bool Visible = false;
  SaveLoadMode Mode = SaveLoadMode::Save;
  std::vector<state::SaveSlotInfo> slots;
  // The saved heroines' progress of each slot, read with the summaries; empty for none.
  std::vector<std::optional<std::array<std::int64_t, 3>>> hearts;
  // Each slot's name line as drawn, made with the summaries.
  std::vector<std::string> nameLines;
  int selectedSlotIndex = -1;
  int scrollOffset = 0;
  std::optional<NineSlice> windowNine;
  ConfirmDialog confirmDialog;
  NoticeDialog notice;
  SlotAction onSaveCallback, onLoadCallback;
  CloseAction onCloseCallback;
  WindowRect closeButtonRect;
  WindowRect scrollBarTrackRect{920, 60, 20, 395};
  WindowRect scrollBarThumbRect{920, 60, 20, 395};
  bool isDraggingScrollBar = false;
  int dragStartY = 0, dragStartOffset = 0;
  bool swipeTracking = false;
  int swipeStartX = 0, swipeStartY = 0, swipeLastY = 0;
  bool swipeConsumed = false;
  double swipeAccumY = 0;
  platform::ImagePtr closeImage, heartImage;
  std::array<platform::ImagePtr, 3> plates;
};

}  // namespace velmora::ui
