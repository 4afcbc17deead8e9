#pragma once
// The backlog: the messages shown since the game started (the last kBacklogSize of them), each
// with the face and the text it was shown with, in the language it was shown in. Opened over the
// story by the wheel or Page Up; scrolled by the wheel, a drag or its scroll bar; closed by the
// wheel turned down past the newest message, Escape, a right click or its close button.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "game/ui/save_load_window.h"
#include "game/ui/text.h"
#include "platform/graphics.h"

namespace velmora::ui {

inline constexpr std::size_t kBacklogSize = 200;

struct BacklogEntry {
  std::string text;  // as shown, markup included
  std::string face;  // picture key, empty without a face
};

// Keeps a message as it is shown; the oldest goes when there are more than kBacklogSize.
void RecordInBacklog(std::string text, std::string face);
[[nodiscard]] const std::deque<BacklogEntry>& BacklogEntries();
void ClearBacklog();

class BacklogWindow {
 public:
  static constexpr WindowRect kList{40, 56, 840, 464};  // where entries show
  static constexpr WindowRect kTrack{904, 64, 16, 448};
  static constexpr WindowRect kClose{892, 4, 48, 48};
  static constexpr int kWheelStep = 48;  // pixels a notch of the wheel scrolls
  static constexpr int kGap = 16;        // between entries

  // Shows the entries as they stand now, scrolled to the newest.
  void Open();
  void Close();
  [[nodiscard]] bool IsVisible() const { return visible_; }
  void Update();
  void Draw(platform::Image& target) const;

  // Pixels scrolled from the top, and the most there can be.
  [[nodiscard]] int Scroll() const { return scroll_; }
  [[nodiscard]] int MaxScroll() const;
  [[nodiscard]] std::size_t EntryCount() const { return entries_.size(); }
  // The lines an open entry is drawn on, oldest entry first; none past the last.
  [[nodiscard]] const TextLayout& EntryLayout(std::size_t index) const;

 private:
  struct Shown {
    TextLayout layout;
    platform::ImagePtr face;
    int top = 0;  // from the top of the whole list
    int height = 0;
  };
  void scrollTo(int scroll);
  [[nodiscard]] WindowRect thumb() const;

  bool visible_ = false;
  std::vector<Shown> entries_;
  int contentHeight_ = 0;
  int scroll_ = 0;
  // A drag of the list (dragStartScroll_ from dragStartY_) or of the thumb.
  bool dragging_ = false, draggingThumb_ = false;
  int dragStartY_ = 0, dragStartScroll_ = 0;
  platform::ImagePtr closeImage_;
};

}  // namespace velmora::ui
