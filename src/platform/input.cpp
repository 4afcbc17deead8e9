#include "platform/input.h"

#include <algorithm>

namespace velmora::platform {

const Touch* InputState::FindTouch(std::int64_t id) const {
  for (const Touch& touch : touches) {
    if (touch.id == id) return &touch;
  }
  return nullptr;
}

void InputCollector::MouseMove(int x, int y) {
  anyEvent_ = true;
  pending_.cursorX = x;
  pending_.cursorY = y;
}

void InputCollector::MouseButton(bool down, int x, int y) {
  MouseMove(x, y);
  if (down && !leftDown_) pending_.leftJustPressed = true;
  if (!down && leftDown_) pending_.leftJustReleased = true;
  leftDown_ = down;
}

void InputCollector::Wheel(double dx, double dy) {
  anyEvent_ = true;
  pending_.wheelX += dx;
  pending_.wheelY += dy;
}

void InputCollector::TouchDown(std::int64_t id, int x, int y) {
  anyEvent_ = true;
  TouchUp(id);
  touches_.push_back({id, x, y});
  pending_.justPressedTouches.push_back({id, x, y});
}

void InputCollector::TouchMove(std::int64_t id, int x, int y) {
  anyEvent_ = true;
  for (Touch& touch : touches_) {
    if (touch.id == id) touch.x = x, touch.y = y;
  }
}

void InputCollector::TouchUp(std::int64_t id) {
  const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) return;
  anyEvent_ = true;
  touches_.erase(it);
  pending_.justReleasedTouches.push_back(id);
}

void InputCollector::KeyDown(Key key) {
  anyEvent_ = true;
  const auto index = static_cast<std::size_t>(key);
  if (!keyDown_[index]) keyPressedSinceTick_[index] = true;
  keyDown_[index] = true;
}

void InputCollector::KeyUp(Key key) {
  anyEvent_ = true;
  keyDown_[static_cast<std::size_t>(key)] = false;
}

void InputCollector::Text(const std::string& text) {
  anyEvent_ = true;
  pending_.typedText += text;
}

void InputCollector::Composition(const std::string& text, int cursor) {
  anyEvent_ = true;
  pending_.composingText = text;
  pending_.composingCursor = cursor;
  if (!text.empty()) pending_.composingDuringTick = true;
}

bool InputCollector::Busy() const {
  return anyEvent_ || leftDown_ || !touches_.empty() || std::ranges::any_of(keyDown_, [](bool down) { return down; });
}

const InputState& InputCollector::NextTick() {
  state_.cursorX = pending_.cursorX;
  state_.cursorY = pending_.cursorY;
  state_.leftJustPressed = pending_.leftJustPressed;
  state_.leftJustReleased = pending_.leftJustReleased;
  state_.leftPressed = leftDown_;
  state_.wheelX = pending_.wheelX;
  state_.wheelY = pending_.wheelY;
  state_.touches = touches_;
  state_.justPressedTouches = pending_.justPressedTouches;
  state_.justReleasedTouches = pending_.justReleasedTouches;
  for (std::size_t i = 0; i < keyDown_.size(); ++i) {
    const bool pressed = keyPressedSinceTick_[i];
    state_.keyJustPressed[i] = pressed;
    if (keyDown_[i]) {
      state_.keyHeldTicks[i] = pressed ? 1 : state_.keyHeldTicks[i] + 1;
    } else {
      state_.keyHeldTicks[i] = pressed ? 1 : 0;
    }
  }
  state_.composingDuringTick =
      !state_.composingText.empty() || pending_.composingDuringTick || !pending_.composingText.empty();
  pending_.composingDuringTick = false;
  state_.typedText = pending_.typedText;
  state_.composingText = pending_.composingText;
  state_.composingCursor = pending_.composingCursor;
  state_.anyEvent = anyEvent_;
  anyEvent_ = false;

  pending_.leftJustPressed = pending_.leftJustReleased = false;
  pending_.wheelX = pending_.wheelY = 0;
  pending_.justPressedTouches.clear();
  pending_.justReleasedTouches.clear();
  pending_.typedText.clear();
  keyPressedSinceTick_.fill(false);
  return state_;
}

namespace {
InputState& SharedInput() {
  static InputState state;
  return state;
}
}  // namespace

const InputState& CurrentInput() { return SharedInput(); }
void SetCurrentInput(const InputState& state) { SharedInput() = state; }

}  // namespace velmora::platform
