/*
 * Reduces the tick's mouse and touch state to a single pointer, reading it afresh at each call and
 * remembering nothing in between.
 */
#include "game/ui/input.h"

#include "platform/input.h"

namespace velmora::ui {

bool IsJustTapped() {
  const platform::InputState& in = platform::CurrentInput();
  return in.leftJustPressed || !in.justPressedTouches.empty();
}

std::optional<Point> GetJustTappedPosition() {
  const platform::InputState& in = platform::CurrentInput();
  // The position it began at: a touch lifted within the same tick has no current position.
  if (!in.justPressedTouches.empty()) return Point{in.justPressedTouches.front().x, in.justPressedTouches.front().y};
  if (in.leftJustPressed) return Point{in.cursorX, in.cursorY};
  return std::nullopt;
}

std::optional<Point> GetDragPosition() {
  const platform::InputState& in = platform::CurrentInput();
  if (in.leftPressed) return Point{in.cursorX, in.cursorY};
  if (!in.touches.empty()) return Point{in.touches.front().x, in.touches.front().y};
  // Nothing is held. This alone does not prove a release, so callers that act on one also ask
  // IsDragReleased.
  return std::nullopt;
}

bool IsDragReleased() {
  const platform::InputState& in = platform::CurrentInput();
  // One lifted touch is enough, even if others stay down.
  return in.leftJustReleased || !in.justReleasedTouches.empty();
}

}  // namespace velmora::ui
