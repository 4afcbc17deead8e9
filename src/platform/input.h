#pragma once
// One snapshot of the player's input per tick. The window loop fills it from SDL events; tests
// and the simulator fill it directly. Positions are in logical screen coordinates (960 x 540).
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora::platform {

enum class Key : std::uint8_t {
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Space,
  Home,
  End,
  Ctrl,  // either Control key
  A,
  H,
  Fullscreen,  // F11, or Alt with Enter
  PageUp,
  Count
};

struct Touch {
  std::int64_t id = 0;
  int x = 0, y = 0;
  friend bool operator==(const Touch&, const Touch&) = default;
};

struct InputState {
  int cursorX = 0, cursorY = 0;
  bool leftPressed = false;       // held now
  bool leftJustPressed = false;   // went down this tick
  bool leftJustReleased = false;  // went up this tick
  bool rightJustPressed = false;  // the right button went down this tick
  double wheelX = 0, wheelY = 0;  // movement this tick
  std::vector<Touch> touches;     // on the screen now, in the order they began
  // Began this tick, with the position they began at: a touch that also ended in this tick is
  // gone from `touches` but still a tap with a position.
  std::vector<Touch> justPressedTouches;
  std::vector<std::int64_t> justReleasedTouches;  // ended this tick
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyJustPressed{};
  std::array<int, static_cast<std::size_t>(Key::Count)> keyHeldTicks{};  // 0 when up, 1 in the first tick
  std::string typedText;                                                 // text committed this tick (UTF-8)
  std::string composingText;                                             // IME text being composed, empty when none
  int composingCursor = 0;
  // A composition was going on at some moment of this tick: still open at the end of the last
  // tick, or begun since (also one that ended before this tick closed). The key that commits or
  // cancels a conversion arrives in such a tick and belongs to the input method.
  bool composingDuringTick = false;
  bool anyEvent = false;  // anything at all arrived for this tick (moves included)

  [[nodiscard]] bool IsKeyJustPressed(Key key) const { return keyJustPressed[static_cast<std::size_t>(key)]; }
  [[nodiscard]] int KeyHeldTicks(Key key) const { return keyHeldTicks[static_cast<std::size_t>(key)]; }
  [[nodiscard]] const Touch* FindTouch(std::int64_t id) const;
};

// Builds snapshots from a stream of low-level events. Events between two ticks land in the next
// snapshot (a click shorter than a tick shows as pressed and released in the same tick), except
// where one snapshot would lose their order: text typed after a key or click of the same tick
// (Tab then a letter: the letter belongs in the next field), and a second press of a key or the
// button. Such an event and all after it wait for the following tick, so a game that fell behind
// the player's typing still sees every key in its place.
class InputCollector {
 public:
  void MouseMove(int x, int y);
  void MouseButton(bool down, int x, int y);
  // The right button going down; it has no other use than that moment.
  void RightButton(int x, int y);
  void Wheel(double dx, double dy);
  void TouchDown(std::int64_t id, int x, int y);
  void TouchMove(std::int64_t id, int x, int y);
  void TouchUp(std::int64_t id);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void Text(const std::string& text);
  void Composition(const std::string& text, int cursor);

  // Closes the tick: returns the snapshot and starts the next one.
  const InputState& NextTick();
  [[nodiscard]] const InputState& Current() const { return state_; }
  // A key, the left button or a finger is down, or events wait for the next tick.
  [[nodiscard]] bool Busy() const;

 private:
  struct Event {
    enum class Kind : std::uint8_t {
      Move,
      Button,
      Right,
      Wheel,
      TouchDown,
      TouchMove,
      TouchUp,
      KeyDown,
      KeyUp,
      Text,
      Compose
    };
    Kind kind = Kind::Move;
    Key key = Key::Enter;
    bool down = false;
    int x = 0, y = 0;
    double dx = 0, dy = 0;
    std::int64_t id = 0;
    std::string text{};
  };
  // Holds the event back for a later tick, after those already held.
  void Defer(Event event) { waiting_.push_back(std::move(event)); }
  [[nodiscard]] bool TextWouldReorder() const;

  InputState state_;
  InputState pending_;          // edge events gathered since the last tick
  std::vector<Event> waiting_;  // events held back for the following ticks, in arrival order
  std::vector<Event> replay_;   // scratch for handing the held events to the next tick
  bool anyEvent_ = false;
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyDown_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyPressedSinceTick_{};
  bool leftDown_ = false;
  std::vector<Touch> touches_;
};

// The snapshot of the running tick, read by the game's pointer helpers.
[[nodiscard]] const InputState& CurrentInput();
void SetCurrentInput(const InputState& state);

// Text input (IME) control, forwarded to the window when one exists.
void StartTextInput(int x, int y, int width, int height);
void StopTextInput();

}  // namespace velmora::platform
