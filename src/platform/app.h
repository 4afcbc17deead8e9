#pragma once
// The window and the fixed-rate loop: 60 updates a second, one draw per displayed frame, the
// 960 x 540 logical screen scaled (letterboxed) to the window.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/graphics.h"

namespace velmora::platform {

inline constexpr int kScreenWidth = 960;
inline constexpr int kScreenHeight = 540;
inline constexpr int kTicksPerSecond = 60;

// What the loop drives.
class App {
 public:
  virtual ~App() = default;
  // Once, when the renderer exists and before the first update: pictures can be decoded.
  virtual void Start() {}
  [[nodiscard]] virtual Result<> Update() = 0;
  virtual void Draw(Image& screen) = 0;
  // Asked after every update: whether the picture may differ from the last one drawn.
  [[nodiscard]] virtual bool FrameChanged() const { return true; }
  // Asked after an update that changed nothing on screen: whether nothing else advances by
  // itself either (a music fade does), so the loop may wait for input a few ticks at a time.
  [[nodiscard]] virtual bool Still() const { return false; }
};

// When to present a frame: after an update that changed the picture, after the window was
// exposed or resized, and at least every ten seconds whatever happens (a safety net; once a
// second cost a still screen a third of its CPU). Never more than one per update.
class FramePacer {
 public:
  static constexpr std::int64_t kRefreshNanos = 10'000'000'000;
  void NoteUpdate(bool changed) { pending_ = pending_ || changed; }
  void ForceNext() { pending_ = true; }
  [[nodiscard]] bool ShouldPresent(std::int64_t nowNanos) const {
    return pending_ || !presentedOnce_ || nowNanos - lastPresent_ >= kRefreshNanos;
  }
  void Presented(std::int64_t nowNanos);

 private:
  bool pending_ = true;
  bool presentedOnce_ = false;
  std::int64_t lastPresent_ = 0;
};

// Frames presented since the program started (window or headless).
[[nodiscard]] std::int64_t FramesPresented();

// A decoded icon picture for the window.
class IconPicture {
 public:
  [[nodiscard]] static Result<IconPicture> DecodePNG(std::span<const std::uint8_t> png);
  IconPicture(IconPicture&&) noexcept;
  IconPicture& operator=(IconPicture&&) noexcept;
  ~IconPicture();
  [[nodiscard]] int Width() const;
  [[nodiscard]] void* Surface() const { return surface_; }

 private:
  explicit IconPicture(void* surface) : surface_(surface) {}
  void* surface_ = nullptr;
};

// Window settings; they may be set before the window exists and take effect when it opens.
void SetWindowTitle(const std::string& title);
[[nodiscard]] std::string WindowTitle();
void SetWindowSize(int width, int height);
// Desktop full screen or a window; set before the window exists, it opens that way.
void SetFullscreen(bool on);
[[nodiscard]] bool IsFullscreen();
// SDL takes one icon: the largest of the list is used.
void SetWindowIcons(std::vector<IconPicture> icons);

// Large blocks (pictures, atlas pages, decoded sounds) get mappings of their own, which go back
// to the system as soon as they are freed rather than leaving holes in the heap. Called once,
// early at start-up.
void KeepLargeBlocksApart();
// Gives the memory the heap has freed back to the system, which it otherwise keeps in the gaps
// between what is still in use; for after a scene has let go of its pictures.
void ReturnFreedMemory();

// Updates run in the last second, as measured by the loop.
[[nodiscard]] double ActualTPS();

class InputScript;

struct RunOptions {
  // Events fed to the updates of their ticks (counted from the first update) on top of the
  // window's own input, as the simulator feeds them: the same play in the real window.
  const InputScript* input = nullptr;
  // After this many updates the loop ends as if the window were closed; 0 runs until it is.
  long long ticks = 0;
};

// Opens the window and runs the loop until the window is closed (no error) or Update fails.
[[nodiscard]] Result<> RunGame(App& app, const RunOptions& options = {});

// Drives an App without a window: SDL's software renderer, a virtual clock advanced exactly
// 1/60 s per tick, input supplied by the caller.
class HeadlessRunner {
 public:
  [[nodiscard]] static Result<std::unique_ptr<HeadlessRunner>> Create();
  ~HeadlessRunner();

  // Calls the app's Start (once).
  void Start(App& app);
  // One tick: install the input, Update, Draw onto the screen when the pacer says so (as the
  // window would present), advance the clock 1/60 s. Starts the app first if needed.
  [[nodiscard]] Result<> Tick(App& app, const struct InputState& input, bool draw = true);
  // The two halves of Tick, for timing them apart; Present returns whether it drew.
  [[nodiscard]] Result<> UpdateOnly(App& app, const struct InputState& input);
  bool Present(App& app);
  void AdvanceClock();
  [[nodiscard]] Image& Screen() { return *screen_; }
  [[nodiscard]] std::int64_t Ticks() const { return ticks_; }

 private:
  HeadlessRunner() = default;
  std::unique_ptr<Graphics> graphics_;
  ImagePtr screen_;
  std::unique_ptr<class VirtualClock> clock_;
  std::int64_t ticks_ = 0;
  FramePacer pacer_;
  bool started_ = false;
};

}  // namespace velmora::platform
