#pragma once
// Pointer helpers through which every screen reads mouse and touch alike. A tap is a new left
// mouse press or a new touch in this tick; touch is looked at before the mouse.
#include <optional>

namespace velmora::ui {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

[[nodiscard]] bool IsJustTapped();
// The first touch that began this tick, else the cursor if the button went down this tick.
[[nodiscard]] std::optional<Point> GetJustTappedPosition();
// The cursor while the button is held, else the first touch on the screen.
[[nodiscard]] std::optional<Point> GetDragPosition();
[[nodiscard]] bool IsDragReleased();

}  // namespace velmora::ui
