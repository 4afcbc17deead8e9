/*
 * Turns a stream of mouse, touch, key and text events into one InputState snapshot per tick.
 * Handlers write into pending_ and the held-state fields, and NextTick copies these into state_
 * and resets what belongs to a single tick. An event that one snapshot could not show apart from
 * earlier ones is deferred, and while waiting_ holds anything, later events queue behind it so
 * that order is kept. NextTick then replays the queue through the same handlers. A separate shared
 * InputState is what CurrentInput hands out, and it changes only through SetCurrentInput.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>

namespace velmora::platform {

// The pointer leads into touches, so it lasts only until that list changes; an unknown id gives
// nullptr.
const Touch* InputState::FindTouch(std::int64_t id) const {
  for (const Touch& touch : touches) {
    if (touch.id == id) return &touch;
  }
  return nullptr;
}

// A snapshot does not record whether text came before or after a key press. With "a", Enter, "b"
// in one tick, "a" and Enter stay together and "b" waits for the next.
bool InputCollector::TextWouldReorder() const {
  // Keys that type their own text (Space, A, H) or only modify others (Ctrl) are not among them.
  constexpr std::array kEditing = {Key::Enter, Key::Escape, Key::Tab,  Key::Backspace, Key::Delete, Key::Left,
                                   Key::Right, Key::Up,     Key::Down, Key::Home,      Key::End};
  for (const Key key : kEditing) {
    if (keyPressedSinceTick_[static_cast<std::size_t>(key)]) return true;
  }
  return pending_.leftJustPressed || !pending_.justPressedTouches.empty();
}

void InputCollector::MouseMove(int x, int y) {
  if (!waiting_.empty()) return Defer({.kind = Event::Kind::Move, .x = x, .y = y});
  anyEvent_ = true;
  pending_.cursorX = x;
  pending_.cursorY = y;
}

// Press and release may share a tick, setting both flags while leftPressed ends false. A second
// press would vanish into the first flag, so it waits, and its release queues behind it.
void InputCollector::MouseButton(bool down, int x, int y) {
  const bool secondPress = down && !leftDown_ && pending_.leftJustPressed;
  if (!waiting_.empty() || secondPress) return Defer({.kind = Event::Kind::Button, .down = down, .x = x, .y = y});
  MouseMove(x, y);
  if (down && !leftDown_) pending_.leftJustPressed = true;
  if (!down && leftDown_) pending_.leftJustReleased = true;
  leftDown_ = down;
}

void InputCollector::RightButton(int x, int y) {
  if (!waiting_.empty() || pending_.rightJustPressed) return Defer({.kind = Event::Kind::Right, .x = x, .y = y});
  MouseMove(x, y);
  pending_.rightJustPressed = true;
}

void InputCollector::Wheel(double dx, double dy) {
  if (!waiting_.empty()) return Defer({.kind = Event::Kind::Wheel, .dx = dx, .dy = dy});
  anyEvent_ = true;
  pending_.wheelX += dx;
  pending_.wheelY += dy;
}

void InputCollector::TouchDown(std::int64_t id, int x, int y) {
  if (!waiting_.empty()) return Defer({.kind = Event::Kind::TouchDown, .x = x, .y = y, .id = id});
  anyEvent_ = true;
  // An id that is still down is released first, so touches_ never holds the same id twice.
  TouchUp(id);
  touches_.push_back({id, x, y});
  pending_.justPressedTouches.push_back({id, x, y});
}

void InputCollector::TouchMove(std::int64_t id, int x, int y) {
  if (!waiting_.empty()) return Defer({.kind = Event::Kind::TouchMove, .x = x, .y = y, .id = id});
  anyEvent_ = true;
  for (Touch& touch : touches_) {
    if (touch.id == id) touch.x = x, touch.y = y;
  }
}

void InputCollector::TouchUp(std::int64_t id) {
  if (!waiting_.empty()) return Defer({.kind = Event::Kind::TouchUp, .id = id});
  const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) return;
  anyEvent_ = true;
  touches_.erase(it);
  pending_.justReleasedTouches.push_back(id);
}

void InputCollector::KeyDown(Key key) {
  const auto index = static_cast<std::size_t>(key);
  // A repeated down event for a held key is no second press; only a release followed by another
  // press within the tick is deferred.
  const bool secondPress = !keyDown_[index] && keyPressedSinceTick_[index];
  if (!waiting_.empty() || secondPress) return Defer({.kind = Event::Kind::KeyDown, .key = key});
  anyEvent_ = true;
  if (!keyDown_[index]) keyPressedSinceTick_[index] = true;
  keyDown_[index] = true;
}

void InputCollector::KeyUp(Key key) {
  if (!waiting_.empty()) return Defer({.kind = Event::Kind::KeyUp, .key = key});
  anyEvent_ = true;
  keyDown_[static_cast<std::size_t>(key)] = false;
}

void InputCollector::Text(const std::string& text) {
  if (!waiting_.empty() || TextWouldReorder()) return Defer({.kind = Event::Kind::Text, .text = text});
  anyEvent_ = true;
  pending_.typedText += text;
}

void InputCollector::Composition(const std::string& text, int cursor) {
  if (!waiting_.empty() || TextWouldReorder()) {
    // The cursor travels in the event's x field, and the replay reads it back from there.
    return Defer({.kind = Event::Kind::Compose, .x = cursor, .text = text});
  }
  anyEvent_ = true;
  pending_.composingText = text;
  pending_.composingCursor = cursor;
  if (!text.empty()) pending_.composingDuringTick = true;
}

// Held buttons, touches and keys count even without new events, since keyHeldTicks must keep
// growing.
bool InputCollector::Busy() const {
  return anyEvent_ || !waiting_.empty() || leftDown_ || !touches_.empty() ||
         std::ranges::any_of(keyDown_, [](bool down) { return down; });
}

// The returned reference is to state_, which the next call overwrites.
const InputState& InputCollector::NextTick() {
  state_.cursorX = pending_.cursorX;
  state_.cursorY = pending_.cursorY;
  state_.leftJustPressed = pending_.leftJustPressed;
  state_.leftJustReleased = pending_.leftJustReleased;
  state_.rightJustPressed = pending_.rightJustPressed;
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
      // A key held for three ticks counts 1, 2, 3. One tapped between ticks still reads 1 once,
      // then 0.
      state_.keyHeldTicks[i] = pressed ? 1 : state_.keyHeldTicks[i] + 1;
    } else {
      state_.keyHeldTicks[i] = pressed ? 1 : 0;
    }
  }
  // Must run before composingText is overwritten: the previous tick's text keeps the flag true in
  // the tick where composition ends.
  state_.composingDuringTick =
      !state_.composingText.empty() || pending_.composingDuringTick || !pending_.composingText.empty();
  pending_.composingDuringTick = false;
  state_.typedText = pending_.typedText;
  state_.composingText = pending_.composingText;
  state_.composingCursor = pending_.composingCursor;
  state_.anyEvent = anyEvent_;
  anyEvent_ = false;

  // Cursor position, composition text and held state carry over. These resets must precede the
  // replay, or they would wipe the replayed presses.
  pending_.leftJustPressed = pending_.leftJustReleased = pending_.rightJustPressed = false;
  pending_.wheelX = pending_.wheelY = 0;
  pending_.justPressedTouches.clear();
  pending_.justReleasedTouches.clear();
  pending_.typedText.clear();
  keyPressedSinceTick_.fill(false);

  // The held events start the next tick; they may hold some back again.
  replay_.swap(waiting_);
  // After the swap waiting_ is empty, so handlers apply events directly until one defers again.
  // Three quick clicks thus spread over three ticks.
  for (Event& event : replay_) {
    switch (event.kind) {
      case Event::Kind::Move: MouseMove(event.x, event.y); break;
      case Event::Kind::Button: MouseButton(event.down, event.x, event.y); break;
      case Event::Kind::Right: RightButton(event.x, event.y); break;
      case Event::Kind::Wheel: Wheel(event.dx, event.dy); break;
      case Event::Kind::TouchDown: TouchDown(event.id, event.x, event.y); break;
      case Event::Kind::TouchMove: TouchMove(event.id, event.x, event.y); break;
      case Event::Kind::TouchUp: TouchUp(event.id); break;
      case Event::Kind::KeyDown: KeyDown(event.key); break;
      case Event::Kind::KeyUp: KeyUp(event.key); break;
      case Event::Kind::Text: Text(event.text); break;
      case Event::Kind::Compose: Composition(event.text, event.x); break;
    }
  }
  replay_.clear();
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
